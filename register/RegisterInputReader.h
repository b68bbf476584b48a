#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

#include "register/RegisterScanDetector.h"

// The register's input, read by one reader: every key the window system sends the register,
// its windows, a window of its own that has gone or a receipt's dialogs, and every key its
// controls are about to take. Keys that come while the register is busy (a booking, a print,
// a look-up waiting for the keys to stop) go into one ordered queue, which the reader splits
// into scans and a person's keys by their pace and gives, in order, to the window whose turn
// it is: the sale, the window the keys were typed for, a dialog, or the next sale once the sale
// has been booked. A key is read once: handed on, it reaches its place as its first reading made
// it (a person's key stays a person's, whatever pace the keys read before it set). A scan is told from typing
// as it comes (RegisterScanDetector), wherever it lands. The reader holds no widget: the register answers its
// questions and carries out what it decides through Host, so its rules are read and tested here, apart from
// the windows.
class RegisterInputReader {
public:
    // A key as the window system sent it, and when (the key clock's milliseconds).
    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        qint64 ms = 0;
        quint32 nativeScanCode = 0;
        quint32 nativeVirtualKey = 0;
        quint32 nativeModifiers = 0;
        // Sent again by the window system while the key is held: a person's, never a scanner's.
        bool autoRepeat = false;
        bool isReturn() const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
        // A scanner presses Shift for a capital as a keyboard does: a modifier alone is no key of a run.
        bool isModifier() const;
        // A character typed: printable, with no Ctrl, Alt or Meta.
        bool typing() const;
        // A key that corrects what was typed: BackSpace, Delete, ←, →, Home, End, with no Ctrl, Alt or Meta.
        bool edits() const;
    };
    // A scanned code, `whole` when nothing of it was taken by the screen; `times`: when each of its
    // characters came.
    struct Scan {
        QString code;
        bool whole = true;
        std::vector<qint64> times;
    };
    // Where the window system sent a key, as the register sees its windows now.
    struct Sent {
        QWindow* window = nullptr;
        bool screen = false;           // the register's own window
        bool gone = false;             // a window of the register's own that has been hidden
        bool underModal = false;       // a window of the register's under its modal one
        bool modalItself = false;      // the modal window of the register's own in front
        QWindow* modal = nullptr;      // that modal window, if one is up
        bool bookingInTender = false;  // the booking key, to a tender field
    };
    // Where a key the controls are about to take was typed.
    struct Field {
        enum class Kind { Product, Tender, Other } kind = Kind::Other;
        QString productText;  // what the product field holds
        bool basketEmpty = false;
    };
    // What the reader made of a key watched at a control.
    struct Watched {
        enum class Then {
            Pass,       // the control takes it; the run of keys ends
            Typed,      // the control takes it, one more key of the run
            RunBegins,  // the control takes it, the first key of a new run
            Scan,       // the Return of a scan: the scan is taken out and rung
        } then = Then::Pass;
        Scan scan;
        // A code scanned just before the scan, whose Return the window system dropped.
        RegisterScanDetector::Run unended;
        bool runEnds = false;  // the widgets the run reached keep what they hold now
        // The scan as read once the widgets it reached hold again what they held before it: with
        // the code before it still in the product field (`productText`), the two codes that ran
        // together.
        Scan scanIn(const QString& productText) const;
    };
    // The register's side: what it answers, shows and carries out.
    class Host {
    public:
        virtual ~Host() = default;
        // The register shown, with nothing of its own open over it.
        virtual bool isFree() const = 0;
        virtual bool isShown() const = 0;
        // A window of the register's own (a look-up, a tender window, a dialog) is open over it.
        virtual bool isBusy() const = 0;
        virtual bool isScreen(const QWindow* window) const = 0;
        // `window` is up and has the keys: the screen while free, another the modal one in front.
        virtual bool hasKeys(const QWindow* window) const = 0;
        virtual bool isUp(const QWindow* dialog) const = 0;
        virtual void toWindow(QWindow* window, const Key& key) = 0;
        // Into the sale on the screen: the product field, or the tender field of the screen that
        // has the focus (where a key read before it moved it: Return on the empty product field
        // into 現金); `productField`: the product field, given the focus, whatever had it.
        virtual void toSale(const Key& key, bool productField) = 0;
        // The product field has the keys now, in the register shown and free.
        virtual bool productFieldHasKeys() const = 0;
        virtual bool names(const QString& text) const = 0;
        virtual void ringScan(const Scan& scan) = 0;
        // The modal window in front gives way to a scan where it can (a tender window).
        virtual void giveWayToScan() = 0;
        // A beep and a word for the cashier, the product field ready.
        virtual void tell(const QString& word) = 0;
        virtual void beep() = 0;
        // The quiet timer started again: quiet() (held keys) or printQuiet() once it runs out.
        enum class Timer { Held, Print };
        virtual void startQuiet(Timer timer) = 0;
        // The modal window of the register's own in front with the keys, if one is.
        virtual QWindow* inFront() const = 0;
        // read() called again at the next turn of whatever event loop runs then (a window's that a
        // held key opened).
        virtual void readSoon() = 0;
    };

    explicit RegisterInputReader(Host& host) : host_(host) {}

    // Keys held after a booking or a print are read once none has come for this long: longer than
    // a scanner's gap between two codes, so that a run of scans is read whole.
    static constexpr int kHeldQuietMs = 150;
    // A notice stays this long on the key clock, whatever keys come, so that it is read.
    static constexpr qint64 kNoticeReadMs = 3000;
    // The booking key pressed twice comes again within this time of the first press.
    static constexpr qint64 kBookingKeyAgainMs = 1000;
    // A run of keys that begins this soon after a character that ended no run may be the tail of
    // a code whose head the scanner typed just before it.
    static constexpr qint64 kTailGapMs = 100;
    // A person typing ahead of a window that comes up presses the next key within this time of
    // the last; answering the window takes longer, once it has been seen.
    static constexpr qint64 kTypedAheadMs = 300;

    // A key the window system sends a window of the register's: true when the reader took it (held
    // in the queue, or handed to the window whose turn it is), false when it goes on as sent.
    bool arrive(const Key& key, const Sent& sent);
    // A key a control of the register's is about to take.
    Watched watch(const Key& key, const Field& field);
    // The booking key pressed once more into the empty product field as the sale went (keypad +
    // twice): true when it is held back, typed only when a number follows it; takesHeldPlus: a
    // 「+」 held so comes before `key`, a number.
    bool holdsBookingKeyAgain(const QString& key, const Field& field);
    bool takesHeldPlus(const QString& key, const Field& field);
    // A click among the keys: the booking key pressed after it is a key of its own.
    void clicked();
    // The sale has been booked: scans kept for it are not the next one's, the keys from here on
    // are held until they stop coming and read into the next sale.
    void booked();
    // Keys held from now on until they stop coming; given back to `keysOwner` (none: the sale).
    void holdAfterBusy(QWindow* keysOwner = nullptr);
    // A print runs from `from` (a tender window, or the screen) now until printEnded(): the keys
    // sent meanwhile are held and sorted by their bursts, each going to the dialog or the window it
    // was typed for. `from` is none of the print's dialogs, as it runs and until the keys that
    // came as it ended are sorted: what was typed into it goes back to it in its place.
    void printBegins(QWindow* keysOwner, QWindow* from);
    void printEnded(QWindow* keysOwner);
    // The quiet timers run out.
    void quiet();
    void printQuiet();
    // Held keys read into the register, in order, while it is free (or the window they were sent
    // to has the keys).
    void read();
    // `act` (which opens a window over the register) run once no key has come for the hold time,
    // after the keys held before it and before those held after it.
    void whenQuiet(std::function<void()> act);
    // A scan taken out of the controls: rung now, or kept while the register is busy.
    void scanned(const Scan& scan);
    // A scan kept while a window was in the way: rung once the register is free, in the sale
    // it came in, else refused with a word.
    void keep(const Scan& scan, int sale);
    void ringKept();
    bool hasKept() const { return !kept_.isEmpty(); }
    bool hasWaiting() const { return !kept_.isEmpty() || !queue_.empty(); }
    // A look-up opened now for a scan or held keys would take the keyboard some milliseconds
    // late, losing the keys coming meanwhile: it waits for them to stop.
    bool lookUpWaits() const { return !lookingNow_ && (ringing_.scan || reading_ || holding_); }
    int sale() const { return sale_; }
    qint64 keysWatched() const { return keysWatched_; }
    qint64 runBegan() const { return runBegan_; }
    // The notice shown now; whether it has been up long enough to go at the next Return.
    void noticeShown() { noticeShown_ = lastKeyMs_; }
    bool noticeRead() const { return lastKeyMs_ - noticeShown_ >= kNoticeReadMs; }
    // The scan being rung now, if one is.
    struct Ringing {
        bool scan = false;
        bool whole = false;
        std::vector<qint64> times;
    };
    Ringing& ringing() { return ringing_; }
    const Ringing& ringing() const { return ringing_; }
    bool& lookingNow() { return lookingNow_; }

