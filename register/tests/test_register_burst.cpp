// A run of scans that comes while a sale is being booked (and its receipt printed), on both
// registers and both engines: the window system delivers the keys it kept meanwhile to the
// window that had the keys, all together once the register is free again. Each code rings
// its product whole, in order, each through its own look-up, and none is lost to a look-up
// that an earlier code of the run opened.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "controls/EFprod.h"
#include "controls/WsearchProd.h"
#include "controls/WsearchProdHDMR.h"
#include "data/MSTmotoP.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAkeyboardHandOver.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintQueue.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterCommand.h"
#include "register/RegisterSwitches.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"
#include "testsupport/HiddenWindows.h"
#include "testsupport/HookScope.h"
#include "testsupport/UserTyping.h"

namespace {

const QList<ScreenArea> kScreens = {{QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878)},
                                    {QRect(1440, 0, 1280, 1024), QRect(1440, 0, 1280, 1024)}};

// The windows the toolkit blocks for a modal one, as it tells them: a close the window system
// sends one of them is refused by the toolkit before any window sees it.
class BlockedWindows : public QObject {
public:
    // Installed after every other filter on the application, it is told of each change last.
    BlockedWindows() { qApp->installEventFilter(this); }
    bool blocked(const QWindow* w) const { return blocked_.contains(w); }
    // The close the window system sends `w` (its title bar's ×), where the toolkit lets it through.
    void closeFromWindowSystem(QWindow* w) const {
        if (blocked(w)) return;
        QCloseEvent close;
        QCoreApplication::sendEvent(w, &close);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Widgets are told too; only the windows' own events count here.
        if (!watched->isWindowType()) return false;
        const auto* window = static_cast<const QWindow*>(watched);
        if (event->type() == QEvent::WindowBlocked) blocked_.insert(window);
        if (event->type() == QEvent::WindowUnblocked) blocked_.remove(window);
        return false;
    }

private:
    QSet<const QWindow*> blocked_;
};

// A receipt handed to a print server that takes its time: the program waits for it as for `lp`.
// `meanwhile` posts what the window system brings during the wait, which lasts until that has come
// (at most 5 s: a print that never ends is told, and the test's unanswered notice fails it).
class ServerPaper : public QUBRArecorderGraphics {
public:
    explicit ServerPaper(std::function<void()> meanwhile)
        : QUBRArecorderGraphics(200, 2000), meanwhile_(std::move(meanwhile)) {}
    bool end() override {
        meanwhile_();
        Marker done;
        QCoreApplication::postEvent(&done, new QEvent(QEvent::User));
        QUBRAprintQueue::waitForServer([&] { return done.reached; }, 5000);
        return done.reached;
    }

private:
    // Reached once every event posted before it has been handled.
    struct Marker : QObject {
        bool reached = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            reached = true;
            return true;
        }
    };
    std::function<void()> meanwhile_;
};

class RegisterBurst : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        setUpRegisterWindows(kScreens);
        const int staff = addStaff(QStringLiteral("店員"), 1);
        app_->DruntimeDefUnique->staffU_CODE = staff;
        setRequiredSettings(staff);
        plate_ = addProd({.name = QStringLiteral("PLATE"), .price = 1500});
        // Each code names two products, so that its look-up shows and waits for Return.
        for (int n = 0; n < 6; ++n) {
            const QString code = QStringLiteral("490100%1").arg(n + 10);
            codes_ << code;
            prices_ << 100 + n;
            addProd({.name = code, .price = double(100 + n)});
            addProd({.name = code + QStringLiteral("9"), .price = 9000});
        }
        QUBRAprintJob::setTarget([this](const PageSetup&) {
            paper_ = duringServerWait_
                         ? std::make_shared<ServerPaper>(std::exchange(duringServerWait_, nullptr))
                         : std::make_shared<QUBRArecorderGraphics>(200, 2000);
            if (onPrint_) std::exchange(onPrint_, nullptr)();
            return paper_;
        });
    }
    void TearDown() override {
        delete general_.data();
        delete tovrik_.data();
        tearDownRegisterWindows();
        RegisterTest::TearDown();
    }

    // The keys of each code and Return, as the window system delivers keys it kept: one at a
    // time to `window`, each at the next turn of whatever event loop runs (a look-up's too).
    void deliverLater(QWindow* window, const QStringList& codes) {
        for (const QString& code : codes) {
            for (const QChar c : code) keys_.push_back({window, c});
            keys_.push_back({window, QChar(13)});
        }
        QTimer::singleShot(0, &ticks_, [this] { tick(); });
    }
    // `keys` the same way, 「+」 from the keypad; kShiftReturn is a Return that comes while the
    // scan holds Shift for a capital.
    static constexpr QChar kShiftReturn{0x0e};
    void deliverKeysLater(QWindow* window, const QString& keys) {
        for (const QChar c : keys) keys_.push_back({window, c});
        QTimer::singleShot(0, &ticks_, [this] { tick(); });
    }
    void tick() {
        if (keys_.empty()) return;
        const auto [window, c] = keys_.front();
        keys_.pop_front();
        // The next key is on its way whatever this one sets off, a look-up opening too.
        QTimer::singleShot(0, &ticks_, [this] { tick(); });
        if (window) {
            if (c == QChar(13))
                QTest::keyClick(window, Qt::Key_Return);
            else if (c == kShiftReturn)  // Shift held by another key: no press of Shift comes with it
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    qt_handleKeyEvent(window, t, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
            else if (c == u'+')
                QTest::keyClick(window, Qt::Key_Plus, Qt::KeypadModifier);
            else
                QTest::keyClick(window, c.toLatin1());
        }
    }

    // The register of the kind asked for, open and empty, the one before it closed.
    void open(bool tender) {
        delete general_.data();
        delete tovrik_.data();
        if (tender) {
            tovrik_ = new WposModeTOVRIK;
            openScreen(tovrik_.data());
            prod_ = tovrik_->EFprod;
            basket_ = tovrik_->LBlist;
            notice_ = tovrik_->STnotice;
        } else {
            general_ = new WposMode;
            openScreen(general_.data());
            prod_ = general_->EFprod;
            basket_ = general_->LBlist;
            notice_ = general_->STnotice;
        }
    }
    // Each look-up as it shows (the edition's too) answered with Return on the code's own product
    // (its name has no 9 added), polled by `answer`.
    static void answerLookUps(QTimer& answer) {
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto* w = qobject_cast<WsearchDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->isInModalWait()) return;
            for (int r = 0; r < w->LBlist()->ListCount(); ++r)
                if (!w->LBlist()->Cell(r, 1).endsWith(u'9')) w->LBlist()->setListIndex(r);
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        });
        answer.start(5);
    }
    // Sale `sale` booked as PLATE alone and its receipt PLATE's, none of `run` on it; the codes
    // of `run` rung in order into the next sale, the product field empty.
    void expectPlateBookedAndRunRung(int sale, const QStringList& run) const {
        EXPECT_EQ(bookedSale(sale), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
        QStringList texts;
        for (const auto& item : paper_->items())
            if (item.kind == QUBRArecorderGraphics::Item::Text) texts << item.text;
        const QString printed = texts.join(u' ');
        EXPECT_TRUE(printed.contains(QStringLiteral("PLATE"))) << printed.toStdString();
        for (const QString& code : run) EXPECT_FALSE(printed.contains(code)) << code.toStdString();
        QStringList rung;
        for (const auto& r : basket_->basket().rows()) rung << r.name;
        EXPECT_EQ(rung, run);
        EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
    }
    QWindow* screenWindow() const { return tovrik_ ? tovrik_->windowHandle() : general_->windowHandle(); }
    // `amount` in 現金 and the booking key: in the tender window that "." opens, or in the
    // general register's own; `booking` runs just before the key with the window that has it.
    bool pay(const QString& amount, const std::function<void(QWindow*)>& booking = {}) {
        const auto book = [&](EFnumINT* cash) {
            typeText(cash, amount);
            if (booking) booking(cash->window()->windowHandle());
            QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
        };
        if (general_) {
            QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
            book(general_->EFincome[0]);
            return true;
        }
        return inTender([&](WposModeTOVRIKrecipt* w) { book(w->EFincome[0]); });
    }
    // Once the keys are delivered and nothing more comes, expectPlateBookedAndRunRung with no
    // notice shown; the receipt let go for the next print.
    void expectRunRungAfterThePrint(int sale, const QStringList& run) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return keys_.empty() && basket_->basket().count() >= run.size(); }, 5000))
            << basket_->basket().count() << " rung of " << run.size();
        QTest::qWait(300);  // nothing more comes
        expectPlateBookedAndRunRung(sale, run);
        EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
        paper_.reset();
    }
    // 2000 in 現金 and, with the receipt printing, 「*」 on the general register or the booking key
    // in the tender window; `typedAt` the window that has those keys, set before the key.
    void cashAndPrint(bool tender, QWindow*& typedAt) {
        const auto amountAndPrint = [&](EFnumINT* cash, bool booking) {
            typeText(cash, QStringLiteral("2000"));
            typedAt = cash->window()->windowHandle();
            if (booking)
                QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
            else
                QTest::keyClick(cash, '*');
        };
        if (tender) {
            EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) { amountAndPrint(w->EFincome[0], true); }));
        } else {
            QCoreApplication::processEvents();  // the product field given the focus back, as the basket does
            QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
            amountAndPrint(general_->EFincome[0], false);
        }
    }
    // "." on the separate-tender register, and `act` in the tender window it opens.
    bool inTender(const std::function<void(WposModeTOVRIKrecipt*)>& act) {
        QTimer poll;
        bool done = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
            if (done || !w || !w->isVisible()) return;
            done = true;
            act(w);
        });
        poll.start(5);
        QTest::keyClick(prod_, '.');
        return done;
    }

    QPointer<WposMode> general_;
    QPointer<WposModeTOVRIK> tovrik_;
    EFstring* prod_ = nullptr;
    LBmvtkBuyList* basket_ = nullptr;
    QLabel* notice_ = nullptr;
    int plate_ = 0;
    QStringList codes_;
    QList<int> prices_;
    std::shared_ptr<QUBRArecorderGraphics> paper_;
    std::function<void()> onPrint_;
    // Run as the next receipt waits for its print server: what the window system brings meanwhile.
    std::function<void()> duringServerWait_;
    std::deque<std::pair<QPointer<QWindow>, QChar>> keys_;
    QObject ticks_;
};

