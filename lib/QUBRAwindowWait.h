#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QObject;
class QWidget;

// The one owner of "the program is busy" on the window's thread. While that thread waits for
// what runs elsewhere (a connect, a job, a print, the server's answer to a statement), it
// runs a local event loop through which only the window system is answered: its ping, what it
// uncovers, a window moved or resized, painted. What the person does meanwhile is not left
// for later, where it would act on whatever is on the screen by then: a click or a key is
// refused with a beep (keys typed into the window the wait is for are kept for it, when the
// wait says so, and reach it in order once it takes input again, after any box shown as the
// wait ends), a close asked for by the window manager is refused with a word. A wait that
// holds the thread's connection (the connect, the server's answer) also holds the program's
// timers until it ends, and a statement that something let through would run on that thread
// meanwhile is refused at once, unsaid (see refusesStatements()).
// Only on the user-interface thread of a widget application; elsewhere answer() only sleeps.
class QUBRAwindowWait {
public:
    enum class Keys { Refused, KeptForTheWindow };
    enum class Connection { Held, Free };

    explicit QUBRAwindowWait(Keys keys = Keys::Refused, Connection connection = Connection::Held);
    ~QUBRAwindowWait();
    QUBRAwindowWait(const QUBRAwindowWait&) = delete;
    QUBRAwindowWait& operator=(const QUBRAwindowWait&) = delete;

    // Answers the window system for `ms` (at least once, whatever is pending).
    void answer(int ms);

    // The innermost wait of this thread, or null.
    static QUBRAwindowWait* current();
    // A pause of `ms` in a wait that goes on around it: on the window's thread, answering as
    // `wait` (made on the first pause, with `keys`) does; elsewhere a sleep.
    static void pause(std::optional<QUBRAwindowWait>& wait, int ms, Keys keys = Keys::KeptForTheWindow);
    // True while what a wait that holds the connection let through runs on this thread.
    static bool refusesStatements();
    // Called as a statement of this thread waits for the server's answer: the window system
    // answered as the wait around it does, or, without one that holds the connection, as one
    // made for the statement that keeps keys for its window and ends with statementEnded().
    static void answerForStatement();
    static void statementEnded();
    // While what a wait kept for its window is handed to it (a key typed meanwhile): that
    // window, which a command the key gives acts on, whatever window is in front; else null.
    static QWidget* keptInputWindow();
    // What the waits kept for their windows handed on now, outside any wait, while those windows
    // are still up: a window about to go (a tender window hidden as its receipt has printed) gets
    // the keys typed into it meanwhile before it goes, instead of their being dropped with it.
    static void handKeptOn();
    // The word a refused close is told with.
    static const QString& closeRefusedText();

    // What ends the open company or the program when the person asks for it while a wait
    // refuses input (切替, 終了, the main window's close): set by whoever owns the open company.
    // Asked of each press and close a wait would refuse; true when it is such a close, taken
    // (closeAfterWaits()) or under way already: the wait then neither refuses it nor says a
    // refusal, and the window that holds the wait comes to the front with its line.
    using CloseAsk = std::function<bool(QObject* receiver, QEvent* event)>;
    static void setCloseAsk(CloseAsk ask);
    // A close taken during a wait of the window's thread: the statement that thread waits for
    // now is ended with the close (given up at the close's deadline, its connection not made
    // again, what the thread sends after it refused unsent), and `close` runs once no wait is in
    // progress and no box stands over `window` (as what a wait kept for its window is handed
    // on); not at all once `window` has gone. Then the thread's statements go as before.
    static void closeAfterWaits(QWidget* window, std::function<void()> close);

    class Filter;

private:
    std::unique_ptr<Filter> filter_;
    QUBRAwindowWait* outer_ = nullptr;
};
