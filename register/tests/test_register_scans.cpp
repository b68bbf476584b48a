// Scans on both registers through the same screen filter, on both engines: a code rings its
// product whatever was typed before it and whatever had the keys, capitals sent with Shift
// as a scanner sends them; a scan while a window of the register is open (a page setup, the
// printer dialog, a question, 集計) presses none of its buttons, fills none of its fields,
// and joins the sale on screen, never the next one.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "controls/EFprod.h"
#include "data/MSTprinterList.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterSwitches.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WreportTOVRIK.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

// The main screen and the customer display's.
const QList<ScreenArea> kScreens = {{QRect(0, 0, 1440, 900), QRect(0, 22, 1440, 878)},
                                    {QRect(1440, 0, 1280, 1024), QRect(1440, 0, 1280, 1024)}};

enum class Register { General, SeparateTender };

class RegisterScans : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        setUpRegisterWindows(kScreens);
        reportOffered_ = WreportTOVRIK::offered();
        const int staff = addStaff(QStringLiteral("店員"), 1);
        app_->DruntimeDefUnique->staffU_CODE = staff;
        setRequiredSettings(staff);
        plate_ = addProd({.name = QStringLiteral("PLATE"), .price = 1500});
        capitals_ = addProd({.name = QStringLiteral("PS-1001-R"), .price = 300});
        xq_ = addProd({.name = QStringLiteral("XQ-99999"), .price = 70});
        jan_ = addProd({.name = QStringLiteral("4901234567894"), .price = 300});
        tape_ = addProd({.name = QStringLiteral("TAPE-1500"), .price = 500});
    }
    void TearDown() override {
        close();
        tearDownRegisterWindows();
        WreportTOVRIK::offered() = reportOffered_;
        RegisterTest::TearDown();
    }

    // The register as the sales button opens it, the settings window closed with "完了".
    void open(Register r) {
        close();
        reg_ = r;
        if (r == Register::General) {
            general_ = new WposMode;
            openScreen(general_.data());
        } else {
            tovrik_ = new WposModeTOVRIK;
            openScreen(tovrik_.data());
        }
        ASSERT_TRUE(screen()->isVisible());
    }
    void close() {
        delete general_.data();
        delete tovrik_.data();
    }
    QWidget* screen() const {
        return reg_ == Register::General ? static_cast<QWidget*>(general_) : static_cast<QWidget*>(tovrik_);
    }
    EFstring* prod() const { return reg_ == Register::General ? general_->EFprod : tovrik_->EFprod; }
    LBmvtkBuyList* list() const { return reg_ == Register::General ? general_->LBlist : tovrik_->LBlist; }
    QLabel* total() const {
        return reg_ == Register::General ? general_->STtotalPrice : tovrik_->STtotalPrice;
    }
    QPushButton* reportButton() const {
        return reg_ == Register::General ? general_->PBexecCalc : tovrik_->PBexecCalc;
    }
    static const char* nameOf(Register r) { return r == Register::General ? "general" : "separate tender"; }

    void ring(const QString& text) {
        typeText(prod(), text);
        QTest::keyClick(prod(), Qt::Key_Return);
    }
    QList<int> codes() const {
        QList<int> out;
        for (const auto& r : list()->basket().rows()) out << r.code;
        return out;
    }
    // The tender window of the separate-tender register, opened by "." and handed to `act`
    // once it shows; false when none came.
    bool tender(const std::function<void(WposModeTOVRIKrecipt&)>& act) {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
            if (ran || !w || !w->isVisible()) return;
            ran = true;
            act(*w);
        });
        poll.start(10);
        QTest::keyClick(prod(), '.');
        return ran;
    }
    // 現金 with the keys, as the cashier clicks it: the register's own, or the tender
    // window's; `act` runs with it. True when `act` ran.
    bool withCash(const std::function<void(EFnumINT*)>& act) {
        if (reg_ == Register::General) {
            QTest::mouseClick(general_->EFincome[0], Qt::LeftButton);
            act(general_->EFincome[0]);
            return true;
        }
        return tender([&](WposModeTOVRIKrecipt& w) { act(w.EFincome[0]); });
    }
    // The sale on screen paid exactly and booked: by keypad + in 現金.
    void book() {
        const QString amount = QString::number(list()->basket().totalPrice().units() / QUBRAcurrency::kScale);
        const bool paid = withCash([&](EFnumINT* cash) {
            retype(cash, amount);
            QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
        });
        EXPECT_TRUE(paid);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen()));
    }
    // Each time a modal window over the register's own shows, the next of `steps` runs on it, once.
    struct ModalSteps {
        explicit ModalSteps(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
            QObject::connect(&poll_, &QTimer::timeout, [this] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w || w == last_ || next_ >= steps_.size() || !w->isVisible() ||
                    qobject_cast<WposModeTOVRIKrecipt*>(w))
                    return;
                last_ = w;
                steps_[next_++](w);
            });
            poll_.start(10);
        }
        size_t done() const { return next_; }

    private:
        std::vector<std::function<void(QWidget*)>> steps_;
        size_t next_ = 0;
        QPointer<QWidget> last_;
        QTimer poll_;
    };
    // `code` scanned into the window `w` while it has the keys: it stays open, and the
    // field that had the keys keeps what it held.
    static void scanInto(QWidget* w, const QString& code) {
        w->activateWindow();
        QWidget* at = w->focusWidget() ? w->focusWidget() : w;
        const auto* line = qobject_cast<QLineEdit*>(at);
        const QString before = line ? line->text() : QString();
        const auto* combo = qobject_cast<QComboBox*>(at);
        const int index = combo ? combo->currentIndex() : -1;
        scan(code, at);
        EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
        if (line) {
            EXPECT_EQ(line->text(), before);
        }
        if (combo) {
            EXPECT_EQ(combo->currentIndex(), index);
        }
    }
    // A key into `into`: a widget, the widget with the keys when none, or a window as the
    // window system sends it keys.
    static void press(QObject* into, Qt::Key key, const QString& text, Qt::KeyboardModifiers m = {}) {
        if (auto* handle = qobject_cast<QWindow*>(into)) {
            QKeyEvent down(QEvent::KeyPress, key, m, text);
            QApplication::sendEvent(handle, &down);
            QKeyEvent up(QEvent::KeyRelease, key, m, text);
            QApplication::sendEvent(handle, &up);
            return;
        }
        QTest::keyClick(into ? static_cast<QWidget*>(into) : QApplication::focusWidget(), key, m);
    }
    // `text` typed key by key into `into`: the first key `firstGapMs` after the key before it
    // on the key clock, each further one `gapMs` after the one before.
    static void typeAt(QObject* into, const QString& text, qint64 firstGapMs, qint64 gapMs) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            keyStep_ = i == 0 ? firstGapMs : gapMs;
            press(into, Qt::Key(text[i].toUpper().unicode()), text.mid(i, 1));
        }
        keyStep_ = kCashierGapMs;
    }
    static void keyAt(QObject* into, Qt::Key key, qint64 gapMs, Qt::KeyboardModifiers m = {}) {
        keyStep_ = gapMs;
        press(into, key,
              key == Qt::Key_Plus     ? QStringLiteral("+")
              : key == Qt::Key_Return ? QStringLiteral("\r")
                                      : QString(),
              m);
        keyStep_ = kCashierGapMs;
    }
    // A scanner's `code` and Return, `gapMs` after the key before it.
    static void scanAt(QObject* into, const QString& code, qint64 gapMs) {
        typeAt(into, code, gapMs, kScannerGapMs);
        keyAt(into, Qt::Key_Return, kScannerGapMs);
    }
    // The tender lines of the receipt slip booked with sale `n`: money category and amount.
    static QVector<QStringList> bookedTender(int n) {
        return rows(QStringLiteral("select m.prodName,m.prodPrice from TBLhead h join TBLmeisai m on "
                                   "m.U_U_CODE=h.U_CODE where h.Dcat=5 and h.X_Dno=? order by m.no"),
                    {QStringLiteral("26-%1").arg(n, 5, 10, QLatin1Char('0'))});
    }
    // 現金 and its amount, then `keys` as they come: on the general register into whatever
    // has the keys after each; into the tender window, as the window system still sends it
    // keys for a moment after it has gone.
    void payThen(const QString& amount, const std::function<void(QObject* into)>& keys) {
        EXPECT_TRUE(withCash([&](EFnumINT* cash) {
            retype(cash, amount);
            keys(reg_ == Register::General ? nullptr : static_cast<QObject*>(cash->window()->windowHandle()));
            if (reg_ == Register::SeparateTender && cash->window()->isVisible()) {
                ADD_FAILURE() << "the tender window is still open";
                cash->window()->hide();
            }
        }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
    }
    QString tenderText() const {
        return reg_ == Register::General ? general_->EFincome[0]->text() : QString();
    }
    bool noticeShown() const {
        return reg_ == Register::General ? general_->STnotice->isVisible() : tovrik_->STnotice->isVisible();
    }
    // The gaps a key may come at after the one before: a scanner's, and a cashier's.
    static constexpr qint64 kGaps[] = {0, 5, 10, 15, 300, 900, 1500};
    // Keys closer than this still reach a tender window that a 「+」 has closed.
    static constexpr qint64 kInFlightMs = 40;

    static QAbstractButton* buttonOf(QWidget* w, const QString& text) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text().contains(text)) return b;
        return nullptr;
    }

    Register reg_ = Register::General;
    QPointer<WposMode> general_;
    QPointer<WposModeTOVRIK> tovrik_;
    bool reportOffered_ = false;
    int plate_ = 0, capitals_ = 0, xq_ = 0, jan_ = 0, tape_ = 0;
};

}  // namespace

