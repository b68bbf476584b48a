#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QList>
#include <QStringList>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAwindow.h"
#include "register/RegisterCommand.h"
#include "register/RegisterScanDetector.h"

class EFbase;
class EFnumINT;
class LBmvtkBuyList;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QTimer;
class QWindow;

// What the register screens share: Escape that no control takes, a click on the
// window's background and a click in the basket that opens no cell put the focus into
// the product field, and closing the screen closes the customer display. A scanned code
// (RegisterScanDetector) is rung in the product field whatever had the keys: taken out
// of the field or cell it was typed into, which gets back what it held; one that comes
// while the screen waits on a window of its own (the product look-up, a tender window)
// is kept and rung once that window has gone. A scan is read whatever was typed before it
// into the product field (a command waiting there goes; the booking key in a tender field
// begins no scan), and a modifier the scanner presses inside it (Shift before a capital)
// keeps it whole. A booking is a line no run of keys crosses: what a
// field held before it is never given back after it, and the keys after it, those that
// still reach a window it closed too, are the next sale's product entry. The booking key
// pressed again at once after a sale leaves the product field empty unless a number
// follows it (「+5」 is the quantity command, with no product to change); any other 「+」
// there is the cashier's command. Every window the screen opens (a look-up, a tender
// window, a page setup or printer dialog, a question, a report) is watched so: a scan's
// Return never presses its button nor leaves its code in a field. The settings window is
// not: its fields take codes. A cell or tender entry counts what it shows, however it
// ends. The helpers place their controls as laid out.
class RegisterScreen : public QUBRAwindow {
    Q_OBJECT

public:
    using QUBRAwindow::QUBRAwindow;

    // A control at its laid-out place and text size; a button never the default one.
    template <class W>
    static W* placed(W* w, QWidget* parent, const QRect& r, int points) {
        w->setParent(parent);
        w->setGeometry(r);
        setTextSize(w, points);
        return w;
    }
    static QLabel* label(QWidget* parent, const QString& text, const QRect& r, int points,
                         Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter);
    // The same for an amount: drawn whole, in a smaller size where it would not fit.
    static QLabel* amountLabel(QWidget* parent, const QString& text, const QRect& r, int points);
    // The field turns pink while it has the focus.
    static void tintOnFocus(EFbase* field);
    // Tender fields whose money received, or the change from `total()`, would pass what a
    // receipt slip holds refuse the change that takes them there: the field keeps what it
    // held, with a beep, and `tell` gets the field and the word.
    static void refuseTendersPastLimit(const std::array<EFnumINT*, 4>& fields,
                                       std::function<QUBRAcurrency()> total,
                                       std::function<void(EFnumINT*, const QString&)> tell);
    // The basket scrolled so that its last rows show.
    static void scrollToEnd(LBmvtkBuyList* list);
    // The basket made at most `height` tall, holding whole rows only: scrolled to its end,
    // its first row shown is never cut.
    static void fitBasket(LBmvtkBuyList* list, int height);

