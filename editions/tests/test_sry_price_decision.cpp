// The SRY edition's price decision of a slip line: the exact price arithmetic, the grid's
// look-up by blade diameter and its totals, the window's decision and its reopening, and
// the decision going with its line into the store's unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QToolTip>

#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/MSTsryProcessName.h"
#include "editions/EditionHooks.h"
#include "editions/LBsryPriceGet.h"
#include "editions/PMsryCondition.h"
#include "editions/SryDecision.h"
#include "editions/SryPricing.h"
#include "editions/WsryPriceGet.h"
#include "lib/EFnumDBL.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAlistDelegate.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRAseam.h"
#include "slips/SlipPrintData.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"

namespace {

QUBRAcurrency money(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

TEST(SryPricing, RatesAndTheDecidedPriceAreExact) {
    const struct {
        const char* hourly;
        qint64 perMinute;
    } minutes[] = {{"4500", 75}, {"3800", 64}, {"4520", 76}, {"-90", -2}, {"0", 0}};
    for (const auto& c : minutes) {
        SCOPED_TRACE(c.hourly);
        EXPECT_EQ(SryPricing::minuteRate(money(c.hourly)), QUBRAcurrency::fromWhole(c.perMinute));
    }
    const struct {
        const char *total, *rate;
        const char* decided;
        QString shown;
    } decisions[] = {
        {"100", "7", "7", QStringLiteral("100→7")},  // one yen high in doubles
        {"100", "110", "110", QStringLiteral("100→110")},
        {"12345", "90", "11111", QStringLiteral("12,345→11,111")},
        {"7777", "50", "3889", QStringLiteral("7,777→3,889")},
        {"12345", "100", "12345", QStringLiteral("12,345")},
        {"12345.5", "100", "12345.5", QStringLiteral("12,346")},
        {"-2001", "50", "-1001", QStringLiteral("-2,001→-1,001")},
        {"500", "0", "0", QStringLiteral("500→0")},
    };
    for (const auto& c : decisions) {
        SCOPED_TRACE(std::string(c.total) + " at " + c.rate);
        EXPECT_EQ(SryPricing::decided(money(c.total), money(c.rate)), money(c.decided));
        EXPECT_EQ(SryPricing::decidedText(money(c.total), money(c.rate)), c.shown);
    }
}

EditionSet sryOnly() {
    EditionSet on;
    on.sry = true;
    return on;
}

// A company in the SRY edition with one product priced by four processes A to D, tied to
// one condition of group 1 (groups 2 and 3 have none), each priced at the diameters 10,
// 12 and 15 at 100 yen per millimetre.
class SryDecisionTest : public SlipWindowTest {
protected:
    void SetUp() override {
        SlipWindowTest::SetUp();
        blade = goods(QStringLiteral("丸鋸"));
        plain = goods(QStringLiteral("ボルト"));
        DMSTsryCondition c;
        c.prodU_CODE = blade;
        c.conditionNo = 1;
        c.name = QStringLiteral("O'Brien 'x \\ 𠮷");
        condition = insertedKey(app_->MSTsryCondition->insertRecord(c));
        for (const char* name : {"A", "B", "C", "D"}) {
            DMSTsryProcessName p;
            p.prodU_CODE = blade;
            p.condition1U_CODE = condition;
            p.no = int(process.size()) + 1;
            p.name = QString::fromLatin1(name);
            process << insertedKey(app_->MSTsryProcessName->insertRecord(p));
            for (const double hakei : {10.0, 12.0, 15.0}) addPrice(process.back(), hakei, hakei * 100);
        }
    }

    int goods(const QString& name) {
        DMSTprod r;
        r.Name = name;
        r.Uprice2 = 150;
        r.UtaxRise = storedValue(TaxKind::Added);
        return insertedKey(app_->MSTprod->insertRecord(r));
    }
    void addPrice(int processU_CODE, double hakei, double price) {
        DMSTsryPrice r;
        r.prodU_CODE = blade;
        r.processNameU_CODE = processU_CODE;
        r.hakei = hakei;
        r.price = price;
        requireDone(app_->MSTsryPrice->insertRecord(r));
    }
    // Ticks process column `column` with an entry in `row` (none: the list price).
    static void tick(LBsryPriceGet* grid, int column, int row = -1, const QString& entry = {}) {
        if (row > 0) grid->setCell(row, column, entry);
        grid->setCellCheck(LBsryPriceGet::Tick, column, true);
    }

    // Runs `open`; in each decision window it opens, once that waits, the user does `act`
    // and presses 戻る. The number of windows opened.
    static int deciding(const std::function<void()>& open, const std::function<void(WsryPriceGet*)>& act) {
        int windows = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<WsryPriceGet*>(top); d && d->isInModalWait()) {
                    ++windows;
                    // The keyboard goes to the window once it is active, as it does for the user.
                    d->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                    act(d);
                    d->PBreturn()->click();
                }
        });
        user.start(10);
        open();
        return windows;
    }

    // A new sales slip for 東商事.
    SlipWindowBase* saleForPartner() {
        SlipWindowBase* w = open(SlipKind::Sale);
        if (w)
            choosePartner(w, addPartner(SlipKind::Sale, QStringLiteral("東商事")), QStringLiteral("東商事"));
        return w;
    }
    // The blade picked on a new line of `w`, whose decision window the user gives the
    // diameter 12 and then does `act`; the windows opened.
    int decideBladeAt12(SlipWindowBase* w, const std::function<void(WsryPriceGet*)>& act) {
        return deciding(
            [&] {
                pickProduct(w, blade, QStringLiteral("丸鋸"));
                press(w->productLines()->EFm_prod(), Qt::Key_Return);
            },
            [&](WsryPriceGet* d) {
                retype(d->EFhakei(), QStringLiteral("12"));
                QTest::keyClick(d->EFhakei(), Qt::Key_Return);
                act(d);
            });
    }
    // The line entry finished with the quantity, from the unit price on.
    void finishLine(SlipWindowBase* w, const QString& count) {
        press(w->productLines()->EFm_tanka(), Qt::Key_Return);
        keys(w->productLines()->EFm_count(), count);
        press(w->productLines()->EFm_count(), Qt::Key_Return);
        press(w->productLines()->EFm_memo(), Qt::Key_Return);
    }

    // Keys typed while the grid has the keyboard: the first one reaches the grid, the rest the
    // cell editor it opened.
    static void typeInGrid(LBsryPriceGet* grid, const QString& text) {
        for (const QChar c : text)
            typeText(grid->ActiveCell() ? grid->ActiveCell() : static_cast<QWidget*>(grid), QString(c));
    }

    const EditionScope sry{sryOnly()};
    int blade = 0, plain = 0, condition = 0;
    QVector<int> process;
};

