#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

#include <thread>

#include "controls/EFprod.h"
#include "controls/PMshiten.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/EFdate.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "stock/LBlistMotoPcount.h"
#include "stock/StockAtDateQuery.h"
#include "stock/StocktakeCount.h"
#include "stock/StocktakeExport.h"
#include "stock/WmotoPcount.h"
#include "stock/tests/StockTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/FileFaults.h"
#include "testsupport/TypedDates.h"

namespace {

// Ledger rows, opening stocks and slips written as they stand, so that each product
// shows one way the stock at a date is made up.
class Stocktake : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        other = addBranch(1, QStringLiteral("支店"));
        main = addBranch(1, QStringLiteral("本社"));  // same number, higher code
        low = addBranch(0, QStringLiteral("倉庫"));   // the lowest number
    }
    void TearDown() override {
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
        AppContext::eventModifiers = [] { return Qt::KeyboardModifiers(); };
        QUBRAjobRunner::stopAll();
        StockTest::TearDown();
    }
    void ledger(int prod, int branch, int ym, int beforeCount, bool repaired, int repair, int total) {
        ledgerRow(prod, branch, ym, beforeCount, repaired, repair, 0, 0, total);
    }
    void line(int dcat, int branch, const QDateTime& at, int prod, double count) {
        slipAt(dcat, branch, at, prod, {count});
    }
    static QDateTime at(int m, int d, int h = 10, int min = 0, int s = 0) {
        return QDateTime(QDate(2009, m, d), QTime(h, min, s));
    }
    // The sheet as computed for the branch at 15 October 2009: name -> stock text.
    QMap<QString, QString> sheet(int branch, bool retired) {
        const QUBRAresultTable t = StockAtDateQuery::run({QDate(2009, 10, 15), branch, retired});
        const QUBRAquery& q = StockAtDateQuery::query();
        QMap<QString, QString> out;
        for (int r = 0; r < t.rowCount(); ++r)
            out[t.text(r, q.column(u"name"))] = t.text(r, q.column(u"stock"));
        return out;
    }
    int main = 0, other = 0, low = 0;
};