// A scan is a product whatever came before it: a 「+」 or 「-5」 command waiting in the
// product field (its text goes, and the code is never the command's number), a 数量 or
// 単価 cell clicked to change it or only to look, a name or the empty basket clicked,
// 現金; capitals come with Shift pressed before each, and the whole code is taken. What the cell or 現金 held before the scan stays (a
// quantity typed by hand before it counts), the product field is ready again, and the
// sale books as the screen shows it. Into an empty basket, fresh or just booked by keypad
// +, a 「+」 and a number typed by the cashier are a quantity with no product to change:
// nothing is rung, looked up or told, and the scan after it is the sale's one product.
TEST_P(RegisterScans, AScanIsAProductWhateverCameBeforeIt) {
    const auto nothingRung = [this](const QString& typed) {
        const int beeps = QUBRAseam::beepCount();
        ring(typed);
        EXPECT_EQ(list()->basket().count(), 0);
        EXPECT_TRUE(prod()->text().isEmpty());
        EXPECT_FALSE(reg_ == Register::General ? general_->STnotice->isVisible()
                                               : tovrik_->STnotice->isVisible());
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    };
    const struct {
        const char* way;
        std::function<void()> before;
        QString code;
        int quantity = 1;        // of the first line, once the scan has rung
        bool plateFirst = true;  // PLATE rung before `before`
    } cases[] = {
        {"「+7」 Return into an empty basket", [&] { nothingRung(QStringLiteral("+7")); },
         QStringLiteral("XQ-99999"), 1, false},
        {"「+」 typed", [this] { typeText(prod(), QStringLiteral("+")); }, QStringLiteral("XQ-99999")},
        {"「+」 typed, a numeric code", [this] { typeText(prod(), QStringLiteral("+")); },
         QStringLiteral("4901234567894")},
        {"「+7」 Return just after keypad + booked", [&] { nothingRung(QStringLiteral("+7")); },
         QStringLiteral("PS-1001-R"), 1, false},
        {"「+」 typed into an empty basket, a numeric code",
         [this] { typeText(prod(), QStringLiteral("+")); }, QStringLiteral("4901234567894"), 1, false},
        {"keypad + and 「7」 Return into an empty basket a while after keypad + booked",
         [&] {
             keyTime_ += 5000;
             QTest::keyClick(prod(), Qt::Key_Plus, Qt::KeypadModifier);
             nothingRung(QStringLiteral("7"));
         },
         QStringLiteral("XQ-99999"), 1, false},
        {"「+」, 「-」 and 「-5」 Return into an empty basket",
         [&] {
             for (const QString& typed : {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("-5")})
                 nothingRung(typed);
         },
         QStringLiteral("4901234567894"), 1, false},
        {"「-5」 typed", [this] { typeText(prod(), QStringLiteral("-5")); }, QStringLiteral("PS-1001-R")},
        {"数量 clicked", [this] { clickCell(list(), 0, 2); }, QStringLiteral("PS-1001-R")},
        {"数量 typed",
         [this] {
             clickCell(list(), 0, 2);
             ASSERT_NE(list()->ActiveCell(), nullptr);
             list()->ActiveCell()->selectAll();
             typeText(list()->ActiveCell(), QStringLiteral("2"));
         },
         QStringLiteral("4901234567894"), 2},
        {"単価 clicked", [this] { clickCell(list(), 0, 3); }, QStringLiteral("XQ-99999")},
        {"name clicked", [this] { clickCell(list(), 0, 1); }, QStringLiteral("PS-1001-R")},
        {"empty basket clicked",
         [this] {
             QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                               QPoint(40, list()->viewport()->height() - 4));
         },
         QStringLiteral("XQ-99999")},
        {"nothing", [] {}, QStringLiteral("XQ-99999")},
    };
    int sales = 0;
    for (const Register r : {Register::General, Register::SeparateTender}) {
        open(r);
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2, then %3").arg(nameOf(r), c.way, c.code).toStdString());
            if (c.plateFirst) ring(QStringLiteral("PLATE"));
            c.before();
            scan(c.code);
            const int scanned = c.code == QStringLiteral("XQ-99999")        ? xq_
                                : c.code == QStringLiteral("4901234567894") ? jan_
                                                                            : capitals_;
            const int price = scanned == xq_ ? 70 : 300;
            EXPECT_EQ(codes(), (c.plateFirst ? QList<int>{plate_, scanned} : QList<int>{scanned}));
            ASSERT_EQ(list()->basket().count(), c.plateFirst ? 2 : 1);
            EXPECT_EQ(list()->basket().rows()[0].quantity, QUBRAcurrency::fromWhole(c.quantity));
            EXPECT_EQ(list()->ActiveCell(), nullptr);
            EXPECT_EQ(list()->Cell(0, 2), QString::number(c.quantity));
            EXPECT_EQ(list()->Cell(0, 3), c.plateFirst ? QStringLiteral("1,500") : QString::number(price));
            EXPECT_TRUE(prod()->text().isEmpty());
            EXPECT_TRUE(prod()->hasFocus());
            const int sum = (c.plateFirst ? 1500 * c.quantity : 0) + price;
            const QString shown = QUBRAformat::number(QUBRAcurrency::fromWhole(sum), QUBRAformat::kWhole);
            EXPECT_EQ(total()->text(), shown);
            ASSERT_NE(WsubDisplayPOS::current(), nullptr);
            EXPECT_EQ(WsubDisplayPOS::current()->STtotalPrice->text(), shown);
            book();
            ++sales;
            QVector<QStringList> booked{{QString::number(sum), c.code, "1", QString::number(price)}};
            if (c.plateFirst)
                booked.prepend({QString::number(sum), "PLATE", QString::number(c.quantity), "1500"});
            EXPECT_EQ(bookedSale(sales), booked);
            EXPECT_EQ(list()->basket().count(), 0);
        }
        // From 現金 holding an amount: the general register keeps the amount and rings; the
        // tender window gives way to the basket, nothing booked.
        SCOPED_TRACE(nameOf(r));
        ring(QStringLiteral("PLATE"));
        EXPECT_TRUE(withCash([&](EFnumINT* cash) {
            typeText(cash, QStringLiteral("2000"));
            scan(QStringLiteral("PS-1001-R"), cash);
            EXPECT_EQ(cash->text(), QStringLiteral("2000"));
        }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 2; }));
        EXPECT_EQ(codes(), (QList<int>{plate_, capitals_}));
        EXPECT_EQ(count(QStringLiteral("TBLhead")), sales * 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
        EXPECT_TRUE(prod()->text().isEmpty());
    }
}

