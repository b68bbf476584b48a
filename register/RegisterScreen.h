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
#include "register/RegisterInputReader.h"
#include "register/RegisterWindows.h"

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
// the product field, and closing the screen closes the customer display. Every key is read
// by the register's input reader (RegisterInputReader), the screen's own windows followed by
// RegisterWindows; the screen shows and carries out what the reader decides. A scanned code
// is rung in the product field whatever had the keys: taken out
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
class RegisterScreen : public QUBRAwindow, private RegisterInputReader::Host {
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
    // The day sales are booked with (RegisterSaleWriter::now()) shown in `line`, which turns to
    // the next day at midnight however long the register stays idle.
    void showDay(QLabel* line);
    // The notice line at its place.
    void placeNotice(const QRect& r);
    void showNotice(const QString& text);
    // Scans kept while the screen waited, rung now in the order they came; one kept while
    // a sale was being booked that has left the screen since is refused with a beep and
    // a word, never rung into the next sale.
    void ringKeptScans();
    // The booked sale leaves the screen: scans kept while it was booked are not its, and
    // what the notice line said about it is no word for the next customer's. The key that
    // booked it, if a key did, is the one whose press again is dropped; the keys after it are
    // held until they stop and read into the next sale.
    void bookedSaleLeft();
    // `print` (a receipt, through its page setup and printer dialogs the first time) run from
    // `from`: the keys the window system sends the screen's windows meanwhile, those that
    // reach a dialog only while it has not yet the keyboard too, and the scans typed into a
    // dialog are held in order and read by the input reader once they stop: to the dialog a
    // person typed them for, the rest to `keysOf` (a window of the screen's that stays open,
    // its print done; the screen itself) while it has the keyboard, or once it has gone to the
    // product field.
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
    // While it lasts, the screen let go of (its deleteLater()) stays until it ends: the code
    // that runs on once a window of its own or a wait returns (the input reader's loop, a
    // field's key handler, the look-up's product, the opening after the settings window) works
    // on a screen that is still there.
    class Staying {
    public:
        explicit Staying(RegisterScreen& s) : s_(s) { ++s_.staying_; }
        ~Staying();
        Staying(const Staying&) = delete;
        Staying& operator=(const Staying&) = delete;

    private:
        RegisterScreen& s_;
    };
    // Counts a window of the screen's own that is open (the look-up, a tender window):
    // scans typed meanwhile are kept.
    struct Waiting : Counted {
        explicit Waiting(RegisterScreen& s) : Counted(s.waiting_), staying(s) {}
        Staying staying;
    };
    // The register settings window is open: what is typed there is its own, scans too.
    struct Aside : Counted {
        explicit Aside(RegisterScreen& s) : Counted(s.aside_), staying(s) {}
        Staying staying;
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
    bool event(QEvent* event) override;

private:
    static void setTextSize(QWidget* w, int points);
    // Whether keys typed into `w` are the screen's to watch: its own, and those of every
    // window it opened (a look-up, a tender window, a page setup, a question, a report).
    bool watches(const QWidget* w) const;
    bool isNumberEntry(const QWidget* w) const;
    // Where the window system sent a key, for the input reader.
    RegisterInputReader::Sent sentTo(QWindow* handle, const QKeyEvent& key) const;
    RegisterInputReader::Field fieldOf(const QWidget* w) const;
    bool watchKey(QWidget* w, const QKeyEvent& key);
    // Kept scans rung once no window of the screen is in the way any more.
    void ringKeptWhenFree();

    // What the input reader asks of the screen and has it do.
    bool isFree() const override;
    bool isShown() const override { return isVisible(); }
    bool isBusy() const override;
    bool isScreen(const QWindow* window) const override;
    bool hasKeys(const QWindow* window) const override;
    bool isUp(const QWindow* dialog) const override;
    void toWindow(QWindow* window, const RegisterInputReader::Key& key) override;
    void toSale(const RegisterInputReader::Key& key, bool productField) override;
    bool productFieldHasKeys() const override;
    bool names(const QString& text) const override;
    void ringScan(const RegisterInputReader::Scan& scan) override;
    void giveWayToScan() override;
    void tell(const QString& word) override;
    void beep() override;
    void startQuiet(Timer timer) override;
    QWindow* inFront() const override;
    void readSoon() override;

    EFbase* productField_ = nullptr;
    LBmvtkBuyList* basket_ = nullptr;
    RegisterInputReader reader_{*this};
    // The widgets the run of keys reached, each with how to put back what it held before the run.
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> run_;
    // The number entry that has the keys: its text as the entry began.
    struct Entry {
        QPointer<QLineEdit> field;
        QString text;
        qint64 began = 0;  // keys watched before it began
    } entry_;
    int waiting_ = 0;
    int staying_ = 0;
    bool goesOnceFree_ = false;  // let go of while it stayed
    int aside_ = 0;
    RegisterWindows windows_{*this, waiting_, aside_};
    QTimer* heldQuiet_ = nullptr;
    QTimer* printKeysQuiet_ = nullptr;
    QTimer* dayTurns_ = nullptr;
};
