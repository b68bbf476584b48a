// Figures past what a slip holds, through both registers' real screens on both engines: a
// product whose price, a count that rings it again, a 「+」 quantity or a cell typed past the
// limit is refused with a beep and the word, the basket and its total stay as they were, and
// the sale booked is the one on the screen; a tender that takes the money received past the
// limit is refused as it is typed.
#include <QTest>
#include <QToolTip>

#include "data/MSTprinterList.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAseam.h"
#include "register/LBmvtkBuyList.h"
#include "register/RegisterSwitches.h"
#include "register/WposMode.h"
#include "register/WposModeTOVRIK.h"
#include "register/WposModeTOVRIKrecipt.h"
#include "register/WselectPOSinfo.h"
#include "register/WsubDisplayPOS.h"
#include "register/tests/RegisterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

const QString kLimit = QStringLiteral("整数 14 桁");

class RegisterLimits : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        setUpRegisterWindows();
        app_->DruntimeDefUnique->staffU_CODE = addStaff(QStringLiteral("田中"), 1);
        setRequiredSettings();
        // A second tender: two of them can take the money received past the limit.
        DMSTdefParm& s = app_->MSTdefParam->dat[0];
        s.POSincomeCat2 = 2;
        requireDone(app_->MSTdefParam->updateRecord(s, {&DMSTdefParm::POSincomeCat2}));
        addProd({.name = QStringLiteral("HUGE"), .price = 100000000000000.0});
        addProd({.name = QStringLiteral("TOP"), .price = 99999999999999.0});
        addProd({.name = QStringLiteral("ONE"), .price = 1});
    }
    void TearDown() override {
        delete screen_.data();
        tearDownRegisterWindows();
        RegisterTest::TearDown();
    }

    // "." in `pos`'s product field, and `act` in the tender window it opens: whether it ran.
    static bool inTenderWindow(WposModeTOVRIK* pos, const std::function<void(WposModeTOVRIKrecipt*)>& act) {
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            WposModeTOVRIKrecipt* w = WposModeTOVRIKrecipt::current();
            if (done || !w || !w->isVisible()) return;
            done = true;
            act(w);
        });
        poll.start(10);
        QTest::keyClick(pos->EFprod, '.');
        return done;
    }

    // Each step refused or taken, on a register screen `W`: the basket's rows (name ×
    // quantity), the total shown, and the word with a beep where refused.
    template <class W>
    void refusesPastTheLimit(W* pos) {
        screen_ = pos;
        openScreen(pos);
        ASSERT_TRUE(pos->isVisible());
        LBmvtkBuyList* list = pos->LBlist;
        const auto ring = [&](const QString& text) {
            typeText(pos->EFprod, text);
            QTest::keyClick(pos->EFprod, Qt::Key_Return);
        };
        const auto typeIntoCell = [&](int column, const QString& text) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, column)).center());
            ASSERT_NE(list->ActiveCell(), nullptr);
            list->ActiveCell()->selectAll();
            typeText(list->ActiveCell(), text);
            QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
        };
        const struct {
            const char* what;
            std::function<void()> step;
            bool refused;
            const char* total;
        } steps[] = {
            {"a product of a 15-digit price", [&] { ring(QStringLiteral("HUGE")); }, true, "0"},
            {"the largest price", [&] { ring(QStringLiteral("TOP")); }, false, "99,999,999,999,999"},
            {"one yen more", [&] { ring(QStringLiteral("ONE")); }, true, "99,999,999,999,999"},
            {"the largest price twice", [&] { ring(QStringLiteral("TOP")); }, true, "99,999,999,999,999"},
            {"a quantity typed with 「+」", [&] { ring(QStringLiteral("+2")); }, true, "99,999,999,999,999"},
            {"a code typed as a quantity", [&] { ring(QStringLiteral("+4901234567894")); }, true,
             "99,999,999,999,999"},
            {"the 14-digit unit price times ten in its cell", [&] { typeIntoCell(2, QStringLiteral("10")); },
             true, "99,999,999,999,999"},
            {"a code in the quantity cell", [&] { typeIntoCell(2, QStringLiteral("4901234567894")); }, true,
             "99,999,999,999,999"},
            {"a unit price that fits", [&] { typeIntoCell(3, QStringLiteral("49999999999999")); }, false,
             "49,999,999,999,999"},
            {"twice that", [&] { typeIntoCell(2, QStringLiteral("2")); }, false, "99,999,999,999,998"},
            // Its first thirteen digits would fit: the row goes back to the price before the edit.
            {"a 14-digit unit price typed over one that fits",
             [&] { typeIntoCell(3, QStringLiteral("99999999999999")); }, true, "99,999,999,999,998"},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            const int beeps = QUBRAseam::beepCount();
            const int rows = list->basket().count();
            s.step();
            EXPECT_EQ(pos->STtotalPrice->text(), QString::fromUtf8(s.total));
            EXPECT_EQ(list->basket().totalPrice(), QUBRAcurrency::fromText(QString::fromUtf8(s.total)));
            if (s.refused) {
                EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
                EXPECT_TRUE(pos->STnotice->isVisible());
                EXPECT_TRUE(pos->STnotice->text().contains(kLimit)) << pos->STnotice->text().toStdString();
                EXPECT_EQ(list->basket().count(), rows);
            }
            // Every cell shows what the basket holds: no figure cut or turned.
            for (int r = 0; r < list->basket().count(); ++r) {
                const RegisterBasket::Row& row = list->basket().rows()[r];
                EXPECT_EQ(QUBRAcurrency::fromText(list->Cell(r, 4)), row.amount);
                EXPECT_EQ(QUBRAcurrency::fromText(list->Cell(r, 3)), row.unitPrice);
            }
        }
        EXPECT_EQ(list->basket().count(), 1);
    }

    QPointer<QWidget> screen_;
};

