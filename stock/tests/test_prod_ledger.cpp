#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include "controls/EFprod.h"
#include "controls/PMshiten.h"
#include "data/MSTprod.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/tests/HeldElsewhere.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/Wgage.h"
#include "stock/ProdLedgerPrintLayout.h"
#include "stock/ProdMovementQuery.h"
#include "stock/StockMonthList.h"
#include "stock/WprodList.h"
#include "stock/tests/StockTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FiguresWhole.h"
#include "testsupport/PdfGraphics.h"

namespace {

// The application with the slip opener recorded instead of opening slip windows.
class RecordingApp : public TestAppContext {
public:
    void WINdenpyoOpen(int kind, int slipCode) override { opened.append({kind, slipCode}); }
    QVector<std::pair<int, int>> opened;
};

class ProdLedger : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        app_.reset();
        app_ = std::make_unique<RecordingApp>();
        if (!app_->DruntimeDefUnique) app_->DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
        app_->DruntimeDefUnique->useYear = 2024;
        app_->DruntimeDefUnique->useMonth = 4;
        other = addBranch(1, QStringLiteral("支店"));
        main = addBranch(2, QStringLiteral("本店"));
        ASSERT_EQ(main, 2);  // the window opens on the branch of code 1: the other one
        bolt = addProd(QStringLiteral("ボルト"), 0, 1, 2.5);
        ledger(bolt, main, 202403, 10, 40);
        ledger(bolt, main, 202405, 40, 1274, 1234, 6);
        // May: a sale of two lines, a purchase of the same day, the month's last second;
        // the next month's first second, another branch and an estimate stay out; a
        // transfer shows without quantities.
        sale1 = slipAt(4, main, {2024, 5, 10}, {10, 0}, QStringLiteral("24-00012"), {2, 3});
        purchase = slipAt(6, main, {2024, 5, 10}, {11, 0}, QStringLiteral("24-00003"), {1234});
        slipAt(8, main, {2024, 5, 20}, {9, 0}, QStringLiteral("24-00001"), {7});
        slipAt(4, main, {2024, 5, 31}, {23, 59, 59}, QStringLiteral("24-00020"), {1});
        slipAt(4, main, {2024, 6, 1}, {0, 0, 0}, QStringLiteral("24-00021"), {50});
        slipAt(4, other, {2024, 5, 12}, {9, 0}, QStringLiteral("24-00013"), {60});
        slipAt(1, main, {2024, 5, 12}, {9, 0}, QStringLiteral("24-00002"), {70});
    }
    void TearDown() override {
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
        QUBRAprintJob::setTarget({});
        StockTest::TearDown();
    }
    RecordingApp& app() { return static_cast<RecordingApp&>(*app_); }
    void ledger(int prod, int branch, int ym, int before, int total, int in = 0, int out = 0) {
        ledgerRow(prod, branch, ym, before, false, 0, in, out, total);
    }
    int slipAt(int dcat, int branch, QDate date, QTime time, const QString& no,
               const QVector<double>& counts) {
        return StockTest::slipAt(dcat, branch, QDateTime(date, time), bolt, counts, no,
                                 QStringLiteral("取引先") + no.right(2));
    }
    static QStringList figures(WprodList* w) {
        QStringList out;
        for (QLabel* l : w->STdata) out << l->text();
        return out;
    }
    // The window on the main branch, its prints recorded into `g` (made by the first page).
    WprodList* openRecorded(std::shared_ptr<QUBRArecorderGraphics>& g) {
        QUBRAprintJob::setTarget([&g](const PageSetup&) {
            g = std::make_shared<QUBRArecorderGraphics>(595, 842);
            return g;
        });
        WprodList* w = WprodList::open();
        w->PMshiten1->setValue(main);
        return w;
    }
    static void show(WprodList* w, int year, int month) {
        w->EFyear->setText(QString::number(year));
        w->EFmonth->setText(QString::number(month));
        w->refreshData();
    }
    int main = 0, other = 0, bolt = 0, sale1 = 0, purchase = 0;
};

