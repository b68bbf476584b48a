// The register's input reader on its own, with no window: keys sent at chosen times to a model of
// the register (its screen with the product field and 現金, the separate-tender register's tender
// window, a receipt's dialogs), each key given where the reader decides and each code it rings
// or tells counted.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "register/RegisterInputReader.h"
#include "register/RegisterScanDetector.h"

namespace {

using Key = RegisterInputReader::Key;
using Scan = RegisterInputReader::Scan;
using Then = RegisterInputReader::Watched::Then;
using Timer = RegisterInputReader::Host::Timer;

// The register as the reader sees it: which windows are up and in front, where the focus is, and
// what each control does with a key. Time is the test's: quiet timers run out when the driver's
// clock passes them.
class Register : public RegisterInputReader::Host {
public:
    explicit Register(bool separateTender) : separateTender_(separateTender) {}

    RegisterInputReader reader{*this};
    QWindow screen;
    QWindow tender;  // the separate-tender register's tender window
    QWindow dialog;  // a receipt's page setup or printer dialog
    QSet<const QWindow*> up{&screen};
    QWindow* modal = nullptr;  // the register's own window in front, modal
    QSet<QString> products;
    QString field;        // the product field
    QString cash;         // 現金
    bool inCash = false;  // 現金 has the focus
    QList<QStringList> sales{{}};
    QStringList tendered;  // 現金 as each sale was booked
    QStringList told;
    QStringList dialogKeys;
    int beeps = 0;
    qint64 now = 0;
    // A scan holds Shift for a capital: the window system gives it to every key pressed meanwhile.
    bool shiftHeld = false;
    // The keys pressed now are the window system's repeats of a key held down.
    bool repeating = false;
    QString quantity;         // the basket's quantity cell being edited
    bool inQuantity = false;  // that cell has the focus
    std::map<Timer, qint64> due;

    // The window that has the keyboard.
    QWindow* keyboard() const { return modal ? modal : const_cast<QWindow*>(&screen); }
    // `c` pressed at `ms`, sent by the window system to `to` (the window with the keyboard by
    // default).
    void press(QChar c, qint64 ms, QWindow* to = nullptr) {
        runTimers(ms);
        now = std::max(now, ms);
        Key k = keyOf(c);
        k.ms = ms;
        k.autoRepeat = repeating;
        if (k.isReturn() && shiftHeld) k.modifiers = Qt::ShiftModifier;
        // A capital comes with Shift pressed just before it, as a keyboard-wedge scanner and a
        // person type it.
        if (c.isUpper()) {
            Key shift;
            shift.key = Qt::Key_Shift;
            shift.modifiers = Qt::ShiftModifier;
            shift.ms = ms - 1;
            deliver(to ? to : keyboard(), shift);
        }
        deliver(to ? to : keyboard(), k);
    }
    // The key that types `c`.
    static Key keyOf(QChar c) {
        Key k;
        k.text = QString(c);
        if (const int editing = editingKey(c)) {
            // An editing key: BackSpace and Delete carry their control character, the others none.
            k.key = editing;
            if (c != u'\b' && c != QChar(0x7f)) k.text.clear();
        } else if (c == u'\r') {
            k.key = Qt::Key_Return;
        } else if (c == u'+') {
            k.key = Qt::Key_Plus;
            k.modifiers = Qt::KeypadModifier;
        } else {
            k.key = c.toUpper().unicode();
            if (c.isUpper()) k.modifiers = Qt::ShiftModifier;
        }
        return k;
    }
    // Every quiet timer due by `ms` run out, in order.
    void runTimers(qint64 ms) {
        for (;;) {
            auto next = due.end();
            for (auto it = due.begin(); it != due.end(); ++it)
                if (it->second <= ms && (next == due.end() || it->second < next->second)) next = it;
            if (next == due.end()) return;
            const Timer t = next->first;
            now = next->second;
            due.erase(next);
            if (t == Timer::Held)
                reader.quiet();
            else
                reader.printQuiet();
        }
    }
    void settle() { runTimers(now + 100000); }

    // The sale booked at the booking key: the next one begins empty.
    void book() {
        tendered << cash;
        sales.append(QStringList());
        cash.clear();
        inCash = false;
        reader.booked();
    }
    // A receipt printed from `from`, `during` run as it prints.
    void print(QWindow* from, QWindow* keysOwner, const std::function<void()>& during) {
        reader.printBegins(keysOwner, from);
        if (during) during();
        reader.printEnded(keysOwner);
    }
    // PLATE rung and booked: in the tender window on the separate-tender register, from 現金 on the
    // general one; the window its receipt prints from.
    QWindow* bookPlate() {
        sales.last() << QStringLiteral("PLATE");
        if (separateTender_) {
            up.insert(&tender);
            modal = &tender;
        } else {
            inCash = true;
        }
        book();
        return separateTender_ ? &tender : &screen;
    }
    // The tender window gone once its receipt has printed.
    void closeTender() {
        if (!separateTender_) return;
        up.remove(&tender);
        modal = nullptr;
    }
    QStringList rung(int sale) const { return sale < sales.size() ? sales[sale] : QStringList(); }