// Each product's stock at the end of 15 October 2009 at the main branch, against the
// figures worked out by hand beside each case.
TEST_P(Stocktake, StockAtTheEndOfTheDay) {
    struct Case {
        const char16_t* name;
        const char16_t* expected;
    };
    // A corrected opening of 0 (not the carried 50), +5 in, -2 out at the day's last second.
    const int corrected = addProd(QStringLiteral("訂正"), 0, 1, 10);
    ledger(corrected, main, 200910, 50, true, 0, 3);
    line(6, main, at(10, 3), corrected, 5);
    line(4, main, at(10, 15, 23, 59, 59), corrected, 2);
    // Uncorrected own month: its carried opening 20, +1.5 +1 in rounded to 3.
    const int own = addProd(QStringLiteral("当月"), 0, 2, 10);
    ledger(own, main, 200910, 20, false, 7, 99);
    line(6, main, at(10, 2), own, 1.5);
    line(6, main, at(10, 2), own, 1);
    // An earlier month's closing stock (its correction flag is of no matter); nothing
    // of the next day, of September, of a later month's row or of another branch counts.
    const int earlier = addProd(QStringLiteral("前月"), 0, 3, 10);
    ledger(earlier, main, 200908, 99, true, 1, 7);
    ledger(earlier, main, 200911, 0, false, 0, 500);
    ledger(earlier, other, 200910, 0, false, 0, 800);
    line(4, main, at(10, 16, 0, 0, 0), earlier, 1);
    line(6, main, at(9, 30, 23, 59, 59), earlier, 2);
    // No ledger row: the opening stock at the branch (its lowest row), the first day's
    // sale, another branch's sale left out.
    const int opened = addProd(QStringLiteral("期首"), 0, 4, 10);
    opening(opened, main, 12);
    opening(opened, main, 99);
    opening(opened, other, 1000);
    line(4, main, at(10, 1, 0, 0, 0), opened, 4);
    line(4, other, at(10, 5), opened, 3);
    // Nothing at all: the month's sale only, below zero; transfers, estimates and the
    // lines of an unsaved slip are no movement.
    const int nothing = addProd(QStringLiteral("無し"), 0, 5, 10);
    line(4, main, at(10, 4), nothing, 5);
    line(8, main, at(10, 4), nothing, 10);
    line(1, main, at(10, 4), nothing, 3);
    DMSTmeisai unsaved;
    unsaved.U_U_CODE = -7;
    unsaved.prodU_CODE = nothing;
    unsaved.prodCount = QUBRAcurrency::fromWhole(40);
    requireDone(app_->MSTmeisai->insertRecord(unsaved));
    // Two rows of one month: the first stored counts.
    const int twice = addProd(QStringLiteral("重複"), 0, 6, 10);
    ledger(twice, main, 200910, 5, false, 0, 0);
    ledger(twice, main, 200910, 900, false, 0, 0);
    const int large = addProd(QStringLiteral("大量"), 0, 6, 10);
    opening(large, main, 1234567);
    const int retired = addProd(QStringLiteral("廃番"), 0, 7, 10, true);
    line(6, main, at(10, 2), retired, 4);

    const Case cases[] = {{u"訂正", u"3"},  {u"当月", u"23"},        {u"前月", u"7"}, {u"期首", u"8"},
                          {u"無し", u"-5"}, {u"大量", u"1,234,567"}, {u"重複", u"5"}};
    const QMap<QString, QString> without = sheet(main, false);
    EXPECT_EQ(without.size(), 7);
    EXPECT_FALSE(without.contains(QStringLiteral("廃番")));
    for (const Case& c : cases)
        EXPECT_EQ(without.value(QString::fromUtf16(c.name)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString();
    const QMap<QString, QString> with = sheet(main, true);
    EXPECT_EQ(with.size(), 8);
    EXPECT_EQ(with.value(QStringLiteral("廃番")), QStringLiteral("4"));

    // The other branch: its own row of October (opening 0, total 800 not used), its
    // own opening stock and sale; nothing else moved there.
    const QMap<QString, QString> there = sheet(other, false);
    EXPECT_EQ(there.value(QStringLiteral("前月")), QStringLiteral("0"));
    EXPECT_EQ(there.value(QStringLiteral("期首")), QStringLiteral("997"));
    EXPECT_EQ(there.value(QStringLiteral("無し")), QStringLiteral("0"));
}

TEST(StocktakeCount, ScansAddPiecesAndMarkDifferences) {
    // Four scans against a stock of 3: ×, ×, nothing, ×.
    QString counted;
    QStringList marks;
    for (int i = 0; i < 4; ++i) {
        counted = StocktakeCount::added(counted);
        marks << StocktakeCount::scanMark(counted, QStringLiteral("3"));
    }
    EXPECT_EQ(counted, QStringLiteral("4"));
    EXPECT_EQ(marks, (QStringList{u"×"_qs, u"×"_qs, QString(), u"×"_qs}));
    EXPECT_EQ(StocktakeCount::added(QStringLiteral("999")), QStringLiteral("1,000"));
    EXPECT_EQ(StocktakeCount::added(QStringLiteral("1,000")), QStringLiteral("1,001"));
    EXPECT_EQ(StocktakeCount::scanMark(QStringLiteral("1,234"), QStringLiteral("1,234")), QString());
    EXPECT_EQ(StocktakeCount::scanMark(QStringLiteral("-2"), QStringLiteral("-1")), u"×"_qs);
    // A stock not known yet marks nothing; once it is, an unmarked count is compared with it.
    EXPECT_EQ(StocktakeCount::scanMark(QStringLiteral("2"), LedgerFreshness::kRecalculating), QString());
    const struct {
        const char16_t *counted, *mark, *stock, *result;
    } known[] = {
        {u"2", u"", u"1", u"×"}, {u"2", u"", u"2", u""}, {u"", u"", u"1", u""}, {u"1", u"×", u"1", u"×"}};
    for (const auto& k : known)
        EXPECT_EQ(StocktakeCount::stockKnownMark(QString::fromUtf16(k.counted), QString::fromUtf16(k.mark),
                                                 QString::fromUtf16(k.stock)),
                  QString::fromUtf16(k.result))
            << QString::fromUtf16(k.counted).toStdString() << " "
            << QString::fromUtf16(k.stock).toStdString();
    // Typed: any entry that is not blank, even one equal to the stock.
    EXPECT_EQ(StocktakeCount::typedMark(QStringLiteral("5")), u"×"_qs);
    EXPECT_EQ(StocktakeCount::typedMark(QStringLiteral("abc")), u"×"_qs);
    EXPECT_EQ(StocktakeCount::typedMark(QStringLiteral(" 　 ")), QString());
}

class StocktakeWindow : public Stocktake {
protected:
    void SetUp() override {
        Stocktake::SetUp();
        three = addProd(QStringLiteral("三個"), 0, 1, 10);
        opening(three, low, 3);
        for (int i = 2; i <= 5; ++i) opening(addProd(QStringLiteral("品%1").arg(i), 0, i, 10), low, i);
        retired = addProd(QStringLiteral("廃番"), 0, 9, 10, true);
    }
    WmotoPcount* loaded() {
        WmotoPcount* w = WmotoPcount::open();
        QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
        return w;
    }
    void scan(WmotoPcount* w, int prod) { w->EFsearchWord->setProdData(prod, QStringLiteral("x")); }
    static void closeWindow(WmotoPcount* w) {
        DialogScript answers;
        // An empty sheet closes without the warning.
        if (w->LBlist->ListCount() > 0) answers.button(QStringLiteral("画面を閉じても良いですか"), 2);
        w->close();
    }
    int three = 0, retired = 0;
};

// Opening: today, the lowest-numbered branch, nothing loaded and counting off. Return
// on the date loads on the job runner; a second Return during a load starts afresh
// with one list, not two.
TEST_P(StocktakeWindow, OpensAndLoadsOnReturn) {
    WmotoPcount* w = WmotoPcount::open();
    EXPECT_EQ(app_->WINmotoPcount, w);
    EXPECT_EQ(w->EFtargetDate->text(), QStringLiteral("2009-10-15"));
    EXPECT_EQ(w->PMshiten1->getValue(), low);
    EXPECT_FALSE(w->CBincludeRetire->isChecked());
    EXPECT_FALSE(w->LBlist->isEnabled());
    EXPECT_FALSE(w->EFsearchWord->isEnabled());
    EXPECT_FALSE(w->PBprint->isEnabled());
    EXPECT_EQ(w->LBlist->ListCount(), 0);

    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    EXPECT_TRUE(w->loading());
    EXPECT_TRUE(w->PWtmp01->isVisible());
    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
    EXPECT_FALSE(w->PWtmp01->isVisible());
    ASSERT_EQ(w->LBlist->ListCount(), 5);
    EXPECT_EQ(w->LBlist->Cell(0, LBlistMotoPcount::kName), QStringLiteral("三個"));
    EXPECT_EQ(w->LBlist->Cell(0, LBlistMotoPcount::kStock), QStringLiteral("3"));
    EXPECT_TRUE(w->LBlist->isEnabled());
    EXPECT_TRUE(w->EFsearchWord->isEnabled());
    EXPECT_TRUE(w->PBprint->isEnabled());
    EXPECT_EQ(WmotoPcount::open(), w);

    // A date that is no date turns counting off at once; Return then loads nothing.
    w->EFtargetDate->setText(QStringLiteral("2009-13-45"));
    EXPECT_FALSE(w->LBlist->isEnabled());
    EXPECT_FALSE(w->PBprint->isEnabled());
    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    EXPECT_FALSE(w->loading());

    // Retired products too: a change of the choice empties the date until it is confirmed.
    w->EFtargetDate->setText(QStringLiteral("2009/10/15"));
    w->CBincludeRetire->click();
    EXPECT_TRUE(w->EFtargetDate->text().isEmpty());
    EXPECT_FALSE(w->EFsearchWord->isEnabled());
    EXPECT_EQ(w->LBlist->ListCount(), 5);  // the old rows stay, disabled
    QTest::keyClicks(w->EFtargetDate, QStringLiteral("2009/10/15"));
    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
    EXPECT_EQ(w->LBlist->ListCount(), 6);
    closeWindow(w);
    EXPECT_EQ(app_->WINmotoPcount, nullptr);
}

// Dates typed with the keys, then Return: a day the calendar lacks is refused in the
// field (a beep, the field marked, the text as typed) and loads nothing, never a sheet for
// a nearby day; letters are refused key by key; a blank date loads nothing; a real day
// loads the sheet for that day and stays as typed.
TEST_P(StocktakeWindow, TypedDatesAreTakenAsTypedOrRefused) {
    WmotoPcount* w = WmotoPcount::open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const TypedDateCase& c : kTypedDates) {
        SCOPED_TRACE(c.text);
        const QDate before = w->loaded().date;
        w->EFtargetDate->setFocus();
        typeDateAndReturn(w->EFtargetDate, c);
        if (c.typed != TypedDate::Day) {
            EXPECT_FALSE(w->loading()) << "nothing is loaded";
            EXPECT_EQ(w->loaded().date, before);
            EXPECT_FALSE(w->PBprint->isEnabled());
            EXPECT_TRUE(w->EFtargetDate->hasFocus());
            EXPECT_EQ(w->EFtargetDate->text(), c.landed());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
        EXPECT_EQ(w->loaded().date, QDate::fromString(c.landed(), Qt::ISODate));
        EXPECT_EQ(w->EFtargetDate->text(), c.landed());
        EXPECT_TRUE(w->PBprint->isEnabled());
    }
    closeWindow(w);
}

// Counting by entering products: one piece each, the mark while the count differs from
// the stock, a product not on the sheet ignored; the field is emptied every time.
TEST_P(StocktakeWindow, CountingByScans) {
    WmotoPcount* w = loaded();
    LBlistMotoPcount* list = w->LBlist;
    QStringList marks;
    for (int i = 0; i < 4; ++i) {
        scan(w, three);
        marks << list->Cell(0, LBlistMotoPcount::kMark);
        EXPECT_EQ(w->EFsearchWord->prodU_CODE, 0);
        EXPECT_TRUE(w->EFsearchWord->text().isEmpty());
    }
    EXPECT_EQ(marks, (QStringList{u"×"_qs, u"×"_qs, QString(), u"×"_qs}));
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kCounted), QStringLiteral("4"));
    EXPECT_EQ(list->ListIndex(), 0);
    scan(w, retired);
    for (int r = 1; r < list->ListCount(); ++r)
        EXPECT_TRUE(list->Cell(r, LBlistMotoPcount::kCounted).isEmpty());
    // A new load starts a fresh sheet.
    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
    EXPECT_TRUE(list->Cell(0, LBlistMotoPcount::kCounted).isEmpty());
    closeWindow(w);
}

