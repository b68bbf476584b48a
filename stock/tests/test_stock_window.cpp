#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QThread>

#include <functional>
#include <thread>

#include "data/MSTprod.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "ledger/tests/ProgramPass.h"
#include "stock/LBlistMotoPbyPRODwithRepair.h"
#include "stock/StockListExport.h"
#include "stock/StockListPrintLayout.h"
#include "stock/StockListQuery.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/DialogScript.h"
#include "stock/WmotoPbyPROD.h"
#include "stock/WmotoPlist.h"
#include "stock/ProdLedgerPrintLayout.h"
#include "stock/StockMonthList.h"
#include "stock/WprodList.h"
#include "stock/tests/StockTest.h"
#include "testsupport/FileFaults.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/TotalsRowChecks.h"
#include "testsupport/WaitFor.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "controls/EFprod.h"
#include "controls/PMshiten.h"
#include "controls/PMshitenWithAll.h"

namespace {

class StockWindow : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        second = addBranch(2, QStringLiteral("支店"));
        main = addBranch(1, QStringLiteral("本店"));
        for (int i = 1; i <= 12; ++i) {
            const int p = addProd(
                i % 4 == 0 ? QStringLiteral("ボルト%1").arg(i) : QStringLiteral("ナット%1").arg(i), 0, i, 10);
            opening(p, main, i);
            prods.append(p);
            slip(4, main, {2009, 9, 2}, p, 1);
        }
        buildLedger();
        app_->DruntimeDefUnique->useYear = 2009;
        app_->DruntimeDefUnique->useMonth = 9;
    }
    void TearDown() override {
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
        QUBRAjobRunner::stopAll();
        StockTest::TearDown();
    }
    [[nodiscard]] static bool settle(WmotoPlist* w) {
        return QTest::qWaitFor([w] { return !w->calculating() && !w->PW01->isVisible(); }, 10000);
    }
    // The month typed over the field's text, as the user does, without Return.
    static void typeMonth(WmotoPlist* w, const QString& month) {
        w->EFmonth->setFocus();
        w->EFmonth->selectAll();
        QTest::keyClicks(w->EFmonth, month);
    }
    // Nothing of the product is final in the list: its row and the totals say so, and the
    // list cannot be printed.
    static void expectNotFinal(WmotoPlist* w, int prod) {
        for (int c : {1, 5, 6, 7})
            EXPECT_EQ(w->LBlistTotal->Cell(0, c), LedgerFreshness::kRecalculating) << c;
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            EXPECT_EQ(w->LBlist->Cell(r, 7) == LedgerFreshness::kRecalculating,
                      w->LBlist->Cell(r, 0).toInt() == prod)
                << r;
        EXPECT_FALSE(w->PBprint->isEnabled());
    }
    // The list's calculation is what is stored now; that, read afresh.
    static QUBRAresultTable expectStored(WmotoPlist* w) {
        const QUBRAresultTable stored = StockListQuery::run(w->lastChoice());
        EXPECT_EQ(w->table().rowCount(), stored.rowCount());
        for (int r = 0; r < std::min(stored.rowCount(), w->table().rowCount()); ++r)
            for (int c = 0; c < int(stored.columns().size()); ++c)
                EXPECT_EQ(w->table().value(r, c), stored.value(r, c)) << r << " " << c;
        return stored;
    }
    // A clock that runs while it stands (a fixed one gives each rebuild the same stamp), on
    // the fixture's day.
    struct RunningClock {
        RunningClock() {
            QUBRAsetClockOffset(
                QDateTime::currentDateTime().secsTo(QDateTime(QDate(2009, 10, 15), QTime(9, 0))));
        }
        ~RunningClock() { QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 0))); }
    };
    // The product's ledger as a pass writes it (the fixture's differs in what it leaves out),
    // its stamps a second older than the list's first look (a stamp of the current second
    // is told once that second is over); then the list, open and calculated, `runs`
    // counting its loads.
    WmotoPlist* openAfterItsPass(int product, int& runs) {
        requireDone(MSTprod().LIBsetUpdateDate(product, QStringLiteral("1902-01-01")));
        requireDone(LedgerPass(LedgerPass::Side::Stock).run());
        QThread::msleep(1100);
        WmotoPlist* w = WmotoPlist::open();
        QObject::connect(w, &WmotoPlist::doneLoadData, w, [&runs] { ++runs; });
        EXPECT_TRUE(handleEventsUntil([&] { return runs > 0 && !w->calculating(); }, 10000));
        return w;
    }
    int main = 0, second = 0;
    QList<int> prods;
};

// Opening calculates the working month for the lowest-numbered branch on the job
// runner; print waits for it; the totals line counts the rows.
TEST_P(StockWindow, OpensAndCalculatesOnTheJobRunner) {
    WmotoPlist* w = WmotoPlist::open();
    EXPECT_EQ(app_->WINmotoPlist, w);
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2009"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("9"));
    EXPECT_EQ(w->PMshiten1->getValue(), main);
    EXPECT_FALSE(w->PBprint->isEnabled());
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->LBlist->ListCount(), 12);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 1), QStringLiteral("12 件"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 6), QStringLiteral("12"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QStringLiteral("660"));
    EXPECT_TRUE(w->PBprint->isEnabled());
    EXPECT_TRUE(w->GB01->isEnabled());
    EXPECT_EQ(WmotoPlist::open(), w);  // the open window comes forward

    // While a calculation runs, print and the group are off and a second start only beeps.
    // The runner's end reaches the window through its event loop, so it runs until settled.
    w->PBexecCalc->click();
    ASSERT_TRUE(w->calculating());
    EXPECT_FALSE(w->PBprint->isEnabled());
    EXPECT_FALSE(w->GB01->isEnabled());
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(w->PBprint->isEnabled());

    // A month step back to August: no ledger rows there, nothing listed, print off.
    w->PBbefore->click();
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("8"));
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->LBlist->ListCount(), 0);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 1), QStringLiteral("0 件"));
    EXPECT_FALSE(w->PBprint->isEnabled());
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 8);

    // An impossible period turns calculation off and keeps the working month.
    w->EFmonth->setText(QStringLiteral("13"));
    EXPECT_FALSE(w->PBexecCalc->isEnabled());
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 8);
    w->close();
    EXPECT_EQ(app_->WINmotoPlist, nullptr);
}

// The calculations of one open list, run again and again as stock changes elsewhere, keep
// their worker's connection: on the server no new session, set up and marked, for each.
TEST_P(StockWindow, CalculationsKeepTheirWorkersConnection) {
    if (!server()) GTEST_SKIP() << "the local file's connection is no server session";
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    const auto connections = [] {
        return MariaDbServer::instance()
            .adminValue(QStringLiteral("select VARIABLE_VALUE from information_schema.GLOBAL_STATUS where "
                                       "VARIABLE_NAME='CONNECTIONS'"))
            .toLongLong();
    };
    const qint64 before = connections();
    for (int run = 0; run < 3; ++run) {
        w->PBexecCalc->click();
        ASSERT_TRUE(settle(w));
        EXPECT_EQ(w->LBlist->ListCount(), 12);
    }
    EXPECT_EQ(connections(), before) << "a connection made for a calculation";
    w->close();
}