    // Host.
    bool isFree() const override { return !modal; }
    bool isShown() const override { return true; }
    bool isBusy() const override { return modal; }
    bool isScreen(const QWindow* w) const override { return w == &screen; }
    bool hasKeys(const QWindow* w) const override {
        return w && up.contains(w) && (w == &screen ? isFree() : w == modal);
    }
    bool isUp(const QWindow* d) const override { return d && up.contains(d); }
    void toWindow(QWindow* w, const Key& k) override { deliver(w, k); }
    void toSale(const Key& k, bool productField) override {
        if (!productField && inCash)
            intoCash(k);
        else {
            inCash = false;
            intoProduct(k);
        }
    }
    bool productFieldHasKeys() const override { return !modal && !inCash && !inQuantity; }
    bool names(const QString& text) const override { return products.contains(text); }
    void ringScan(const Scan& s) override {
        field.clear();
        inCash = false;
        if (products.contains(s.code)) {
            sales.last() << s.code;
            return;
        }
        const QStringList codes =
            RegisterScanDetector::joinedCodes(s.code, s.times, [this](const QString& t) { return names(t); });
        if (codes.isEmpty())
            tell(s.code);
        else
            sales.last() << codes;
    }
    void giveWayToScan() override {}
    void tell(const QString& word) override {
        told << word;
        ++beeps;
    }
    void beep() override { ++beeps; }
    void startQuiet(Timer t) override { due[t] = now + RegisterInputReader::kHeldQuietMs; }
    QWindow* inFront() const override { return modal; }
    void readSoon() override {}

private:
    void deliver(QWindow* w, const Key& k) {
        RegisterInputReader::Sent s;
        s.window = w;
        s.screen = w == &screen;
        s.gone = w != &screen && !up.contains(w);
        s.underModal = modal && w != modal && up.contains(w);
        s.modal = modal;
        s.modalItself = modal && w == modal;
        s.bookingInTender = k.text == QStringLiteral("+") && (w == &tender || (w == &screen && inCash));
        if (reader.arrive(k, s)) return;
        if (w == &dialog) {
            // A dialog's default button takes Return alone, not Shift+Return.
            const bool shifted = k.modifiers.testFlag(Qt::ShiftModifier);
            dialogKeys << (k.isReturn() ? (shifted ? QStringLiteral("⇧⏎") : QStringLiteral("⏎")) : k.text);
            if (k.isReturn() && !shifted) {
                up.remove(&dialog);
                modal = separateTender_ && up.contains(&tender) ? &tender : nullptr;
            }
        } else if (w == &tender) {
            intoCash(k);
        } else if (inQuantity) {
            intoQuantity(k);
        } else if (inCash) {
            intoCash(k);
        } else {
            intoProduct(k);
        }
    }
    void intoProduct(const Key& k) {
        RegisterInputReader::Field f;
        f.kind = RegisterInputReader::Field::Kind::Product;
        f.productText = field;
        f.basketEmpty = sales.last().isEmpty();
        if (!k.isReturn() && reader.holdsBookingKeyAgain(k.text, f)) return;
        const RegisterInputReader::Watched w = reader.watch(k, f);
        switch (w.then) {
            case Then::Scan:
                field = beforeRun_;
                reader.scanned(w.scanIn(field));
                return;
            case Then::RunBegins:
                beforeRun_ = field;
                [[fallthrough]];
            case Then::Typed:
                // 「.」 on the separate-tender register opens its tender window over the sale.
                if (separateTender_ && k.text == QStringLiteral(".") && field.isEmpty() &&
                    !sales.last().isEmpty()) {
                    up.insert(&tender);
                    modal = &tender;
                    tenderByDot_ = true;
                    return;
                }
                edit(field, fieldBack_, k);
                return;
            case Then::Pass:
                if (w.runEnds) beforeRun_ = field;
                break;
        }
        if (!k.isReturn()) {
            edit(field, fieldBack_, k);
            return;
        }
        // A code typed by hand and confirmed: rung, or told; Return on the empty field: to 現金.
        if (field.isEmpty()) {
            inCash = true;
        } else if (products.contains(field)) {
            sales.last() << field;
        } else {
            tell(field);
        }
        field.clear();
    }
    void intoCash(const Key& k) {
        RegisterInputReader::Field f;
        f.kind = RegisterInputReader::Field::Kind::Tender;
        f.productText = field;
        const RegisterInputReader::Watched w = reader.watch(k, f);
        if (w.then == Then::Scan) {
            cash = cashBeforeRun_;
            reader.scanned(w.scanIn(field));
            return;
        }
        if (w.then == Then::RunBegins) cashBeforeRun_ = cash;
        if (k.text == QStringLiteral("+")) {
            book();
            // The tender window 「.」 opened closes as it books.
            if (std::exchange(tenderByDot_, false)) {
                up.remove(&tender);
                modal = nullptr;
            }
            return;
        }
        edit(cash, cashBack_, k);
    }

    void intoQuantity(const Key& k) {
        RegisterInputReader::Field f;
        f.productText = field;
        const RegisterInputReader::Watched w = reader.watch(k, f);
        if (w.then == Then::Scan) {
            quantity = quantityBeforeRun_;
            inQuantity = false;
            reader.scanned(w.scanIn(field));
            return;
        }
        if (w.then == Then::RunBegins) quantityBeforeRun_ = quantity;
        edit(quantity, quantityBack_, k);
    }