    // The line that tells the cashier what a command could not do; empty when all went well.
    QLabel* STnotice = nullptr;

protected:
    // "レジモード", 800 points wide at `height`, in the register's colour.
    void layOutScreen(int height);
    // The basket at its place: no heading, the code column hidden, always a vertical scroll bar.
    LBmvtkBuyList* placeBasket(const QRect& r);
    virtual void focusProduct() = 0;
    // The screen's figures counted again from its basket.
    virtual void calcPrice() = 0;
    // The product field takes its keys through `keyDown`, typed in Roman letters and tinted
    // while focused. Whatever ends a basket edit (Return, Tab, Escape, a click elsewhere)
    // counts the cell in, shows the figures and gives the focus back to the field, so the
    // next scan is a product, never a figure typed into the next cell; only a click on
    // another cell of the basket keeps editing there. A basket that has taken a product
    // counts, shows its last rows and gives the focus back.
    // A search word typed into the product field: the product found added to the basket
    // (nothing when none is chosen or it is gone since). The edition's product look-up
    // runs where the build has one, shown for every word and code, else the general
    // look-up, which takes a single match without showing itself.
    // A word that finds nothing shows no empty look-up: the cashier hears a beep and reads
    // so in the notice line. A basket edit still open ends first.
    void ringUp(LBmvtkBuyList* basket, const QString& typed);
    // The notice line at its place.
    void placeNotice(const QRect& r);
    void showNotice(const QString& text);
    // Scans kept while the screen waited, rung now in the order they came; one kept while
    // a sale was being booked that has left the screen since is refused with a beep and
    // a word, never rung into the next sale.
    void ringKeptScans();
    // The booked sale leaves the screen: scans kept while it was booked are not its, and
    // what the notice line said about it is no word for the next customer's. The key that
    // booked it, if a key did, is the one whose press again is dropped.
    void bookedSaleLeft();
    // The screen was busy with a booking or a print: the keys that arrived meanwhile, and
    // those still coming close behind them, are held in order and read into the screen
    // once they have stopped coming and nothing of the screen's is open, so that a look-up
    // a held scan opens never leaves the keys behind it to a window it blocks.
    // Keys sent to `keysOf` (a window of the screen's that stays open, its print done; the
    // screen itself) are given back to it while it has the keyboard, to the control that has
    // the focus there, or once it has gone to the product field.
    void holdKeysAfterBusy(QWidget* keysOf = nullptr);
    // `print` (a receipt, through its page setup and printer dialogs the first time) run from
    // `from`: the keys the window system sends the screen's windows meanwhile, those that
    // reach a dialog only while it has not yet the keyboard too, and the scans typed into a
    // dialog are held in order, then read as holdKeysAfterBusy(`keysOf`) reads them. So a key
    // typed for the window under a dialog as it opens or goes (the booking key after 「*」)
    // does there what it was typed for, and every code after it rings in its place. Its keys
    // stay sorted so until the keys coming as it ended are over: a person's Return for its
    // last dialog that came once it had gone, inside a code, is dropped, not read as the end
    // of a code.
    void printHolding(QWidget* from, QWidget* keysOf, const std::function<void()>& print);
    // A scope that counts up `n` while it lasts.
    class Counted {
    public:
        explicit Counted(int& n) : n_(n) { ++n_; }
        ~Counted() { --n_; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;

    private:
        int& n_;
    };
    // Counts a window of the screen's own that is open (the look-up, a tender window):
    // scans typed meanwhile are kept.
    struct Waiting : Counted {
        explicit Waiting(RegisterScreen& s) : Counted(s.waiting_) {}
    };
    // The register settings window is open: what is typed there is its own, scans too.
    struct Aside : Counted {
        explicit Aside(RegisterScreen& s) : Counted(s.aside_) {}
    };
    // A scan came into `window` while the screen waited on it, or was kept while a window
    // over `window` was open and that one has gone: a screen whose window can give way to
    // the product field closes it here.
    virtual void leaveForScan(QWidget* window);
    // Ends a cell edit still open and shows the figures counted from the basket, so that
    // what an action books or prints is what the screen shows; false when that changed
    // the total.
    bool settle(LBmvtkBuyList* basket);
    // settle() for an action on the figures the cashier has seen: false, with a beep, a
    // word and the product field ready, when they have just changed; the next action then runs.
    bool settledAsShown(LBmvtkBuyList* basket);
    // Whether a product has been rung up: subtotal and discount rows alone are no sale,
    // and booked they would use up two slip numbers. False with a beep and a word, the
    // product field taking the focus.
    bool hasSale(LBmvtkBuyList* basket);
    // SD 復帰: the customer display brought to the main screen with the figures, and the
    // product field ready again, as after every action on the display.
    void resetSubDisplay();
    // The command of the product field's `text` and `key`: a scan being rung is the product
    // its code names, whatever the code begins with, unless the whole scan is one command
    // (a printed command barcode, 「-10」, 「+100」 or 「/」), read as typed: the tail of a code
    // whose head came just before it never is.
    RegisterCommand command(const QString& text, const QString& key, RegisterCommand::Keys keys) const;
    void wireProductField(EFbase* field, LBmvtkBuyList* basket, std::function<bool(const QString&)> keyDown);

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void setTextSize(QWidget* w, int points);
    // Whether keys typed into `w` are the screen's to watch: its own, and those of every
    // window it opened (a look-up, a tender window, a page setup, a question, a report).
    bool watches(const QWidget* w) const;
    bool isOurs(const QWidget* window) const;
    // Whether `handle` is a window of the screen's own that has been hidden.
    bool isGone(const QWindow* handle) const;
    // A window shown while one of the screen's own had the keys is the screen's.
    void adoptIfOpenedHere(QWidget* window);
    // The modal window of the screen's own in front, if one is.
    QWidget* ownModal() const;
    // While a window of the screen's own is modal, the screen's other windows stay open to
    // the keys the window system still sends them until that window has the keyboard (the
    // toolkit would drop them), and those keys go on to it in order; clicks there go nowhere,
    // as under any modal window. Run as such a window shows or goes.
    void linkUnderModal();
    bool isUnderModal(const QWindow* handle) const;
    // The modal window of the screen's own raised and activated again, over the window the
    // window manager has just raised or activated under it.
    void bringModalForward();
    bool isUnderModal(const QWidget* w) const;
    bool isNumberEntry(const QWidget* w) const;
    bool watchKey(QWidget* w, const QKeyEvent& key);
    // A scan whose run has been taken out again of the widgets it reached.
    void takeScan(const QString& code, bool whole, std::vector<qint64> times);
    // `whole`: the code as scanned, nothing of it taken by the screen; `times`: when each of its
    // characters came.
    void ringScan(const QString& code, bool whole, const std::vector<qint64>& times);
    // Whether `handle`, a window of the screen's, is one whose keys a print holds now.
    bool printHolds(const QWindow* handle) const;
    // A key the window system sends while a print runs, to the screen's windows or to the print's
    // dialog: held in order, then sorted once its burst of keys is over (quiet: no key is still
    // coming). A code, typed as a whole or split by the dialog's taking the keyboard or by a
    // person's Return inside it, stays held for the screen whole; what a person typed goes to
    // the dialog it was typed for, a Return sent the screen while a dialog was up too.
    void holdPrintKey(QWindow* handle, const QKeyEvent& key);
    void sortPrintKeys(bool quiet);
    // Whether the held key at `at` (or the first after it that is no modifier) came at most the
    // scan gap after a printable one held before it.
    bool followsAtScanPace(size_t at) const;
    // A held key given to the print's dialog it was typed for; `scansShift`: a Shift it carries
    // is a scan's, not the person's.
    void giveToDialog(QWindow* dialog, QKeyEvent& key, bool scansShift);
    QTimer* printKeysQuiet();  // sorts the held print keys once no key came for a while
    // Held keys read into the screen, in order, while nothing of the screen's is open (or the
    // window they were sent to has the keyboard).
    void readHeldKeys();
    // `act` (which opens a window over the screen) run once no key has come for the hold
    // time, after the keys held before it and before those held after it.
    void whenQuiet(std::function<void()> act);
    bool isFree() const;
    // Kept scans rung once no window of the screen is in the way any more.
    void ringKeptWhenFree();
    // Whether the key watched last is the one that booked the last sale pressed again
    // straight after it (keypad + twice), nothing typed or clicked between.
    bool bookingKeyAgain() const;