// Stock worth thirteen digits a product totals fourteen: whole under its column.
TEST_P(StockWindow, FourteenDigitTotalsShowWhole) {
    for (int i = 0; i < 2; ++i) {
        const int p = addProd(QStringLiteral("金塊%1").arg(i), 0, 20 + i, 5000000000.0);
        slip(6, main, {2009, 9, 3}, p, 1000);
    }
    buildLedger();
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QStringLiteral("10,000,000,000,660"));
    expectTotalsWhole(w->LBlist, w->LBlistTotal, {1, 5, 6, 7});
    w->close();
}

// The export names the period and branch of the calculation; once the fields name another,
// no figures stand under them and nothing is written until they are calculated.
TEST_P(StockWindow, ExportUsesTheLastCalculation) {
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 30, 5)));
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    w->PBprint->click();
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOLIST-20091015-093005.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringDecoder decode("Shift_JIS");
    const QStringList lines = QString(decode(file.readAll())).split(QStringLiteral("\r\n"));
    file.close();
    EXPECT_EQ(lines.value(0), QStringLiteral("2009 年 09 月（本店）"));
    EXPECT_EQ(lines.size(), 2 + 12 + 1);
    ASSERT_TRUE(QFile::remove(path));
    w->EFmonth->setText(QStringLiteral("7"));
    w->PMshiten1->setValue(second);
    EXPECT_FALSE(w->PBprint->isEnabled());
    w->PBprint->click();
    EXPECT_FALSE(QFile::exists(path));
    w->close();
}

// Another branch or the all-products box chosen, or another month typed without Return, as
// the user does: the list and its totals are emptied, as before the first calculation, and
// print is off, until 計算 calculates them for what the fields now name, which is what is
// stored. A calculation nobody asked for that began before the choice is not shown under it
// either.
TEST_P(StockWindow, AnotherFilterChosenEmptiesTheFiguresUntilTheyAreCalculatedForIt) {
    slip(4, second, {2009, 9, 2}, prods[0], 3);
    slip(4, second, {2009, 9, 3}, prods[1], 2);
    buildLedger();
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    ASSERT_EQ(w->LBlist->ListCount(), 12);
    QApplication::setActiveWindow(w);
    const auto emptied = [w] {
        EXPECT_FALSE(w->calculating());
        EXPECT_EQ(w->LBlist->ListCount(), 0);
        for (int c = 0; c < w->LBlistTotal->ColumnCount(); ++c)
            EXPECT_EQ(w->LBlistTotal->Cell(0, c), QString()) << c;
        EXPECT_FALSE(w->PBprint->isEnabled());
    };
    const struct {
        const char* name;
        std::function<void()> choose;
    } cases[] = {
        {"the next branch", [w] { QTest::keyClick(w->PMshiten1, Qt::Key_Down); }},
        {"all products", [w] { QTest::mouseClick(w->CBdispAllProd, Qt::LeftButton); }},
        {"another month typed", [w] { typeMonth(w, QStringLiteral("10")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StockListChoice before = w->lastChoice();
        c.choose();
        emptied();
        w->PBexecCalc->click();
        ASSERT_TRUE(settle(w));
        EXPECT_TRUE(w->lastChoice().shitenU_CODE != before.shitenU_CODE ||
                    w->lastChoice().allProducts != before.allProducts ||
                    w->lastChoice().targetYM != before.targetYM);
        EXPECT_EQ(w->lastChoice().shitenU_CODE, w->PMshiten1->getValue());
        EXPECT_EQ(w->lastChoice().targetYM, w->EFyear->text().toInt() * 100 + w->EFmonth->text().toInt());
        EXPECT_GT(expectStored(w).rowCount(), 0);
        EXPECT_TRUE(w->PBprint->isEnabled());
    }
    // The branch chosen again while a calculation of the watch's goes.
    w->rerun();
    ASSERT_TRUE(w->calculating());
    QTest::keyClick(w->PMshiten1, Qt::Key_Up);
    ASSERT_TRUE(settle(w));
    emptied();
    // And the month typed while one goes.
    w->PBexecCalc->click();
    ASSERT_TRUE(settle(w));
    ASSERT_GT(w->LBlist->ListCount(), 0);
    w->rerun();
    ASSERT_TRUE(w->calculating());
    typeMonth(w, QStringLiteral("9"));
    ASSERT_TRUE(settle(w));
    emptied();
    w->close();
}

// On a full disk the export says so once and leaves no file cut short: a file of that
// name written before stays as it was.
TEST_P(StockWindow, ExportOnAFullDiskIsToldAndCutsNoFile) {
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 30, 5)));
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    expectFullDiskTold(QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOLIST-20091015-093005.txt")),
                       QStringLiteral("ファイル保存に失敗しました\nディスクの空き容量が不足しています。"),
                       {0, 100}, [&] { w->PBprint->click(); });
    w->close();
}

// Double-click: all branches only beep; a branch opens the product's ledger, counted
// as an open editor. Search finds the next match, then beeps and starts over.
TEST_P(StockWindow, DoubleClickAndSearch) {
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    w->LBlist->setListIndex(3);
    emit w->LBlist->Change();
    EXPECT_GT(w->prodU_CODE(), 0);
    w->PMshiten1->setValue(0);
    const int beeps = QUBRAseam::beepCount();
    emit w->LBlist->DoubleClick();
    EXPECT_GE(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(app_->WINcounter, 0);
    w->PMshiten1->setValue(main);
    emit w->LBlist->DoubleClick();
    EXPECT_EQ(app_->WINcounter, 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<WmotoPbyPROD*>(top)) top->close();
    EXPECT_EQ(app_->WINcounter, 0);

    w->EFsearchWord->setText(QStringLiteral("ﾎﾞﾙﾄ"));
    ASSERT_TRUE(w->PBsearch->isEnabled());
    QStringList found;
    for (int i = 0; i < 4; ++i) {
        w->PBsearch->click();
        found << QString::number(w->searchStartIndex());
    }
    EXPECT_EQ(found, (QStringList{"3", "7", "11", "-1"}));
    w->PBsearch->click();
    EXPECT_EQ(w->searchStartIndex(), 3);
    w->close();
}

// Closing the window while it calculates leaves the calculation to end on its own.
TEST_P(StockWindow, ClosingDuringTheCalculationIsSafe) {
    QPointer<WmotoPlist> w = WmotoPlist::open();
    w->close();
    QTest::qWait(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QUBRAjobRunner::anyRunning(); }, 10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(app_->WINmotoPlist, nullptr);
}

// A product whose ledger a pass holds, its September rows already removed (so that it has no
// stock to list for now): it keeps its row in its place, which says 再計算中, its totals are no
// totals, and neither the print nor Shift's export goes out. Once the holder is done, the window
// calculates again by itself.
TEST_P(StockWindow, AHeldLedgerKeepsItsPlaceAndIsNotWrittenAsFinal) {
    HeldLedgerRow held(LedgerPass::Side::Stock, prods[0], 200909);
    held.dropMonthsFrom(200909);
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 30, 5)));
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    ASSERT_EQ(w->LBlist->ListCount(), 12);
    EXPECT_EQ(w->LBlist->Cell(0, 0).toInt(), prods[0]);
    EXPECT_EQ(w->LBlist->Cell(0, 2), QStringLiteral("ナット1"));
    for (int c : {3, 5, 6, 7, 8}) EXPECT_EQ(w->LBlist->Cell(0, c), LedgerFreshness::kRecalculating) << c;
    expectNotFinal(w, prods[0]);
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_FALSE(w->holdWatch()->sign()->isHidden());
    const QString exported = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOLIST-20091015-093005.txt"));
    QFile::remove(exported);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(QFile::exists(exported)) << "nothing written from a marked ledger";

    // The holder writes the product's months again and is done.
    buildLedger();
    held.settle();
    EXPECT_TRUE(
        QTest::qWaitFor([w] { return !w->holdWatch()->waiting() && w->LBlist->ListCount() == 12; }, 10000));
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 1), QStringLiteral("12 件"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 6), QStringLiteral("12"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QStringLiteral("660"));
    EXPECT_TRUE(w->holdWatch()->sign()->isHidden());
    ASSERT_TRUE(w->PBprint->isEnabled());
    QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(exported));
    w->close();
}

