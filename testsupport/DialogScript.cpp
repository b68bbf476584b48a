/*
 * Answers or refuses the dialogs the program asks for while a test runs. Each request reaches
 * dispatch() through the seam, which walks the live scopes from newest to oldest: a script answers
 * it, a real-dialog scope lets its own kinds show, and with neither the test fails and the dialog
 * is cancelled. Scripts and real-dialog scopes enter the shared list when built and leave it when
 * destroyed. A timer on the GUI thread separately ends real modal windows that nobody answers.
 */
#include "testsupport/DialogScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <optional>
#include <string>

#include "lib/QUBRAwindow.h"

namespace {
// A library dialog counts as a notice when its entries 1 and 2 are blank or absent, so there is
// nothing to choose between.
bool isNotice(const QUBRAdialogRequest& r) {
    if (r.kind == QUBRAdialogKind::MessageBox) return true;
    if (r.kind != QUBRAdialogKind::LibraryDialog) return false;
    return r.buttons.value(1).trimmed().isEmpty() && r.buttons.value(2).trimmed().isEmpty();
}

// Sets both the button and the accepted flag, so that one answer refuses button dialogs as well as
// file and printer dialogs.
QUBRAdialogAnswer cancelled() {
    QUBRAdialogAnswer cancel;
    cancel.button = 3;
    cancel.accepted = false;
    return cancel;
}

// The live scripts and real-dialog scopes, newest last. They need not end in the order
// they began (a fixture may replace its script by a new one), so each is found by owner.
struct Scope {
    // The address of the DialogScript or RealDialogs that opened the scope, used only to find it
    // again in end().
    const void* owner;
    DialogScript* script;         // null: real dialogs
    QList<QUBRAdialogKind> real;  // the kinds a real-dialog scope shows
};
QMutex scopesMutex;  // a worker thread may ask while the test thread opens or ends a scope
QVector<Scope> scopes;

// Returns a copy so that the lock is not held while a script answers. A whenShown() callback may
// open another scope, and begin() would then wait for ever on the same mutex.
QVector<Scope> live() {
    QMutexLocker lock(&scopesMutex);
    return scopes;
}

// The inner block frees the mutex before the dispatcher is installed again.
void begin(Scope scope) {
    {
        QMutexLocker lock(&scopesMutex);
        scopes.append(std::move(scope));
    }
    DialogScript::installDefault();
}

// The dispatcher stays on the seam even when the last scope is gone, so a later dialog still fails
// its test instead of waiting.
void end(const void* owner) {
    {
        QMutexLocker lock(&scopesMutex);
        for (qsizetype i = scopes.size() - 1; i >= 0; --i)
            if (scopes[i].owner == owner) {
                scopes.remove(i);
                break;
            }
    }
    DialogScript::installDefault();
}

// What a window says: its title and the texts of its labels.
std::string textOf(const QWidget& w) {
    QStringList texts{QStringLiteral("[%1]").arg(w.windowTitle())};
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().trimmed().isEmpty()) texts << label->text().simplified();
    return texts.join(u' ').toStdString();
}

// A modal window of the program's that nothing answers fails the running test and is let go,
// so that a test whose script or steps missed a dialog ends instead of waiting for ever.
class LeftWaiting : public QObject {
public:
    // Timers and widgets belong to the GUI thread, so a call from a worker, or before the
    // application exists, returns without creating anything. A later call on the right thread
    // still creates the single watcher, which the application owns.
    static void watch() {
        if (!qApp || QThread::currentThread() != qApp->thread()) return;
        static LeftWaiting* watcher = new LeftWaiting(qApp);
        static_cast<void>(watcher);
    }

private:
    explicit LeftWaiting(QObject* parent) : QObject(parent) {
        connect(&timer_, &QTimer::timeout, this, &LeftWaiting::look);
        timer_.start(200);
    }
    // Looks for a window modal to Qt first, then for a QUBRAwindow that reports its own modal
    // wait, which Qt's query need not know of.
    static QWidget* waiting() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<QUBRAwindow*>(w); window && window->isInModalWait()) return w;
        return nullptr;
    }
    // Runs every 200 ms, also inside a dialog's own event loop. The clock starts again whenever
    // another window becomes the waiting one, so a dialog opened on top of another gets the full
    // time.
    void look() {
        QWidget* now = waiting();
        if (now != waiting_) {
            waiting_ = now;
            since_.start();
            return;
        }
        if (!now || since_.elapsed() < RealDialogs::leftWaitingMs()) return;
        ADD_FAILURE() << "a dialog was left waiting: " << textOf(*now);
        // Forgotten before it is let go: if the window is still there at the next look, it gets a
        // new full wait rather than a failure on every tick.
        waiting_ = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(now))
            dialog->reject();
        else
            now->hide();
    }

    QTimer timer_;
    // Becomes null when the window is deleted, so a new window at the same address is not taken
    // for the old one.
    QPointer<QWidget> waiting_;
    QElapsedTimer since_;
};
}  // namespace