    EFbase* productField_ = nullptr;
    LBmvtkBuyList* basket_ = nullptr;
    RegisterScanDetector scans_;
    // The widgets the run of keys reached, each with how to put back what it held before the run.
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> run_;
    // The number entry that has the keys: its text as the entry began.
    struct Entry {
        QPointer<QLineEdit> field;
        QString text;
        qint64 began = 0;  // keys watched before it began
    } entry_;
    qint64 keysWatched_ = 0;
    qint64 runBegan_ = 0;
    // A scan kept while a window was in the way, with the sale on screen when it came.
    struct Kept {
        QString code;
        int sale = 0;
        bool whole = true;
        std::vector<qint64> times;
    };
    QList<Kept> kept_;
    int waiting_ = 0;
    int aside_ = 0;
    int sale_ = 0;  // counts the sales that have left the screen booked
    // A key watched: which, where on the keyboard, when, and its place among the keys.
    struct Key {
        int key = 0;  // 0: no key, or a click came after it
        bool keypad = false;
        qint64 ms = 0;
        qint64 index = 0;
        bool printable = false;
    };
    Key lastKey_;
    Key bookingKey_;  // the key that booked the last sale
    // The booking key pressed again into the empty product field: held back, and typed
    // only when a number follows it.
    bool heldPlus_ = false;
    std::vector<QPointer<QWidget>> adopted_;
    // Windows relinked by linkUnderModal, each with the transient parent it had before.
    struct Link {
        QPointer<QWindow> window;
        QPointer<QWindow> parent;
    };
    std::vector<Link> links_;
    QPointer<QWindow> linkedTo_;
    bool linking_ = false;
    // Keys held after a booking or a print (holdKeysAfterBusy), each with the window it goes
    // back to (none: the product field), or an action waiting for the keys to stop; and
    // whether keys are held now.
    struct Held {
        std::shared_ptr<QKeyEvent> key;
        QPointer<QWidget> window;
        std::function<void()> act;
        // While a print runs: the print's dialog it was sent to, or the dialog up as it came to
        // a window under it; and whether it is sorted yet.
        QPointer<QWindow> toDialog{};
        QPointer<QWindow> dialogUp{};
        bool sorted = true;
        bool booking = false;  // the booking key, to a tender field: a key of its own
        // A person's Return found inside a scanned code, or straight before one: a Shift it
        // carries is the scan's.
        bool insideCode = false;
    };
    std::vector<Held> held_;
    QPointer<QWidget> heldFor_;
    bool holding_ = false;
    bool lookingNow_ = false;
    bool readingHeld_ = false;
    bool ringingScan_ = false;
    bool ringingWhole_ = false;  // the scan being rung is whole
    std::vector<qint64> ringingTimes_;  // when each character of the scan being rung came
    bool runWhole_ = true;       // the run of keys watched now began no code's tail
    int printing_ = 0;
    bool printTail_ = false;  // a print has ended; the keys coming as it ended are still sorted
    QPointer<QWidget> printingFrom_;
    QTimer* heldQuiet_ = nullptr;
    QTimer* printKeysQuiet_ = nullptr;
    bool givingToDialog_ = false;  // a held key on its way to the dialog it was typed for
    bool oursActive_ = false;  // the window last activated was the screen or one of its own
    qint64 lastKeyMs_ = 0;     // the key clock at the last key watched
    qint64 noticeShown_ = 0;   // the key clock as the notice was shown
};