// The booking key pressed twice (keypad + in 現金): the sale books once, and the product
// field is empty after it; the next scan is a product of the next sale alone.
TEST_P(RegisterScans, TheBookingKeyTwiceLeavesTheProductFieldEmpty) {
    for (const Register r : {Register::General, Register::SeparateTender}) {
        SCOPED_TRACE(nameOf(r));
        open(r);
        ring(QStringLiteral("PLATE"));
        EXPECT_TRUE(withCash([&](EFnumINT* cash) {
            typeText(cash, QStringLiteral("2000"));
            QTest::keyClick(cash, Qt::Key_Plus, Qt::KeypadModifier);
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(count(QStringLiteral("TBLhead")), 2);
        EXPECT_TRUE(prod()->text().isEmpty());
        EXPECT_EQ(list()->basket().count(), 0);
        scan(QStringLiteral("XQ-99999"));
        EXPECT_EQ(codes(), (QList<int>{xq_}));
        EXPECT_TRUE(prod()->text().isEmpty());
        close();
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead")));
    }
}

// A scan while 集計 is open fills none of its fields and greys none of its buttons; the
// product joins the sale on screen once 集計 has closed.
TEST_P(RegisterScans, AScanDuringTheReportIsRungIntoTheSaleOnScreen) {
    WreportTOVRIK::offered() = true;
    for (const Register r : {Register::General, Register::SeparateTender}) {
        SCOPED_TRACE(nameOf(r));
        open(r);
        ring(QStringLiteral("PLATE"));
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            WreportTOVRIK* report = WreportTOVRIK::current();
            if (seen || !report || !report->isVisible()) return;
            seen = true;
            report->EFendTimeM->setFocus();
            scanInto(report, QStringLiteral("PS-1001-R"));
            scanInto(report, QStringLiteral("4000002"));
            for (QPushButton* b : {report->PBbeforeDay, report->PBnextDay, report->PBexecCalc})
                EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
            EXPECT_EQ(list()->basket().count(), 1);
            report->PBclose->click();
        });
        poll.start(10);
        reportButton()->click();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 2; }));
        EXPECT_EQ(codes(), (QList<int>{plate_, capitals_}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
    }
}