// A product marked while another is held: the list's check rebuilds it after the
// calculation read it. Its row says 再計算中 at once, never the stock from before, and the
// list is calculated again at once, showing what is stored while the held one still waits.
TEST_P(StockWindow, AProductRebuiltAfterTheCalculationReadItIsCalculatedAgain) {
    HeldLedgerRow held(LedgerPass::Side::Stock, prods[0], 200909);
    const int rebuilt = prods[1];
    slip(4, main, {2009, 9, 3}, rebuilt, 1);
    requireDone(MSTprod().LIBsetUpdateDate(rebuilt, QStringLiteral("2009-09-01")));
    WmotoPlist* w = WmotoPlist::open();
    const auto rowOf = [w](int prod) {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).toInt() == prod) return r;
        return -1;
    };
    QStringList first;
    int loads = 0;
    QObject::connect(w, &WmotoPlist::doneLoadData, w, [&] {
        if (++loads > 1) return;
        ASSERT_GE(rowOf(rebuilt), 0);
        for (int col : {3, 5, 6, 7, 8}) first << w->LBlist->Cell(rowOf(rebuilt), col);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 0; }, 10000));
    EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Stock, {rebuilt}).isEmpty());
    for (const QString& cell : first) EXPECT_EQ(cell, LedgerFreshness::kRecalculating);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 1 && !w->calculating(); }, 10000));
    (void)expectStored(w);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), LedgerFreshness::kRecalculating);
    buildLedger();
    held.settle();
    w->close();
}

// Nothing marked as the calculation starts; a sale saved once it has read the stock marks
// a product, which the list's own check then rebuilds. Its row and the totals say 再計算中,
// never the figures from before the sale, until the list has calculated again by itself;
// then they are what is stored.
TEST_P(StockWindow, AProductMarkedAfterTheReadIsNotShownAsFinalWhenNothingElseWasPending) {
    ASSERT_FALSE(LedgerFreshness::anyPending(LedgerPass::Side::Stock));
    const int sold = prods[1];
    WmotoPlist* w = WmotoPlist::open();
    QStringList first;
    QStringList firstTotals;
    int loads = 0;
    QObject::connect(w, &WmotoPlist::doneLoadData, w, [&] {
        if (++loads > 1) return;
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).toInt() == sold)
                for (int col : {3, 5, 6, 7, 8}) first << w->LBlist->Cell(r, col);
        for (int col : {1, 5, 6, 7}) firstTotals << w->LBlistTotal->Cell(0, col);
    });
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->calculating(); }, 10000));
    // The calculation has read the stock; the window has not heard of its end yet.
    QElapsedTimer t;
    t.start();
    while (QUBRAjobRunner::anyRunning() && t.elapsed() < 10000) QThread::msleep(5);
    ASSERT_FALSE(QUBRAjobRunner::anyRunning());
    ASSERT_EQ(loads, 0);
    slip(4, main, {2009, 9, 3}, sold, 1);
    requireDone(MSTprod().LIBsetUpdateDate(sold, QStringLiteral("2009-09-01")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 0; }, 10000));
    EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Stock, {sold}).isEmpty())
        << "rebuilt by the check";
    ASSERT_EQ(first.size(), 5);
    for (const QString& cell : first) EXPECT_EQ(cell, LedgerFreshness::kRecalculating);
    EXPECT_EQ(firstTotals, QStringList(4, LedgerFreshness::kRecalculating));
    EXPECT_FALSE(w->PBprint->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 1 && !w->calculating(); }, 10000));
    const QUBRAresultTable stored = expectStored(w);
    const StockListQuery::Totals totals = StockListQuery::totals(stored);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QUBRAformat::number(totals.value, QUBRAformat::kWhole));
    EXPECT_NE(w->LBlistTotal->Cell(0, 7), QStringLiteral("660"));
    for (int r = 0; r < w->LBlist->ListCount(); ++r)
        EXPECT_NE(w->LBlist->Cell(r, 7), LedgerFreshness::kRecalculating) << r;
    EXPECT_TRUE(w->PBprint->isEnabled());
    w->close();
}

// A product's months at a branch while a pass holds its ledger, its September rows
// already removed: the window opens at once with the line saying they are being
// recalculated in place of any month, and nothing to correct; once the holder is done
// it shows the months by itself, as a window opened afresh does.
TEST_P(StockWindow, AHeldProductsMonthsAreNotShownAsFinal) {
    HeldLedgerRow held(LedgerPass::Side::Stock, prods[0], 200909);
    held.dropMonthsFrom(200909);
    // What a window that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    QElapsedTimer waited;
    waited.start();
    auto* w = new WmotoPbyPROD;
    w->start(prods[0], main);
    EXPECT_LT(waited.elapsed(), 5000) << "the window does not wait for the holder";
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_TRUE(list->Cell(0, 1).contains(LedgerFreshness::kRecalculating));
    EXPECT_TRUE(list->months().isEmpty());
    for (int c = 0; c < list->ColumnCount(); ++c)
        EXPECT_NE(list->CellType(0, c), QUBRAlistModel::TypeEditable) << c;
    EXPECT_TRUE(w->holdWatch()->waiting());
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);

    // The holder writes the product's months again and is done.
    buildLedger();
    held.settle();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !w->holdWatch()->waiting() && !list->months().isEmpty(); }, 10000));
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    auto* fresh = new WmotoPbyPROD;
    fresh->start(prods[0], main);
    ASSERT_EQ(list->ListCount(), fresh->LBlist->ListCount());
    for (int r = 0; r < list->ListCount(); ++r)
        for (int c = 0; c < list->ColumnCount(); ++c)
            EXPECT_EQ(list->Cell(r, c), fresh->LBlist->Cell(r, c)) << r << " " << c;
    EXPECT_TRUE(std::any_of(list->months().begin(), list->months().end(), [](const StockMonthList::Row& m) {
        return m.year == 2009 && m.month == 9 && m.U_CODE != 0;
    }));
    fresh->close();
    w->close();
}