    // The editing keys, each written as one character: BackSpace, Delete, ← → (as \x11 \x12) and
    // Home End (as \x01 \x05).
    static int editingKey(QChar c) {
        switch (c.unicode()) {
            case 0x08:
                return Qt::Key_Backspace;
            case 0x7f:
                return Qt::Key_Delete;
            case 0x11:
                return Qt::Key_Left;
            case 0x12:
                return Qt::Key_Right;
            case 0x01:
                return Qt::Key_Home;
            case 0x05:
                return Qt::Key_End;
            default:
                return 0;
        }
    }

public:
    // `k` as a line edit takes it into `text`, its cursor `back` characters before the end.
    static void edit(QString& text, int& back, const Key& k) {
        back = std::clamp(back, 0, int(text.size()));
        const int at = int(text.size()) - back;
        switch (k.key) {
            case Qt::Key_Backspace:
                if (at > 0) text.remove(at - 1, 1);
                return;
            case Qt::Key_Delete:
                if (back > 0) text.remove(at, 1), --back;
                return;
            case Qt::Key_Left:
                back = std::min(back + 1, int(text.size()));
                return;
            case Qt::Key_Right:
                back = std::max(back - 1, 0);
                return;
            case Qt::Key_Home:
                back = int(text.size());
                return;
            case Qt::Key_End:
                back = 0;
                return;
            default:
                if (k.typing()) text.insert(at, k.text);
        }
    }

private:
    bool separateTender_;
    bool tenderByDot_ = false;
    int fieldBack_ = 0;  // the cursor of each field, counted from its end
    int cashBack_ = 0;
    int quantityBack_ = 0;
    QString quantityBeforeRun_;
    QString beforeRun_;
    QString cashBeforeRun_;
};

// `text` pressed at `gap` ms a key from `t` on, sent as `send` sends each key.
void type(Register& r, const QString& text, qint64 gap, qint64& t, QWindow* to = nullptr) {
    for (const QChar c : text) r.press(c, t += gap, to);
}

const QString kPerson = QStringLiteral("HN-01005");
const QString kScan = QStringLiteral("LD-01007");
const QString kScan2 = QStringLiteral("SB-01268");

struct Pace {
    const char* how;
    bool separateTender;
    bool duringPrint;  // the keys come while the receipt prints, else once it has printed
    qint64 from;       // when the keys begin; the receipt printed at 0
};
const Pace kPaces[] = {
    {"general register, during the print", false, true, 1000},
    {"general register, just as it has printed", false, false, 0},
    {"general register, once it has printed", false, false, 1000},
    {"separate-tender register, during the print", true, true, 1000},
    {"separate-tender register, just as it has printed", true, false, 0},
    {"separate-tender register, once it has printed", true, false, 1000},
};

// PLATE rung and booked with its receipt printed; `keys` typed as it prints or once it has.
void bookAndPrint(Register& r, const Pace& p, const std::function<void()>& keys) {
    r.sales.last() << QStringLiteral("PLATE");
    if (p.separateTender) {
        r.up.insert(&r.tender);
        r.modal = &r.tender;
        r.book();
        r.print(&r.tender, nullptr, p.duringPrint ? keys : std::function<void()>());
        r.up.remove(&r.tender);
        r.modal = nullptr;
    } else {
        r.inCash = true;
        r.book();
        r.print(&r.screen, &r.screen, p.duringPrint ? keys : std::function<void()>());
    }
    if (!p.duringPrint) keys();
}

std::string trace(const Pace& p, const QString& what) {
    return (QString::fromLatin1(p.how) + QStringLiteral(", ") + what).toStdString();
}

}  // namespace

// A person's code typed at 50 ms a key and its Return, then a code scanned 0-150 ms after that
// Return, as the receipt of the sale before prints and once it has printed, on both registers:
// both ring into the next sale, the person's first; nothing is told.
TEST(RegisterInputReader, APersonsCodeAndAScanStraightAfterItsReturnBothRing) {
    for (const Pace& p : kPaces)
        for (const qint64 gap : {0, 2, 10, 20, 30, 40, 45, 60, 100, 150}) {
            SCOPED_TRACE(trace(p, QStringLiteral("the scan %1 ms after the Return").arg(gap)));
            Register r(p.separateTender);
            r.products = {kPerson, kScan, QStringLiteral("PLATE")};
            qint64 t = p.from;
            bookAndPrint(r, p, [&] {
                type(r, kPerson + QChar(13), 50, t);
                t += gap;
                type(r, kScan + QChar(13), 2, t);
            });
            r.settle();
            EXPECT_EQ(r.rung(0), QStringList{QStringLiteral("PLATE")});
            EXPECT_EQ(r.rung(1), (QStringList{kPerson, kScan}));
            EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
            EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
        }
}