private:
    // A key the reader holds, or an action waiting for the keys to stop.
    struct Held {
        std::optional<Key> key;
        QPointer<QWindow> window;  // the window it goes back to (none: the sale)
        std::function<void()> act;
        // While a print runs: the print's dialog it was sent to, or the dialog up as it came to a
        // window under it; and whether it is sorted yet.
        QPointer<QWindow> toDialog{};
        QPointer<QWindow> dialogUp{};
        bool sorted = true;
        bool booking = false;  // the booking key, to a tender field: a key of its own
        // A person's Return found inside a scanned code, or straight before one: a Shift it
        // carries is the scan's.
        bool insideCode = false;
        // The last key of a code whose Return the window system dropped: ended with a Return once
        // read, where it went into the product field; typed into a tender field, a tender window
        // or a quantity it is an amount, and stays one.
        bool endsCode = false;
        // Sorted with a print's keys as none of a code: a person's, wherever it goes.
        bool person = false;
    };
    // The held key being handed on now, with what its first reading made of it: where it lands it
    // is taken as that, never read again as a key typed now.
    struct Handed {
        Key key;
        bool person = false;
        bool arrived = false;  // it has passed the window it was sent to
        bool watched = false;  // it has reached the control that takes it
        bool is(const Key& k) const;
    };
    // `key` handed on by `hand` as the held key it is, to a window (else straight to a control).
    void handOn(const Key& key, bool person, bool toWindow, const std::function<void()>& hand);
    void holdPrintKey(const Key& key, const Sent& sent);
    // Sorts the held print keys whose bursts are over (all once `quiet`): a code stays held for the
    // register whole, what a person typed goes to the dialog it was typed for.
    void sortPrintKeys(bool quiet);
    // Whether the held key at `at` (or the first after it that is no modifier) came at most the
    // scan gap after a printable one held before it.
    bool followsAtScanPace(size_t at) const;
    void giveToDialog(QWindow* dialog, Key key, bool scansShift);
    bool bookingKeyAgain() const;

    Host& host_;
    RegisterScanDetector scans_;
    std::vector<Held> queue_;
    QPointer<QWindow> keysOwner_;
    QList<std::pair<Scan, int>> kept_;  // each with the sale on screen when it came
    int sale_ = 0;                      // counts the sales that have left the screen booked
    int printing_ = 0;
    bool printTail_ = false;       // a print has ended; the keys coming as it ended are still sorted
    QPointer<QWindow> printFrom_;  // the window the print runs, or ran, from
    bool holding_ = false;
    bool reading_ = false;
    bool lookingNow_ = false;
    int handingKey_ = 0;               // a held key is being handed on now
    QPointer<QWindow> openedByKey_;    // the window a held key read now opened
    QPointer<QWindow> frontAsHanded_;  // the window in front as the key handed now was handed on
    std::optional<Handed> handed_;
    qint64 lastHeldMs_ = 0;  // when the last key held for the sale came
    Ringing ringing_;
    // A key watched: which, where on the keyboard, when, and its place among the keys.
    struct Last {
        int key = 0;  // 0: no key, or a click came after it
        bool keypad = false;
        qint64 ms = 0;
        qint64 index = 0;
        bool printable = false;
    };
    Last lastKey_;
    Last bookingKey_;  // the key that booked the last sale
    bool heldPlus_ = false;
    qint64 keysWatched_ = 0;
    qint64 runBegan_ = 0;
    bool runWhole_ = true;  // the run of keys watched now began no code's tail
    qint64 lastKeyMs_ = 0;
    qint64 noticeShown_ = 0;
};