// The press and release of `c` as the window system brings them at `ms` on the key clock: a
// character (a capital with Shift held, as a scanner types it), Return for '\r', the keypad's +
// for '+', BackSpace '\b', Delete 0x7f, ← 0x11; `repeat`, the window system's repeat of a held key.
std::array<std::unique_ptr<QKeyEvent>, 2> keyEventsOf(QChar c, qint64 ms, bool repeat = false) {
    int key = c.toUpper().unicode();
    QString text(c);
    Qt::KeyboardModifiers modifiers;
    if (c == u'\r')
        key = Qt::Key_Return;
    else if (c == u'\b')
        key = Qt::Key_Backspace;
    else if (c == QChar(0x7f))
        key = Qt::Key_Delete;
    else if (c == QChar(0x11))
        key = Qt::Key_Left, text.clear();
    else if (c == u'+')
        modifiers = Qt::KeypadModifier;
    else if (c.isUpper())
        modifiers = Qt::ShiftModifier;
    std::array<std::unique_ptr<QKeyEvent>, 2> events;
    for (int n = 0; n < 2; ++n) {
        events[n] = std::make_unique<QKeyEvent>(n ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers,
                                                text, repeat);
        events[n]->setTimestamp(quint64(ms));
    }
    return events;
}

// `c` as the window system sends it to `window` at `ms` on the key clock (see keyEventsOf).
void sendKeyAt(QWindow* window, QChar c, qint64 ms, bool repeat = false) {
    for (const auto& e : keyEventsOf(c, ms, repeat)) QCoreApplication::sendEvent(window, e.get());
}

// The same brought by the window system while the program waits: handled by the event loop
// that runs then.
void postKeyAt(QWindow* window, QChar c, qint64 ms, bool repeat = false) {
    for (auto& e : keyEventsOf(c, ms, repeat)) QCoreApplication::postEvent(window, e.release());
}

// Keys the window system sends at chosen times on the key clock: a person's code and Return
// at 50 ms a key, a scanner's at 2 ms, each receipt printed as its sale is booked.
class RegisterPaces : public RegisterBurst {
protected:
    using TimedKeys = std::deque<std::pair<QChar, qint64>>;
    void SetUp() override {
        RegisterBurst::SetUp();
        registerSwitches().printOnRegistration = true;
        addProd({.name = QStringLiteral("HN-01005"), .price = 700});
        addProd({.name = QStringLiteral("LD-01007"), .price = 800});
        addProd({.name = QStringLiteral("SB-01268"), .price = 900});
    }
    // The register of the kind asked for, its first receipt printed through its dialogs as PLATE
    // is booked, so that every later one prints at once.
    void openPrinted(bool tender) {
        open(tender);
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        const RealDialogs lookUps({QUBRAdialogKind::Choice});  // the edition's, answered by the test
        bookPlate(tender);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // PLATE rung and booked with 2000 in 現金, its receipt printed: 「*」 and 「+」 on the general
    // register, 「+」 in the separate-tender register's tender window.
    void bookPlate(bool tender) {
        ringPlate();
        QWindow* typedAt = nullptr;
        cashAndPrint(tender, typedAt);
        if (!tender) QTest::keyClick(general_->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(bookedSale(++sales_).size(), 1);
    }
    void ringPlate() {
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
    }
    // `text` at `gap` ms a key from `t` on.
    static void add(TimedKeys& keys, const QString& text, qint64 gap, qint64& t) {
        for (const QChar c : text) keys.push_back({c, t += gap});
    }
    // `code` scanned with its Return, then `typed` at a person's 60 ms a key from `pause` ms on.
    TimedKeys scanThenTyped(const QString& code, qint64 pause, const QString& typed) {
        TimedKeys keys;
        qint64 t = keyTime_ + 1000;
        add(keys, code + QChar(13), 2, t);
        t += pause;
        add(keys, typed, 60, t);
        keyTime_ = t + 1000;
        return keys;
    }
    // Each of `keys` to the register (or `to`) at a turn of the event loop of its own; true once all have
    // gone and `rows` are in the basket, then nothing more coming.
    bool sendAtTurns(TimedKeys& keys, int rows, QWindow* to = nullptr) {
        QObject ticks;
        std::function<void()> tick = [&] {
            if (keys.empty()) return;
            const auto [c, ms] = keys.front();
            keys.pop_front();
            QTimer::singleShot(0, &ticks, tick);
            sendKeyAt(to ? to : screenWindow(), c, ms);
        };
        QTimer::singleShot(0, &ticks, tick);
        const bool rung =
            QTest::qWaitFor([&] { return keys.empty() && basket_->basket().count() >= rows; }, 5000);
        QTest::qWait(300);  // nothing more comes
        keys.clear();
        return rung;
    }
    // The sale on screen booked with 2000 in 現金, its receipt printed; `keys` sent the window that
    // has the keys as it prints (`printing`), else left for later. True once it has printed.
    bool bookPrinting(bool tender, bool printing, TimedKeys& keys) {
        QPointer<QWindow> to;
        if (printing) {
            onPrint_ = [&] {
                for (const auto& [c, ms] : keys) sendKeyAt(to, c, ms);
                keys.clear();
            };
        }
        if (tender) {
            EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) {
                typeText(w->EFincome[0], QStringLiteral("2000"));
                to = w->windowHandle();
                QTest::keyClick(w->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
            }));
        } else {
            to = screenWindow();
            QWindow* typedAt = nullptr;
            cashAndPrint(false, typedAt);
            if (!printing) QTest::keyClick(general_->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
        }
        onPrint_ = nullptr;
        return bool(paper_);
    }
    // Keys sent at a pace, from `t` on.
    struct Pace {
        QString how;
        std::function<void(TimedKeys& keys, qint64& t)> keys;
    };
    // On each register, as the receipt of the sale before prints and once it has printed, the keys
    // of each of `paces` (after the general register's booking key where its print is still on):
    // `run` rung in order into the next sale, nothing told, and the sale booked the one on the
    // screen when the booking key was typed.
    void expectRungAtEachPace(const QStringList& run, const std::vector<Pace>& paces) {
        for (const bool tender : {false, true}) {
            openPrinted(tender);
            for (const bool printing : {true, false}) {
                for (const Pace& pace : paces) {
                    SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                     .arg(tender ? "separate-tender register" : "general register",
                                          printing ? "as the receipt prints" : "once it has printed",
                                          pace.how)
                                     .toStdString());
                    ringPlate();
                    ASSERT_EQ(basket_->basket().count(), 1);
                    TimedKeys keys;
                    qint64 t = keyTime_ + 1000;
                    if (printing && !tender) add(keys, QStringLiteral("+"), 2, t);
                    pace.keys(keys, t);
                    keyTime_ = t + 1000;
                    ASSERT_TRUE(bookPrinting(tender, printing, keys)) << "the receipt printed";
                    // Once it has printed: to the register.
                    EXPECT_TRUE(sendAtTurns(keys, int(run.size())))
                        << rung().join(u' ').toStdString() << " rung, 「" << prod_->text().toStdString()
                        << "」 in the field";
                    expectPlateBookedAndRunRung(++sales_, run);
                    EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
                    paper_.reset();
                    basket_->resetData();
                }
            }
        }
    }
    QStringList rung() const {
        QStringList names;
        for (const auto& r : basket_->basket().rows()) names << r.name;
        return names;
    }

    int sales_ = 0;
};

}  // namespace