// A product whose month passes what its row holds cannot be rebuilt: the month window and
// the stock list each say so once, naming the product and the month, wait for it no more
// and show nothing of it as final (the month window its months under the line that says
// so); a window reading its ledgers again says nothing more.
TEST_P(StockWindow, ALedgerThatCannotBeRebuiltIsToldOnceAndNotWaitedFor) {
    slip(6, main, {2009, 9, 3}, prods[0], 2147483647.0);
    slip(6, main, {2009, 9, 4}, prods[0], 1);
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {prods[0]}));
    const QString told = QStringLiteral(
        "商品の在庫を再計算できません。\n商品「ナット1」の "
        "2009/09（本店）：元帳の数字が桁あふれになります（2,147,483,647 "
        "まで）。元帳は作り直していません。\nその月までの伝票の数量か、在庫の訂正を直すと再計算できます。");
    const QString line = QStringLiteral("商品の在庫を再計算できません。元帳の数字が桁あふれになります。");
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("再計算できません"), 1);
        auto* w = new WmotoPbyPROD;
        w->start(prods[0], main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
        EXPECT_EQ(dialogs.shown().value(0).text, told);
        // Its months under the line, for a correction to be changed.
        EXPECT_EQ(w->LBlist->Cell(0, 1), line);
        EXPECT_EQ(w->LBlist->firstMonthRow(), 1);
        EXPECT_EQ(w->LBlist->ListCount(), w->LBlist->months().size() + 1);
        EXPECT_FALSE(w->holdWatch()->waiting());
        EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
        // Read again, as once another ledger it waited for is whole: told no more.
        emit w->holdWatch()->settled();
        for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(w->LBlist->Cell(0, 1), line);
        w->close();
    }
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
    EXPECT_EQ(dialogs.shown().value(0).text, told);
    EXPECT_FALSE(w->holdWatch()->waiting());
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_FALSE(w->holdWatch()->sign()->isHidden());
    EXPECT_EQ(w->holdWatch()->sign()->text(), line);
    expectNotFinal(w, prods[0]);
    w->close();
}

// A product marked after the stock list was read, whose rebuild this workstation's pass is
// refused: the list already open says so once, in a box naming the product and the month, and
// on its line; the pass's next refusal tells nothing more.
TEST_P(StockWindow, ARefusedRebuildOfThePassIsToldOnceInTheListAlreadyOpen) {
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    slip(6, main, {2009, 9, 3}, prods[0], 2147483647.0);
    slip(6, main, {2009, 9, 4}, prods[0], 1);
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {prods[0]}));
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    LedgerPass pass(LedgerPass::Side::Stock);
    pass.refused = [this](qint32 code, const QString& word) {
        app_->ledgerNotices.tellRebuildRefused(true, code, word);
    };
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(pass.run().refused());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("商品「ナット1」の 2009/09（本店）")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.pending(), 0);
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_FALSE(w->holdWatch()->sign()->isHidden());
    EXPECT_EQ(w->holdWatch()->sign()->text(),
              QStringLiteral("商品の在庫を再計算できません。元帳の数字が桁あふれになります。"));
    w->close();
}

// The stock pass as the program runs it: a product whose rebuild it is refused is told once in
// the stock list and the product ledger already open (showing another product), each saying so on
// its line; once the slips are mended back and the pass has rebuilt the product, its ledger rows as
// they were, both lines clear by themselves.
TEST_P(StockWindow, ARefusedRebuildOfTheProgramsPassIsToldAndClearsOnceMended) {
    const auto mark = [this] {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"),
            {prods[0]}));
    };
    // The product's ledger rows as the pass writes them.
    mark();
    runTheProgramsPass(LedgerPass::Side::Stock, app_->ledgerNotices);
    WmotoPlist* list = WmotoPlist::open();
    ASSERT_TRUE(settle(list));
    WprodList* ledger = WprodList::open();
    ledger->PMshiten1->setValue(main);
    ledger->EFprod1->setProdData(prods[1], QStringLiteral("ナット2"));
    const QDateTime at(QDate(2009, 9, 3), QTime(10, 0));
    const QVariantList added = {slipAt(6, main, at, prods[0], {2147483647.0}),
                                slipAt(6, main, at, prods[0], {1})};
    mark();
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    runTheProgramsPass(LedgerPass::Side::Stock, app_->ledgerNotices);
    const QString line = QStringLiteral("商品の在庫を再計算できません。元帳の数字が桁あふれになります。");
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.pending(), 0);
    for (LedgerHoldWatch* watch : {list->holdWatch(), ledger->holdWatch()}) {
        ASSERT_TRUE(watch->sign());
        EXPECT_FALSE(watch->sign()->isHidden());
        EXPECT_EQ(watch->sign()->text(), line);
    }
    requireDone(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE in (?,?)"), added));
    mark();
    runTheProgramsPass(LedgerPass::Side::Stock, app_->ledgerNotices);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->holdWatch()->sign()->isHidden() && ledger->holdWatch()->sign()->isHidden(); },
        10000))
        << list->holdWatch()->sign()->text().toStdString() << " / "
        << ledger->holdWatch()->sign()->text().toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    list->close();
    ledger->close();
}

// A ledger that cannot be rebuilt for a correction written before such a one was refused
// at its cell shows its months all the same, under the line that says so, nothing of them
// as final; the correction changed there, the ledger is rebuilt and its months show final.
TEST_P(StockWindow, ALedgerThatCannotBeRebuiltShowsItsMonthsForTheCorrectionToBeChanged) {
    // The sale's line dated and kinded as a saved slip's are, for the rebuild to roll its month.
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set X_Dcat=4,X_Ddate='2009-09-02 10:00:00' where prodU_CODE=?"),
        {prods[0]}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral(
            "update TBLmotoP set FLGbeforeRepair=?,beforeRepair=-2147483647,beforeReal=-2147483647 "
            "where prodU_CODE=? and shitenU_CODE=? and targetYM=200909"),
        {true, prods[0], main}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {prods[0]}));
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    auto* w = new WmotoPbyPROD;
    const auto closing = qScopeGuard([w] { w->close(); });
    w->start(prods[0], main);
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
    EXPECT_EQ(dialogs.shown().size(), 1);
    ASSERT_EQ(list->firstMonthRow(), 1);
    EXPECT_EQ(list->Cell(0, 1),
              QStringLiteral("商品の在庫を再計算できません。元帳の数字が桁あふれになります。"));
    EXPECT_NE(list->CellType(0, 3), QUBRAlistModel::TypeEditable);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("2009/09"));
    EXPECT_EQ(list->Cell(2, 3).trimmed(), QStringLiteral("-2,147,483,647"));
    ASSERT_EQ(list->CellType(2, 3), QUBRAlistModel::TypeEditable);

    list->EditCell(2, 3);
    ASSERT_TRUE(list->ActiveCell());
    list->ActiveCell()->selectAll();
    QTest::keyClick(list->ActiveCell(), Qt::Key_Delete);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->firstMonthRow() == 0; }));
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("2009/09"));
    EXPECT_EQ(list->Cell(1, 3).trimmed(), QString());
    EXPECT_EQ(list->Cell(1, 6).trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Stock, {prods[0]}).isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// A product marked after the list was calculated (a save elsewhere): the print and Shift's