// A person's Return held 6-120 ms, a code scanned as it is held: the window system drops the
// scan's Return pressed while the person's is down, so the scanned code runs into the next one.
// Both codes ring, in order, after the person's, where the pace and the codes tell them apart;
// where they cannot (the next names nothing) the cashier is told the joined text; never a code
// dropped without a word.
TEST(RegisterInputReader, AReturnHeldAcrossAScanRingsBothCodesOrTellsThem) {
    for (const Pace& p : kPaces)
        for (const qint64 held : {6, 20, 40, 80, 120})
            for (const qint64 gap : {0, 5, 30})
                for (const bool named : {true, false}) {
                    SCOPED_TRACE(trace(p, QStringLiteral("Return held %1 ms, the scan %2 ms after it, %3")
                                              .arg(held)
                                              .arg(gap)
                                              .arg(named ? "both codes named" : "the second names nothing")));
                    Register r(p.separateTender);
                    r.products = {kPerson, kScan, QStringLiteral("PLATE")};
                    if (named) r.products.insert(kScan2);
                    qint64 t = p.from;
                    bookAndPrint(r, p, [&] {
                        type(r, kPerson, 50, t);
                        const qint64 down = t += 50;
                        r.press(u'\r', down);
                        t += gap;
                        type(r, kScan, 2, t);
                        // Its Return, pressed while the person's is still down, never comes.
                        if (t + 2 >= down + held) r.press(u'\r', t += 2);
                        t += 60;  // the scanner's pause before the next code
                        type(r, kScan2 + QChar(13), 2, t);
                    });
                    r.settle();
                    EXPECT_EQ(r.rung(0), QStringList{QStringLiteral("PLATE")});
                    if (named) {
                        EXPECT_EQ(r.rung(1), (QStringList{kPerson, kScan, kScan2}));
                        EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                    } else {
                        const bool apart = r.rung(1).contains(kScan);
                        EXPECT_EQ(r.rung(1).first(), kPerson);
                        EXPECT_EQ(r.told, QStringList{apart ? kScan2 : kScan + kScan2});
                        EXPECT_GT(r.beeps, 0);
                    }
                    EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
                }
}

// Codes scanned as the receipt of the sale before prints, the first one's Return dropped (pressed
// while a person's Return was down), and the print ending a few keys into the next code, 41 or
// 60 ms after the first: the keys still coming as it ended are that code's, and both ring; both
// registers.
TEST(RegisterInputReader, ACodeThePrintsEndCutsRingsWithTheCodeBeforeIt) {
    for (const bool separateTender : {false, true})
        for (const int cut : {1, 3, 7})
            for (const qint64 pause : {41, 60}) {
                SCOPED_TRACE(
                    QStringLiteral(
                        "%1, the print ending after %2 of the next code's keys, %3 ms after the first")
                        .arg(separateTender ? "separate-tender register" : "general register")
                        .arg(cut)
                        .arg(pause)
                        .toStdString());
                Register r(separateTender);
                r.products = {kScan, kScan2, QStringLiteral("PLATE")};
                const QString next = kScan2 + QChar(13);
                qint64 t = 1000;
                const Pace p{"", separateTender, true, t};
                bookAndPrint(r, p, [&] {
                    type(r, kScan, 2, t);
                    t += pause - 2;
                    type(r, next.left(cut), 2, t);
                });
                type(r, next.mid(cut), 2, t);
                r.settle();
                EXPECT_EQ(r.rung(1), (QStringList{kScan, kScan2}));
                EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
            }
}

// The first receipt's dialog answered by a person's Return held 6-120 ms as a scan comes: the
// dialog takes the Return, the scan's Return pressed meanwhile never comes, and the codes that
// ran together ring in the next sale where the codes tell them apart, else are told; both
// registers.
TEST(RegisterInputReader, AReturnHeldForADialogAsCodesComeAnswersItAndRingsTheCodes) {
    for (const bool separateTender : {false, true})
        for (const qint64 held : {6, 40, 80, 120})
            for (const bool named : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1, Return held %2 ms, %3")
                                 .arg(separateTender ? "separate-tender register" : "general register")
                                 .arg(held)
                                 .arg(named ? "both codes named" : "the second names nothing")
                                 .toStdString());
                Register r(separateTender);
                r.products = {kScan, QStringLiteral("PLATE")};
                if (named) r.products.insert(kScan2);
                QWindow* from = r.bookPlate();
                qint64 t = 1000;
                r.print(from, nullptr, [&] {
                    r.up.insert(&r.dialog);
                    r.modal = &r.dialog;
                    const qint64 down = t;
                    r.press(u'\r', down);
                    type(r, kScan, 2, t);
                    if (t + 2 >= down + held) r.press(u'\r', t += 2);
                    t += 60;
                    type(r, kScan2 + QChar(13), 2, t);
                    // The print goes on once its dialog has gone.
                    r.runTimers(t + 200);
                    t += 200;
                });
                r.closeTender();
                r.settle();
                EXPECT_EQ(r.dialogKeys, QStringList{QStringLiteral("⏎")});
                EXPECT_FALSE(r.up.contains(&r.dialog));
                if (named) {
                    EXPECT_EQ(r.rung(1), (QStringList{kScan, kScan2}));
                    EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                } else {
                    const bool apart = r.rung(1).contains(kScan);
                    EXPECT_EQ(r.told, QStringList{apart ? kScan2 : kScan + kScan2});
                }
                EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
            }
}