// Counting by typing: a click on a count edits it; any entry marks the row; Return,
// Enter, Tab and down go to the count below, up (or Shift) above, neither past an end,
// where Return ends the edit with the count typed; Escape puts back the text the cell had.
TEST_P(StocktakeWindow, CountingByTyping) {
    WmotoPcount* w = loaded();
    LBlistMotoPcount* list = w->LBlist;
    const auto click = [list](int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, column)).center());
    };
    const auto editing = [list] { return list->ActiveCell() ? list->currentIndex().row() : -1; };
    click(1, LBlistMotoPcount::kName);
    EXPECT_EQ(editing(), -1);
    EXPECT_EQ(list->ListIndex(), 1);
    click(0, LBlistMotoPcount::kCounted);
    ASSERT_EQ(editing(), 0);
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("3"));
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kMark), u"×"_qs);  // equal to the stock, marked all the same
    QTest::keyClick(list->ActiveCell(), Qt::Key_Backspace);
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kMark), QString());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Up);
    EXPECT_EQ(editing(), 0);
    const struct {
        Qt::Key key;
        bool shift;
        int row;
    } moves[] = {{Qt::Key_Return, false, 1}, {Qt::Key_Enter, false, 2}, {Qt::Key_Tab, false, 3},
                 {Qt::Key_Down, false, 4},   {Qt::Key_Down, false, 4},  {Qt::Key_Return, false, -1},
                 {Qt::Key_Up, false, 3},     {Qt::Key_Return, true, 2}, {Qt::Key_Up, true, 3}};
    for (const auto& m : moves) {
        AppContext::eventModifiers = [m] {
            return m.shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
        };
        ASSERT_NE(list->ActiveCell(), nullptr);
        if (m.row < 0) QTest::keyClicks(list->ActiveCell(), QStringLiteral("7"));
        QTest::keyClick(list->ActiveCell(), m.key);
        EXPECT_EQ(editing(), m.row) << m.key << " shift " << m.shift;
        if (m.row >= 0) continue;
        // Ended on the last count, with the count kept; a click opens it again.
        EXPECT_EQ(list->Cell(4, LBlistMotoPcount::kCounted), QStringLiteral("7"));
        click(4, LBlistMotoPcount::kCounted);
    }
    AppContext::eventModifiers = [] { return Qt::KeyboardModifiers(); };
    QTest::keyClicks(list->ActiveCell(), QStringLiteral("12"));
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    EXPECT_TRUE(list->Cell(3, LBlistMotoPcount::kCounted).isEmpty());
    closeWindow(w);
}