// export are refused, each once and in its own words, with nothing written.
TEST_P(StockWindow, AListMarkedSinceItsRunRefusesItsPrintAndExportInTheirOwnWords) {
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 30, 5)));
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    ASSERT_TRUE(w->PBprint->isEnabled());
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set X_updateDate='2009-09-01 00:00:00' where U_CODE=?"), {prods[1]}));
    const QString exported = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOLIST-20091015-093005.txt"));
    QFile::remove(exported);
    struct Case {
        Qt::KeyboardModifiers modifiers;
        QString told;
    };
    const Case cases[] = {
        {Qt::NoModifier,
         QStringLiteral(
             "在庫を再計算中です。再計算が終わるまで印刷できません。しばらくしてからもう一度実行して"
             "ください。")},
        {Qt::ShiftModifier,
         QStringLiteral(
             "在庫を再計算中です。再計算が終わるまで出力できません。しばらくしてからもう一度実行して"
             "ください。")},
    };
    for (const Case& c : cases) {
        AppContext::liveModifiers = [m = c.modifiers] { return m; };
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QTest::mouseClick(w->PBprint, Qt::LeftButton, c.modifiers);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, c.told);
    }
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
    EXPECT_FALSE(QFile::exists(exported)) << "nothing written from a marked ledger";
    w->close();
}

// A month's purchases that sum past the currency's range are told as such in the totals
// line, on screen and on paper, never as the largest figure they were cut to. Only the
// local file's rows hold such figures (the server's hold 32 bits).
TEST_P(StockWindow, TotalsPastTheRangeAreShownAsSuch) {
    if (server()) GTEST_SKIP() << "a month row on the server holds 32 bits: its sums stay in range";
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("update TBLmotoP set inNo=500000000000000 where targetYM=200909")));
    WmotoPlist* w = WmotoPlist::open();
    ASSERT_TRUE(settle(w));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LBlistTotal->Cell(0, 5), QStringLiteral("桁あふれ"));
    EXPECT_EQ(w->LBlistTotal->Cell(0, 6), QStringLiteral("12"));
    w->close();

    const StockListChoice choice{200909, main, 0, false, QStringLiteral("本店"), QString()};
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget(
        [&](const PageSetup&) { return g = std::make_shared<QUBRArecorderGraphics>(595, 842); });
    DialogScript dialogs;
    dialogs.print(QStringLiteral("MOTOP"), true).print(QStringLiteral("印刷"), true);
    ASSERT_TRUE(StockListPrintLayout(StockListQuery::run(choice), choice, QDate(2009, 10, 15)).exec());
    ASSERT_TRUE(g);
    QStringList texts;
    for (const auto& i : g->texts(g->pageCount())) texts << i.text;
    const qsizetype caption = texts.indexOf(QStringLiteral("【 合計 】"));
    ASSERT_GE(caption, 0);
    EXPECT_TRUE(texts.mid(caption).contains(QStringLiteral("桁あふれ")))
        << texts.mid(caption).join(u' ').toStdString();
    EXPECT_FALSE(texts.join(u' ').contains(QStringLiteral("922,337,203,685,477")));
}

TALVEX_BOTH_ENGINES(StockWindow);

// Another workstation saves a sale of a listed product and its own pass rebuilds the
// ledger: no notice reaches this one. Within the poll the list says 再計算中 or calculates
// again, never the stock from before as final for longer; then it shows what is stored.
// A product held there meanwhile keeps its row and the totals at 再計算中 until it is done.
TEST_P(StockWindow, AProductMarkedOrRebuiltByAnotherWorkstationIsFoundWithinThePoll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    const int sold = prods[1];
    WmotoPlist* w = WmotoPlist::open();
    int loads = 0;
    QObject::connect(w, &WmotoPlist::doneLoadData, w, [&] { ++loads; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 0 && !w->calculating(); }, 10000));
    const QUBRAresultTable first = expectStored(w);
    const auto rowOf = [w](int prod) {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).toInt() == prod) return r;
        return -1;
    };
    ASSERT_GE(rowOf(sold), 0);
    const QString stockBefore = w->LBlist->Cell(rowOf(sold), 8);
    const auto saleElsewhere = [&](bool rebuild) {
        std::thread other([&] {
            slip(4, main, {2009, 9, 3}, sold, 1);
            requireDone(MSTprod().LIBsetUpdateDate(sold, QStringLiteral("2009-09-01")));
            // That workstation's pass, which tells only its own windows.
            if (rebuild) requireDone(LedgerPass(LedgerPass::Side::Stock).run());
        });
        other.join();
    };
    const auto final = [&] {
        return !w->calculating() && !w->holdWatch()->waiting() &&
               w->LBlistTotal->Cell(0, 7) != LedgerFreshness::kRecalculating;
    };
    const auto expectFinal = [&] {
        const QUBRAresultTable stored = expectStored(w);
        const StockListQuery::Totals totals = StockListQuery::totals(stored);
        EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QUBRAformat::number(totals.value, QUBRAformat::kWhole));
        EXPECT_EQ(w->LBlistTotal->Cell(0, 6), QUBRAformat::number(totals.out, QUBRAformat::kWhole));
    };

    saleElsewhere(true);
    const int loadsBefore = loads;
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads > loadsBefore && final(); }, 3000));
    expectFinal();
    EXPECT_NE(w->LBlist->Cell(rowOf(sold), 8), stockBefore);

    {
        saleElsewhere(false);
        HeldLedgerRow held(LedgerPass::Side::Stock, sold, 200909);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // A held product's row is left out, or says so.
                return !w->calculating() && w->LBlistTotal->Cell(0, 7) == LedgerFreshness::kRecalculating &&
                       (rowOf(sold) < 0 ||
                        w->LBlist->Cell(rowOf(sold), 8) == LedgerFreshness::kRecalculating);
            },
            3000))
            << w->calculating() << " " << w->LBlistTotal->Cell(0, 7).toStdString() << " " << rowOf(sold)
            << " " << (rowOf(sold) >= 0 ? w->LBlist->Cell(rowOf(sold), 8).toStdString() : std::string());
        EXPECT_FALSE(w->PBprint->isEnabled());
        held.letGo();
        std::thread other([] { requireDone(LedgerPass(LedgerPass::Side::Stock).run()); });
        other.join();
        EXPECT_TRUE(QTest::qWaitFor(final, 5000));
        expectFinal();
    }
    LedgerChangeWatch::pollMs = savedPoll;
    w->close();
}