// A run of codes that comes while the register is busy or a look-up opens: after 現金 and
// the booking key, while the sale is booked (on the separate-tender register with its
// receipt printing); while the tender window prints its receipt alone (印刷のみ), the window
// staying open; or straight after a code, the next codes still coming as the first one's
// look-up opens (the edition's look-up too, shown for every code). Every code rings its product
// whole, in order, each after its own look-up, none lost and none taken as a command; the sale
// books as the screen shows it.
TEST_P(RegisterBurst, ARunOfScansDuringABookingRingsEveryCode) {
    registerSwitches().printOnRegistration = true;
    enum class When { Booking, PrintOnly, LookUp };
    const struct {
        const char* how;
        bool tender;
        int codes;
        When when;
        bool edition = false;
    } cases[] = {
        {"general register, two codes", false, 2, When::Booking},
        {"general register, six codes", false, 6, When::Booking},
        {"separate-tender register, receipt printing, two codes", true, 2, When::Booking},
        {"separate-tender register, receipt printing, six codes", true, 6, When::Booking},
        {"separate-tender register, 印刷のみ, two codes", true, 2, When::PrintOnly},
        {"separate-tender register, 印刷のみ, six codes", true, 6, When::PrintOnly},
        {"general register, no booking, six codes", false, 6, When::LookUp},
        {"separate-tender register, no booking, six codes", true, 6, When::LookUp},
        {"general register, the edition's look-up, six codes", false, 6, When::LookUp, true},
        {"separate-tender register, the edition's look-up, six codes", true, 6, When::LookUp, true},
    };
    // The printer dialog comes straight after the page setup only where the print server answers.
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    int sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.edition) MSTmotoP().checkTable();  // the edition's look-up shows each product's stock
        const HookScope<EFprod::SearchHook> search(
            &EFprod::searchHook, &EFprod::setSearchHook,
            c.edition ? EFprod::SearchHook(&WsearchProdHDMR::lookUp) : EFprod::SearchHook());
        open(c.tender);
        EFstring* prod = prod_;
        LBmvtkBuyList* basket = basket_;
        const QStringList run = codes_.mid(0, c.codes);
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
        // The cashier's Return in each look-up as it shows: the code's own product.
        int lookUps = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<WsearchDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->isInModalWait()) return;
            for (int r = 0; r < w->LBlist()->ListCount(); ++r)
                if (!w->LBlist()->Cell(r, 1).endsWith(u'9')) w->LBlist()->setListIndex(r);
            if (w->LBlist()->ListCount() > 1) ++lookUps;  // a code's, not PLATE's in the edition's
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        });
        answer.start(5);
        // The page setup and the printer dialog of the first receipt, accepted.
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
        });
        dialogs.start(5);
        if (c.tender) {
            // One sale first, its receipt printed through the dialogs, so that the next prints
            // without them.
            typeText(prod, QStringLiteral("PLATE"));
            QTest::keyClick(prod, Qt::Key_Return);
            ASSERT_TRUE(pay(QStringLiteral("1500")));
            ++sales;
            ASSERT_TRUE(tovrik_->printerSetupObj.kept());
        }
        typeText(prod, QStringLiteral("PLATE"));
        QTest::keyClick(prod, Qt::Key_Return);
        // The edition's look-up shows once the keys held after the booking before have stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return basket->basket().count() == 1; }, 5000));
        // Rows before the run's: the sale the run comes after booked, or still on screen.
        const int before = c.when == When::Booking ? 0 : 1;
        if (c.when == When::Booking) {
            // The run comes to the window that has the keys while the sale is booked: the
            // separate-tender register's tender window, whose receipt prints meanwhile.
            EXPECT_TRUE(pay(QStringLiteral("2000"), [&](QWindow* window) {
                if (c.tender)
                    onPrint_ = [this, window, run] { deliverLater(window, run); };
                else
                    deliverLater(window, run);
            }));
            ++sales;
            EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
        } else if (c.when == When::PrintOnly) {
            // The receipt printed alone, the tender window open: the run comes to it, and its
            // first code brings the customer's products into the sale.
            EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) {
                typeText(w->EFincome[0], QStringLiteral("2000"));
                QWindow* window = w->windowHandle();
                onPrint_ = [this, window, run] { deliverLater(window, run); };
                QTest::mouseClick(w->PBprintRecipt, Qt::LeftButton);
            }));
        } else {
            // The next codes come close behind the first, which opens its look-up.
            deliverLater(screenWindow(), run);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return keys_.empty() && basket->basket().count() >= before + c.codes; }, 5000))
            << basket->basket().count() - before << " of " << c.codes << " rung";
        QTest::qWait(300);  // nothing more comes
        int total = before ? 1500 : 0;
        QVector<QStringList> expected;
        for (int n = 0; n < c.codes; ++n) total += prices_[n];
        if (before) expected.append({QString::number(total), "PLATE", "1", "1500"});
        for (int n = 0; n < c.codes; ++n)
            expected.append({QString::number(total), run[n], "1", QString::number(prices_[n])});
        ASSERT_EQ(basket->basket().count(), before + c.codes);
        for (int n = 0; n < c.codes; ++n) EXPECT_EQ(basket->basket().rows()[before + n].name, run[n]);
        EXPECT_EQ(lookUps, c.codes);
        EXPECT_TRUE(prod->text().isEmpty()) << prod->text().toStdString();
        answer.stop();
        // Booked as the screen shows it.
        EXPECT_TRUE(pay(QString::number(total)));
        ++sales;
        EXPECT_EQ(bookedSale(sales), expected);
    }
}

// Keys typed at a scanner's pace straight after a scan whose look-up shows (the edition's look-up
// shows for every code) are the sale's, read once the look-up has been answered: the code rings
// its product and the keys wait in the product field, none typed into the look-up; both
// registers.
TEST_P(RegisterBurst, KeysStraightAfterAScanWhoseLookUpShowsAreReadAfterIt) {
    for (const bool tender : {false, true})
        for (const bool edition : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(tender ? "separate-tender register" : "general register")
                             .arg(edition ? "the edition's look-up" : "a code that names two products")
                             .toStdString());
            if (edition) MSTmotoP().checkTable();  // the edition's look-up shows each product's stock
            const HookScope<EFprod::SearchHook> search(
                &EFprod::searchHook, &EFprod::setSearchHook,
                edition ? EFprod::SearchHook(&WsearchProdHDMR::lookUp) : EFprod::SearchHook());
            open(tender);
            const RealDialogs real({QUBRAdialogKind::Choice});
            QTimer answer;
            answerLookUps(answer);
            deliverLater(screenWindow(), {codes_[0]});
            deliverKeysLater(screenWindow(), QStringLiteral("PLA"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return keys_.empty() && basket_->basket().count() == 1 &&
                           !QApplication::activeModalWidget();
                },
                5000));
            QTest::qWait(300);  // nothing more comes
            ASSERT_EQ(basket_->basket().count(), 1);
            EXPECT_EQ(basket_->basket().rows()[0].name, codes_[0]);
            EXPECT_EQ(prod_->text(), QStringLiteral("PLA"));
            EXPECT_FALSE(QApplication::activeModalWidget());
        }
}

// A scan whose whole text is a command of the product field (a printed command barcode) is
// that command, as if typed, 「+100」 the quantity; what the register took apart never is: the
// tail of a code whose head the scanner typed just before it is a product, and one that names
// none is told as such.
TEST_P(RegisterBurst, AScanIsACommandOnlyWhole) {
    ASSERT_GT(addProd({.name = QStringLiteral("-01005"), .price = 31}), 0);
    const QString discount12 =
        RegisterCommand::discountLabel(QUBRAcurrency::fromText(QStringLiteral("0.125")));
    const QString discount10 = RegisterCommand::discountLabel(QUBRAcurrency::fromText(QStringLiteral("0.1")));
    const struct {
        const char* code;
        const char* head;  // typed by the scanner just before the code, then a stall
        QStringList rows;  // the basket's after PLATE and the scan, each name and quantity
        const char* told = "";
    } cases[] = {
        {"-12.5", "", {"PLATE 1", discount12 + QStringLiteral(" 0")}},
        {"-10", "", {"PLATE 1", discount10 + QStringLiteral(" 0")}},
        {"+3", "", {"PLATE 3"}},
        {"+", "", {"PLATE 1", "【 小計 】 0"}},
        {"-", "", {}},
        {"/", "", {}},
        {"+100", "", {"PLATE 100"}},
        {"+-01005", "", {"PLATE -1005"}},
        {"-01005", "SB", {"PLATE 1", "-01005 1"}},
        {"-9999", "SB", {"PLATE 1"}, "「-9999」の商品は見つかりません"},
    };
    for (const bool tender : {false, true}) {
        open(tender);
        EFstring* prod = prod_;
        LBmvtkBuyList* basket = basket_;
        QLabel* notice = notice_;
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2%3")
                             .arg(tender ? "separate tender" : "general", c.head, c.code)
                             .toStdString());
            basket->resetData();
            typeText(prod, QStringLiteral("PLATE"));
            QTest::keyClick(prod, Qt::Key_Return);
            if (*c.head) {
                keyTime_ += kCashierGapMs;
                keyStep_ = kScannerGapMs;
                typeText(prod, QString::fromLatin1(c.head));
                keyTime_ += RegisterScanDetector::kMaxGapMs + 10;  // the scanner stalls
                for (const QChar ch : QString::fromLatin1(c.code)) typeText(prod, QString(ch));
                QTest::keyClick(prod, Qt::Key_Return);
                keyStep_ = kCashierGapMs;
            } else {
                scan(QString::fromLatin1(c.code));
            }
            QStringList rows;
            for (const auto& r : basket->basket().rows()) rows << r.shownName + u' ' + r.quantity.toString();
            EXPECT_EQ(rows, c.rows);
            // A word that finds nothing is told once its look-up would have opened.
            if (*c.told) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return notice->isVisible() && notice->text() == QString::fromUtf8(c.told); }, 2000))
                    << notice->text().toStdString();
            }
            EXPECT_TRUE(prod->text().isEmpty()) << prod->text().toStdString();
        }
    }
}