TEST_P(SryDecisionTest, TheGridPricesAtTheSmallestStoredDiameterNotBelowTheEnteredOne) {
    LBsryPriceGet grid;
    grid.setEnabled(true);
    const struct {
        double entered;
        QString listPrice;
    } cases[] = {{12, QStringLiteral("1,200")}, {12.5, QStringLiteral("1,500")},
                 {13, QStringLiteral("1,500")}, {10, QStringLiteral("1,000")},
                 {20, QStringLiteral("1,000")}, {0, QStringLiteral("1,000")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        grid.loadData(blade, condition, 0, 0, c.entered);
        ASSERT_EQ(grid.ListCount(), 6);
        ASSERT_EQ(grid.ColumnCount(), 5);
        EXPECT_EQ(grid.Heading(1), QStringLiteral("A"));
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(grid.Cell(LBsryPriceGet::ListPrice, column), c.listPrice);
    }
    // Two diameters less than a tenth apart: still one list-price row, of the first.
    addPrice(process[0], 12.3, 1230);
    addPrice(process[1], 12.35, 1235);
    grid.loadData(blade, condition, 0, 0, 12.1);
    ASSERT_EQ(grid.ListCount(), 6);
    EXPECT_EQ(grid.Cell(LBsryPriceGet::ListPrice, 1), QStringLiteral("1,230"));
    EXPECT_EQ(grid.Cell(LBsryPriceGet::ListPrice, 2), QString());
    EXPECT_EQ(grid.Cell(LBsryPriceGet::HandTime, 0), QStringLiteral("時間(手)"));

    // Conditions without a process leave the grid hidden and empty.
    grid.loadData(blade, condition + 100, 0, 0, 12);
    EXPECT_EQ(grid.ListCount(), 0);
    EXPECT_FALSE(grid.isVisible());
}

TEST_P(SryDecisionTest, TickedProcessesAreCostedByTheirFirstEntry) {
    QWidget shown;
    auto* grid = new LBsryPriceGet(&shown);
    shown.show();
    grid->setEnabled(true);
    grid->loadData(blade, condition, 0, 0, 12);
    grid->tankaNC = money("4500");
    grid->tankaHand = money("3800");
    int raised = 0;
    QObject::connect(grid, &LBsryPriceGet::changePrice, [&] { ++raised; });
    tick(grid, 1, LBsryPriceGet::NcTime, QStringLiteral("10"));
    tick(grid, 2, LBsryPriceGet::HandTime, QStringLiteral("10"));
    tick(grid, 3);
    grid->setCell(LBsryPriceGet::Amount, 4, QStringLiteral("999"));  // D not ticked
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(grid->totalPrice, money("2590"));
    const QStringList decided{grid->Cell(5, 1), grid->Cell(5, 2), grid->Cell(5, 3), grid->Cell(5, 4)};
    EXPECT_EQ(decided, (QStringList{"750", "640", "1,200", ""}));

    // An amount over both times counts alone and empties them; the rows stored say so.
    grid->setCell(LBsryPriceGet::HandTime, 1, QStringLiteral("5"));
    grid->setCell(LBsryPriceGet::Amount, 1, QStringLiteral("2000"));
    grid->calcTotalPrice();
    EXPECT_EQ(grid->Cell(LBsryPriceGet::NcTime, 1), QString());
    EXPECT_EQ(grid->Cell(LBsryPriceGet::HandTime, 1), QString());
    EXPECT_EQ(grid->totalPrice, money("3840"));
    const QVector<DMSTsryPriceMEISAIreal> rows = grid->processRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(std::tuple(rows[0].processU_CODE, rows[0].tankaType, rows[0].price),
              std::tuple(process[0], 3, 2000.0));
    EXPECT_EQ(std::tuple(rows[1].tankaType, rows[1].price), std::tuple(1, 10.0));
    EXPECT_EQ(std::tuple(rows[2].tankaType, rows[2].price), std::tuple(0, 1200.0));

    // Disabled (no diameter), the grid computes nothing and tells nothing.
    grid->setEnabled(false);
    grid->calcTotalPrice();
    EXPECT_EQ(grid->totalPrice, QUBRAcurrency());
    EXPECT_EQ(raised, 4);
}

TEST_P(SryDecisionTest, TheWindowDecidesAndReopensTheSameDecision) {
    WsryPriceGet w;
    ASSERT_TRUE(w.prepare(blade, -7, nullptr));
    w.show();
    EXPECT_EQ(w.STprodname()->text(), QStringLiteral("丸鋸（-7）"));
    EXPECT_EQ(w.EFtankaNC()->text(), QStringLiteral("4,500"));
    EXPECT_EQ(w.EFtankaHAND()->text(), QStringLiteral("3,800"));
    EXPECT_EQ(w.EFrate()->text(), QStringLiteral("100"));
    EXPECT_EQ(w.PMsryCondition1()->currentText(), QStringLiteral("O'Brien 'x \\ 𠮷"));
    EXPECT_EQ(w.PMsryCondition2()->getValue(), 0);
    EXPECT_FALSE(w.LBlist()->isEnabled());

    w.EFhakei()->setFocus();
    QTest::keyClicks(w.EFhakei(), QStringLiteral("12.5"));
    QTest::keyClick(w.EFhakei(), Qt::Key_Return);
    ASSERT_TRUE(w.LBlist()->isEnabled());
    EXPECT_EQ(w.LBlist()->Cell(LBsryPriceGet::ListPrice, 1), QStringLiteral("1,500"));
    tick(w.LBlist(), 1, LBsryPriceGet::Amount, QStringLiteral("12345"));
    EXPECT_EQ(w.STtotal()->text(), QStringLiteral("12,345"));
    tick(w.LBlist(), 2, LBsryPriceGet::HandTime, QStringLiteral("1.5"));  // 1.5 x 64
    w.EFrate()->setText(QStringLiteral("90"));
    EXPECT_EQ(w.STtotal()->text(), QStringLiteral("12,441→11,197"));
    EXPECT_EQ(w.decidedPrice(), QUBRAcurrency::fromWhole(11197));
    const std::shared_ptr<const SryDecision> decided = w.decision();
    EXPECT_EQ(decided->head.hakei, 12.5);
    EXPECT_EQ(decided->head.price, 11197.0);

    WsryPriceGet again;
    ASSERT_TRUE(again.prepare(blade, -7, decided));
    again.show();
    EXPECT_EQ(again.EFhakei()->text(), QStringLiteral("12.5"));
    EXPECT_EQ(again.EFrate()->text(), QStringLiteral("90"));
    EXPECT_EQ(again.LBlist()->Cell(LBsryPriceGet::HandTime, 2), QStringLiteral("1.5"));
    EXPECT_EQ(again.decidedPrice(), QUBRAcurrency::fromWhole(11197));

    // A product gone decides nothing and is never shown.
    WsryPriceGet gone;
    EXPECT_EQ(gone.start(plain + 100, 5, decided), std::nullopt);
    EXPECT_FALSE(gone.isVisible());
}

// A decision of the product's first process by list price, under the line code it is given.
std::shared_ptr<const SryDecision> decisionOf(int processU_CODE, double price) {
    auto d = std::make_shared<SryDecision>();
    d->head.hakei = 12;
    d->head.rate = 100;
    d->head.price = price;
    DMSTsryPriceMEISAIreal p;
    p.processU_CODE = processU_CODE;
    p.price = price;
    d->processes << p;
    return d;
}

// The decisions of the slip's lines, as the tables hold them: line code, price, process.
QVector<std::tuple<qint32, double, qint32>> storedDecisions() {
    QVector<std::tuple<qint32, double, qint32>> found;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select d.U_U_CODE,d.price,r.processU_CODE from TBLsryPriceMEISAI d join TBLsryPriceMEISAIreal r "
        "on r.U_U_CODE=d.U_U_CODE order by d.U_U_CODE,r.processU_CODE"));
    for (int i = 0; i < rs.RecordCount(); ++i)
        found.append(
            {qint32(rs.row(i)[0].toLongLong()), rs.row(i)[1].toDouble(), qint32(rs.row(i)[2].toLongLong())});
    return found;
}