// The close warning of a sheet with rows: Return ("いいえ") and Escape keep the window;
// "は　い" closes it. An empty sheet, before a first load, closes without it.
TEST_P(StocktakeWindow, CloseWarning) {
    WmotoPcount* w = loaded();
    QPointer<WmotoPcount> alive = w;
    const QString warning = QStringLiteral("画面を閉じても良いですか");
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "いいえ");
        DialogScript answers;
        escape ? answers.escape(warning) : answers.button(warning, 1);
        w->PBreturn->click();
        EXPECT_TRUE(answers.wasShown(QStringLiteral("警告")));
        QCoreApplication::processEvents();
        ASSERT_TRUE(alive);
        EXPECT_TRUE(w->isVisible());
    }
    closeWindow(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);

    alive = WmotoPcount::open();
    ASSERT_EQ(alive->LBlist->ListCount(), 0);
    {
        DialogScript none;  // a box here fails the test
        alive->PBreturn->click();
        EXPECT_TRUE(none.shown().isEmpty());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// A product held by a pass that the sheet does not show (a retired one, retired products
// left off): every figure on the sheet is final, so there is no waiting line, no reload
// after reload, and Shift's file goes out. With retired products on the sheet, the same
// product is shown as not final and the file is refused.
TEST_P(StocktakeWindow, OnlyTheSheetsOwnProductsAreWaitedFor) {
    HeldLedgerRow held(LedgerPass::Side::Stock, retired, 200909);
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(17, 4, 12)));
    WmotoPcount* w = loaded();
    ASSERT_EQ(w->LBlist->ListCount(), 5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->loading()) << "no reload for a product off the sheet";
    EXPECT_FALSE(w->holdWatch()->waiting());
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_FALSE(w->holdWatch()->sign()->isVisible());
    for (int r = 0; r < w->LBlist->ListCount(); ++r)
        EXPECT_NE(w->LBlist->Cell(r, LBlistMotoPcount::kStock), LedgerFreshness::kRecalculating) << r;
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOCHECK-20091015-170412.txt"));
    QFile::remove(path);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);

    QTest::mouseClick(w->CBincludeRetire, Qt::LeftButton);
    w->EFtargetDate->setText(QStringLiteral("2009-10-15"));
    QTest::keyClick(w->EFtargetDate, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->loading(); }, 10000));
    const int row = w->LBlist->rowOf(retired);
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->LBlist->Cell(row, LBlistMotoPcount::kStock), LedgerFreshness::kRecalculating);
    EXPECT_TRUE(w->holdWatch()->sign()->isVisible());
    {
        DialogScript dialogs;
        dialogs.button(LedgerFreshness::kRecalculating, 1);
        QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
    }
    EXPECT_FALSE(QFile::exists(path));
    held.settle();
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->loading() && !w->holdWatch()->waiting(); }, 10000));
    closeWindow(w);
}