// The five figures of a month with its own row, with only an earlier row and with
// none; the month's lines at the branch, which add up to the figures above them.
TEST_P(ProdLedger, FiguresAndLines) {
    WprodList* w = WprodList::open();
    EXPECT_EQ(app_->WINprodList, w);
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2024"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("4"));
    EXPECT_EQ(w->PMshiten1->getValue(), 1);
    EXPECT_EQ(figures(w), QStringList(5, QStringLiteral("-----")));
    EXPECT_FALSE(w->PBprintAlone->isEnabled());
    w->PMshiten1->setValue(main);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    // April: March's closing stock carried, nothing in or out, 40 x 2.5.
    EXPECT_EQ(figures(w), (QStringList{u"40"_qs, u"0"_qs, u"0"_qs, u"40"_qs, u"100"_qs}));
    EXPECT_TRUE(w->PBprintAlone->isEnabled());
    EXPECT_EQ(w->LBlist->ListCount(), 0);
    // February: before the first row; the print button keeps its state.
    show(w, 2024, 2);
    EXPECT_EQ(figures(w), QStringList(5, QStringLiteral("-----")));
    EXPECT_TRUE(w->PBprintAlone->isEnabled());

    show(w, 2024, 5);
    EXPECT_EQ(figures(w), (QStringList{u"40"_qs, u"1,234"_qs, u"6"_qs, u"1,274"_qs, u"3,185"_qs}));
    QUBRAlistBox* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 5);
    const QStringList want[] = {
        {u"2024-05-10"_qs, u"24-00012"_qs, u"売上"_qs, u"取引先12"_qs, u" "_qs, u"2"_qs, u"メモ0"_qs},
        {QString(), QString(), QString(), u"取引先12"_qs, u" "_qs, u"3"_qs, u"メモ1"_qs},
        {QString(), u"24-00003"_qs, u"仕入"_qs, u"取引先03"_qs, u"1,234"_qs, u" "_qs, u"メモ0"_qs},
        {u"2024-05-20"_qs, u"24-00001"_qs, u"転送"_qs, u"取引先01"_qs, u" "_qs, u" "_qs, u"メモ0"_qs},
        {u"2024-05-31"_qs, u"24-00020"_qs, u"売上"_qs, u"取引先20"_qs, u" "_qs, u"1"_qs, u"メモ0"_qs},
    };
    qint64 in = 0, out = 0;
    for (int r = 0; r < 5; ++r) {
        QStringList row;
        for (int c = 1; c <= 7; ++c) row << list->Cell(r, c);
        EXPECT_EQ(row, want[r]) << r;
        in += qRound64(QUBRAval(list->Cell(r, 5)));
        out += qRound64(QUBRAval(list->Cell(r, 6)));
    }
    EXPECT_EQ(in, 1234);
    EXPECT_EQ(out, 6);
    EXPECT_EQ(list->CellTag(2, 0).toInt(), purchase);

    // Emptying the product: no figures, the print button off.
    w->EFprod1->setProdData(0, QString());
    EXPECT_EQ(figures(w), QStringList(5, QStringLiteral("-----")));
    EXPECT_FALSE(w->PBprintAlone->isEnabled());
    EXPECT_EQ(WprodList::open(), w);
    w->close();
    EXPECT_EQ(app_->WINprodList, nullptr);
}

// The five figures of a month at every width and sign its row and the product's cost
// may give: the counts from zero to what a month row holds either way, the value up to the
// currency's largest either way and past it, each true to its last digit and sign and
// within its box. The figures come by the month steps, as a user reads a month again.
TEST_P(ProdLedger, FiguresOfEveryWidthShowWholeWithTheirSign) {
    WprodList* w = WprodList::open();
    w->PMshiten1->setValue(main);
    show(w, 2024, 5);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    const auto read = [&](const QString& count, const QString& price) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoP set beforeCount=%1,beforeReal=%1,inNo=%1,outNo=%1,total=%1 "
                           "where prodU_CODE=? and targetYM=?")
                .arg(count),
            {bolt, 202405}));
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set Sprice=%1 where U_CODE=?").arg(price), {bolt}));
        QTest::mouseClick(w->PBnext, Qt::LeftButton);
        QTest::mouseClick(w->PBbefore, Qt::LeftButton);
        EXPECT_EQ(w->targetYM(), 202405);
    };
    for (const auto& [count, shown] : {std::pair{"0", "0"},
                                       {"-1", "-1"},
                                       {"123456789", "123,456,789"},
                                       {"2147483647", "2,147,483,647"},
                                       {"-2147483648", "-2,147,483,648"}}) {
        SCOPED_TRACE(count);
        read(QLatin1String(count), QStringLiteral("1"));
        EXPECT_EQ(figures(w), QStringList(5, QLatin1String(shown)));
        EXPECT_EQ(figuresCut(w), QStringList());
    }
    for (const FigureWidth& f : figureWidths()) {
        SCOPED_TRACE(f.stored.toStdString());
        read(QStringLiteral("1"), f.stored);
        EXPECT_EQ(figures(w), (QStringList{u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, f.shown}));
        EXPECT_EQ(figuresCut(w), QStringList());
    }
    w->close();
}