TEST_P(SryDecisionTest, EachDecisionIsSavedUnderItsOwnLineAndPrintedWithIt) {
    for (const SlipKind kind : {SlipKind::Sale, SlipKind::Estimate, SlipKind::Order}) {
        SCOPED_TRACE(storedValue(kind));
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLsryPriceMEISAI")));
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLsryPriceMEISAIreal")));
        SlipDocument doc;
        doc.head.Dcat = storedValue(kind);
        doc.head.cust1U_CODE = doc.head.cust2U_CODE = addPartner(kind, QStringLiteral("東商事"));
        doc.head.date1 = QDateTime(QDate(2026, 3, 16), QTime(0, 0));
        for (int i = 0; i < 2; ++i) {
            DMSTmeisai l;
            l.no = i + 1;
            l.prodU_CODE = blade;
            l.prodName = QStringLiteral("丸鋸");
            doc.lines << l;
            doc.extras << decisionOf(process[i], 1000 + i);
        }
        SlipRules::applyTotals(doc);
        SlipStore::Result saved = SlipStore::save(doc, {}, {});
        ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
        const qint32 first = saved.lineCodes[0], second = saved.lineCodes[1];
        EXPECT_EQ(storedDecisions(), (QVector<std::tuple<qint32, double, qint32>>{
                                         {first, 1000, process[0]}, {second, 1001, process[1]}}));
        SlipPrintData print;
        ASSERT_TRUE(print.load(saved.slipU_CODE));
        ASSERT_EQ(print.sry.size(), 2);
        EXPECT_EQ(print.sry[1].processes, QStringLiteral(" B"));

        // The first line dropped and the second decided anew: a refused write keeps both as stored.
        doc.head.U_CODE = saved.slipU_CODE;
        for (int i = 0; i < 2; ++i) doc.lines[i].U_CODE = saved.lineCodes[i];
        doc.lines.remove(0);
        doc.extras = {decisionOf(process[2], 2000)};
        refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLsryPriceMEISAIreal"));
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
            EXPECT_TRUE(SlipStore::save(doc, saved.DATEmodify, {}).failed());
        }
        EXPECT_EQ(storedDecisions().size(), 2);
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
        saved = SlipStore::save(doc, saved.DATEmodify, {});
        ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
        EXPECT_EQ(storedDecisions(),
                  (QVector<std::tuple<qint32, double, qint32>>{{second, 2000, process[2]}}));

        // The line's product no longer priced by processes: its decision goes with the save.
        auto none = std::make_shared<SryDecision>();
        none->none = true;
        doc.extras = {none};
        ASSERT_TRUE(SlipStore::save(doc, saved.DATEmodify, {}).is(SlipStore::Outcome::Saved));
        EXPECT_TRUE(storedDecisions().isEmpty());
    }
}