// The export: nothing without Shift; with it the file of the day and branch loaded
// (not the date typed since), byte for byte against the golden file: a name with
// quotes, a backslash and a character outside the code page, a TAB inside a name
// written as a space, the counts and marks as shown.
TEST_P(StocktakeWindow, ExportFileByteForByte) {
    addProd(QStringLiteral("O'Brien 'x \\ 𠮷"), 0, 6, 10);
    addProd(QStringLiteral("タブ\t入り"), 0, 7, 10);
    WmotoPcount* w = loaded();
    scan(w, three);
    w->LBlist->setCell(1, LBlistMotoPcount::kCounted, QStringLiteral("2"));
    w->LBlist->setCell(1, LBlistMotoPcount::kMark, u"×"_qs);
    w->EFtargetDate->setText(QStringLiteral("2009-10-20"));
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(17, 4, 9)));
    const QString name = QStringLiteral("ZAIKOCHECK-20091015-170409.txt");
    QFile::remove(QUBRAexportWriter::desktopPath(name));
    w->PBprint->click();
    EXPECT_FALSE(QFile::exists(QUBRAexportWriter::desktopPath(name)));
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    w->PBprint->click();
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("に書けない文字が 1 文字あったため")));
    QFile written(QUBRAexportWriter::desktopPath(name));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(TALVEX_TESTS_DIR "/golden/ZAIKOCHECK.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
    closeWindow(w);
}