void DialogScript::installDefault() {
    QUBRAseam::setScript(&DialogScript::dispatch);
    LeftWaiting::watch();
}

std::optional<QUBRAdialogAnswer> DialogScript::dispatch(const QUBRAdialogRequest& request) {
    const QVector<Scope> now = live();
    // A script takes every kind, a real-dialog scope only its own. With a script open and then
    // RealDialogs for MessageBox, a message box shows for real while a LibraryDialog falls through
    // to the script.
    for (qsizetype i = now.size() - 1; i >= 0; --i) {
        if (now[i].script) return now[i].script->answer(request);
        if (now[i].real.contains(request.kind)) return std::nullopt;
    }
    ADD_FAILURE() << "unscripted dialog: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    return cancelled();
}

DialogScript::DialogScript() {
    begin({this, this, {}});
}

DialogScript::~DialogScript() {
    // Leaves the list first; each answer still unused then fails the test.
    end(this);
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected dialog never shown: " << e.contains.toStdString();
}

RealDialogs::RealDialogs(std::initializer_list<QUBRAdialogKind> kinds) {
    begin({this, nullptr, QList<QUBRAdialogKind>(kinds)});
}

// Returned by reference so that a test can shorten the wait. The value is shared by the whole
// process and lasts until it is set back.
int& RealDialogs::leftWaitingMs() {
    // Far beyond what a test's own answering takes.
    static int bound = 30000;
    return bound;
}

RealDialogs::~RealDialogs() {
    end(this);
}

DialogScript& DialogScript::button(const QString& contains, int button) {
    QUBRAdialogAnswer a;
    a.button = button;
    expected_.append({contains, a});
    return *this;
}

// The button is not known yet; answer() takes it from the request when the dialog comes.
DialogScript& DialogScript::escape(const QString& contains) {
    expected_.append({contains, QUBRAdialogAnswer{}, true});
    return *this;
}

DialogScript& DialogScript::path(const QString& contains, const QString& path) {
    QUBRAdialogAnswer a;
    a.path = path;
    a.accepted = !path.isEmpty();
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::print(const QString& contains, bool accept) {
    QUBRAdialogAnswer a;
    a.accepted = accept;
    a.button = accept ? 1 : 3;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::printTo(const QString& contains, const QString& output) {
    QUBRAdialogAnswer a;
    a.path = output;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::printPages(const QString& contains, const QString& pages, const QString& output) {
    QUBRAdialogAnswer a;
    a.path = output;
    a.pages = QPageRanges::fromString(pages);
    expected_.append({contains, a});
    return *this;
}

// Acceptance is forced, whatever the given answer says; the caller's copy is left alone.
DialogScript& DialogScript::printAs(const QString& contains, const QUBRAdialogAnswer& answer) {
    QUBRAdialogAnswer a = answer;
    a.accepted = true;
    expected_.append({contains, a});
    return *this;
}

DialogScript& DialogScript::acknowledgeNotices(bool on) {
    notices_ = on;
    return *this;
}

DialogScript& DialogScript::whenShown(std::function<void(const QUBRAdialogRequest&)> look) {
    look_ = std::move(look);
    return *this;
}

// Also true for dialogs that failed the test, because answer() records a request before it looks
// for a match.
bool DialogScript::wasShown(const QString& contains) const {
    for (const QUBRAdialogRequest& r : shown_)
        if (r.title.contains(contains) || r.text.contains(contains)) return true;
    return false;
}

QUBRAdialogAnswer DialogScript::answer(const QUBRAdialogRequest& request) {
    shown_.append(request);
    // Runs before the search, so the callback can still add the answer for this very dialog.
    if (look_) look_(request);
    // The earliest added match wins and is used up: two answers for the same words serve two
    // dialogs in turn. Answers for other words are passed over, so dialogs may come in another
    // order than scripted.
    for (qsizetype i = 0; i < expected_.size(); ++i) {
        const Expected& e = expected_[i];
        if (request.title.contains(e.contains) || request.text.contains(e.contains)) {
            QUBRAdialogAnswer a = e.answer;
            if (e.escape) {
                if (request.escape == 0) {
                    ADD_FAILURE() << "Escape does not answer: [" << request.title.toStdString() << "] "
                                  << request.text.toStdString();
                    a = cancelled();
                } else {
                    a.button = request.escape;
                }
            }
            expected_.remove(i);
            return a;
        }
    }
    // Checked after the expected answers, so a scripted reply to a notice takes precedence.
    if (notices_ && isNotice(request)) return QUBRAdialogAnswer{};
    ADD_FAILURE() << "unanswered dialog: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    return cancelled();
}