// The product field of a sales line opens the decision for a product with process prices;
// what it decides is the line's price and goes with the line into the save.
TEST_P(SryDecisionTest, ASalesLineTakesItsPriceFromTheDecisionWindow) {
    SlipWindowBase* w = open(SlipKind::Sale);
    ASSERT_NE(w, nullptr);
    choosePartner(w, addPartner(SlipKind::Sale, QStringLiteral("東商事")), QStringLiteral("東商事"));
    // The user's part in the modal window, once it waits: diameter 12, C by list price, 戻る.
    int windows = deciding(
        [&] {
            pickProduct(w, blade, QStringLiteral("丸鋸"));
            press(w->productLines()->EFm_prod(), Qt::Key_Return);
        },
        [](WsryPriceGet* d) {
            d->EFhakei()->setText(QStringLiteral("12"));
            QTest::keyClick(d->EFhakei(), Qt::Key_Return);
            tick(d->LBlist(), 3);
        });
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));  // the keyboard back from the decision
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("1,200"));
    press(w->productLines()->EFm_tanka(), Qt::Key_Return);
    keys(w->productLines()->EFm_count(), QStringLiteral("2"));
    press(w->productLines()->EFm_count(), Qt::Key_Return);
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    // A product without process prices opens nothing.
    windows += deciding(
        [&] { enterProductLine(w, plain, QStringLiteral("ボルト"), QString(), QStringLiteral("1")); },
        [](WsryPriceGet*) {});
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 2);
    EXPECT_EQ(w->lineModel()->line(0).prodTanka, QUBRAcurrency::fromWhole(1200));
    EXPECT_EQ(w->lineModel()->line(1).prodTanka, QUBRAcurrency::fromWhole(150));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(
        storedDecisions(),
        (QVector<std::tuple<qint32, double, qint32>>{{w->document().lines[0].U_CODE, 1200, process[2]}}));
}