// Before a first load the export still writes its two head lines, of the date typed and
// the branch chosen, and no row.
TEST_P(StocktakeWindow, ExportBeforeAFirstLoadWritesTheHeadLines) {
    WmotoPcount* w = WmotoPcount::open();
    ASSERT_FALSE(w->loaded().date.isValid());
    w->PMshiten1->setValue(main);
    w->EFtargetDate->setText(QStringLiteral("2009/10/3"));
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(17, 4, 10)));
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOCHECK-20091015-170410.txt"));
    QFile::remove(path);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    w->execPrint();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringDecoder shiftJis("Shift_JIS");
    const QString text = shiftJis(written.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines,
              (QStringList{u"2009-10-03 00:00:00（本社）"_qs, u"品名\t計算在庫数\t実計数"_qs, QString()}));
    closeWindow(w);
}

// A Desktop where no file can be made: the beep and the message, and no file.
TEST_P(StocktakeWindow, UnwritableDesktopIsTold) {
    WmotoPcount* w = loaded();
    const QString desktop = QFileInfo(QUBRAexportWriter::desktopPath(QStringLiteral("x"))).absolutePath();
    QDir(desktop).removeRecursively();
    {
        QFile blocker(desktop);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    expectToldOnce(QStringLiteral("ファイル保存に失敗しました\n保存先のフォルダがありません。"),
                   [&] { w->PBprint->click(); });
    QFile::remove(desktop);
    closeWindow(w);
}

// On a full disk the sheet says so once and leaves no file cut short: a file of that
// name written before stays as it was.
TEST_P(StocktakeWindow, FullDiskIsToldAndCutsNoFile) {
    WmotoPcount* w = loaded();
    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(17, 4, 9)));
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    expectFullDiskTold(QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOCHECK-20091015-170409.txt")),
                       QStringLiteral("ファイル保存に失敗しました\nディスクの空き容量が不足しています。"),
                       {0, 40}, [&] { w->PBprint->click(); });
    closeWindow(w);
}