// Keys a person typed for a receipt's dialog that went (by a click) before they were read: a
// character goes to the window under it, and a Return found inside a scanned code, which would
// cut the code there, is told with a beep; the code rings whole. Nothing goes without a trace.
TEST(RegisterInputReader, KeysForADialogThatHasGoneAreHandedOnOrTold) {
    const struct {
        const char* how;
        bool returnInsideCode;
    } cases[] = {{"a digit typed for it", false}, {"a Return inside a scanned code", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Register r(false);
        r.products = {kScan, QStringLiteral("PLATE")};
        r.sales.last() << QStringLiteral("PLATE");
        r.inCash = true;
        r.book();
        qint64 t = 1000;
        r.print(&r.screen, nullptr, [&] {
            r.up.insert(&r.dialog);
            r.modal = &r.dialog;
            if (c.returnInsideCode) {
                type(r, kScan.left(4), 2, t);
                r.press(u'\r', t += 2);
                type(r, kScan.mid(4) + QChar(13), 2, t);
            } else {
                r.press(u'2', t += 2);
            }
            // Closed by a click before its burst of keys was over.
            r.up.remove(&r.dialog);
            r.modal = nullptr;
            t += 200;
        });
        r.settle();
        EXPECT_TRUE(r.dialogKeys.isEmpty()) << r.dialogKeys.join(u' ').toStdString();
        if (c.returnInsideCode) {
            EXPECT_EQ(r.rung(1), QStringList{kScan});
            EXPECT_EQ(r.beeps, 1);
            EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
        } else {
            EXPECT_EQ(r.field, QStringLiteral("2"));
        }
    }
}

// A scan, Return on the empty product field and an amount on the general register, held after a
// booking (the window system delivering at once those typed while the server was slow), or sent a
// look-up that has just gone: the scan rings, the Return moves to 現金 and the amount is typed
// there, never rung as a product.
TEST(RegisterInputReader, ReturnOnTheEmptyFieldMovesToCashWhereverTheKeysWent) {
    for (const bool afterBooking : {true, false}) {
        SCOPED_TRACE(afterBooking ? "held after a booking" : "sent a look-up that has gone");
        Register r(false);
        r.products = {kScan, QStringLiteral("PLATE")};
        r.sales.last() << QStringLiteral("PLATE");
        if (afterBooking) {
            r.inCash = true;
            r.book();
        }
        QWindow* to = afterBooking ? nullptr : &r.dialog;
        qint64 t = r.now;
        type(r, kScan + QChar(13), 2, t, to);
        t += 60;
        type(r, QStringLiteral("\r3000"), 60, t, to);
        r.settle();
        EXPECT_EQ(r.rung(afterBooking ? 1 : 0).last(), kScan);
        EXPECT_TRUE(r.inCash);
        EXPECT_EQ(r.cash, QStringLiteral("3000"));
        EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
        EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
    }
}

// A code and 「.1000+」 on the separate-tender register, held while the sale before is booked and
// its receipt prints: 「.」 opens the tender window over the code's sale, 1000 goes into it and
// 「+」 books it there, as if typed live; nothing is left for the sale after it.
TEST(RegisterInputReader, KeysHeldAfterTheKeyThatOpensTheTenderWindowAreItsKeys) {
    for (const Pace& p : kPaces) {
        if (!p.separateTender) continue;
        SCOPED_TRACE(p.how);
        Register r(true);
        r.products = {kScan, QStringLiteral("PLATE")};
        qint64 t = p.from;
        bookAndPrint(r, p, [&] {
            type(r, kScan + QChar(13), 2, t);
            t += 100;
            type(r, QStringLiteral(".1000+"), 60, t);
        });
        r.settle();
        EXPECT_EQ(r.rung(1), QStringList{kScan});
        ASSERT_EQ(r.tendered.size(), 2);
        EXPECT_EQ(r.tendered[1], QStringLiteral("1000"));
        EXPECT_EQ(r.sales.size(), 3);
        EXPECT_TRUE(r.rung(2).isEmpty()) << r.rung(2).join(u' ').toStdString();
        EXPECT_EQ(r.modal, nullptr);
        EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
        EXPECT_TRUE(r.cash.isEmpty()) << r.cash.toStdString();
        EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
    }
}

// The printer dialog answered by a person's Return pressed 0-10 ms before or after a scan's first
// key, the page setup dialog before it answered with Return held 80 ms: the dialog takes that
// Return and goes, printing, and the code rings whole in the next sale; both registers. Held
// 80 ms, the Return keeps the scan's own Return from coming; held 6 ms, it lets it through. A
// second scan straight after the first (36 ms, inside the same burst) rings too, also where the
// person's Return fell among the first code's keys and that code's own Return was dropped.
TEST(RegisterInputReader, APersonsReturnForTheDialogAsAScanBeginsAnswersItAndRingsTheCode) {
    for (const bool separateTender : {false, true})
        for (const qint64 held : {6, 80})
            for (const qint64 lead : {-10, -6, -2, 0, 2, 6, 10})
                for (const bool second : {false, true}) {
                    SCOPED_TRACE(
                        QStringLiteral("%1, Return held %2 ms, the scan's first key %3 ms after it%4")
                            .arg(separateTender ? "separate-tender register" : "general register")
                            .arg(held)
                            .arg(lead)
                            .arg(second ? ", a second scan 36 ms after the first" : "")
                            .toStdString());
                    Register r(separateTender);
                    r.products = {kScan, kScan2, QStringLiteral("PLATE")};
                    QWindow* from = r.bookPlate();
                    qint64 t = 1000;
                    r.print(from, nullptr, [&] {
                        // The page setup dialog, answered.
                        r.up.insert(&r.dialog);
                        r.modal = &r.dialog;
                        r.press(u'\r', t);
                        t += 500;
                        r.runTimers(t);
                        // The printer dialog.
                        r.up.insert(&r.dialog);
                        r.modal = &r.dialog;
                        const qint64 down = t += 500;
                        // The scan's keys, with the person's Return among them at `down`.
                        std::vector<std::pair<qint64, QChar>> keys{{down, u'\r'}};
                        qint64 s = down + lead;
                        for (const QChar c : kScan) keys.push_back({s, c}), s += 2;
                        if (s >= down + held) keys.push_back({s, u'\r'});
                        if (second) {
                            s += 36;
                            for (const QChar c : kScan2) keys.push_back({s, c}), s += 2;
                            keys.push_back({s, u'\r'});
                        }
                        // A capital's Shift goes down a millisecond before it.
                        const auto pressed = [](const std::pair<qint64, QChar>& k) {
                            return k.second.isUpper() ? k.first - 1 : k.first;
                        };
                        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
                            return pressed(a) < pressed(b);
                        });
                        // Shift held from just before the first code's first capital until its last one.
                        qint64 shiftFrom = -1, shiftTo = -1;
                        for (const auto& [ms, c] : keys)
                            if (c.isUpper() && ms < down + lead + 2 * kScan.size()) {
                                if (shiftFrom < 0) shiftFrom = ms - 1;
                                shiftTo = ms;
                            }
                        for (const auto& [ms, c] : keys) {
                            r.shiftHeld = ms >= shiftFrom && ms <= shiftTo;
                            r.press(c, ms);
                        }
                        r.shiftHeld = false;
                        t = s + 200;
                        r.runTimers(t);
                    });
                    r.closeTender();
                    r.settle();
                    EXPECT_EQ(r.dialogKeys, (QStringList{QStringLiteral("⏎"), QStringLiteral("⏎")}));
                    EXPECT_FALSE(r.up.contains(&r.dialog));
                    EXPECT_EQ(r.rung(1), second ? (QStringList{kScan, kScan2}) : QStringList{kScan});
                    EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                    EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
                }
}