// A decision made with a tick by list price, a typed time and a typed amount, each entry
// typed after one click on its cell, is saved with the sales slip and comes back as stored
// when the reopened slip's line decides again (double-click, Shift+Return in 品名).
TEST_P(SryDecisionTest, ASavedDecisionReopensAsStoredThroughItsLine) {
    SlipWindowBase* w = saleForPartner();
    ASSERT_NE(w, nullptr);
    const int made = decideBladeAt12(w, [&](WsryPriceGet* d) {
        LBsryPriceGet* grid = d->LBlist();
        clickCell(grid, LBsryPriceGet::HandTime, 2);
        typeInGrid(grid, QStringLiteral("30"));  // 30 x 64
        clickCell(grid, LBsryPriceGet::Amount, 3);
        typeInGrid(grid, QStringLiteral("5000"));
        for (const int c : {1, 2, 3}) {
            // On the box, at the cell's left.
            const QRect cell = grid->visualRect(grid->model()->index(LBsryPriceGet::Tick, c));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              QPoint(cell.left() + 10, cell.center().y()));
        }
        EXPECT_EQ(d->STtotal()->text(), QStringLiteral("8,120"));
    });
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("8,120"));
    finishLine(w, QStringLiteral("1"));
    ASSERT_EQ(save(w), 1);
    const int slip = w->editU_CODE;
    const qint32 line = w->document().lines[0].U_CODE;
    w->FLGdataChanged = false;
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    SlipWindowBase* again = open(SlipKind::Sale, slip);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->LBmeisai()->ListCount(), 1);
    const QRect row = again->LBmeisai()->visualRect(again->LBmeisai()->model()->index(0, 1));
    ProductLineEditor* e = again->productLines();
    const auto asStored = [&](WsryPriceGet* d) {
        EXPECT_EQ(d->STprodname()->text(), QStringLiteral("丸鋸（") + QString::number(line) + u'）');
        EXPECT_EQ(d->EFhakei()->text(), QStringLiteral("12"));
        LBsryPriceGet* grid = d->LBlist();
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(grid->CellCheck(LBsryPriceGet::Tick, c), c < 4) << c;
        EXPECT_EQ(grid->Cell(LBsryPriceGet::HandTime, 2), QStringLiteral("30"));
        EXPECT_EQ(grid->Cell(LBsryPriceGet::Amount, 3), QStringLiteral("5,000"));
        EXPECT_EQ(grid->Cell(LBsryPriceGet::Decided, 2), QStringLiteral("1,920"));
        EXPECT_EQ(d->STtotal()->text(), QStringLiteral("8,120"));
    };
    // Return in 径, where the keyboard starts, moves on: the same diameter loads nothing anew.
    const auto returnInDiameterThenAsStored = [&](WsryPriceGet* d) {
        asStored(d);
        QTest::keyClick(d->EFhakei(), Qt::Key_Return);
        asStored(d);
    };
    // The line taken back into the editor, then decided again with Shift+Return.
    const int reopened = deciding(
        [&] {
            QTest::mouseDClick(again->LBmeisai()->viewport(), Qt::LeftButton, {}, row.center());
            EXPECT_EQ(e->EFm_prod()->prodU_CODE, blade);
            const auto modifiers = AppContext::eventModifiers;
            AppContext::eventModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
            press(e->EFm_prod(), Qt::Key_Return, Qt::ShiftModifier);
            AppContext::eventModifiers = modifiers;
        },
        returnInDiameterThenAsStored);
    EXPECT_GE(reopened, 1);
    EXPECT_EQ(e->EFm_tanka()->text(), QStringLiteral("8,120"));
}