// Another workstation edits a listed product's name and its pass rebuilds the product's ledger
// (no figure changes): the open list runs no calculation for it. A sale saved there and
// rebuilt is one edit: one calculation, showing what is stored.
TEST_P(StockWindow, ANameEditedElsewhereRunsNoCalculationAndASaleRunsOne) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 100);
    const RunningClock running;
    const int product = prods[2];
    int runs = 0;
    WmotoPlist* w = openAfterItsPass(product, runs);
    ASSERT_GT(runs, 0);
    // The save there, then that workstation's pass, which tells only its own windows. Its
    // passes run every few seconds: the list looks in between and sees the mark.
    const auto elsewhere = [](const std::function<void()>& edit) {
        std::thread([&] { edit(); }).join();
        const QElapsedTimer since = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        (void)handleEventsUntil([&] { return since.elapsed() >= 3 * LedgerChangeWatch::pollMs; }, 5000);
        std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Stock).run()); }).join();
    };
    const struct {
        const char* what;
        std::function<void()> edit;
        int calculations;
    } edits[] = {
        {"nothing", [] {}, 0},
        {"its name edited",
         [product] {
             requireDone(QUBRA_SYS_DBsqlExecuteP(
                 QStringLiteral(
                     "update TBLprod set Name=?,X_updateDate='1902-01-01 00:00:00' where U_CODE=?"),
                 {QStringLiteral("改名ナット"), product}));
         },
         0},
        {"a sale saved",
         [this, product] {
             // With the lines' own kind and date, as a slip save writes them.
             const int head = slipAt(4, main, QDateTime(QDate(2009, 9, 4), QTime(10, 0)), product, {2});
             requireDone(QUBRA_SYS_DBsqlExecuteP(
                 QStringLiteral("update TBLmeisai set X_Dcat=4,X_Ddate=? where U_U_CODE=?"),
                 {QDateTime(QDate(2009, 9, 4), QTime(10, 0)), head}));
             requireDone(MSTprod().LIBsetUpdateDate(product, QStringLiteral("2009-09-01")));
         },
         1},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const int before = runs;
        elsewhere(e.edit);
        // Looks for three seconds: every stamp the edit wrote is then told, once.
        QElapsedTimer clock;
        clock.start();
        (void)handleEventsUntil([&] { return clock.elapsed() >= 3000; }, 5000);
        ASSERT_TRUE(handleEventsUntil([&] { return !w->calculating(); }, 10000));
        EXPECT_EQ(runs - before, e.calculations);
        expectStored(w);
        EXPECT_TRUE(w->PBprint->isEnabled());
    }
    w->close();
}

// Another workstation's sale marks a listed product and that workstation's pass holds its
// ledger for 15 s: from the next look on, the product's row and the totals say 再計算中 and
// the print is refused, with no calculation run meanwhile; once that pass is done, the list
// shows what is stored, read or calculated once.
TEST_P(StockWindow, AProductHeldElsewhereIsNotFinalFromTheNextLookAndCalculatedOnceWhenDone) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 500);
    const RunningClock running;
    const int product = prods[6];
    // A sale of the month, so that the list shows the product: the lines with their own kind
    // and date, as a slip save writes them.
    const auto sell = [this, product](int day) {
        (void)savedSlipAt(4, main, QDateTime(QDate(2009, 9, day), QTime(10, 0)), product, {2});
    };
    sell(4);
    int runs = 0;
    WmotoPlist* w = openAfterItsPass(product, runs);
    const auto closed = qScopeGuard([w] { w->close(); });
    const auto rowOf = [w, product] {
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).toInt() == product) return r;
        return -1;
    };
    ASSERT_TRUE(handleEventsUntil([&] { return !w->calculating() && rowOf() >= 0; }, 10000));
    const auto waitMs = [](qint64 ms) {
        QElapsedTimer clock;
        clock.start();
        (void)handleEventsUntil([&] { return clock.elapsed() >= ms; }, int(ms) + 2000);
    };
    waitMs(1200);  // past the second of the list's own stamps
    const int before = runs;
    const auto notFinal = [&] {
        QStringList wrong;
        for (int c : {3, 5, 6, 7, 8})
            if (w->LBlist->Cell(rowOf(), c) != LedgerFreshness::kRecalculating)
                wrong << QStringLiteral("row %1").arg(c);
        for (int c : {1, 5, 6, 7})
            if (w->LBlistTotal->Cell(0, c) != LedgerFreshness::kRecalculating)
                wrong << QStringLiteral("total %1").arg(c);
        if (w->PBprint->isEnabled()) wrong << QStringLiteral("print");
        return wrong;
    };
    std::thread([&] {
        sell(5);
        requireDone(MSTprod().LIBsetUpdateDate(product, QStringLiteral("2009-09-01")));
    }).join();
    {
        HeldLedgerRow held(LedgerPass::Side::Stock, product, 200909);
        QElapsedTimer since;
        since.start();
        EXPECT_TRUE(handleEventsUntil([&] { return notFinal().isEmpty(); }, 1500))
            << notFinal().join(QStringLiteral(", ")).toStdString();
        while (since.elapsed() < 15000) {
            waitMs(500);
            ASSERT_EQ(notFinal(), QStringList()) << since.elapsed() << " ms";
        }
        EXPECT_EQ(runs, before) << "no calculation while it is held";
        held.letGo();
        std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Stock).run()); }).join();
    }
    // Its row read again, or the list calculated again once.
    EXPECT_TRUE(handleEventsUntil(
        [&] { return !w->calculating() && w->LBlistTotal->Cell(0, 7) != LedgerFreshness::kRecalculating; },
        10000));
    waitMs(2500);  // past the rebuild's second and a few looks more
    ASSERT_TRUE(handleEventsUntil([&] { return !w->calculating(); }, 10000));
    EXPECT_LE(runs - before, 1);
    expectStored(w);
    EXPECT_TRUE(w->PBprint->isEnabled());
}