TEST_P(RegisterLimits, TheGeneralRegisterRefusesAFigurePastTheLimitAndBooksTheScreen) {
    auto* pos = new WposMode;
    refusesPastTheLimit(pos);
    EFnumINT* cash = pos->EFincome[0];
    // A tender that takes the money received past the limit is refused as it is typed.
    QTest::keyClick(pos->EFprod, Qt::Key_Tab);
    typeText(cash, QStringLiteral("99999999999999"));
    EXPECT_EQ(pos->STchangeAmount->text(), QStringLiteral("1"));
    const int beeps = QUBRAseam::beepCount();
    ASSERT_TRUE(pos->EFincome[1]->isVisibleTo(pos));
    typeText(pos->EFincome[1], QStringLiteral("1"));
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(pos->EFincome[1]->text(), QString());
    EXPECT_TRUE(pos->STnotice->text().contains(kLimit)) << pos->STnotice->text().toStdString();
    EXPECT_EQ(pos->STchangeAmount->text(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
    cash->setFocus();
    cash->selectAll();
    typeText(cash, QStringLiteral("99999999999998"));
    QTest::keyClick(cash, Qt::Key_Space);
    EXPECT_EQ(
        bookedSale(1),
        (QVector<QStringList>{{"99999999999998", "TOP（￥50,000,000,000,000- 少）", "2", "49999999999999"}}));
    EXPECT_EQ(rows(QStringLiteral("select price1 from TBLhead where Dcat=5")),
              (QVector<QStringList>{{"99999999999998"}}));
    // The refusals were this sale's: the next customer reads none of them.
    EXPECT_FALSE(pos->STnotice->isVisible());
}

TEST_P(RegisterLimits, TheTenderWindowRegisterRefusesAFigurePastTheLimitAndBooksTheScreen) {
    auto* pos = new WposModeTOVRIK;
    refusesPastTheLimit(pos);
    EXPECT_TRUE(inTenderWindow(pos, [&](WposModeTOVRIKrecipt* w) {
        typeText(w->EFincome[0], QStringLiteral("99999999999999"));
        const int beeps = QUBRAseam::beepCount();
        typeText(w->EFincome[1], QStringLiteral("1"));
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
        EXPECT_EQ(w->EFincome[1]->text(), QString());
        EXPECT_TRUE(QToolTip::text().contains(kLimit)) << QToolTip::text().toStdString();
        EXPECT_EQ(w->STchangeAmount->text(), QStringLiteral("1"));
        w->EFincome[0]->setFocus();
        w->EFincome[0]->selectAll();
        typeText(w->EFincome[0], QStringLiteral("99999999999998"));
        QTest::keyClick(w->EFincome[0], Qt::Key_Space);
    }));
    EXPECT_EQ(
        bookedSale(1),
        (QVector<QStringList>{{"99999999999998", "TOP（￥50,000,000,000,000- 少）", "2", "49999999999999"}}));
    EXPECT_FALSE(pos->STnotice->isVisible());
}

// The tender window registers only a change from 0 to 10,000 yen, its button greyed otherwise:
// the booking key then tells the cashier why beside the field, with a beep, and books nothing;
// the tender put right books.
TEST_P(RegisterLimits, TheTenderWindowSaysWhyItDoesNotRegister) {
    auto* pos = new WposModeTOVRIK;
    screen_ = pos;
    openScreen(pos);
    typeText(pos->EFprod, QStringLiteral("ONE"));
    QTest::keyClick(pos->EFprod, Qt::Key_Return);
    const struct {
        const char* tender;
        const char* word;  // empty: booked
    } cases[] = {
        {"9999999", "おつりが10,000円を超えるため登録できません"},
        {"10002", "おつりが10,000円を超えるため登録できません"},
        {"", "お預かりが不足しているため登録できません"},
        {"10001", ""},
    };
    EXPECT_TRUE(inTenderWindow(pos, [&](WposModeTOVRIKrecipt* w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tender);
            w->EFincome[0]->setFocus();
            w->EFincome[0]->selectAll();
            QTest::keyClick(w->EFincome[0], Qt::Key_Backspace);
            typeText(w->EFincome[0], QString::fromLatin1(c.tender));
            QToolTip::hideText();
            const int beeps = QUBRAseam::beepCount();
            QTest::keyClick(w->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
            if (!*c.word) break;
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
            EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.word));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
        }
    }));
    EXPECT_EQ(bookedSale(1), (QVector<QStringList>{{"1", "ONE", "1", "1"}}));
}