// A sale and a purchase of the same day share a number, as each kind numbers its own:
// the purchase right under the sale shows its number; only the sale's second line
// leaves it blank.
TEST_P(ProdLedger, ANumberIsLeftBlankOnlyWhereTheSlipRepeats) {
    ledger(bolt, main, 202407, 1274, 1274, 5, 3);
    slipAt(4, main, {2024, 7, 8}, {10, 0}, QStringLiteral("24-00030"), {1, 2});
    const int sameNumber = slipAt(6, main, {2024, 7, 8}, {10, 0}, QStringLiteral("24-00030"), {5});
    WprodList* w = WprodList::open();
    w->PMshiten1->setValue(main);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    show(w, 2024, 7);
    QUBRAlistBox* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r) shown << list->Cell(r, 1) + u'|' + list->Cell(r, 2) + u'|' + list->Cell(r, 3);
    EXPECT_EQ(shown, (QStringList{u"2024-07-08|24-00030|売上"_qs, u"||"_qs, u"|24-00030|仕入"_qs}));
    EXPECT_EQ(list->CellTag(2, 0).toInt(), sameNumber);
    w->close();
}

// Month steps across the year, stopping at 2000 and 2099; a month that is no month
// gives today's; each step becomes the working month. Fields are held in bounds when
// they lose the focus.
TEST_P(ProdLedger, MonthSteps) {
    WprodList* w = WprodList::open();
    const struct {
        int year, month, step, wantYear, wantMonth;
    } steps[] = {{2024, 1, -1, 2023, 12}, {2024, 12, 1, 2025, 1},  {2024, 1, 1, 2024, 2},
                 {2000, 1, -1, 2000, 1},  {2099, 12, 1, 2099, 12}, {0, 5, 1, 2009, 10}};
    for (const auto& s : steps) {
        w->EFyear->setText(QString::number(s.year));
        w->EFmonth->setText(QString::number(s.month));
        (s.step < 0 ? w->PBbefore : w->PBnext)->click();
        EXPECT_EQ(w->EFyear->text(), QString::number(s.wantYear)) << s.year << "/" << s.month;
        EXPECT_EQ(w->EFmonth->text(), QString::number(s.wantMonth)) << s.year << "/" << s.month;
        EXPECT_EQ(app_->DruntimeDefUnique->useYear, s.wantYear);
        EXPECT_EQ(app_->DruntimeDefUnique->useMonth, s.wantMonth);
    }
    QApplication::setActiveWindow(w);
    w->EFyear->setFocus();
    w->EFyear->setText(QStringLiteral("1999"));
    w->EFmonth->setFocus();
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2000"));
    w->EFmonth->setText(QString());
    w->EFyear->setFocus();
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("1"));
    EXPECT_EQ(app_->DruntimeDefUnique->useMonth, 1);
    w->close();
}

// A double-click on a line opens its slip through the application; on a slip deleted
// since, it beeps; below the last line, nothing.
TEST_P(ProdLedger, DoubleClickOpensTheSlip) {
    WprodList* w = WprodList::open();
    w->PMshiten1->setValue(main);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    show(w, 2024, 5);
    w->LBlist->setListIndex(2);
    emit w->LBlist->DoubleClick();
    ASSERT_EQ(app().opened.size(), 1);
    EXPECT_EQ(app().opened[0], std::make_pair(6, purchase));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLhead where U_CODE=") + QString::number(sale1)));
    const int beeps = QUBRAseam::beepCount();
    w->LBlist->setListIndex(0);
    emit w->LBlist->DoubleClick();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    w->LBlist->setListIndex(-1);
    emit w->LBlist->DoubleClick();
    EXPECT_EQ(app().opened.size(), 1);
    w->close();
}