// "." and the keys typed straight after it, which the window system still sends the register
// until the tender window it opens has the keyboard: they reach the tender window in order,
// the sale booked with the amount typed, or the amount left there for the cashier; a click
// on the register meanwhile does nothing there.
TEST_P(RegisterBurst, KeysTypedAsTheTenderWindowOpensAreItsKeys) {
    registerSwitches().printOnRegistration = false;
    const struct {
        const char* how;
        QString keys;
        QString amount;  // left in 現金; empty: booked
    } cases[] = {
        {"amount and booking key", QStringLiteral(".2000+"), QString()},
        {"amount only", QStringLiteral(".5000"), QStringLiteral("5000")},
        {"amount with a click on the register between", QStringLiteral(".30|00"), QStringLiteral("3000")},
    };
    int sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open(true);
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        QWindow* screen = screenWindow();
        const QStringList parts = c.keys.split(u'|');
        deliverKeysLater(screen, parts[0]);
        QString left;
        bool clicked = parts.size() == 1;
        QTimer seen;
        QObject::connect(&seen, &QTimer::timeout, [&] {
            WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
            if (!w || !w->isVisible() || !keys_.empty()) return;
            if (!clicked) {
                clicked = true;
                QTest::mouseClick(tovrik_->PBexecDiscard, Qt::LeftButton);
                deliverKeysLater(screen, parts[1]);
                return;
            }
            if (c.amount.isEmpty() || w->EFincome[0]->text().isEmpty()) return;
            left = w->EFincome[0]->text();
            w->PBreturn->click();
        });
        seen.start(20);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return keys_.empty() && clicked &&
                       (c.amount.isEmpty() ? basket_->basket().count() == 0 : !left.isEmpty());
            },
            5000))
            << "the tender window shows " << left.toStdString();
        seen.stop();
        if (c.amount.isEmpty()) {
            ++sales;
            EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
            EXPECT_EQ(tovrik_->beforeTotalIncome.units() / QUBRAcurrency::kScale, 2000);
        } else {
            EXPECT_EQ(left, c.amount);
            EXPECT_EQ(basket_->basket().count(), 1) << "the click under the tender window discarded nothing";
        }
        EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
    }
}

// A window of the register's that goes while it has the keyboard hands the keys on before the
// window system unmaps it, to the window under it and never to the customer display: a look-up
// as its Return rings, the first receipt's page setup and printer dialogs over the tender window,
// and the tender window as its booking key books. The keys typed meanwhile then reach a window.
TEST_P(RegisterBurst, AWindowThatGoesHandsTheKeysToTheWindowUnderIt) {
    registerSwitches().printOnRegistration = true;
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    // Compared as it was opened: a window told of as it is deleted is no longer of its class.
    const QWidget* screen = nullptr;
    const auto name = [&screen](const QWidget* w) -> std::string {
        if (w == screen) return "register";
        if (w == &WsearchProd::shared()) return "look-up";
        if (qobject_cast<const WposModeTOVRIKrecipt*>(w)) return "tender";
        if (qobject_cast<const QDialog*>(w)) return "dialog";
        return w->metaObject()->className();
    };
    std::vector<std::string> handed;
    const HiddenWindows hiddenNow;
    QUBRAkeyboardHandOver::install();
    QUBRAkeyboardHandOver::setSink([&](QWidget* to, QWidget* going) {
        handed.push_back(name(going) + " to " + name(to) + (hiddenNow.hidden(going) ? " after it went" : ""));
    });
    const struct Restore {
        ~Restore() { QUBRAkeyboardHandOver::setSink({}); }
    } restore;
    const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        // As the cashier answers a window: once it has the keyboard.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal) return;
        if (modal == &WsearchProd::shared()) {
            WsearchProd& w = WsearchProd::shared();
            for (int r = 0; r < w.LBlist()->ListCount(); ++r)
                if (!w.LBlist()->Cell(r, 1).endsWith(u'9')) w.LBlist()->setListIndex(r);
            QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
        } else if (auto* d = qobject_cast<QDialog*>(modal))
            d->accept();
    });
    answer.start(5);
    const struct {
        bool tender;
        std::vector<std::string> handed;
    } cases[] = {
        {true, {"look-up to register", "dialog to tender", "dialog to tender", "tender to register"}},
        {false, {"look-up to register"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tender ? "separate-tender register" : "general register");
        open(c.tender);
        screen = c.tender ? static_cast<QWidget*>(tovrik_.data()) : general_.data();
        handed.clear();
        typeText(prod_, codes_[0]);
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        ASSERT_TRUE(pay(QString::number(prices_[0])));
        // Booked, and every window of the sale's own gone: each has handed the keys on by then.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const WposModeTOVRIKrecipt* tender = WposModeTOVRIKrecipt::current();
                return basket_->basket().count() == 0 && !(tender && tender->isVisible()) &&
                       QApplication::activeModalWidget() == nullptr;
            },
            5000));
        EXPECT_EQ(handed, c.handed);
    }
}

// The general register's receipt printed from 現金 (「*」), the booking key typed straight after
// it while the receipt prints: the key is 現金's, and books the sale as printed.
TEST_P(RegisterBurst, TheBookingKeyTypedAsTheGeneralRegisterPrintsBooks) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    const RealDialogs real({QUBRAdialogKind::Print});
    QTimer dialogs;  // the page setup and the printer dialog of the first receipt, accepted
    QObject::connect(&dialogs, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    dialogs.start(5);
    open(false);
    typeText(prod_, QStringLiteral("PLATE"));
    QTest::keyClick(prod_, Qt::Key_Return);
    QCoreApplication::processEvents();  // the product field given the focus back, as the basket does
    QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
    typeText(general_->EFincome[0], QStringLiteral("2000"));
    QWindow* screen = screenWindow();
    onPrint_ = [this, screen] { deliverKeysLater(screen, QStringLiteral("+")); };
    QTest::keyClick(general_->EFincome[0], '*');
    ASSERT_TRUE(paper_) << "the receipt printed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys_.empty() && basket_->basket().count() == 0; }, 5000))
        << "the sale is still on the screen, 「" << prod_->text().toStdString() << "」 in the product field";
    EXPECT_EQ(bookedSale(1), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
    EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
}

// While a window of the register's own is up (商品検索, the tender window, the first receipt's
// page setup), the register and its customer display refuse the window system's close (the
// title bar's ×) and the window menu's Ctrl+W: both stay open under it with the sale, and the
// modal window is answered as before. The tender window takes a Ctrl+W sent the register under
// it as its own, its 戻る: it closes, and the sale stays.
TEST_P(RegisterBurst, TheWindowsUnderTheRegistersOwnModalOneRefuseAClose) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
    enum class Over { LookUp, Tender, PageSetup };
    const struct {
        const char* how;
        bool tender;
        Over over;
        int rows;  // in the basket once the modal window is answered
        bool ctrlWCloses;  // the modal window: its own 戻る
    } cases[] = {
        {"general register under 商品検索", false, Over::LookUp, 2, false},
        {"general register under the first receipt's page setup", false, Over::PageSetup, 1, false},
        {"separate-tender register under 商品検索", true, Over::LookUp, 2, false},
        {"separate-tender register under its tender window", true, Over::Tender, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open(c.tender);
        // Told after the register, which links its windows anew as the toolkit blocks them.
        const BlockedWindows windowSystem;
        QWidget* const screen = c.tender ? static_cast<QWidget*>(tovrik_.data()) : general_.data();
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        QStringList closed;
        QWidget* tried = nullptr;
        bool modalStayed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (!tried) {
                tried = modal;
                const QList<QWidget*> unders{screen, WsubDisplayPOS::current()};
                for (QWidget* under : unders) {
                    if (!under || !under->windowHandle()) continue;
                    windowSystem.closeFromWindowSystem(under->windowHandle());
                    if (!under->isVisible()) closed << (under == screen ? "register" : "customer display");
                }
                for (QWidget* under : unders) {
                    if (!under || !under->windowHandle() || !modal->isVisible()) continue;
                    QTest::keyClick(under->windowHandle(), Qt::Key_W, Qt::ControlModifier);
                    if (!under->isVisible()) closed << (under == screen ? "register" : "customer display");
                }
                modalStayed = QApplication::activeModalWidget() == modal && modal->isVisible();
            }
            if (modal == &WsearchProd::shared()) {
                WsearchProd& w = WsearchProd::shared();
                for (int r = 0; r < w.LBlist()->ListCount(); ++r)
                    if (!w.LBlist()->Cell(r, 1).endsWith(u'9')) w.LBlist()->setListIndex(r);
                QTest::keyClick(w.windowHandle(), Qt::Key_Return);
            } else if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->accept();
            } else if (WposModeTOVRIKrecipt* t = WposModeTOVRIKrecipt::current(); t == modal) {
                t->PBreturn->click();
            }
        });
        poll.start(5);
        switch (c.over) {
            case Over::LookUp:
                typeText(prod_, codes_[0]);
                QTest::keyClick(prod_, Qt::Key_Return);
                break;
            case Over::Tender:
                QTest::keyClick(prod_, '.');
                break;
            case Over::PageSetup:
                QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
                typeText(general_->EFincome[0], QStringLiteral("2000"));
                QTest::keyClick(general_->EFincome[0], '*');
                break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return tried && !QApplication::activeModalWidget(); }, 5000));
        poll.stop();
        EXPECT_EQ(closed, QStringList());
        EXPECT_EQ(modalStayed, !c.ctrlWCloses);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(basket_->basket().count(), c.rows);
    }
}