// An amount typed fast, as a person types one: a key held down, which the window system repeats
// every 25 or 33 ms (with a Return after the repeats or none), or 「5」 rolled into the keypad's
// 「000」, three keys within 2 ms. Into 現金 (the separate-tender register's tender window, 「*」
// printing the receipt from it), into the tender window a held 「.」 opens, and into a quantity;
// as a receipt prints, just as it has printed and once it has; both registers. The amount stays
// where it was typed: nothing is rung, nothing told, no Return added to it.
TEST(RegisterInputReader, AnAmountTypedFastStaysWhereItWasTyped) {
    enum class Into { Cash, TenderByDot, Quantity };
    enum class When { During, JustAfter, After };
    const struct {
        const char* how;
        qint64 repeatMs;  // 0: rolled keys
        bool thenReturn;
    } amounts[] = {
        {"「0」 held, repeated every 25 ms", 25, false},
        {"「0」 held, repeated every 33 ms", 33, false},
        {"「0」 held, repeated every 33 ms, Return 33 ms after", 33, true},
        {"「5」 rolled into 「000」", 0, false},
    };
    for (const bool separateTender : {false, true})
        for (const Into into : {Into::Cash, Into::TenderByDot, Into::Quantity})
            for (const When when : {When::During, When::JustAfter, When::After})
                for (const auto& a : amounts) {
                    if (into == Into::TenderByDot && !separateTender) continue;
                    if (into == Into::Quantity && when != When::After) continue;
                    SCOPED_TRACE(QStringLiteral("%1, %2, %3, %4")
                                     .arg(separateTender ? "separate-tender register" : "general register",
                                          into == Into::Cash          ? "into 現金"
                                          : into == Into::TenderByDot ? "into the tender window 「.」 opens"
                                                                      : "into a quantity",
                                          when == When::During      ? "as the receipt prints"
                                          : when == When::JustAfter ? "just as it has printed"
                                                                    : "once it has printed",
                                          a.how)
                                     .toStdString());
                    Register r(separateTender);
                    r.products = {kScan, QStringLiteral("PLATE"), QStringLiteral("5000"),
                                  QStringLiteral("0000"), QStringLiteral("00000")};
                    qint64 t = when == When::JustAfter ? 0 : 1000;
                    QString amount;
                    const auto typeAmount = [&] {
                        if (a.repeatMs == 0) {
                            amount = QStringLiteral("5000");
                            r.press(u'5', t += 60);
                            r.press(u'0', t += 30);
                            r.press(u'0', t += 1);
                            r.press(u'0', t += 1);
                            return;
                        }
                        amount = QStringLiteral("1000000");
                        r.press(u'1', t += 60);
                        r.press(u'0', t += 120);
                        // The repeats begin once the key has been down the repeat delay.
                        t += 250 - a.repeatMs;
                        r.repeating = true;
                        for (int n = 0; n < 5; ++n) r.press(u'0', t += a.repeatMs);
                        r.repeating = false;
                        if (a.thenReturn) r.press(u'\r', t += a.repeatMs);
                    };
                    int sale = 0;
                    switch (into) {
                        case Into::Cash: {
                            // PLATE on the screen, the receipt printed from 現金 by 「*」.
                            r.sales.last() << QStringLiteral("PLATE");
                            QWindow* from = &r.screen;
                            if (separateTender) {
                                r.up.insert(&r.tender);
                                r.modal = &r.tender;
                                from = &r.tender;
                            } else {
                                r.inCash = true;
                            }
                            r.print(from, from,
                                    when == When::During ? std::function<void()>(typeAmount)
                                                         : std::function<void()>());
                            if (when != When::During) typeAmount();
                            break;
                        }
                        case Into::TenderByDot: {
                            // The sale before booked and printing; a code scanned and 「.」 typed.
                            sale = 1;
                            const Pace p{"", true, when == When::During, t};
                            bookAndPrint(r, p, [&] {
                                type(r, kScan + QChar(13), 2, t);
                                r.press(u'.', t += 100);
                                typeAmount();
                            });
                            break;
                        }
                        case Into::Quantity:
                            r.sales.last() << QStringLiteral("PLATE");
                            r.print(&r.screen, &r.screen, {});
                            r.inQuantity = true;
                            typeAmount();
                            break;
                    }
                    r.settle();
                    const QStringList rung =
                        into == Into::TenderByDot ? QStringList{kScan} : QStringList{QStringLiteral("PLATE")};
                    EXPECT_EQ(r.rung(sale), rung);
                    EXPECT_EQ(into == Into::Quantity ? r.quantity : r.cash, amount);
                    if (into != Into::Quantity) {
                        EXPECT_EQ(r.modal, separateTender ? &r.tender : nullptr);
                    }
                    EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                    EXPECT_EQ(r.beeps, 0);
                    EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
                }
}