// The decision window that a double click on a stored line opens by itself decides that
// line as the window shows it, as Shift+Return in 品名 does: the line's price at once, and
// the save stores the new decision in place of the old one.
TEST_P(SryDecisionTest, ADecisionOpenedByADoubleClickIsTheLines) {
    SlipWindowBase* w = saleForPartner();
    ASSERT_NE(w, nullptr);
    // A by list price and B by 30 minutes of hand work: 1,200 + 1,920.
    decideBladeAt12(w, [](WsryPriceGet* d) {
        tick(d->LBlist(), 1);
        tick(d->LBlist(), 2, LBsryPriceGet::HandTime, QStringLiteral("30"));
        EXPECT_EQ(d->STtotal()->text(), QStringLiteral("3,120"));
    });
    finishLine(w, QStringLiteral("2"));
    ASSERT_EQ(save(w), 1);
    const int slip = w->editU_CODE;
    const qint32 line = w->document().lines[0].U_CODE;
    ASSERT_EQ(storedDecisions(), (QVector<std::tuple<qint32, double, qint32>>{{line, 3120, process[0]},
                                                                              {line, 3120, process[1]}}));
    w->FLGdataChanged = false;
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    SlipWindowBase* again = open(SlipKind::Sale, slip);
    ASSERT_NE(again, nullptr);
    const QRect row = again->LBmeisai()->visualRect(again->LBmeisai()->model()->index(0, 1));
    QString shown;
    const int windows =
        deciding([&] { QTest::mouseDClick(again->LBmeisai()->viewport(), Qt::LeftButton, {}, row.center()); },
                 [&](WsryPriceGet* d) {
                     // B's tick off, on the box at the cell's left.
                     LBsryPriceGet* grid = d->LBlist();
                     ASSERT_TRUE(grid->CellCheck(LBsryPriceGet::Tick, 2));
                     const QRect cell = grid->visualRect(grid->model()->index(LBsryPriceGet::Tick, 2));
                     QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                       QPoint(cell.left() + 10, cell.center().y()));
                     shown = d->STtotal()->text();
                 });
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shown, QStringLiteral("1,200"));
    EXPECT_EQ(again->productLines()->EFm_tanka()->text(), QStringLiteral("1,200"));
    EXPECT_EQ(again->lineModel()->line(0).prodTanka, QUBRAcurrency::fromWhole(1200));
    EXPECT_EQ(again->lineModel()->line(0).prodPrice, QUBRAcurrency::fromWhole(2400));
    EXPECT_TRUE(again->FLGdataChanged);
    ASSERT_EQ(save(again), 1);
    EXPECT_EQ(storedDecisions(), (QVector<std::tuple<qint32, double, qint32>>{{line, 1200, process[0]}}));
    const QUBRArecordSet stored = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select prodTanka,prodPrice from TBLmeisai where U_CODE=%1").arg(line));
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.row(0)[0].toDouble(), 1200.0);
    EXPECT_EQ(stored.row(0)[1].toDouble(), 2400.0);
}