// Another workstation edits a listed product's name and price in its master, and its pass
// rebuilds the product's ledger (no figure changes): no calculation runs, and within the poll
// the row shows the stored name, its stock value at the new price and the totals with it,
// in its place, the selected row and the scroll kept.
TEST_P(StockWindow, ANameAndPriceEditedElsewhereAreShownWithoutACalculation) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 100);
    const RunningClock running;
    const int product = prods[5];
    // A sale of the month with the lines' own kind and date, as a slip save writes them.
    const QDateTime sold(QDate(2009, 9, 4), QTime(10, 0));
    const int head = slipAt(4, main, sold, product, {2});
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmeisai set X_Dcat=4,X_Ddate=? where U_U_CODE=?"), {sold, head}));
    int runs = 0;
    WmotoPlist* w = openAfterItsPass(product, runs);
    ASSERT_GT(runs, 0);
    QUBRAlistBox* list = w->LBlist;
    const auto rowOf = [list](int prod) {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0).toInt() == prod) return r;
        return -1;
    };
    const int row = rowOf(product);
    ASSERT_GE(row, 0);
    const QString valueBefore = list->Cell(row, 8);
    list->setListIndex(row);
    const QString totalBefore = w->LBlistTotal->Cell(0, 7);
    const int before = runs;
    // Its master saved there (the mark its save sets), then that workstation's pass.
    std::thread([product] {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "update TBLprod set name=?,Sprice=?,X_updateDate='1902-01-01 00:00:00' where U_CODE=?"),
            {QStringLiteral("改名ナット"), 25, product}));
    }).join();
    QTest::qWait(300);
    std::thread([] { requireDone(LedgerPass(LedgerPass::Side::Stock).run()); }).join();
    EXPECT_TRUE(handleEventsUntil([&] { return list->Cell(row, 2) == QStringLiteral("改名ナット"); }, 3000))
        << list->Cell(row, 2).toStdString();
    // Past the rebuild's second and many looks.
    QElapsedTimer clock;
    clock.start();
    (void)handleEventsUntil([&] { return clock.elapsed() >= 2000; }, 5000);
    EXPECT_EQ(runs, before) << "no calculation";
    const QUBRAresultTable stored = expectStored(w);
    EXPECT_EQ(rowOf(product), row);
    EXPECT_NE(list->Cell(row, 8), valueBefore);
    EXPECT_EQ(list->ListIndex(), row);
    const StockListQuery::Totals totals = StockListQuery::totals(stored);
    EXPECT_EQ(w->LBlistTotal->Cell(0, 7), QUBRAformat::number(totals.value, QUBRAformat::kWhole));
    EXPECT_NE(w->LBlistTotal->Cell(0, 7), totalBefore);
    EXPECT_TRUE(w->PBprint->isEnabled());
    w->close();
}

// Another workstation saves a sale and marks the product, and no pass has taken it up when
// the list calculates: the list's own check rebuilds it and calculates once more. The stamp
// that rebuild leaves is the list's own: no look tells it again, and no third calculation runs.
TEST_P(StockWindow, AProductItsOwnCheckRebuiltIsNotCalculatedAgainForItsStamp) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 100);
    const RunningClock running;
    const int sold = prods[1];
    WmotoPlist* w = WmotoPlist::open();
    int runs = 0;
    QObject::connect(w, &WmotoPlist::doneLoadData, w, [&] { ++runs; });
    ASSERT_TRUE(handleEventsUntil([&] { return runs > 0 && !w->calculating(); }, 10000));
    // The set-up's stamps a second old, and told.
    QTest::qWait(1500);
    std::thread([&] {
        slip(4, main, {2009, 9, 3}, sold, 1);
        requireDone(MSTprod().LIBsetUpdateDate(sold, QStringLiteral("2009-09-01")));
    }).join();
    const int before = runs;
    w->rerun();
    ASSERT_TRUE(handleEventsUntil(
        [&] {
            return runs >= before + 2 && !w->calculating() &&
                   w->LBlistTotal->Cell(0, 7) != LedgerFreshness::kRecalculating;
        },
        10000));
    EXPECT_TRUE(LedgerFreshness::pending(LedgerPass::Side::Stock, {sold}).isEmpty());
    EXPECT_EQ(runs - before, 2);
    // Past the rebuild's second and many looks.
    QElapsedTimer clock;
    clock.start();
    (void)handleEventsUntil([&] { return clock.elapsed() >= 2500; }, 5000);
    ASSERT_TRUE(handleEventsUntil([&] { return !w->calculating(); }, 10000));
    EXPECT_EQ(runs - before, 2);
    expectStored(w);
    w->close();
}

// The list sorted by last month's stock from the largest, a row selected, scrolled down and the keyboard in
// the list; another workstation saves a sale and rebuilds its ledger: the list calculates
// again and shows what is stored, still sorted, the row selected, the same rows shown and
// the keyboard where it was.
TEST_P(StockWindow, ACalculationForAnotherWorkstationsSaleKeepsTheSortSelectionAndScroll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    const auto putBack = qScopeGuard([savedPoll] { LedgerChangeWatch::pollMs = savedPoll; });
    // Forty products in all, so that the list scrolls.
    for (int i = 13; i <= 40; ++i) {
        const int p = addProd(QStringLiteral("ワッシャ%1").arg(i), 0, i, 10);
        opening(p, main, i);
        prods.append(p);
        slip(4, main, {2009, 9, 2}, p, 1);
    }
    buildLedger();
    WmotoPlist* w = WmotoPlist::open();
    int loads = 0;
    QObject::connect(w, &WmotoPlist::doneLoadData, w, [&] { ++loads; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 0 && !w->calculating(); }, 10000));
    QUBRAlistBox* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 40);
    const auto codes = [list] {
        QList<int> out;
        for (int r = 0; r < list->ListCount(); ++r) out << list->Cell(r, 0).toInt();
        return out;
    };
    QHeaderView* heading = list->horizontalHeader();
    emit heading->sectionClicked(3);
    emit heading->sectionClicked(3);
    ASSERT_TRUE(heading->isSortIndicatorShown());
    ASSERT_EQ(heading->sortIndicatorOrder(), Qt::DescendingOrder);
    const QList<int> order = codes();
    ASSERT_EQ(order.first(), prods.last()) << "the largest stock of last month first";
    const int sold = prods[1];
    const int chosen = order[25], top = order[10];
    list->setListIndex(25);
    list->setScrollPosition(10);
    list->setFocus();
    ASSERT_EQ(list->ScrollPosition(), 10);
    const QString valueBefore = list->Cell(int(order.indexOf(sold)), 8);

    std::thread other([&] {
        slip(4, main, {2009, 9, 3}, sold, 1);
        requireDone(MSTprod().LIBsetUpdateDate(sold, QStringLiteral("2009-09-01")));
        requireDone(LedgerPass(LedgerPass::Side::Stock).run());
    });
    other.join();
    const int loadsBefore = loads;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return loads > loadsBefore && !w->calculating() && !w->holdWatch()->waiting() &&
                   w->LBlistTotal->Cell(0, 7) != LedgerFreshness::kRecalculating;
        },
        3000));
    // In the order the user chose, of what is stored now.
    const QUBRAresultTable stored = expectStored(w);
    QSet<int> listed;
    for (int r = 0; r < stored.rowCount(); ++r) listed.insert(stored.value(r, 0).toInt());
    QList<int> kept;
    for (int code : order)
        if (listed.contains(code)) kept << code;
    EXPECT_EQ(codes(), kept);
    EXPECT_TRUE(heading->isSortIndicatorShown());
    EXPECT_EQ(heading->sortIndicatorSection(), 3);
    EXPECT_EQ(heading->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(list->ListIndex(), int(kept.indexOf(chosen)));
    EXPECT_EQ(list->ScrollPosition(), int(kept.indexOf(top)));
    if (kept.contains(sold)) {
        EXPECT_NE(list->Cell(int(kept.indexOf(sold)), 8), valueBefore);
    }
    EXPECT_EQ(QApplication::focusWidget(), list);
    // A click on the sorted heading still turns the order round.
    emit heading->sectionClicked(3);
    EXPECT_EQ(heading->sortIndicatorOrder(), Qt::AscendingOrder);

    // 計算 pressed while such a calculation goes is no beep: the user's run follows it,
    // and starts the list over as a run of theirs does.
    list->setFocus();
    const int beeps = QUBRAseam::beepCount();
    const int loadsThen = loads;
    w->rerun();
    ASSERT_TRUE(w->calculating());
    EXPECT_TRUE(list->isEnabled());
    w->PBexecCalc->click();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads == loadsThen + 2 && !w->calculating(); }, 10000));
    EXPECT_FALSE(heading->isSortIndicatorShown());
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), w->EFmonth);
    w->close();
}