// The general register's 印刷: a scan while its page setup and then its printer dialog are
// open presses neither dialog's button and changes none of their fields; both products
// join the sale on screen after the dialogs have gone, and no receipt was made.
TEST_P(RegisterScans, AScanDuringThePrintDialogsPressesNothing) {
    // The printer dialog comes straight after the page setup only where the print server answers.
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    std::shared_ptr<QUBRArecorderGraphics> paper;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        paper = std::make_shared<QUBRArecorderGraphics>(200, 600);
        return paper;
    });
    open(Register::General);
    ring(QStringLiteral("PLATE"));
    {
        const RealDialogs real({QUBRAdialogKind::Print});
        ModalSteps steps({[](QWidget* setup) {
                              scanInto(setup, QStringLiteral("PS-1001-R"));
                              qobject_cast<QDialog*>(setup)->accept();
                          },
                          [](QWidget* printer) {
                              scanInto(printer, QStringLiteral("XQ-99999"));
                              qobject_cast<QDialog*>(printer)->reject();
                          }});
        general_->PBprintRecipt->click();
        EXPECT_EQ(steps.done(), 2u);
    }
    EXPECT_FALSE(paper);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 3; }));
    EXPECT_EQ(codes(), (QList<int>{plate_, capitals_, xq_}));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
}