// A product whose ledger a pass holds, its months from September already removed: the
// sheet shows no stock of it at once (no wait for the holder), its scans are counted
// without a mark, and Shift's file is refused with one box and not written. Once the
// holder is done the sheet's stock is calculated again by itself, the counts kept, and
// the file goes out with the finished figure.
TEST_P(StocktakeWindow, AHeldLedgerIsNeitherShownNorWrittenAsFinal) {
    slip(4, low, {2009, 8, 20}, three, 1);
    slip(4, low, {2009, 9, 20}, three, 1);
    buildLedger();
    HeldLedgerRow held(LedgerPass::Side::Stock, three, 200909);
    held.dropMonthsFrom(200909);  // read now, the sheet would say 2
    // What a window that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    QElapsedTimer waited;
    waited.start();
    WmotoPcount* w = loaded();
    EXPECT_LT(waited.elapsed(), 5000) << "the sheet does not wait for the holder";
    LBlistMotoPcount* list = w->LBlist;
    ASSERT_EQ(list->Cell(0, LBlistMotoPcount::kName), QStringLiteral("三個"));
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kStock), LedgerFreshness::kRecalculating);
    EXPECT_EQ(list->Cell(1, LBlistMotoPcount::kStock), QStringLiteral("2"));
    ASSERT_TRUE(w->holdWatch()->sign());
    EXPECT_TRUE(w->holdWatch()->sign()->isVisible());
    scan(w, three);
    scan(w, three);
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kCounted), QStringLiteral("2"));
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kMark), QString());

    QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(17, 4, 11)));
    const QString path = QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKOCHECK-20091015-170411.txt"));
    QFile::remove(path);
    AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    {
        DialogScript dialogs;
        dialogs.button(LedgerFreshness::kRecalculating, 1);
        QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(dialogs.shown().size(), 1);
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown()[0].text,
                      LedgerFreshness::refusal(LedgerPass::Side::Stock, LedgerFreshness::Use::Export));
        }
    }
    EXPECT_FALSE(QFile::exists(path)) << "nothing written from a marked ledger";

    // The holder writes the product's months again and is done.
    buildLedger();
    held.settle();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !w->loading() && list->Cell(0, LBlistMotoPcount::kStock) == QStringLiteral("1"); },
        10000));
    EXPECT_FALSE(w->holdWatch()->waiting());
    EXPECT_FALSE(w->holdWatch()->sign()->isVisible());
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kCounted), QStringLiteral("2"));
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kMark), u"×"_qs);
    QTest::mouseClick(w->PBprint, Qt::LeftButton, Qt::ShiftModifier);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringDecoder shiftJis("Shift_JIS");
    const QString text = shiftJis(written.readAll());
    EXPECT_TRUE(text.contains(u"\r\n三個\t1\t2\t×\t\r\n"_qs));
    closeWindow(w);
}

TALVEX_BOTH_ENGINES(Stocktake);
TALVEX_BOTH_ENGINES(StocktakeWindow);

// A sale of 三個 saved on another workstation and rebuilt by that workstation's pass, with
// no notice reaching this one: within the poll the sheet reads its stock again, as stored.
TEST_P(StocktakeWindow, AProductRebuiltByAnotherWorkstationIsReadAgainWithinThePoll) {
    buildLedger();
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    WmotoPcount* w = loaded();
    LBlistMotoPcount* list = w->LBlist;
    ASSERT_EQ(list->Cell(0, LBlistMotoPcount::kName), QStringLiteral("三個"));
    ASSERT_EQ(list->Cell(0, LBlistMotoPcount::kStock), QStringLiteral("3"));
    std::thread other([&] {
        slip(4, low, {2009, 10, 1}, three, 1);
        requireDone(MSTprod().LIBsetUpdateDate(three, QStringLiteral("2009-10-01")));
        requireDone(LedgerPass(LedgerPass::Side::Stock).run());
    });
    other.join();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->Cell(0, LBlistMotoPcount::kStock) == QStringLiteral("2") && !w->loading(); },
        3000))
        << list->Cell(0, LBlistMotoPcount::kStock).toStdString();
    EXPECT_EQ(list->Cell(0, LBlistMotoPcount::kStock), sheet(low, false).value(QStringLiteral("三個")));
    LedgerChangeWatch::pollMs = savedPoll;
    closeWindow(w);
}

}  // namespace