// The figures of months, a line each.
QStringList monthTexts(const QVector<StockMonthList::Row>& months) {
    QStringList out;
    for (const StockMonthList::Row& m : months)
        out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                   .arg(m.year)
                   .arg(m.month)
                   .arg(m.opening())
                   .arg(m.inNo)
                   .arg(m.outNo)
                   .arg(m.total)
                   .arg(m.value.toString());
    return out;
}

// A sale of a product saved on another workstation and rebuilt by that workstation's
// pass, with no notice reaching this one: within the poll each window showing that
// product's ledger reads it again, as it is stored now.
TEST_P(StockWindow, AShownProductRebuiltByAnotherWorkstationIsReadAgainWithinThePoll) {
    const auto texts = monthTexts;
    struct Case {
        const char* window;
        std::function<QWidget*(int prod, int branch)> open;
        std::function<QStringList(QWidget*)> shown;
        std::function<QStringList(int prod, int branch)> stored;
    };
    const Case cases[] = {
        {"商品台帳",
         [](int prod, int branch) -> QWidget* {
             WprodList* w = WprodList::open();
             w->PMshiten1->setValue(branch);
             w->EFprod1->setProdData(prod, MSTprod().recordOf(prod)->Name);
             w->refreshData();
             return w;
         },
         [](QWidget* w) {
             QStringList out;
             for (QLabel* l : static_cast<WprodList*>(w)->STdata) out << l->text();
             return out;
         },
         [](int prod, int branch) {
             return ProdLedgerPrintLayout::figureTexts(StockMonthList::month(prod, branch, 200909));
         }},
        {"棚卸一覧表（月別）",
         [](int prod, int branch) -> QWidget* {
             auto* w = new WmotoPbyPROD;
             w->start(prod, branch);
             return w;
         },
         [texts](QWidget* w) { return texts(static_cast<WmotoPbyPROD*>(w)->LBlist->months()); },
         [texts](int prod, int branch) { return texts(StockMonthList::load(prod, branch)); }},
    };
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    int sold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const int prod = prods[++sold];
        QWidget* w = c.open(prod, main);
        const QStringList before = c.shown(w);
        ASSERT_EQ(before, c.stored(prod, main));
        std::thread other([&] {
            slip(4, main, {2009, 9, 3}, prod, 2);
            requireDone(MSTprod().LIBsetUpdateDate(prod, QStringLiteral("2009-09-01")));
            // That workstation's pass, which tells only its own windows.
            requireDone(LedgerPass(LedgerPass::Side::Stock).run());
        });
        other.join();
        const QStringList stored = c.stored(prod, main);
        ASSERT_NE(stored, before);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown(w) == stored; }, 3000))
            << c.shown(w).join(u'|').toStdString() << " / " << stored.join(u'|').toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    LedgerChangeWatch::pollMs = savedPoll;
}

}  // namespace

namespace {

// A correction being typed into a (訂正) cell while another workstation rebuilds the
// product's ledger: the read that comes then waits, the editor keeps the text; on Return
// the entry is written and the months are read again as stored.
TEST_P(StockWindow, ACorrectionBeingTypedOutlastsARebuildElsewhere) {
    const auto texts = monthTexts;
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    const int prod = prods[0];
    auto* w = new WmotoPbyPROD;
    w->start(prod, main);
    LBlistMotoPbyPRODwithRepair* list = w->LBlist;
    int row = -1;
    for (int r = 0; r < list->ListCount() && row < 0; ++r)
        if (list->CellType(r, 3) == QUBRAlistModel::TypeEditable) row = r;
    ASSERT_GE(row, 0);
    const int monthRow = list->Cell(row, 0).toInt();
    auto* changes = w->findChild<LedgerChangeWatch*>();
    ASSERT_TRUE(changes);
    int told = 0;
    QObject::connect(changes, &LedgerChangeWatch::changed, w,
                     [&](const QList<qint32>& marked, const QList<qint32>& rebuilt) {
                         if (marked.contains(prod) || rebuilt.contains(prod)) ++told;
                     });

    DialogScript dialogs;
    list->EditCell(row, 3);
    ASSERT_TRUE(list->ActiveCell());
    list->ActiveCell()->selectAll();
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("7"));
    std::thread other([&] {
        slip(4, main, {2009, 9, 3}, prod, 2);
        requireDone(MSTprod().LIBsetUpdateDate(prod, QStringLiteral("2009-09-01")));
        // That workstation's pass, which tells only its own windows.
        requireDone(LedgerPass(LedgerPass::Side::Stock).run());
    });
    other.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 3000));
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->ActiveCell());
    EXPECT_EQ(list->ActiveCell()->text(), QStringLiteral("7"));
    EXPECT_EQ(list->currentIndex().row(), row);

    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->ActiveCell(); }, 3000));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select FLGbeforeRepair,beforeRepair from TBLmotoP where U_CODE=?"), {monthRow});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_TRUE(rs.IdxField(1).BooleanValue());
    EXPECT_EQ(rs.IdxField(2).IntegerValue(), 7);
    // Then the months are read again: the list shows what a window opened now shows.
    const auto cells = [](const QUBRAlistBox* l) {
        QStringList out;
        for (int r = 0; r < l->ListCount(); ++r)
            for (int c = 0; c < l->ColumnCount(); ++c) out << l->Cell(r, c);
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LedgerFreshness::pending(LedgerPass::Side::Stock, {prod}).isEmpty(); }, 3000));
    auto* fresh = new WmotoPbyPROD;
    fresh->start(prod, main);
    const QStringList stored = cells(fresh->LBlist);
    fresh->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells(list) == stored; }, 3000))
        << cells(list).join(u'|').toStdString() << " / " << stored.join(u'|').toStdString();
    EXPECT_EQ(texts(list->months()), texts(StockMonthList::load(prod, main)));
    LedgerChangeWatch::pollMs = savedPoll;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