// The first receipt of a start, printed from 現金 (「*」) on the general register or by the
// booking key in the separate-tender register's tender window: the booking key and a run of
// codes typed straight after it, while the page setup comes up (still sent the window under
// it, or typed into the page setup once it has the keyboard), or once its dialogs have gone
// as the receipt prints. Each key is read where it was typed, in order: 「+」 books the sale
// as its receipt shows it, and every code rings into the next sale, none lost.
TEST_P(RegisterBurst, KeysTypedAsTheFirstReceiptPrintsAreReadWhereTheyWereTyped) {
    registerSwitches().printOnRegistration = true;
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    enum class When { UnderPageSetup, IntoPageSetup, SplitByPageSetup, Printing };
    const struct {
        const char* how;
        bool tender;
        When when;
    } cases[] = {
        {"general register, as the page setup comes up", false, When::UnderPageSetup},
        {"general register, the codes into the page setup", false, When::IntoPageSetup},
        {"general register, the page setup taking the keyboard within a code", false, When::SplitByPageSetup},
        {"general register, as the receipt prints", false, When::Printing},
        {"separate-tender register, as the page setup comes up", true, When::UnderPageSetup},
        {"separate-tender register, the codes into the page setup", true, When::IntoPageSetup},
    };
    int sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open(c.tender);
        const QStringList run = codes_.mid(0, 4);
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
        QTimer answer;  // the cashier's Return in each look-up as it shows: the code's own product
        answerLookUps(answer);
        // The keys come to the window that had the keyboard (the register, or the tender window),
        // the codes maybe to the page setup; the dialogs are answered once they have come.
        QWindow* typedAt = nullptr;
        bool sent = false;
        const auto send = [&](QWindow* codesTo) {
            sent = true;
            if (c.when == When::SplitByPageSetup) {
                // The first code's head still sent the window under it, its rest to the dialog.
                deliverKeysLater(typedAt, QStringLiteral("+") + run[0].left(6));
                deliverKeysLater(codesTo, run[0].mid(6));
                deliverLater(codesTo, QStringList{QString()} + run.mid(1));
                return;
            }
            deliverKeysLater(typedAt, QStringLiteral("+"));
            deliverLater(codesTo, run);
        };
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || static_cast<QWidget*>(d) == &WsearchProd::shared()) return;
            if (!sent && c.when != When::Printing) {
                send(c.when == When::UnderPageSetup ? typedAt : d->windowHandle());
                return;
            }
            if (keys_.empty()) d->accept();
        });
        dialogs.start(5);
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        const auto amountAndPrint = [&](EFnumINT* cash, QAbstractButton* orKey) {
            typeText(cash, QStringLiteral("2000"));
            typedAt = cash->window()->windowHandle();
            if (c.when == When::Printing) onPrint_ = [&] { send(typedAt); };
            if (orKey)
                QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
            else
                QTest::keyClick(cash, '*');
        };
        if (c.tender) {
            EXPECT_TRUE(
                inTender([&](WposModeTOVRIKrecipt* w) { amountAndPrint(w->EFincome[0], w->PBregist); }));
        } else {
            QCoreApplication::processEvents();  // the product field given the focus back, as the basket does
            QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
            amountAndPrint(general_->EFincome[0], nullptr);
        }
        ASSERT_TRUE(paper_) << "the receipt printed";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sent && keys_.empty() && basket_->basket().count() >= run.size(); }, 5000))
            << basket_->basket().count() << " rung of " << run.size();
        QTest::qWait(300);  // nothing more comes
        dialogs.stop();
        expectPlateBookedAndRunRung(++sales, run);
        answer.stop();
    }
}

// The first receipt's page setup answered with the person's Return while a run of codes comes:
// the Return typed into the page setup inside a code (where the code goes on straight after it),
// or sent the window under the page setup before it had the keyboard, alone or inside a code; or
// typed into the page setup while the scan holds Shift, as one keyboard's state goes with every key.
// The Return is the page setup's, which takes it; every code rings whole into the next sale, in
// order; the sale booked and its receipt are the one on the screen when 「+」 was typed.
TEST_P(RegisterBurst, APersonsReturnToTheFirstReceiptsDialogSplitsNoCode) {
    registerSwitches().printOnRegistration = true;
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    const QString kReturn(QChar(13));
    const struct {
        const char* how;
        bool tender;
        bool underIt;    // sent the window under the page setup
        const char* at;  // where in the codes the person's Return falls: '|', or '^' with Shift
    } cases[] = {
        {"general register, into the page setup near a code's end", false, false,
         "4901001|0,49010011,49010012"},
        {"general register, into the page setup near a code's start", false, false,
         "49010010,49|010011,49010012"},
        {"general register, into the page setup halfway", false, false, "4901|0010,49010011,49010012"},
        {"general register, into the page setup as the scan holds Shift", false, false,
         "49010010,4^9010011,49010012"},
        {"general register, into the page setup after a code's Return as the scan holds Shift", false, false,
         "49010010,^49010011,49010012"},
        {"general register, under the page setup inside a code", false, true, "490100|10,49010011,49010012"},
        {"general register, under the page setup between codes", false, true, "49010010,|49010011,49010012"},
        {"separate-tender register, into the page setup", true, false, "49010010,490100|11,49010012"},
        {"separate-tender register, under the page setup", true, true, "4901|0010,49010011,49010012"},
    };
    int sales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open(c.tender);
        const QStringList run = QString::fromLatin1(c.at).remove(u'|').remove(u'^').split(u',');
        // The codes with their Returns, and the person's where the case has it.
        QString keys;
        for (const QString& code : QString::fromLatin1(c.at).split(u',')) keys += code + kReturn;
        keys.replace(u'|', kReturn).replace(u'^', kShiftReturn);
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
        QTimer answer;  // the cashier's Return in each look-up as it shows: the code's own product
        answerLookUps(answer);
        // The page setup is answered by the keys alone; the printer dialog after it, accepted.
        QWindow* typedAt = nullptr;
        QPointer<QDialog> pageSetup;
        bool sent = false;
        QElapsedTimer keysDone;
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || static_cast<QWidget*>(d) == &WsearchProd::shared()) return;
            if (!sent) {
                sent = true;
                pageSetup = d;
                // The general register's booking key after 「*」; the tender window booked already.
                if (!c.tender) deliverKeysLater(typedAt, QStringLiteral("+"));
                deliverKeysLater(c.underIt ? typedAt : d->windowHandle(), keys);
            } else if (d != pageSetup && keys_.empty()) {
                d->accept();  // the printer dialog
            } else if (d == pageSetup && keys_.empty() && !keysDone.isValid()) {
                keysDone.start();
            } else if (d == pageSetup && keysDone.isValid() && keysDone.elapsed() > 5000) {
                d->reject();  // it never took the person's Return: the person gives up
            }
        });
        dialogs.start(5);
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        cashAndPrint(c.tender, typedAt);
        ASSERT_TRUE(paper_) << "the receipt printed: the page setup took the person's Return";
        expectRunRungAfterThePrint(++sales, run);
    }
}

// The first receipt's dialogs answered while a run of codes comes, the person's Return for the
// last of them coming once it has gone, inside a code: the Return is dropped, not read as a
// code's end; every code rings whole into the next sale, in order.
TEST_P(RegisterBurst, APersonsReturnThatComesAsTheLastDialogGoesSplitsNoCode) {
    registerSwitches().printOnRegistration = true;
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    const QString kReturn(QChar(13));
    int sales = 0;
    for (const bool tender : {false, true}) {
        SCOPED_TRACE(tender ? "separate-tender register" : "general register");
        open(tender);
        const QStringList run{QStringLiteral("49010010"), QStringLiteral("49010011"),
                              QStringLiteral("49010012")};
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::Choice});
        QTimer answer;
        answerLookUps(answer);
        QWindow* typedAt = nullptr;
        bool sent = false;
        QTimer dialogs;  // each dialog accepted as it shows, the codes coming meanwhile
        QObject::connect(&dialogs, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || static_cast<QWidget*>(d) == &WsearchProd::shared()) return;
            if (!sent) {
                sent = true;
                if (!tender) deliverKeysLater(typedAt, QStringLiteral("+"));
                deliverKeysLater(typedAt, run[0] + kReturn + run[1] + kReturn);
            }
            d->accept();
        });
        dialogs.start(1);
        // The rest of the run, with the person's Return in it, once the dialogs have gone.
        onPrint_ = [&] {
            deliverKeysLater(typedAt, QStringLiteral("4901") + kReturn + QStringLiteral("0012") + kReturn);
        };
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        cashAndPrint(tender, typedAt);
        ASSERT_TRUE(paper_) << "the receipt printed";
        expectRunRungAfterThePrint(++sales, run);
    }
}

// A code typed slowly that names several products opens 商品検索 with no row highlighted: Return
// there ends it with no choice, as its hint says, and adds nothing; a code scanned while it
// was open rings once it has gone; a row chosen with the arrows and Return is added.
TEST_P(RegisterBurst, ReturnInAProductSearchOfSeveralRowsEndsIt) {
    const RealDialogs real({QUBRAdialogKind::Choice});
    for (const bool tender : {false, true}) {
        SCOPED_TRACE(tender ? "separate-tender register" : "general register");
        open(tender);
        EFstring* prod = prod_;
        LBmvtkBuyList* basket = basket_;
        int shown = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            WsearchProd& w = WsearchProd::shared();
            if (!w.isVisible() || QApplication::activeModalWidget() != &w) return;
            ++shown;
            EXPECT_EQ(w.LBlist()->ListCount(), 2);
            if (shown == 1) {
                EXPECT_EQ(w.LBlist()->ListIndex(), -1);
                scan(QStringLiteral("PLATE"), w.LBlist());  // kept until the look-up has gone
                QTest::keyClick(w.LBlist(), Qt::Key_Return);
            } else {
                QTest::keyClick(w.LBlist(), Qt::Key_Down);
                QTest::keyClick(w.LBlist(), Qt::Key_Return);
            }
        });
        answer.start(5);
        typeText(prod, codes_[0]);
        QTest::keyClick(prod, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1 && !WsearchProd::shared().isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return basket->basket().count() == 1; }, 3000));
        EXPECT_EQ(basket->basket().rows()[0].name, QStringLiteral("PLATE"));
        EXPECT_TRUE(prod->text().isEmpty()) << prod->text().toStdString();
        typeText(prod, codes_[0]);
        QTest::keyClick(prod, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return basket->basket().count() == 2; }, 3000));
        EXPECT_EQ(shown, 2);
        answer.stop();
        basket->resetData();
    }
}