// The separate-tender register: a scan during 印刷のみ's page setup closes the tender window
// once the dialog has gone, and joins the sale before it is booked; a scan during the
// question after 印刷＆登録 (the sale already booked) is the next sale's first product,
// never rung into the booked one.
TEST_P(RegisterScans, AScanWhileASaleIsPaidForNeverLandsInAnotherSale) {
    open(Register::SeparateTender);
    ring(QStringLiteral("PLATE"));
    {
        const RealDialogs real({QUBRAdialogKind::Print});
        ModalSteps steps({[](QWidget* setup) {
            scanInto(setup, QStringLiteral("XQ-99999"));
            qobject_cast<QDialog*>(setup)->reject();
        }});
        EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) { QTest::keyClick(w.EFincome[0], '*'); }));
        EXPECT_EQ(steps.done(), 1u);
    }
    EXPECT_EQ(WposModeTOVRIKrecipt::current(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 2; }));
    EXPECT_EQ(codes(), (QList<int>{plate_, xq_}));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);

    registerSwitches().printOnRegistration = true;
    const int beeps = QUBRAseam::beepCount();
    {
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::LibraryDialog});
        ModalSteps steps({[](QWidget* setup) { qobject_cast<QDialog*>(setup)->reject(); },
                          [](QWidget* question) {
                              scanInto(question, QStringLiteral("PS-1001-R"));
                              QAbstractButton* no = buttonOf(question, QStringLiteral("いいえ"));
                              ASSERT_NE(no, nullptr);
                              no->click();
                          }});
        EXPECT_TRUE(tender([](WposModeTOVRIKrecipt& w) {
            typeText(w.EFincome[0], QStringLiteral("2000"));
            QTest::keyClick(w.EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
        }));
        EXPECT_EQ(steps.done(), 2u);
    }
    EXPECT_EQ(bookedSale(1),
              (QVector<QStringList>{{"1570", "PLATE", "1", "1500"}, {"1570", "XQ-99999", "1", "70"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 1; }));
    EXPECT_EQ(codes(), (QList<int>{capitals_}));
    EXPECT_FALSE(tovrik_->STnotice->isVisible()) << tovrik_->STnotice->text().toStdString();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    EXPECT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
}