// The booking key refused in the tender window and a code scanned straight after it: the key
// was the cashier's, the scan a product of its own, never 「+」 and the code read as a quantity.
TEST_P(RegisterLimits, ARefusedBookingKeyBeginsNoScan) {
    addProd({.name = QStringLiteral("BOWL"), .price = 7});
    auto* pos = new WposModeTOVRIK;
    screen_ = pos;
    openScreen(pos);
    typeText(pos->EFprod, QStringLiteral("ONE"));
    QTest::keyClick(pos->EFprod, Qt::Key_Return);
    ASSERT_TRUE(inTenderWindow(pos, [&](WposModeTOVRIKrecipt* w) {
        typeText(w->EFincome[0], QStringLiteral("9999999"));
        keyStep_ = kScannerGapMs;
        QTest::keyClick(w->EFincome[0], Qt::Key_Plus, Qt::KeypadModifier);
        for (const QChar c : QStringLiteral("BOWL"))
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()), Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        keyStep_ = kCashierGapMs;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pos->LBlist->basket().count() == 2; }, 3000))
        << pos->LBlist->basket().count() << " rows";
    EXPECT_EQ(pos->LBlist->basket().rows()[0].quantity.toString(), QStringLiteral("1"));
    EXPECT_EQ(pos->LBlist->basket().rows()[1].name, QStringLiteral("BOWL"));
    EXPECT_EQ(count(QStringLiteral("TBLhead")), 0);
}

TALVEX_BOTH_ENGINES(RegisterLimits);

}  // namespace