// A price decided as a line opens that takes the line past what a slip holds is refused:
// the line stays as it was, the entry keeps the decided price and its decision, on the
// quantity to correct, and the corrected entry replaces the line with that decision.
TEST_P(SryDecisionTest, ADecisionPastTheLimitOnOpeningKeepsTheEntryForItsQuantity) {
    SlipWindowBase* w = saleForPartner();
    ASSERT_NE(w, nullptr);
    w->TPmain()->setCurrentIndex(0);
    decideBladeAt12(w, [](WsryPriceGet* d) { tick(d->LBlist(), 1); });
    finishLine(w, QStringLiteral("2"));
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    const DMSTmeisai before = w->lineModel()->line(0);
    ProductLineEditor* e = w->productLines();
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("整数 14 桁"), 1);
        const int windows = deciding(
            [&] {
                w->LBmeisai()->setListIndex(0);
                emit w->LBmeisai()->DoubleClick();
            },
            [](WsryPriceGet* d) {
                d->LBlist()->setCell(LBsryPriceGet::Amount, 1, QStringLiteral("60000000000000"));
                d->LBlist()->calcTotalPrice();
            });
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(dialogs.pending(), 0) << "the refusal was told";
    }
    EXPECT_EQ(w->lineModel()->line(0).prodTanka, before.prodTanka) << "the line as it was";
    EXPECT_EQ(w->lineModel()->line(0).prodPrice, before.prodPrice);
    EXPECT_EQ(QUBRAcurrency::fromText(e->EFm_tanka()->text()), QUBRAcurrency::fromWhole(60000000000000));
    EXPECT_EQ(e->EFm_count()->text(), QStringLiteral("2"));
    EXPECT_EQ(e->STdispMode()->text(), QStringLiteral("編集中"));
    // The slip window gets the keyboard back once the decision window has gone: on the quantity.
    EXPECT_EQ(w->focusWidget(), e->EFm_count());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(e->EFm_count()->hasFocus());
    EXPECT_EQ(e->EFm_count()->selectedText(), e->EFm_count()->text());
    keys(e->EFm_count(), QStringLiteral("1"));
    press(e->EFm_count(), Qt::Key_Return);
    press(e->EFm_memo(), Qt::Key_Return);
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1) << "still the correction of its line";
    EXPECT_EQ(w->lineModel()->line(0).prodPrice, QUBRAcurrency::fromWhole(60000000000000));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(storedDecisions(), (QVector<std::tuple<qint32, double, qint32>>{
                                     {w->document().lines[0].U_CODE, 60000000000000.0, process[0]}}));
}