// With more rows than fit, the basket scrolled to its last row shows whole rows only: the
// first one shown is not cut, the last one is wholly in sight.
TEST_P(RegisterScans, AFullBasketShowsWholeRowsAfterItScrolls) {
    for (int n = 0; n < 24; ++n)
        addProd({.name = QStringLiteral("ROW-%1").arg(n, 2, 10, QLatin1Char('0')), .price = 10});
    for (const Register r : {Register::General, Register::SeparateTender}) {
        SCOPED_TRACE(nameOf(r));
        open(r);
        for (int n = 0; n < 24; ++n) scan(QStringLiteral("ROW-%1").arg(n, 2, 10, QLatin1Char('0')));
        LBmvtkBuyList* basket = list();
        ASSERT_EQ(basket->basket().count(), 24);
        QCoreApplication::processEvents();
        const int first = basket->rowAt(0);
        ASSERT_GT(first, 0);
        EXPECT_EQ(basket->rowViewportPosition(first), 0);
        EXPECT_LE(basket->rowViewportPosition(23) + basket->rowHeight(23), basket->viewport()->height());
        EXPECT_GE(basket->rowViewportPosition(23), 0);
    }
}

// 「+1500」 typed by the cashier into the empty basket after a booking, however soon the
// 「+」 follows the booking key (keypad + or the main keyboard's, the same key again):
// a quantity with no product to change. Nothing is rung, looked up or told, and nothing
// is booked. The booking key pressed again and a code typed after it: the code is the
// product; a number typed after it is the quantity command.
TEST_P(RegisterScans, AQuantityTypedSoonAfterABookingChangesNothing) {
    int sales = 0;
    for (const Register r : {Register::General, Register::SeparateTender}) {
        open(r);
        for (const bool keypad : {true, false})
            for (const qint64 gap : kGaps) {
                SCOPED_TRACE(QStringLiteral("%1, %2 +, %3 ms after the booking")
                                 .arg(nameOf(r), keypad ? "keypad" : "main", QString::number(gap))
                                 .toStdString());
                const Qt::KeyboardModifiers where = keypad ? Qt::KeypadModifier : Qt::NoModifier;
                const int beeps = QUBRAseam::beepCount();
                const auto quantity = [&](QObject* into) {
                    keyAt(into, Qt::Key_Plus, gap, where);
                    typeAt(into, QStringLiteral("1500"), 150, 150);
                    keyAt(into, Qt::Key_Return, 150);
                };
                ring(QStringLiteral("PLATE"));
                payThen(QStringLiteral("1500"), [&](QObject* into) {
                    keyAt(into, Qt::Key_Plus, 150, where);
                    if (reg_ == Register::General || gap < kInFlightMs) quantity(into);
                });
                if (reg_ == Register::SeparateTender && gap >= kInFlightMs) quantity(nullptr);
                ++sales;
                EXPECT_TRUE(QTest::qWaitFor([&] { return prod()->hasFocus(); }));
                EXPECT_EQ(list()->basket().count(), 0);
                EXPECT_TRUE(prod()->text().isEmpty());
                EXPECT_FALSE(noticeShown());
                EXPECT_EQ(QUBRAseam::beepCount(), beeps);
                EXPECT_EQ(total()->text(), QStringLiteral("0"));
                EXPECT_EQ(count(QStringLiteral("TBLhead")), sales * 2);
                EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));

                // The booking key again, then a code typed by hand: the code is the product.
                // A 「+」 a while after the booking is the cashier's: 「+PLATE」 is a quantity.
                ring(QStringLiteral("XQ-99999"));
                payThen(QStringLiteral("70"), [&](QObject* into) {
                    keyAt(into, Qt::Key_Plus, 150, where);
                    if (reg_ == Register::General || gap < kInFlightMs) keyAt(into, Qt::Key_Plus, gap, where);
                });
                if (reg_ == Register::SeparateTender && gap >= kInFlightMs)
                    keyAt(nullptr, Qt::Key_Plus, gap, where);
                ++sales;
                typeAt(nullptr, QStringLiteral("PLATE"), 150, 150);
                keyAt(nullptr, Qt::Key_Return, 150);
                const bool again = gap < 1000;
                EXPECT_EQ(codes(), (again ? QList<int>{plate_} : QList<int>{}));
                if (again) {
                    EXPECT_EQ(list()->basket().rows().value(0).quantity, QUBRAcurrency::fromWhole(1));
                }
                EXPECT_TRUE(prod()->text().isEmpty());
                list()->resetData();
                EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"70", "XQ-99999", "1", "70"}}));
            }
        close();
    }
    EXPECT_EQ(count(QStringLiteral("TBLhead")), sales * 2);
}