// On the separate-tender register a code is scanned and 「.5000」 typed ahead at a person's pace;
// the scan's look-up, waiting for the keys to stop, comes up after 「.」 (the person paused), and
// is answered with Return once seen. 「5000」, whether the window system sent it the register
// before the look-up had the keyboard or the look-up once it had it, is the sale's, behind 「.」:
// the tender window 「.」 opens holds it. Only what comes once the person has seen the look-up is
// the look-up's.
TEST(RegisterInputReader, KeysTypedAheadOfALookUpThatComesUpAreTheSales) {
    const QString amount = QStringLiteral("5000");
    const struct {
        const char* how;
        int toScreen;      // of the keys, those sent the register before the look-up had the keys
        qint64 gap;        // between them
        qint64 lookUpKey;  // a character typed into the look-up this long after them (0: none)
        QString keys;      // each leaving 「5000」 typed in order
    } cases[] = {
        {"all sent the register under the look-up", 4, 33, 0, amount},
        {"the first sent the register, the rest the look-up, 33 ms a key", 1, 33, 0, amount},
        {"all sent the look-up, 33 ms a key", 0, 33, 0, amount},
        {"all sent the look-up, 100 ms a key", 0, 100, 0, amount},
        {"and a character typed into the look-up once seen", 0, 60, 800, amount},
        {"「500000」 and BackSpace twice, all sent the look-up", 0, 33, 0, QStringLiteral("500000\b\b")},
        {"「51000」, ← 4 times and Delete, all sent the look-up", 0, 40, 0,
         QStringLiteral("51000\x11\x11\x11\x11\x7f")},
        {"Home and End after it, the first sent the register", 1, 33, 0, QStringLiteral("5000\x01\x05")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Register r(true);
        r.products = {kScan, QStringLiteral("PLATE")};
        r.sales.last() << QStringLiteral("PLATE");
        qint64 t = r.now = 1000;
        // The scan's look-up, opened once the keys after the scan have stopped.
        r.reader.whenQuiet([&] {
            r.up.insert(&r.dialog);
            r.modal = &r.dialog;
            for (int n = 0; n < c.keys.size(); ++n)
                r.press(c.keys.at(n), t += c.gap, n < c.toScreen ? &r.screen : &r.dialog);
            if (c.lookUpKey) r.press(u'a', t += c.lookUpKey);
            r.press(u'\r', t += 400);
            r.sales.last() << kScan;
        });
        r.press(u'.', t += 100);
        t += 160;  // the person's pause: the look-up comes up
        r.runTimers(t);
        r.settle();
        EXPECT_EQ(r.rung(0), (QStringList{QStringLiteral("PLATE"), kScan}));
        EXPECT_EQ(r.dialogKeys, c.lookUpKey ? (QStringList{QStringLiteral("a"), QStringLiteral("⏎")})
                                            : QStringList{QStringLiteral("⏎")});
        EXPECT_EQ(r.modal, &r.tender);
        EXPECT_EQ(r.cash, QStringLiteral("5000"));
        EXPECT_TRUE(r.field.isEmpty()) << r.field.toStdString();
        EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
    }
}

// 「1」, 「0」 held (the window system repeating it every 20-40 ms once it has been down 250 ms),
// then the editing keys a cashier corrects it with, into 現金 or a quantity as 印刷のみ prints on
// the general register, into the tender window as its 印刷のみ prints, and into the next sale's
// product field as the booking's receipt prints on the separate-tender register. The print ends
// at each point among the keys: those before it come while it prints (through the print's dialogs
// and waits), or all at once as it ends (kept for the window by its wait), those after it as they
// are typed; or nothing prints. The field holds what the keys make typed in order, nothing is rung
// and nothing told.
TEST(RegisterInputReader, KeysAfterAHeldDigitReachTheFieldInTheOrderTyped) {
    enum class Into { Cash, Quantity, TenderWindow, NextSale };
    const struct {
        const char* how;
        bool separateTender;
        Into into;
    } prints[] = {
        {"general register, 印刷のみ, into 現金", false, Into::Cash},
        {"general register, 印刷のみ, into a quantity", false, Into::Quantity},
        {"separate-tender register, 印刷のみ, into the tender window", true, Into::TenderWindow},
        {"separate-tender register, the booking's receipt, into the next sale", true, Into::NextSale},
    };
    const QString bs(9, u'\b');
    const struct {
        const char* how;
        QString keys;
        bool held;  // the first of them held as the digit was
    } edits[] = {
        {"BackSpace 9 times", bs, false},
        {"← 4 times, Delete twice", QStringLiteral("\x11\x11\x11\x11\x7f\x7f"), false},
        {"Home, Delete, End, BackSpace", QStringLiteral("\x01\x7f\x05\b"), false},
        {"Home, →, BackSpace, 「5」", QStringLiteral("\x01\x12\b5"), false},
        {"BackSpace held", QStringLiteral("\b"), true},
    };
    struct Press {
        QChar c;
        qint64 ms;
        bool repeat;
    };
    for (const auto& p : prints)
        for (const auto& e : edits)
            for (const qint64 repeatMs : {20, 33, 40}) {
                // The keys as typed, and what they leave in a field that takes them in order.
                std::vector<Press> keys;
                qint64 t = 1000;
                const auto hold = [&](QChar c, int repeats) {
                    keys.push_back({c, t, false});
                    t += 250 - repeatMs;
                    for (int n = 0; n < repeats; ++n) keys.push_back({c, t += repeatMs, true});
                };
                keys.push_back({u'1', t, false});
                t += 120;
                hold(u'0', 18);
                t += 60;
                for (int n = 0; n < e.keys.size(); ++n) {
                    t += 50;
                    if (n == 0 && e.held)
                        hold(e.keys[n], 8);
                    else
                        keys.push_back({e.keys[n], t, false});
                }
                QString typed;
                int back = 0;
                for (const Press& k : keys) Register::edit(typed, back, Register::keyOf(k.c));
                // -1: nothing prints; else the print ends after `split` keys, which came as it
                // printed (`kept`: all at once as it ended).
                for (int split = -1; split <= int(keys.size()); ++split)
                    for (const bool kept : {false, true}) {
                        if (kept && split < 1) continue;
                        SCOPED_TRACE(QStringLiteral("%1, %2, repeated every %3 ms, %4")
                                         .arg(p.how, e.how)
                                         .arg(repeatMs)
                                         .arg(split < 0 ? QStringLiteral("nothing printing")
                                                        : QStringLiteral("the print ending after %1 keys%2")
                                                              .arg(split)
                                                              .arg(kept ? ", those kept as it ends" : ""))
                                         .toStdString());
                        Register r(p.separateTender);
                        r.products = {QStringLiteral("PLATE"), QStringLiteral("1000")};
                        r.sales.last() << QStringLiteral("PLATE");
                        r.now = 900;
                        QWindow* from = &r.screen;
                        QWindow* owner = &r.screen;
                        if (p.separateTender) {
                            r.up.insert(&r.tender);
                            r.modal = from = owner = &r.tender;
                        } else if (p.into == Into::Cash) {
                            r.inCash = true;
                        } else {
                            r.inQuantity = true;
                        }
                        if (p.into == Into::NextSale) {
                            owner = nullptr;
                            r.book();
                        }
                        const auto press = [&](const Press& k, QWindow* to) {
                            r.repeating = k.repeat;
                            r.press(k.c, k.ms, to);
                        };
                        size_t next = 0;
                        if (split >= 0)
                            r.print(from, owner, [&] {
                                if (!kept)
                                    for (; next < size_t(split); ++next) press(keys[next], nullptr);
                                if (split > 0) r.now = std::max(r.now, keys[size_t(split) - 1].ms + 1);
                            });
                        if (p.into == Into::NextSale) r.closeTender();
                        // Kept by the print's wait for the window it was typed for, with its time.
                        if (kept)
                            for (; next < size_t(split); ++next) press(keys[next], from);
                        for (; next < keys.size(); ++next) press(keys[next], nullptr);
                        r.settle();
                        const QString& field = p.into == Into::Quantity   ? r.quantity
                                               : p.into == Into::NextSale ? r.field
                                                                          : r.cash;
                        EXPECT_EQ(field.toStdString(), typed.toStdString());
                        EXPECT_EQ(r.rung(0), QStringList{QStringLiteral("PLATE")});
                        EXPECT_EQ(r.sales.size(), p.into == Into::NextSale ? 2 : 1);
                        EXPECT_TRUE(r.told.isEmpty()) << r.told.join(u' ').toStdString();
                        EXPECT_EQ(r.beeps, 0);
                    }
            }
}