// The time and amount cells take the digits a stored amount keeps and say so at one too
// many; a decided price past what the line's unit price takes is refused and told, the
// window staying open; one past 32 bits reaches the line whole.
TEST_P(SryDecisionTest, DecidedAmountsAreHeldWholeOrRefused) {
    SlipWindowBase* w = saleForPartner();
    ASSERT_NE(w, nullptr);
    int acts = 0;
    decideBladeAt12(w, [&](WsryPriceGet* d) {
        ++acts;
        LBsryPriceGet* grid = d->LBlist();
        for (const int r : {LBsryPriceGet::HandTime, LBsryPriceGet::NcTime, LBsryPriceGet::Amount}) {
            SCOPED_TRACE(r);
            clickCell(grid, r, 1);
            const int beeps = QUBRAseam::beepCount();
            typeInGrid(grid, QStringLiteral("12345678901234567"));
            EXPECT_EQ(grid->Cell(r, 1), QStringLiteral("12345678901234"));
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + 3);
            EXPECT_EQ(QToolTip::text(),
                      QUBRAnumberValidator::tooManyDigitsText(QUBRAnumberValidator::Kind::Decimal));
            QTest::keyClick(grid->ActiveCell(), Qt::Key_Return);
            grid->setCell(r, 1, QString());
        }
        // 14 digits at 200 %: more than the unit price takes.
        clickCell(grid, LBsryPriceGet::Amount, 1);
        typeInGrid(grid, QStringLiteral("99999999999999"));
        QTest::keyClick(grid->ActiveCell(), Qt::Key_Return);
        tick(grid, 1);
        retype(d->EFrate(), QStringLiteral("200"));
        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            d->PBreturn()->click();
            EXPECT_TRUE(dialogs.wasShown(SryPricing::tooLargeText()));
        }
        EXPECT_TRUE(d->isVisible()) << "refused, the window stays";
        // The refused total is shown whole.
        auto* total = qobject_cast<QUBRAfitLabel*>(d->STtotal());
        ASSERT_NE(total, nullptr);
        EXPECT_LE(QFontMetrics(total->shownFont()).horizontalAdvance(total->text()), total->width());
        // 2,560,000,000 is past 32 bits.
        retype(d->EFrate(), QStringLiteral("100"));
        grid->setCell(LBsryPriceGet::Amount, 1, QStringLiteral("2560000000"));
        grid->calcTotalPrice();
        EXPECT_EQ(d->STtotal()->text(), QStringLiteral("2,560,000,000"));
        for (const int r : {LBsryPriceGet::Amount, LBsryPriceGet::Decided})
            EXPECT_EQ(QUBRAlistDelegate::cutText(grid->cellOption(r, 1)), QString()) << r;
    });
    EXPECT_EQ(acts, 1);
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("2,560,000,000"));
    finishLine(w, QStringLiteral("1"));
    ASSERT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(w->lineModel()->line(0).prodTanka, QUBRAcurrency::fromWhole(2560000000LL));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(storedDecisions(), (QVector<std::tuple<qint32, double, qint32>>{
                                     {w->document().lines[0].U_CODE, 2560000000.0, process[0]}}));
}

TALVEX_BOTH_ENGINES(SryDecisionTest);

}  // namespace