// A 「+」 in 現金 books the sale, and a scan that follows it at whatever gap, the 「+」 pressed
// once or twice, rings whole into the next sale: 現金 stays empty (never given back the
// booked sale's 2000), and each sale is booked with its tender as typed.
TEST_P(RegisterScans, ABookingIsALineNoScanCrosses) {
    int sales = 0;
    for (const Register r : {Register::General, Register::SeparateTender}) {
        open(r);
        for (const int presses : {1, 2})
            for (const qint64 gap : kGaps) {
                SCOPED_TRACE(QStringLiteral("%1, 「+」 %2 time(s), the scan %3 ms after it")
                                 .arg(nameOf(r), QString::number(presses), QString::number(gap))
                                 .toStdString());
                const auto scanned = [&](QObject* into) {
                    scanAt(into, QStringLiteral("4901234567894"), gap);
                };
                ring(QStringLiteral("PLATE"));
                payThen(QStringLiteral("2000"), [&](QObject* into) {
                    typeAt(into, QStringLiteral("+"), 150, 0);
                    if (presses == 2) typeAt(into, QStringLiteral("+"), 10, 0);
                    if (reg_ == Register::General || gap < kInFlightMs) scanned(into);
                });
                if (reg_ == Register::SeparateTender && gap >= kInFlightMs) scanned(nullptr);
                ++sales;
                EXPECT_TRUE(QTest::qWaitFor([&] { return list()->basket().count() == 1; }));
                EXPECT_EQ(codes(), (QList<int>{jan_}));
                EXPECT_TRUE(tenderText().isEmpty());
                EXPECT_TRUE(prod()->text().isEmpty());
                EXPECT_EQ(total()->text(), QStringLiteral("300"));
                if (reg_ == Register::General) {
                    EXPECT_EQ(general_->STchangeAmount->text(), QStringLiteral("不足 300"));
                }
                EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"1500", "PLATE", "1", "1500"}}));
                EXPECT_EQ(bookedTender(sales), (QVector<QStringList>{{"現金", "2000"}, {"現金", "-500"}}));
                book();
                ++sales;
                EXPECT_EQ(bookedSale(sales), (QVector<QStringList>{{"300", "4901234567894", "1", "300"}}));
                EXPECT_EQ(bookedTender(sales), (QVector<QStringList>{{"現金", "300"}}));
                EXPECT_EQ(list()->basket().count(), 0);
                EXPECT_TRUE(tenderText().isEmpty());
            }
        close();
    }
    EXPECT_EQ(count(QStringLiteral("TBLhead")), sales * 2);
}