// The window menu's Ctrl+W on either register presses 戻る: the register and its customer
// display close, the sale on the screen is dropped unbooked.
TEST_P(RegisterBurst, CtrlWOnEitherRegisterPressesReturn) {
    for (const bool tender : {false, true}) {
        SCOPED_TRACE(tender ? "separate-tender register" : "general register");
        open(tender);
        QWidget* const screen = tender ? static_cast<QWidget*>(tovrik_.data()) : general_.data();
        typeText(prod_, QStringLiteral("PLATE"));
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_EQ(basket_->basket().count(), 1);
        ASSERT_NE(WsubDisplayPOS::current(), nullptr);
        QTest::keyClick(prod_, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([] { return WsubDisplayPOS::current() == nullptr; }, 2000));
        EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
    }
}

// A register let go of (deleteLater) while its product look-up stands open, typed or scanned,
// on both registers: it goes only once the look-up and the code that ran it are through, never
// under them, and nothing more is told.
TEST_P(RegisterBurst, ARegisterLetGoUnderItsLookUpGoesOnceTheLookUpIsThrough) {
    const RealDialogs real({QUBRAdialogKind::Choice});
    for (const bool tender : {false, true})
        for (const bool scanned : {false, true}) {
            SCOPED_TRACE(std::string(tender ? "separate-tender" : "general") +
                         (scanned ? ", scanned" : ", typed"));
            open(tender);
            const QPointer<QWidget> screen = tender ? static_cast<QWidget*>(tovrik_.data()) : general_.data();
            const int beeps = QUBRAseam::beepCount();
            bool letGo = false;
            bool answered = false;
            bool goneUnderIt = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* w = qobject_cast<WsearchDialog*>(QApplication::activeModalWidget());
                if (answered || !w || !w->isVisible() || !w->isInModalWait()) return;
                // Let go of from the look-up's own event loop, and answered at its next turn.
                if (!std::exchange(letGo, true)) {
                    screen->deleteLater();
                    return;
                }
                answered = true;
                goneUnderIt = screen.isNull();
                w->LBlist()->setListIndex(0);
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            });
            poll.start(5);
            if (scanned) {
                scan(codes_[0], prod_);
            } else {
                typeText(prod_, codes_[0]);
                QTest::keyClick(prod_, Qt::Key_Return);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return answered && screen.isNull(); }, 5000));
            EXPECT_FALSE(goneUnderIt);
            EXPECT_EQ(QUBRAseam::beepCount(), beeps);
        }
    // The same under the settings window the register opens with, left by its 完了.
    for (const bool tender : {false, true}) {
        SCOPED_TRACE(tender ? "separate-tender, its settings" : "general, its settings");
        open(tender);  // the register before goes
        delete general_.data();
        delete tovrik_.data();
        QUBRAwindow* const screen =
            tender ? static_cast<QUBRAwindow*>(tovrik_ = new WposModeTOVRIK) : (general_ = new WposMode);
        const QPointer<QUBRAwindow> alive(screen);
        bool letGo = false;
        bool closed = false;
        bool goneUnderIt = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* s = qobject_cast<WselectPOSinfo*>(top);
                if (closed || !s || !s->isVisible() || !s->isInModalWait()) continue;
                if (!std::exchange(letGo, true)) {
                    alive->deleteLater();
                    return;
                }
                closed = true;
                goneUnderIt = alive.isNull();
                s->PBclose->click();
            }
        });
        poll.start(5);
        screen->show();
        if (tender)
            tovrik_->Event_Open();
        else
            general_->Event_Open();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(goneUnderIt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
    }
}

// The window system's close (Alt+F4) of 商品検索 is its 中止: the row highlighted there, the one
// row of the edition's look-up too, is not added; the product field is empty and has the keys.
TEST_P(RegisterBurst, TheWindowSystemsCloseOfAProductSearchAddsNothing) {
    const RealDialogs real({QUBRAdialogKind::Choice});
    const struct {
        const char* how;
        bool tender;
        bool edition;  // the edition's look-up, shown for a single match, its row highlighted
    } cases[] = {
        {"general register, two rows, one highlighted", false, false},
        {"separate-tender register, two rows, one highlighted", true, false},
        {"general register, the edition's look-up of one row", false, true},
        {"separate-tender register, the edition's look-up of one row", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        MSTmotoP().checkTable();  // the edition's look-up shows each product's stock
        const HookScope<EFprod::SearchHook> search(
            &EFprod::searchHook, &EFprod::setSearchHook,
            c.edition ? EFprod::SearchHook(&WsearchProdHDMR::lookUp) : EFprod::SearchHook());
        open(c.tender);
        bool closed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* w = qobject_cast<WsearchDialog*>(QApplication::activeModalWidget());
            if (closed || !w || !w->isVisible() || !w->isInModalWait()) return;
            if (w->LBlist()->ListIndex() < 0) QTest::keyClick(w->LBlist(), Qt::Key_Down);
            EXPECT_GE(w->LBlist()->ListIndex(), 0);
            closed = true;
            QCloseEvent close;
            QCoreApplication::sendEvent(w->windowHandle(), &close);
        });
        poll.start(5);
        typeText(prod_, c.edition ? QStringLiteral("PLATE") : codes_[0]);
        QTest::keyClick(prod_, Qt::Key_Return);
        ASSERT_TRUE(closed);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(basket_->basket().count(), 0);
        EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return prod_->hasFocus(); }, 2000));
    }
}

// A person's code typed by hand and its Return, then a code scanned 0-150 ms after that Return,
// as the receipt of the sale before prints (the print server taking its time) and just after it
// has printed, on both registers: both codes ring into the next sale, in order, the person's
// first; the sale booked is the one on the screen when the booking key was typed.
TEST_P(RegisterPaces, APersonsCodeAndAScanStraightAfterItsReturnBothRingAsAReceiptPrints) {
    const QStringList run{QStringLiteral("HN-01005"), QStringLiteral("LD-01007")};
    std::vector<Pace> paces;
    for (const qint64 gap : {0, 10, 30, 40, 60, 100, 150})
        paces.push_back(
            {QStringLiteral("the scan %1 ms after the Return").arg(gap), [=](TimedKeys& keys, qint64& t) {
                 add(keys, run[0] + QChar(13), 50, t);
                 t += gap;
                 add(keys, run[1] + QChar(13), 2, t);
             }});
    expectRungAtEachPace(run, paces);
}

// A person's code and its Return held 6-120 ms (as a hand holds it), a code scanned as it is held
// and the next code after the scanner's pause, as the receipt of the sale before prints and once
// it has printed, on both registers: the window system drops the scan's Return pressed while the
// person's is down, so the two scanned codes come joined. All three ring, in order.
TEST_P(RegisterPaces, APersonsReturnHeldAcrossAScanLosesNoCode) {
    const QStringList run{QStringLiteral("HN-01005"), QStringLiteral("LD-01007"), QStringLiteral("SB-01268")};
    std::vector<Pace> paces;
    // The Return held, the scan that long after it was pressed.
    for (const auto& [held, gap] : {std::pair<qint64, qint64>{6, 0}, {80, 5}, {120, 30}})
        paces.push_back({QStringLiteral("Return held %1 ms, the scan %2 ms after it").arg(held).arg(gap),
                         [=](TimedKeys& keys, qint64& t) {
                             add(keys, run[0], 50, t);
                             const qint64 down = t += 50;
                             keys.push_back({QChar(13), down});
                             t += gap;
                             add(keys, run[1], 2, t);
                             if (t + 2 >= down + held) keys.push_back({QChar(13), t += 2});
                             t += 60;
                             add(keys, run[2] + QChar(13), 2, t);
                         }});
    expectRungAtEachPace(run, paces);
}

// A scan, Return on the empty product field and an amount on the general register: delivered at
// once after a booking (typed while the server was slow to store it), or sent the product look-up
// that has just closed. The code rings, the Return moves to 現金 and the amount is typed there,
// never rung as a product.
TEST_P(RegisterPaces, AReturnOnTheEmptyFieldMovesToCashWhereverTheKeysWent) {
    for (const bool afterBooking : {true, false}) {
        SCOPED_TRACE(afterBooking ? "delivered after a booking" : "sent the look-up that has closed");
        open(false);
        ringPlate();
        QPointer<QWindow> to;
        int rows = 1;
        if (afterBooking) {
            ASSERT_TRUE(pay(QStringLiteral("2000")));
            EXPECT_EQ(bookedSale(1).size(), 1);
        } else {
            // A code naming two products: its look-up shows, answered with Return.
            const RealDialogs real({QUBRAdialogKind::Choice});
            QTimer answer;
            answerLookUps(answer);
            typeText(prod_, codes_[0]);
            QTest::keyClick(prod_, Qt::Key_Return);
            ASSERT_EQ(rung(), (QStringList{QStringLiteral("PLATE"), codes_[0]}));
            to = WsearchProd::shared().windowHandle();
            ASSERT_FALSE(to->isVisible());
            rows = 3;
        }
        TimedKeys keys = scanThenTyped(QStringLiteral("LD-01007"), 60, QStringLiteral("\r3000"));
        EXPECT_TRUE(sendAtTurns(keys, rows, to));
        EXPECT_EQ(rung().last(), QStringLiteral("LD-01007"));
        EXPECT_TRUE(general_->EFincome[0]->hasFocus());
        EXPECT_EQ(general_->EFincome[0]->text().remove(u','), QStringLiteral("3000"));
        EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
        EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
    }
}