// The check list: every product, the count of ticks, the buttons that follow it; a
// double-click shows the product on the first tab, or beeps for one deleted since.
TEST_P(ProdLedger, CheckList) {
    const int nut = addProd(QStringLiteral("ナット"), 0, 2, 1, true);
    WprodList* w = WprodList::open();
    ASSERT_EQ(w->LBlistProd->ListCount(), 2);
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("0 件 / 2 件中"));
    EXPECT_FALSE(w->PBprintAll->isEnabled());
    w->LBlistProd->listModel()->setData(w->LBlistProd->listModel()->index(1, 4), Qt::Checked,
                                        Qt::CheckStateRole);
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("1 件 / 2 件中"));
    EXPECT_TRUE(w->PBprintAll->isEnabled());
    EXPECT_TRUE(w->PBremoveCheck->isEnabled());
    w->PBsetCheck->click();
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("2 件 / 2 件中"));
    w->PBremoveCheck->click();
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("0 件 / 2 件中"));
    EXPECT_FALSE(w->PBremoveCheck->isEnabled());

    w->TPmain->setCurrentIndex(1);
    const int row = w->LBlistProd->Cell(0, 0).toInt() == nut ? 0 : 1;
    w->LBlistProd->setListIndex(row);
    emit w->LBlistProd->DoubleClick();
    EXPECT_EQ(w->TPmain->currentIndex(), 0);
    EXPECT_EQ(w->EFprod1->prodU_CODE, nut);
    EXPECT_EQ(w->EFprod1->text(), QStringLiteral("ナット"));
    requireDone(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLprod where U_CODE=") + QString::number(bolt)));
    const int beeps = QUBRAseam::beepCount();
    w->LBlistProd->setListIndex(1 - row);
    emit w->LBlistProd->DoubleClick();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(w->EFprod1->prodU_CODE, nut);
    w->close();
}

// The batch: one job, the dialogs once, each product from a page of its own; Shift
// held after the second product and the stop confirmed: two printed, the last page
// stamped, the progress window closed and every tick kept.
TEST_P(ProdLedger, BatchStoppedByShiftKeepsTheTicks) {
    for (int i = 1; i <= 2; ++i) addProd(QStringLiteral("部品%1").arg(i), 0, 10 + i, 1);
    std::shared_ptr<QUBRArecorderGraphics> g;
    WprodList* w = openRecorded(g);
    show(w, 2024, 5);
    w->PBsetCheck->click();
    AppContext::liveModifiers = [] {
        const bool second = Wgage::isOpen() && Wgage::shared().PB01->value() == 2;
        return second ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
    };
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("PRODLEDGER"), true)
            .print(QStringLiteral("印刷"), true)
            .button(QStringLiteral("印刷を中止しますか"), 2)
            .acknowledgeNotices();
        w->PBprintAll->click();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("印刷を中止しました")));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_TRUE(g);
    ASSERT_EQ(g->pageCount(), 2);
    EXPECT_TRUE(g->findText(1, QStringLiteral("品名：ボルト")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("支店：本店　　2024 年 05 月")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("1,274")));
    EXPECT_TRUE(g->findText(1, QStringLiteral("24-00012")));
    EXPECT_TRUE(g->findText(2, QStringLiteral("品名：部品1")));
    EXPECT_TRUE(g->findText(2, QStringLiteral("印刷中止")));
    EXPECT_FALSE(Wgage::isOpen());
    EXPECT_EQ(w->tickedProducts().size(), 3);
    EXPECT_EQ(w->STprintNumberInfo->text(), QStringLiteral("3 件 / 3 件中"));

    // Without Shift the run prints every product; "いいえ" would have gone on too.
    g.reset();
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("PRODLEDGER"), true).print(QStringLiteral("印刷"), true);
        w->PBprintAll->click();
    }
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pageCount(), 3);
    EXPECT_FALSE(g->findText(3, QStringLiteral("印刷中止")));
    w->close();
}

