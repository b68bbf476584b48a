#pragma once

#include <QPageRanges>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// Every modal question, notice and file or print dialog of the program passes
// through this seam. In the running program it shows the real dialog; a test
// installs a script that answers instead, so no test ever waits on a window.

enum class QUBRAdialogKind {
    LibraryDialog,  // QUBRAdialog / QUBRAdialogSheet: buttons answer 1, 2, 3
    MessageBox,     // plain notice with one button
    OpenFile,       // answer: a path, or empty for cancel
    SaveFile,       // answer: a path, or empty for cancel
    Print,          // print or page-setup dialog: accepted or not
    Choice,         // a pick among the texts in `buttons`: answer.path is the one chosen, empty for cancel
};

struct QUBRAdialogRequest {
    QUBRAdialogKind kind = QUBRAdialogKind::MessageBox;
    QString title;
    QString text;
    QStringList buttons;       // captions as passed, blank ones included
    QString folder;            // OpenFile: the folder the dialog opens in; empty for the current one
    bool offersPages = false;  // Print: the printer dialog offers a range of pages
    int escape = 0;            // LibraryDialog: the place Escape answers; 0 where it answers nothing
};

struct QUBRAdialogAnswer {
    int button = 1;  // LibraryDialog: 1 right/default, 2 middle, 3 left
    QString path;    // OpenFile / SaveFile; Print: where given, the output a printer dialog chose:
                     // a file (an absolute path) or the name of a print queue
    bool accepted = true;
    QPageRanges pages;  // Print: the pages a printer dialog that offers a range chose; empty for all
    // Print: odd or even pages among them (QUBRApageChoice::Set, 0 all, 1 odd, 2 even), the copies
    // (0: as the printer is set), whether they are collated and whether the last page comes first.
    int pageSet = 0;
    int copies = 0;
    bool collate = true;
    bool lastFirst = false;
};

// A script answers a dialog, or gives no answer and leaves it to the real window.
using QUBRAdialogScript = std::function<std::optional<QUBRAdialogAnswer>(const QUBRAdialogRequest&)>;

// Thrown by the test quit hook so that a fatal path ends the test's call instead of the process.
struct QUBRAquitRequested : std::runtime_error {
    int code;
    explicit QUBRAquitRequested(int c) : std::runtime_error("program quit requested"), code(c) {}
};

// Thrown by the test hook for a programming error, so that the test reaching one fails loudly.
struct QUBRAprogrammingError : std::logic_error {
    explicit QUBRAprogrammingError(const QString& what) : std::logic_error(what.toStdString()) {}
};

namespace QUBRAseam {

// Installs (or, with an empty function, removes) the script that answers dialogs.
void setScript(QUBRAdialogScript script);
bool scripted();

// Answers a request: through the script when one is installed and answers, otherwise by
// running `real`, which shows the real dialog.
QUBRAdialogAnswer ask(const QUBRAdialogRequest& request, const std::function<QUBRAdialogAnswer()>& real);

// How the program ends on a fatal condition. The default closes the database and
// exits the process; tests install a hook that throws QUBRAquitRequested.
void setQuitHook(std::function<void(int)> hook);

// What has to be done however the program ends through QUBRAquit (a file of this run's
// own removed): each step runs at every such end, in the order added, before the hook.
void atQuit(std::function<void()> step);

// A fault of the program's own making that it can live through: the caller refuses the
// work (and the user is told). The test binaries install a hook that throws
// QUBRAprogrammingError, so no test passes over one; the program has none.
void setProgrammingErrorHook(std::function<void(const QString&)> hook);
void programmingError(const QString& what);

// Beeps are counted so tests can check that a refusal was signalled. Any thread may
// beep: off the GUI thread the sound is queued to it.
void beep();
int beepCount();

}  // namespace QUBRAseam

class QWidget;

// Plain notice box (the framework's message box), through the seam; wide enough for its
// title, and, where `clearOf` is given, placed beside that window rather than over it,
// so that its message stays in sight.
void QUBRAmsgBox(const QString& text, const QWidget* clearOf = nullptr);

// Open-file dialog through the seam, opening in `folder` where given: the chosen path,
// or empty when cancelled.
QString QUBRAgetOpenFileName(const QString& title, const QString& filter, const QString& folder = {});

// The exit status of every stop on a fatal condition; the program's normal end is 0.
constexpr int QUBRAfatalExitCode = 1;

// Ends the program with the given exit status; never returns.
[[noreturn]] void QUBRAquit(int code);