// Two codes scanned with no Return between them (the window system dropped the first one's, a
// person's Return still down), at one pace or the second after a pause, into the register or
// as its receipt has just printed, on both registers: each rings, in order. What cannot be told
// apart is told as it came, with a beep, and nothing of it rings.
TEST_P(RegisterPaces, TwoScansWithNoReturnBetweenThemRingBothOrAreTold) {
    const struct {
        const char* how;
        qint64 pause;  // before the second code
        const char* second;
        bool afterPrint;
        QStringList rung;
    } cases[] = {
        {"at one pace", 2, "HN-01005", false, {"LD-01007", "HN-01005"}},
        {"the second after a pause", 300, "HN-01005", false, {"LD-01007", "HN-01005"}},
        {"at one pace, as the receipt has printed", 2, "HN-01005", true, {"LD-01007", "HN-01005"}},
        {"with a code that names nothing", 2, "XQ-77777", false, {}},
    };
    for (const bool tender : {false, true})
        for (const bool edition : {false, true}) {
            // The edition's look-up shows for each code, answered on its one row.
            if (edition) MSTmotoP().checkTable();
            const HookScope<EFprod::SearchHook> search(
                &EFprod::searchHook, &EFprod::setSearchHook,
                edition ? EFprod::SearchHook(&WsearchProdHDMR::lookUp) : EFprod::SearchHook());
            QTimer answer;
            if (edition) answerLookUps(answer);
            const RealDialogs real({QUBRAdialogKind::Choice});
            openPrinted(tender);
            for (const auto& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1%2, %3")
                                 .arg(tender ? "separate-tender register" : "general register",
                                      edition ? ", the edition's look-up" : "", c.how)
                                 .toStdString());
                if (c.afterPrint) bookPlate(tender);
                const QString first = QStringLiteral("LD-01007");
                TimedKeys keys;
                qint64 t = keyTime_ + 5000;  // the last case's notice read
                add(keys, first, 2, t);
                t += c.pause - 2;
                add(keys, QString::fromLatin1(c.second) + QChar(13), 2, t);
                keyTime_ = t + 1000;
                const int beeps = QUBRAseam::beepCount();
                EXPECT_TRUE(sendAtTurns(keys, int(c.rung.size())));
                EXPECT_EQ(rung(), c.rung);
                EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
                if (c.rung.isEmpty()) {
                    EXPECT_EQ(notice_->text(),
                              QStringLiteral("「%1%2」の商品は見つかりません").arg(first, c.second));
                    EXPECT_TRUE(notice_->isVisible());
                    EXPECT_GT(QUBRAseam::beepCount(), beeps);
                } else {
                    EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
                }
                basket_->resetData();
            }
        }
}

// A scanned code whose look-up waits for the keys to stop, the sale booked by a click on 登録
// before it opened: the code is not rung into the next sale, and the cashier is told so, with a
// beep, never left to find it missing.
TEST_P(RegisterPaces, AScanWhoseLookUpWaitedIsToldWhenItsSaleWasBookedMeanwhile) {
    open(false);
    ringPlate();
    ASSERT_EQ(basket_->basket().count(), 1);
    const int beeps = QUBRAseam::beepCount();
    scan(codes_[0]);  // names two products: its look-up opens once the keys have stopped
    EXPECT_EQ(basket_->basket().count(), 1);
    QTest::mouseClick(general_->PBregist, Qt::LeftButton);
    EXPECT_EQ(bookedSale(1), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice_->isVisible(); }, 2000));
    EXPECT_EQ(notice_->text(), QStringLiteral("「%1」を読み直してください").arg(codes_[0]));
    EXPECT_GT(QUBRAseam::beepCount(), beeps);
    EXPECT_EQ(basket_->basket().count(), 0);
    EXPECT_FALSE(WsearchProd::shared().isVisible());
}

// A code and 「.1000+」 typed on the separate-tender register while the sale before is booked and
// its receipt prints: the code rings into the next sale, 「.」 opens its tender window and 1000 and
// 「+」 are typed there as if live, so that sale is stored with 1000 tendered and the one after it
// begins empty.
TEST_P(RegisterPaces, KeysHeldAfterTheKeyThatOpensTheTenderWindowAreItsKeys) {
    openPrinted(true);
    ringPlate();
    TimedKeys keys = scanThenTyped(QStringLiteral("LD-01007"), 100, QStringLiteral(".1000+"));
    // A tender window left waiting for keys that never come is closed, so that the test goes on.
    QTimer unstick;
    QObject::connect(&unstick, &QTimer::timeout, [] {
        if (WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current(); w && w->isVisible())
            QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    });
    unstick.start(3000);
    ASSERT_TRUE(bookPrinting(true, true, keys)) << "the receipt printed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bookedSale(3).isEmpty(); }, 5000));
    QTest::qWait(300);  // nothing more comes
    EXPECT_EQ(bookedSale(2), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
    EXPECT_EQ(bookedSale(3), (QVector<QStringList>{{"800", "LD-01007", "1", "800"}}));
    EXPECT_EQ(rows(QStringLiteral("select m.prodPrice from TBLhead h join TBLmeisai m on m.U_U_CODE=h.U_CODE "
                                  "where h.Dcat=5 and h.X_Dno=? and m.prodName=? order by m.no"),
                   {QStringLiteral("26-00003"), QStringLiteral("現金")}),
              (QVector<QStringList>{{"1000"}, {"-200"}}));
    EXPECT_TRUE(bookedSale(4).isEmpty());
    EXPECT_EQ(basket_->basket().count(), 0) << rung().join(u' ').toStdString();
    EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
    const WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
}

// An amount typed fast into 現金 (the separate-tender register's tender window), 5, 33 or 40 ms a
// key with no Return, as a person holding a key or rolling keys types it: as the receipt that
// 「*」 prints there comes out, and once it has. The amount stays in 現金 and the window with it:
// nothing is rung, nothing searched, no word shown, though 「ケーブル5000」 holds 5000.
TEST_P(RegisterPaces, AnAmountTypedFastIntoCashStaysThere) {
    addProd({.name = QStringLiteral("ケーブル5000"), .price = 3000});
    for (const bool tender : {false, true}) {
        openPrinted(tender);
        const int heads = count(QStringLiteral("TBLhead"));  // nothing booked from here on
        for (const bool printing : {true, false})
            for (const char* const amount : {"5000", "7300"})
                for (const qint64 gap : {5, 33, 40}) {
                    SCOPED_TRACE(QStringLiteral("%1, %2, 「%3」 at %4 ms a key")
                                     .arg(tender ? "separate-tender register" : "general register",
                                          printing ? "as the receipt prints" : "once it has printed",
                                          QString::fromLatin1(amount))
                                     .arg(gap)
                                     .toStdString());
                    ringPlate();
                    ASSERT_EQ(basket_->basket().count(), 1);
                    TimedKeys keys;
                    qint64 t = keyTime_ + 1000;
                    add(keys, QString::fromLatin1(amount), gap, t);
                    keyTime_ = t + 1000;
                    // In 現金, with the window that has it: 「*」, the keys sent as the receipt prints or
                    // once it has, then what 現金 holds once they have been read.
                    const auto printAndType = [&](EFnumINT* cash) {
                        QPointer<QWindow> to = cash->window()->windowHandle();
                        if (printing)
                            onPrint_ = [&] {
                                for (const auto& [c, ms] : keys) sendKeyAt(to, c, ms);
                                keys.clear();
                            };
                        QTest::keyClick(cash, '*');
                        onPrint_ = nullptr;
                        EXPECT_TRUE(paper_) << "the receipt printed";
                        EXPECT_TRUE(sendAtTurns(keys, 1, to));
                        EXPECT_EQ(cash->text().remove(u','), QString::fromLatin1(amount));
                        EXPECT_TRUE(cash->hasFocus());
                        EXPECT_EQ(QApplication::activeModalWidget(), tender ? cash->window() : nullptr);
                    };
                    if (tender) {
                        EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) {
                            printAndType(w->EFincome[0]);
                            w->PBreturn->click();
                        }));
                    } else {
                        QCoreApplication::processEvents();
                        QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
                        printAndType(general_->EFincome[0]);
                        general_->EFincome[0]->clear();
                    }
                    EXPECT_EQ(rung(), QStringList{QStringLiteral("PLATE")});
                    EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
                    EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
                    paper_.reset();
                    basket_->resetData();
                }
        EXPECT_EQ(count(QStringLiteral("TBLhead")), heads);
    }
}

