#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <optional>

#include "lib/QUBRAseam.h"
#include "testsupport/QtPrinters.h"

// Answers the program's dialogs during a test. Answers are given in advance, each
// for the first dialog whose title or text contains the given words. A dialog with
// no answer waiting fails the test at once with its text and is answered "cancel",
// so a test never waits on a window.
//
// Scripts nest: the newest live one answers. With none alive, every test binary
// still fails a dialog at once and answers it "cancel" (installDefault).
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The library dialog: 1 right/default, 2 middle, 3 left.
    DialogScript& button(const QString& contains, int button);
    // The library dialog answered by Escape: the place the dialog gives Escape; a dialog that
    // Escape does not answer fails the test.
    DialogScript& escape(const QString& contains);
    // Open/save-file dialogs: the path chosen, empty for cancel.
    DialogScript& path(const QString& contains, const QString& path);
    // Print and page-setup dialogs: accepted or cancelled.
    DialogScript& print(const QString& contains, bool accept);
    // A printer dialog accepted on an output: a PDF file (an absolute path) or a print queue.
    DialogScript& printTo(const QString& contains, const QString& output);
    // A printer dialog accepted with a range of its pages chosen ("1-2", "3"), on `output` where given.
    DialogScript& printPages(const QString& contains, const QString& pages, const QString& output = {});
    // A printer dialog accepted as a user sets it: the answer's pages, page set, copies,
    // collation and order (QUBRAdialogAnswer), on its output.
    DialogScript& printAs(const QString& contains, const QUBRAdialogAnswer& answer);
    // Plain notices (message boxes and one-button library dialogs) are acknowledged and logged.
    DialogScript& acknowledgeNotices(bool on = true);
    // Runs `look` for every dialog as it is shown, before it is answered.
    DialogScript& whenShown(std::function<void(const QUBRAdialogRequest&)> look);

    const QVector<QUBRAdialogRequest>& shown() const { return shown_; }
    bool wasShown(const QString& contains) const;
    int pending() const { return int(expected_.size()); }

    // Puts the test answerer on the seam, so that a dialog no script expects fails the
    // running test instead of waiting for a user. The test main calls it before every test.
    static void installDefault();

private:
    struct Expected {
        QString contains;
        QUBRAdialogAnswer answer;
        bool escape = false;
    };
    QUBRAdialogAnswer answer(const QUBRAdialogRequest& request);
    static std::optional<QUBRAdialogAnswer> dispatch(const QUBRAdialogRequest& request);

    QVector<Expected> expected_;
    QVector<QUBRAdialogRequest> shown_;
    bool notices_ = false;
    std::function<void(const QUBRAdialogRequest&)> look_;
};

// While one lives, the program's dialogs of the kinds named show for real: for a test of
// the dialog windows themselves, which drives them with its own timers. A dialog of another
// kind goes to the scripts as before (with none to answer it, it fails the test at once with
// its text), and a real modal window that nothing answers within half a minute fails the
// test and is let go, with or without one.
class RealDialogs {
public:
    explicit RealDialogs(std::initializer_list<QUBRAdialogKind> kinds);
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

    // How long a modal window may wait unanswered before it fails the test.
    static int& leftWaitingMs();
};