// The single print as a real PDF, read back: one page with the head, the figures and
// the month's lines.
TEST_P(ProdLedger, SinglePrintRendersToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.pdf"));
    QUBRAprintJob::setTarget([&path](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    WprodList* w = WprodList::open();
    w->PMshiten1->setValue(main);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    show(w, 2024, 5);
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("PRODLEDGER"), true).print(QStringLiteral("印刷"), true);
        w->PBprintAlone->click();
    }
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    for (const QString& t : {u"商品台帳"_qs, u"品名：ボルト"_qs, u"2024年05月"_qs, u"1,274"_qs, u"3,185"_qs,
                             u"24-00012"_qs, u"取引先03"_qs})
        EXPECT_TRUE(text.contains(folded(t))) << t.toStdString() << "\n" << text.toStdString();
    w->close();
}

// A product whose ledger row another workstation holds, its month's rows already removed,
// is shown at once as being recalculated (not as a month without figures), and neither
// its own print nor a run with it ticked prints anything. Once the holder is done, the
// window shows the month by itself.
TEST_P(ProdLedger, AHeldLedgerRowIsNeitherShownNorPrintedAsFinal) {
    HeldLedgerRow held(LedgerPass::Side::Stock, bolt, 202405);
    held.dropMonthsFrom(202405);
    // What a window that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    std::shared_ptr<QUBRArecorderGraphics> g;
    WprodList* w = openRecorded(g);
    QElapsedTimer waited;
    waited.start();
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    show(w, 2024, 5);
    EXPECT_LT(waited.elapsed(), 5000) << "the window does not wait for the holder";
    EXPECT_EQ(figures(w), QStringList(5, LedgerFreshness::kRecalculating));
    EXPECT_FALSE(w->PBprintAlone->isEnabled());
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
    w->PBsetCheck->click();
    ASSERT_EQ(w->tickedProducts().size(), 1);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("再計算中"), 1);
        w->PBprintAll->click();
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_FALSE(g) << "nothing printed from a marked ledger";

    // The holder writes the month again and is done.
    ledger(bolt, main, 202405, 40, 1274, 1234, 6);
    held.settle();
    EXPECT_TRUE(
        QTest::qWaitFor([w] { return figures(w).value(0) != LedgerFreshness::kRecalculating; }, 10000));
    EXPECT_EQ(figures(w), (QStringList{u"40"_qs, u"1,234"_qs, u"6"_qs, u"1,274"_qs, u"3,185"_qs}));
    EXPECT_TRUE(w->PBprintAlone->isEnabled());
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    w->close();
}

// Another workstation's sale marks the product shown and that workstation's pass holds its
// ledger for 15 s: from the next look on, the month's figures say 再計算中 and its print is
// refused, nothing read or checked meanwhile; once that pass is done, the figures stored are
// read once and can be printed.
TEST_P(ProdLedger, AProductHeldElsewhereIsNotFinalFromTheNextLookAndReadOnceWhenDone) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 500);
    WprodList* w = WprodList::open();
    w->PMshiten1->setValue(main);
    w->EFprod1->setProdData(bolt, QStringLiteral("ボルト"));
    show(w, 2024, 5);
    const QStringList before = figures(w);
    ASSERT_NE(before.value(0), LedgerFreshness::kRecalculating);
    ASSERT_TRUE(w->PBprintAlone->isEnabled());
    QTest::qWait(1100);  // past the second of the window's own reads
    std::thread([&] {
        (void)savedSlipAt(4, main, QDateTime(QDate(2024, 5, 15), QTime(10, 0)), bolt, {4},
                          QStringLiteral("24-00030"));
        requireDone(MSTprod().LIBsetUpdateDate(bolt, QStringLiteral("2024-05-01")));
    }).join();
    expectNotFinalWhileHeldElsewhereThenReadOnce(
        LedgerPass::Side::Stock, bolt, 202405,
        [&] {
            QStringList wrong;
            if (figures(w) != QStringList(5, LedgerFreshness::kRecalculating)) wrong << figures(w);
            if (w->PBprintAlone->isEnabled()) wrong << QStringLiteral("print");
            return wrong;
        },
        [&] { return figures(w).value(0) != LedgerFreshness::kRecalculating; });
    EXPECT_EQ(figures(w), ProdLedgerPrintLayout::figureTexts(StockMonthList::month(bolt, main, 202405)));
    EXPECT_TRUE(w->PBprintAlone->isEnabled());
    w->close();
}

TALVEX_BOTH_ENGINES(ProdLedger);

}  // namespace