// Keys typed as a receipt goes to a print server that takes its time, kept for the window in front
// by the program's wait for the server: on the general register as 「*」 in 現金 prints (and with
// the booking key typed meanwhile, the next sale after it), on the separate-tender register as
// 印刷のみ prints in the tender window and as the booking's receipt prints (印刷＆登録), which the
// next sale is typed through. The keys: 「1」, 「0」 held (the window system's repeats) and the
// editing keys that leave 「10000」, in 現金 or, after a Return, in 小切手 (where the tender
// window's print gives 現金 the focus back, before the Return); for the next sale first its code and a
// quantity of 「+」, 「0」 held, 「375」, ←←, BackSpace and Delete, which leave 「+0…05」. The print ends
// after all of them, among them, or before them, or nothing prints. Each key reaches its field in the order
// typed: every amount is stored as 10000 in the field typed into, the next sale holds its product five times,
// nothing is told.
TEST_P(RegisterPaces, KeysKeptAsTheReceiptWaitsForItsServerReachTheirFieldsInOrder) {
    enum class Print { Only, Booking };
    // Where the print ends among the keys.
    enum class End { NoPrint, BeforeThem, AmongThem, AfterThem };
    const struct {
        const char* how;
        bool tender;
        Print print;
        bool nextSale;  // the keys typed after the booking key are the next sale's
        bool second;    // Return before the amount: it goes to the second money field
    } cases[] = {
        {"general register, 印刷のみ", false, Print::Only, false, false},
        {"general register, 印刷のみ, Return to the second money field first", false, Print::Only, false,
         true},
        {"general register, 印刷のみ with the booking key and the next sale typed as it prints", false,
         Print::Only, true, false},
        {"separate-tender register, 印刷のみ in the tender window", true, Print::Only, false, false},
        {"separate-tender register, 印刷のみ, Return to the second money field first", true, Print::Only,
         false, true},
        {"separate-tender register, the booking's receipt with the next sale typed as it prints", true,
         Print::Booking, true, false},
    };
    DMSTdefParm& settings = app_->MSTdefParam->dat[0];
    settings.POSincomeCat2 = 2;
    requireDone(app_->MSTdefParam->updateRecord(settings, {&DMSTdefParm::POSincomeCat2}));
    const struct {
        const char* how;
        QString keys;
    } edits[] = {
        {"BackSpace 9 times", QString(9, u'\b')},
        {"BackSpace 8 times, ← twice, Delete", QString(8, u'\b') + QStringLiteral("\x11\x11\x7f")},
    };
    struct Stroke {
        QChar c;
        qint64 ms;
        bool repeat;
    };
    const auto keyboard = [this] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal->windowHandle() : screenWindow();
    };
    int row = 0;
    bool opened[2] = {false, false};
    for (const auto& c : cases)
        for (const auto& e : edits)
            for (const End end : {End::NoPrint, End::BeforeThem, End::AmongThem, End::AfterThem}) {
                const qint64 repeatMs = std::array<qint64, 3>{20, 33, 40}[size_t(row++ % 3)];
                SCOPED_TRACE(QStringLiteral("%1, %2, repeats every %3 ms, %4")
                                 .arg(c.how, e.how)
                                 .arg(repeatMs)
                                 .arg(end == End::NoPrint      ? "nothing printing as they are typed"
                                      : end == End::BeforeThem ? "the keys typed once it has printed"
                                      : end == End::AmongThem  ? "the print ending among the keys"
                                                               : "the keys all typed as it prints")
                                 .toStdString());
                if (!opened[c.tender]) {
                    openPrinted(c.tender);
                    opened[c.tender] = true;
                    opened[!c.tender] = false;
                }
                // What a row before left (where it failed) is no part of this one.
                prod_->clear();
                basket_->resetData();
                ringPlate();
                ASSERT_EQ(basket_->basket().count(), 1);
                std::deque<Stroke> keys;
                qint64 t = keyTime_ + 1000;
                const auto type = [&](const QString& text, qint64 gap) {
                    for (const QChar k : text) keys.push_back({k, t += gap, false});
                };
                const auto hold = [&](QChar k, int repeats) {
                    keys.push_back({k, t += 120, false});
                    t += 250 - repeatMs;
                    for (int n = 0; n < repeats; ++n) keys.push_back({k, t += repeatMs, true});
                };
                if (c.nextSale) {
                    if (!c.tender) type(QStringLiteral("+"), 60);
                    type(QStringLiteral("HN-01005\r"), 2);
                    type(QStringLiteral("+"), 200);
                    hold(u'0', 8);
                    type(QStringLiteral("375\x11\x11\b\x7f\r"), 50);
                    type(c.tender ? QStringLiteral(".") : QStringLiteral("\r"), 200);
                }
                if (c.second) type(QStringLiteral("\r"), 200);
                type(QStringLiteral("1"), 200);
                hold(u'0', 18);
                type(e.keys, 50);
                type(QStringLiteral("+"), 200);
                keyTime_ = t + 1000;
                // Those typed as it prints: the first third among the print's ending where the print
                // ends among them (as its dialogs go), then those brought while the program waits for
                // the server.
                const size_t early = end == End::AmongThem ? keys.size() / 3 : 0;
                const size_t during = end == End::AmongThem   ? keys.size() * 2 / 3 - early
                                      : end == End::AfterThem ? keys.size()
                                                              : 0;
                if (early)
                    onPrint_ = [&keys, early, keyboard] {
                        for (size_t n = 0; n < early; ++n, keys.pop_front())
                            sendKeyAt(keyboard(), keys.front().c, keys.front().ms, keys.front().repeat);
                    };
                const bool prints = end != End::NoPrint;
                if (prints)
                    duringServerWait_ = [&keys, during, keyboard] {
                        for (size_t n = 0; n < during; ++n, keys.pop_front())
                            postKeyAt(keyboard(), keys.front().c, keys.front().ms, keys.front().repeat);
                    };
                // The rest as they are typed, each to the window with the keyboard then, from here on.
                QObject turns;
                std::function<void()> next = [&] {
                    if (keys.empty()) return;
                    const Stroke k = keys.front();
                    keys.pop_front();
                    QTimer::singleShot(0, &turns, next);
                    sendKeyAt(keyboard(), k.c, k.ms, k.repeat);
                };
                // Numbered on from what is stored, so that a sale lost fails its own row alone.
                const int first =
                    rows(QStringLiteral("select count(*) from TBLhead where Dcat=4"))[0][0].toInt() + 1;
                const int last = c.nextSale ? first + 1 : first;
                if (c.tender) {
                    registerSwitches().printOnRegistration = c.print == Print::Only || prints;
                    EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) {
                        if (c.print == Print::Booking) {
                            typeText(w->EFincome[0], QStringLiteral("2000"));
                            QTest::keyClick(w->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
                        } else if (prints) {
                            QTest::keyClick(w->EFincome[0], '*');
                        }
                        QTimer::singleShot(0, &turns, next);
                    }));
                    registerSwitches().printOnRegistration = true;
                } else {
                    // The product field given the focus back, as the basket does.
                    QCoreApplication::processEvents();
                    QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
                    if (c.nextSale) typeText(general_->EFincome[0], QStringLiteral("2000"));
                    if (prints) QTest::keyClick(general_->EFincome[0], '*');
                    QTimer::singleShot(0, &turns, next);
                }
                EXPECT_FALSE(duringServerWait_ || onPrint_) << "the receipt printed";
                duringServerWait_ = nullptr;
                onPrint_ = nullptr;
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return keys.empty() && !bookedSale(last).isEmpty(); }, 5000))
                    << rung().join(u' ').toStdString() << " rung, 「" << prod_->text().toStdString()
                    << "」 in the product field";
                QTest::qWait(300);  // nothing more comes
                keys.clear();
                // The first money line of the sale's receipt slip: its category and amount.
                const auto paid = [](int sale) {
                    return rows(QStringLiteral(
                                    "select m.prodName, m.prodPrice from TBLhead h join TBLmeisai m "
                                    "on m.U_U_CODE=h.U_CODE where h.Dcat=5 and h.X_Dno=? order by m.no"),
                                {QStringLiteral("26-%1").arg(sale, 5, 10, QLatin1Char('0'))})
                        .value(0);
                };
                const QStringList typedPaid{c.second ? QStringLiteral("小切手") : QStringLiteral("現金"),
                                            QStringLiteral("10000")};
                EXPECT_EQ(bookedSale(first), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
                EXPECT_EQ(paid(first), c.nextSale
                                           ? (QStringList{QStringLiteral("現金"), QStringLiteral("2000")})
                                           : typedPaid);
                if (c.nextSale) {
                    EXPECT_EQ(bookedSale(last), (QVector<QStringList>{{"3500", "HN-01005", "5", "700"}}));
                    EXPECT_EQ(paid(last), typedPaid);
                }
                EXPECT_TRUE(bookedSale(last + 1).isEmpty());
                EXPECT_EQ(basket_->basket().count(), 0) << rung().join(u' ').toStdString();
                EXPECT_TRUE(prod_->text().isEmpty()) << prod_->text().toStdString();
                EXPECT_FALSE(QApplication::activeModalWidget());
                EXPECT_FALSE(notice_->isVisible()) << notice_->text().toStdString();
                paper_.reset();
            }
}

// Either register left idle over midnight, no key typed and nothing changed, shows the new day
// once midnight has passed.
TEST_P(RegisterBurst, AnIdleRegisterTurnsToTheNewDayAtMidnight) {
    for (const bool tender : {false, true}) {
        SCOPED_TRACE(tender ? "separate-tender register" : "general register");
        QUBRAsetClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        open(tender);
        const QLabel* const date = tender ? tovrik_->STdate : general_->STdate;
        EXPECT_EQ(date->text(), QStringLiteral("2026年12月31日（木）"));
        QUBRAsetClock(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return date->text() == QStringLiteral("2027年1月1日（金）"); }, 5000))
            << date->text().toStdString();
    }
}

// The window menu's Ctrl+W in the separate-tender register's tender window is its 戻る: the window
// closes, nothing is stored, and the sale stays on the register.
TEST_P(RegisterBurst, CtrlWInTheTenderWindowIsItsReturn) {
    open(true);
    typeText(prod_, QStringLiteral("PLATE"));
    QTest::keyClick(prod_, Qt::Key_Return);
    ASSERT_EQ(basket_->basket().count(), 1);
    bool shown = false;
    EXPECT_TRUE(inTender([&](WposModeTOVRIKrecipt* w) {
        shown = true;
        typeText(w->EFincome[0], QStringLiteral("2000"));
        // The window menu acts on the window in front: on a slow build the tender window is shown
        // a moment before the window system makes it so, and a person's Ctrl+W comes after that.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 5000))
            ADD_FAILURE() << "the tender window never came in front";
        QTest::keyClick(w->EFincome[0], Qt::Key_W, Qt::ControlModifier);
        // Not closed by it: closed here, so that the test goes on.
        if (w->isVisible()) {
            ADD_FAILURE() << "the tender window stayed open";
            w->PBreturn->click();
        }
    }));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(tovrik_->isVisible());
    EXPECT_EQ(basket_->basket().count(), 1);
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
}

TALVEX_BOTH_ENGINES(RegisterBurst);
TALVEX_BOTH_ENGINES(RegisterPaces);