// While レジモード設定 is open, a code scanned into its field (2) 値引明細引き当て商品 fills
// that field and nothing reaches the register behind it.
TEST_P(RegisterScans, ACodeScannedIntoTheSettingsIsTheirs) {
    for (const Register r : {Register::General, Register::SeparateTender}) {
        SCOPED_TRACE(nameOf(r));
        close();
        reg_ = r;
        QUBRAwindow* w = nullptr;
        if (r == Register::General)
            w = general_ = new WposMode;
        else
            w = tovrik_ = new WposModeTOVRIK;
        w->show();
        bool scanned = false;
        QTimer settings;
        QObject::connect(&settings, &QTimer::timeout, [&] {
            WselectPOSinfo* s = WselectPOSinfo::instance();
            if (!s->isVisible() || scanned) return;
            scanned = true;
            s->activateWindow();
            s->EFprod1->setFocus();
            s->EFprod1->clear();
            scan(QStringLiteral("4901234567894"), s->EFprod1);
            EXPECT_EQ(s->EFprod1->prodU_CODE, jan_);
            EXPECT_EQ(s->EFprod1->text(), QStringLiteral("4901234567894"));
            EXPECT_TRUE(s->isVisible());
            s->PBclose->click();
        });
        settings.start(20);
        if (r == Register::General)
            general_->Event_Open();
        else
            tovrik_->Event_Open();
        EXPECT_TRUE(scanned);
        ASSERT_TRUE(w->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(list()->basket().count(), 0);
        EXPECT_TRUE(prod()->text().isEmpty());
        EXPECT_EQ(rows(QStringLiteral("select POSnebikiProdU_CODE from TBLdefParam where U_CODE=1")),
                  (QVector<QStringList>{{QString::number(jan_)}}));
        scan(QStringLiteral("XQ-99999"));
        EXPECT_EQ(codes(), (QList<int>{xq_}));
    }
}

TALVEX_BOTH_ENGINES(RegisterScans);
