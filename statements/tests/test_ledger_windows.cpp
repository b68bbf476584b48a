#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <QPushButton>

#include <thread>

#include "data/MSTcust.h"
#include "ledger/LedgerChangeWatch.h"

#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerHoldWatch.h"
#include "ledger/tests/HeldElsewhere.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "ledger/tests/ProgramPass.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "statements/LBlistMotoK.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "statements/LBlistMotoKbyCUSTwithRepair.h"
#include "statements/WmotoKbyCUST.h"
#include "statements/WmotoKlist.h"
#include "statements/WseikyuShiharai.h"
#include "statements/tests/StatementsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/RefusedCell.h"
#include "testsupport/UserTyping.h"

namespace {

class LedgerWindows : public StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        cust = addPartner({QStringLiteral("O'Brien商会"),
                           QStringLiteral("オブライエン"),
                           true,
                           false,
                           20,
                           0,
                           {2000, 2000, 0, 0}});
        slip(4, cust, QStringLiteral("2009-03-10"), QStringLiteral("2009-03-20"), 10000, 500);
        slip(5, cust, QStringLiteral("2009-05-10"), QStringLiteral("2009-05-20"), 4000);
        runPass();
    }
    static void type(LBlistMotoKbyCUSTwithRepair* list, int row, const QString& text) {
        list->EditCell(row, LBlistMotoKbyCUSTwithRepair::kCorrection);
        QLineEdit* editor = list->ActiveCell();
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    struct Stored {
        bool flag;
        QString amount;
    };
    Stored stored(int month) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select UD02FLGbeforeRepair,UD02beforeRepair,UM02FLGbeforeRepair from TBLmotoK "
                           "where custU_CODE=? and targetYM=?"),
            {cust, month});
        EXPECT_FALSE(rs.IdxField(3).BooleanValue()) << "another group written";
        return {rs.IdxField(1).BooleanValue(),
                QUBRAcurrency::fromDouble(rs.IdxField(2).DoubleValue()).toString()};
    }
    QString mark() {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select X_updateDate from TBLcust where U_CODE=?"), {cust});
        return rs.IdxField(1).DateXvalue().left(10);
    }
    // The counterpart's ledger rows whole, and its mark.
    std::pair<QVector<QVector<QVariant>>, QString> ledgerAndMark() {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select * from TBLmotoK where custU_CODE=? order by U_CODE"), {cust});
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < rs.RecordCount(); ++i) rows << rs.row(i);
        return {rows, mark()};
    }
    // June's sales of the counterpart past what the ledger holds, and its mark set as another
    // workstation's save sets it: its rebuild is refused.
    void overflowAndMark() {
        for (int i = 0; i < 10; ++i)
            slip(4, cust, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 99'999'999'999'999);
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {cust}));
    }
    void clearMark() {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set X_updateDate='1900-01-01 00:00:00' where U_CODE=?"), {cust}));
    }
    // The months window opened on the counterpart marked for a rebuild that is refused: the
    // box that tells it answered.
    WmotoKbyCUST* openRefused(DialogScript& dialogs) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {cust}));
        dialogs.button(QStringLiteral("再計算できません"), 1);
        auto* w = new WmotoKbyCUST;
        w->start(cust, true, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
        return w;
    }
    int cust = 0;
};

// The month-by-month window of the sales closing-day ledger: months from March to July,
// a correction set, withdrawn and refused as typed, each write marking the counterpart
// from the month's first day and asking the passes; the rebuilt months then agree
// with the test's own ledger, and the window counts as an open editor until closed.
TEST_P(LedgerWindows, CorrectionsThroughTheWindow) {
    auto* w = new WmotoKbyCUST;
    w->start(cust, true, true);
    EXPECT_EQ(app_->WINcounter, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("請求台帳一覧表(月別)"));
    EXPECT_EQ(w->STtitleText->text(), w->windowTitle());
    EXPECT_EQ(w->STcustInfo->text(), QStringLiteral("O'Brien商会株式会社"));
    LBlistMotoKbyCUSTwithRepair* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 5);
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("2009/07"));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("2009/05"));
    EXPECT_EQ(list->Cell(4, 1), QStringLiteral("2009/03"));
    EXPECT_EQ(list->CellType(1, 3), QUBRAlistModel::TypeNormal);  // June: no stored row
    EXPECT_EQ(list->CellType(2, 3), QUBRAlistModel::TypeEditable);
    const QString carried = list->Cell(2, 2).trimmed();  // May's carried-over balance, 12,500
    EXPECT_EQ(carried, QStringLiteral("12,500"));
    EXPECT_EQ(list->Cell(1, 8).trimmed(), QStringLiteral("8,500"));  // June carries May's closing balance

    const struct {
        QString typed;
        bool valid;
        bool flag;
        QString amount;
    } cases[] = {
        {QStringLiteral("12,345"), true, true, QStringLiteral("12345")},
        {QStringLiteral("0"), true, true, QStringLiteral("0")},
        {QString(), true, false, QStringLiteral("0")},
        {QStringLiteral("-5000"), true, true, QStringLiteral("-5000")},
        {QStringLiteral("　"), true, false, QStringLiteral("0")},
        {QStringLiteral("１２３"), true, true, QStringLiteral("123")},
        {QStringLiteral("abc"), false, true, QStringLiteral("123")},
        {QStringLiteral("1e20"), false, true, QStringLiteral("123")},
        {QStringLiteral("1.5"), false, true, QStringLiteral("123")},
        {QStringLiteral("O'Brien 'x \\ 𠮷"), false, true, QStringLiteral("123")},
        {carried, true, false, QStringLiteral("0")},
        {QStringLiteral("-5000"), true, true, QStringLiteral("-5000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        clearMark();
        const int beeps = QUBRAseam::beepCount();
        const int starts = jobs_.starts;
        const QString before = list->Cell(2, 3);
        DialogScript dialogs;
        if (!c.valid) dialogs.button(QStringLiteral("整数で入力"), 1);
        type(list, 2, c.typed);
        EXPECT_EQ(stored(200905).flag, c.flag);
        EXPECT_EQ(stored(200905).amount, c.amount);
        if (c.valid) {
            EXPECT_EQ(QUBRAseam::beepCount(), beeps);
            EXPECT_EQ(mark(), QStringLiteral("2009-05-01"));
            EXPECT_EQ(jobs_.starts, starts + 1);
        } else {
            // Refused with the word and kept as typed; Escape there puts back what is stored.
            expectRefusedAsTyped(*list, dialogs, 2, 3, c.typed, MotoKcorrection::notWholeWord(), before, [&] {
                EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
                EXPECT_EQ(mark(), QStringLiteral("1900-01-01"));
                EXPECT_EQ(jobs_.starts, starts);
            });
        }
    }
    // One click on a stored month's correction cell starts editing it; on June's, nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 3)).center());
    EXPECT_FALSE(list->ActiveCell());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 3)).center());
    ASSERT_TRUE(list->ActiveCell());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(stored(200905).amount, QStringLiteral("-5000"));
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->WINcounter, 0);

    // The pass rebuilds from May with the correction; a new window shows it.
    corrections_[cust][{200905, 0}] = -5000;
    runMarked();
    EXPECT_EQ(LedgerModel::storedAccounts(cust), model(cust));
    auto* again = new WmotoKbyCUST;
    again->start(cust, true, true);
    EXPECT_EQ(again->LBlist->Cell(2, 3).trimmed(), QStringLiteral("-5,000"));
    EXPECT_EQ(
        again->LBlist->Cell(0, 8).trimmed(),
        QUBRAformat::number(QUBRAcurrency::fromWhole(model(cust).at({0, 200905})[6]), QUBRAformat::kWhole));
    again->close();

    // A code without a counterpart: the data-fault text and a single "取引なし" row.
    auto* none = new WmotoKbyCUST;
    none->start(cust + 100, false, false);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("仕入元帳一覧表(月別)"));
    EXPECT_EQ(none->STcustInfo->text(), QStringLiteral("※※ データ異常 ※※"));
    ASSERT_EQ(none->LBlist->ListCount(), 1);
    EXPECT_EQ(none->LBlist->Cell(0, 1), QStringLiteral("取引なし"));
    EXPECT_EQ(none->LBlist->Heading(4), QStringLiteral("支払"));
    none->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->WINcounter, 0);
}

// A correction that is no whole number, or past what the amount column holds (the
// currency's range), or with which its month or a later one would pass it (the balance
// rolled on as a rebuild rolls it, a later month's own correction standing), is refused
// with its word, kept as typed in its cell and opened again to be corrected: the months'
// rows, the counterpart's mark and the passes as they were; Escape there shows what is
// stored. A correction at the very edge is stored whole. March sells 10,000 and 500 tax,
// May receives 4,000 and June 20,000.
TEST_P(LedgerWindows, ACorrectionThatWouldPassTheLedgersRangeIsRefusedAndKeptAsTyped) {
    slip(5, cust, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 20000);
    runPass();
    auto* w = new WmotoKbyCUST;
    w->start(cust, true, true);
    LBlistMotoKbyCUSTwithRepair* list = w->LBlist;
    ASSERT_EQ(list->Cell(1, 1), QStringLiteral("2009/06"));
    ASSERT_EQ(list->Cell(2, 1), QStringLiteral("2009/05"));
    ASSERT_EQ(list->Cell(4, 1), QStringLiteral("2009/03"));
    const QString pastRow = MotoKcorrection::refusalWord(), notWhole = MotoKcorrection::notWholeWord();
    const auto pastLedger = [](const char* month) {
        return QStringLiteral(
                   "訂正額が大きすぎます。\n取引先「O'Brien商会株式会社」の %1：元帳の数字が桁あふれ"
                   "になります（922,337,203,685,477 まで）。元帳は作り直していません。")
            .arg(QString::fromUtf8(month));
    };
    const struct {
        int row;
        bool mayCorrected;  // May's own correction of 0 first
        QString typed;
        QString word;  // empty: stored as typed
        QString stored;
    } entries[] = {
        {2, false, QStringLiteral("999,999,999,999,999"), pastRow, {}},
        {2, false, QStringLiteral("922337203685478"), pastRow, {}},
        {2, false, QStringLiteral("-922,337,203,685,478"), pastRow, {}},
        {2, false, QStringLiteral("99999999999999999999"), pastRow, {}},
        {2, false, QStringLiteral("abc"), notWhole, {}},
        {2, false, QStringLiteral("1e20"), notWhole, {}},
        {2, false, QStringLiteral("922,337,203,685,477"), {}, QStringLiteral("922337203685477")},
        {2, false, QStringLiteral("-922,337,203,661,477"), {}, QStringLiteral("-922337203661477")},
        {2, false, QStringLiteral("-922,337,203,661,478"), pastLedger("2009/06"), {}},
        {2, false, QStringLiteral("-922337203685477"), pastLedger("2009/05"), {}},
        {4, false, QStringLiteral("922,337,203,674,977"), {}, QStringLiteral("922337203674977")},
        {4, false, QStringLiteral("922,337,203,674,978"), pastLedger("2009/03"), {}},
        {4, false, QStringLiteral("-922,337,203,671,977"), {}, QStringLiteral("-922337203671977")},
        {4, false, QStringLiteral("-922,337,203,671,978"), pastLedger("2009/06"), {}},
        {4, true, QStringLiteral("-922,337,203,685,477"), {}, QStringLiteral("-922337203685477")},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(e.row).arg(e.typed).toStdString());
        // Each from the ledger as built, May's own correction as the case has it.
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmotoK set UD02FLGbeforeRepair=?,UD02beforeRepair=0 where custU_CODE=?"),
            {false, cust}));
        if (e.mayCorrected)
            requireDone(QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral(
                    "update TBLmotoK set UD02FLGbeforeRepair=? where custU_CODE=? and targetYM=200905"),
                {true, cust}));
        list->refreshData();
        clearMark();
        const auto before = ledgerAndMark();
        const QString shown = list->Cell(e.row, 3);
        const int starts = jobs_.starts;
        DialogScript dialogs;
        if (!e.word.isEmpty()) dialogs.button(e.word.section(u'\n', 0, 0), 1);
        type(list, e.row, e.typed);
        if (e.word.isEmpty()) {
            EXPECT_EQ(stored(e.row == 2 ? 200905 : 200903).flag, true);
            EXPECT_EQ(stored(e.row == 2 ? 200905 : 200903).amount, e.stored);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            continue;
        }
        // Left again, a correction is written again: the rows are compared before that.
        expectRefusedAsTyped(*list, dialogs, e.row, 3, e.typed, e.word, shown, [&] {
            EXPECT_EQ(ledgerAndMark(), before);
            EXPECT_EQ(jobs_.starts, starts);
        });
    }
    w->close();
}

// A ledger that cannot be rebuilt (a correction written before it was refused) shows its
// months all the same, under the line that says so; its correction changed there, the
// pass rebuilds it and the months show final again.
TEST_P(LedgerWindows, ALedgerThatCannotBeRebuiltShowsItsMonthsForTheCorrectionToBeChanged) {
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmotoK set UD02FLGbeforeRepair=?,UD02beforeRepair=922337203685477 where "
                       "custU_CODE=? and targetYM=200903"),
        {true, cust}));
    DialogScript dialogs;
    WmotoKbyCUST* w = openRefused(dialogs);
    LBlistMotoKbyCUSTwithRepair* list = w->LBlist;
    EXPECT_EQ(dialogs.shown().size(), 1);
    ASSERT_EQ(list->firstMonthRow(), 1);
    EXPECT_EQ(list->Cell(0, 1),
              QStringLiteral("取引先の残高を再計算できません。元帳の数字が桁あふれになります。"));
    EXPECT_NE(list->CellType(0, 3), QUBRAlistModel::TypeEditable);
    ASSERT_EQ(list->ListCount(), 6);
    EXPECT_EQ(list->months().size(), 5);
    EXPECT_EQ(list->Cell(5, 1), QStringLiteral("2009/03"));
    EXPECT_EQ(list->Cell(5, 3).trimmed(), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(list->CellType(5, 3), QUBRAlistModel::TypeEditable);

    type(list, 5, QString());
    EXPECT_FALSE(stored(200903).flag);
    runMarked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->firstMonthRow() == 0; }));
    EXPECT_EQ(list->ListCount(), 5);
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("2009/07"));
    EXPECT_EQ(LedgerModel::storedAccounts(cust), model(cust));
    EXPECT_EQ(dialogs.shown().size(), 1);
    w->close();
}

// A correction stored before such figures were refused, its cell clicked and left as it
// is (Escape, another cell, 戻る, the close box): nothing is refused, written or marked,
// and the window lets the user go. The refusal is for a figure typed.
TEST_P(LedgerWindows, AStoredCorrectionPastTheRangeLeftAsItIsIsNeitherRefusedNorWritten) {
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmotoK set UD02FLGbeforeRepair=?,UD02beforeRepair=922337203685477 where "
                       "custU_CODE=? and targetYM=200903"),
        {true, cust}));
    enum class Leave { Escape, OtherCell, ReturnButton, CloseBox };
    for (const Leave how : {Leave::Escape, Leave::OtherCell, Leave::ReturnButton, Leave::CloseBox}) {
        SCOPED_TRACE(int(how));
        DialogScript dialogs;
        QPointer<WmotoKbyCUST> w = openRefused(dialogs);
        LBlistMotoKbyCUSTwithRepair* list = w->LBlist;
        const auto rowOf = [list](const char* month) {
            for (int r = 0; r < list->ListCount(); ++r)
                if (list->Cell(r, 1) == QString::fromUtf8(month)) return r;
            return -1;
        };
        const int march = rowOf("2009/03"), may = rowOf("2009/05");
        ASSERT_GE(march, 0);
        ASSERT_GE(may, 0);
        const QString shown = list->Cell(march, 3);
        ASSERT_EQ(shown.trimmed(), QStringLiteral("922,337,203,685,477"));
        const auto before = ledgerAndMark();
        const int starts = jobs_.starts;
        const auto click = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 3)).center());
        };
        click(march);
        ASSERT_TRUE(list->ActiveCell());
        switch (how) {
            case Leave::Escape:
                QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
                break;
            case Leave::OtherCell:
                click(may);
                QCoreApplication::processEvents();
                ASSERT_TRUE(list->ActiveCell());
                QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
                break;
            case Leave::ReturnButton:
                QTest::mouseClick(w->PBreturn, Qt::LeftButton);
                break;
            case Leave::CloseBox:
                w->close();
                break;
        }
        QTest::qWait(20);
        // Only the box of the ledger that cannot be rebuilt, told as the window opened.
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(ledgerAndMark(), before);
        EXPECT_EQ(jobs_.starts, starts);
        if (how == Leave::Escape || how == Leave::OtherCell) {
            EXPECT_FALSE(list->ActiveCell());
            EXPECT_EQ(list->Cell(march, 3), shown);
            EXPECT_TRUE(w->isVisible());
            w->close();
        } else {
            EXPECT_TRUE(!w || !w->isVisible()) << "the window goes";
        }
        QCoreApplication::processEvents();
    }
}

// A counterpart whose month's sales pass what the currency holds cannot be rebuilt: its
// months window says so once, naming it and the month, waits no more and shows no month
// as final (its months under the line that says so); reading its months again says
// nothing more.
TEST_P(LedgerWindows, ALedgerThatCannotBeRebuiltIsToldOnceAndNotWaitedFor) {
    for (int i = 0; i < 10; ++i)
        slip(4, cust, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 99'999'999'999'999);
    DialogScript dialogs;
    WmotoKbyCUST* w = openRefused(dialogs);
    EXPECT_EQ(dialogs.shown().value(0).text,
              QStringLiteral(
                  "取引先の残高を再計算できません。\n取引先「O'Brien商会株式会社」の 2009/06："
                  "元帳の数字が桁あふれになります（922,337,203,685,477 まで）。元帳は作り直していません。\n"
                  "その月までの伝票の金額か、残高の訂正を直すと再計算できます。"));
    const QString line = QStringLiteral("取引先の残高を再計算できません。元帳の数字が桁あふれになります。");
    EXPECT_EQ(w->LBlist->Cell(0, 1), line);
    EXPECT_EQ(w->LBlist->firstMonthRow(), 1);
    EXPECT_EQ(w->LBlist->ListCount(), w->LBlist->months().size() + 1);
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    // A rebuild notice of the pass (another counterpart's) reads the months again: told no more.
    app_->ledgerNotices.tellAccountsRebuilt(0);
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(w->LBlist->Cell(0, 1), line);
    w->close();
}

// One refused rebuild is told once, whichever windows are open: the two lists of counterparts
// that find it and an unrelated counterpart's months window beside them raise one box between
// them; each list's line says it, and their next looks tell nothing more.
TEST_P(LedgerWindows, ARefusedRebuildIsToldOnceWhateverWindowsAreOpen) {
    const int other =
        addPartner({QStringLiteral("西商会"), QStringLiteral("ニシ"), true, false, 20, 0, {0, 0, 0, 0}});
    slip(4, other, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 3000);
    runPass();
    auto* months = new WmotoKbyCUST;
    months->start(other, true, true);
    overflowAndMark();
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    WmotoKlist* ledger = WmotoKlist::open(true, false);
    WmotoKlist* closing = WmotoKlist::open(true, true);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.pending(), 0);
    const QString line = QStringLiteral("取引先の残高を再計算できません。元帳の数字が桁あふれになります。");
    for (WmotoKlist* w : {ledger, closing}) {
        ASSERT_TRUE(w->holdWatch()->sign());
        EXPECT_EQ(w->holdWatch()->sign()->text(), line);
    }
    // A rebuild notice of the pass (another counterpart's): every list looks again, told no more.
    app_->ledgerNotices.tellAccountsRebuilt(other);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    closing->PBnext->click();
    closing->PBbefore->click();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{ledger, closing, months}) w->close();
}

// The accounts pass as the program runs it: a counterpart whose rebuild it is refused is told
// once in the lists already open, each saying so on its line; once its slips are mended and the
// pass has rebuilt it, the lines clear by themselves.
TEST_P(LedgerWindows, ARefusedRebuildOfTheProgramsPassIsToldAndClearsOnceMended) {
    WmotoKlist* ledger = WmotoKlist::open(true, false);
    WmotoKlist* closing = WmotoKlist::open(true, true);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    overflowAndMark();
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    runTheProgramsPass(LedgerPass::Side::Accounts, app_->ledgerNotices);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.pending(), 0);
    const QString line = QStringLiteral("取引先の残高を再計算できません。元帳の数字が桁あふれになります。");
    for (WmotoKlist* w : {ledger, closing}) {
        ASSERT_TRUE(w->holdWatch()->sign());
        EXPECT_FALSE(w->holdWatch()->sign()->isHidden());
        EXPECT_EQ(w->holdWatch()->sign()->text(), line);
    }
    requireDone(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where cust1U_CODE=? and date1>=?"),
                                {cust, QStringLiteral("2009-06-01 00:00:00")}));
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00' where U_CODE=?"), {cust}));
    runTheProgramsPass(LedgerPass::Side::Accounts, app_->ledgerNotices);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ledger->holdWatch()->sign()->isHidden() && closing->holdWatch()->sign()->isHidden(); },
        10000));
    EXPECT_EQ(dialogs.shown().size(), 1);
    ledger->close();
    closing->close();
}

// A counterpart marked after the lists were read, whose rebuild this workstation's pass is
// refused: told once between the lists already open (one box for all), each list's line says
// that it cannot be recalculated, and the pass's next refusal tells nothing more.
TEST_P(LedgerWindows, ARefusedRebuildOfThePassIsToldOnceInTheListsAlreadyOpen) {
    WmotoKlist* ledger = WmotoKlist::open(true, false);
    WseikyuShiharai* statements = WseikyuShiharai::open(true, true);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    overflowAndMark();
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できません"), 1);
    LedgerPass pass(LedgerPass::Side::Accounts);
    pass.refused = [this](qint32 code, const QString& word) {
        app_->ledgerNotices.tellRebuildRefused(false, code, word);
    };
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(pass.run().refused());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("O'Brien商会株式会社")));
    EXPECT_EQ(dialogs.pending(), 0);
    const QString line = QStringLiteral("取引先の残高を再計算できません。元帳の数字が桁あふれになります。");
    for (LedgerHoldWatch* watch : {ledger->holdWatch(), statements->holdWatch()}) {
        ASSERT_TRUE(watch->sign());
        EXPECT_TRUE(watch->sign()->isVisible());
        EXPECT_EQ(watch->sign()->text(), line);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ledger, statements}) w->close();
}

// A correction and its withdrawal reach the open window's other figures as soon as the
// pass has rebuilt the counterpart (its notice), where the user left the list; a notice
// that comes while a correction is typed waits until the editor closes.
TEST_P(LedgerWindows, TheMonthsFollowTheRebuildOfTheirCounterpart) {
    auto* w = new WmotoKbyCUST;
    w->start(cust, true, true);
    LBlistMotoKbyCUSTwithRepair* list = w->LBlist;
    ASSERT_EQ(list->ListCount(), 5);
    const auto finals = [&] {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) out << list->Cell(r, 8).trimmed();
        return out;
    };
    // What the test's own ledger gives, July down to March: the months without a slip
    // carry the one before.
    const auto modelFinals = [&] {
        QStringList out;
        for (int month : {200905, 200905, 200905, 200903, 200903})
            out << QUBRAformat::number(QUBRAcurrency::fromWhole(model(cust).at({0, month})[6]),
                                       QUBRAformat::kWhole);
        return out;
    };
    const QStringList before = finals();
    ASSERT_EQ(before, modelFinals());

    type(list, 2, QStringLiteral("-5000"));
    EXPECT_EQ(finals(), before) << "the pass has not run yet";
    const int selected = list->ListIndex();
    ASSERT_GE(selected, 0);
    corrections_[cust][{200905, 0}] = -5000;
    runMarked();
    QCoreApplication::processEvents();
    EXPECT_NE(finals(), before);
    EXPECT_EQ(finals(), modelFinals());
    EXPECT_EQ(list->Cell(2, 3).trimmed(), QStringLiteral("-5,000"));
    EXPECT_EQ(list->ListIndex(), selected);

    // Withdrawn, and rebuilt while March's correction is being typed.
    type(list, 2, QString());
    corrections_[cust].erase({200905, 0});
    list->EditCell(4, LBlistMotoKbyCUSTwithRepair::kCorrection);
    ASSERT_TRUE(list->ActiveCell());
    const QStringList corrected = finals();
    runMarked();
    QCoreApplication::processEvents();
    EXPECT_EQ(finals(), corrected) << "not under the open editor";
    ASSERT_TRUE(list->ActiveCell());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->ActiveCell());
    EXPECT_EQ(finals(), before);
    EXPECT_EQ(list->Cell(2, 3).trimmed(), QString());
    w->close();
}

// The month list window: title per mode, the working month, bounded fields and steps,
// the search field, the double-click into a counterpart's months, and its slot.
TEST_P(LedgerWindows, MonthListWindow) {
    WmotoKlist* w = WmotoKlist::open(false, false);
    EXPECT_EQ(app_->WINmotoKlistSM, w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("仕入元帳一覧表"));
    EXPECT_EQ(w->LBlist->ListCount(), 0);
    EXPECT_FALSE(w->PBprint->isEnabled());
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->WINmotoKlistSM, nullptr);

    w = WmotoKlist::open(true, true);
    EXPECT_EQ(WmotoKlist::open(true, true), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("売上台帳一覧表"));
    EXPECT_EQ(w->STtitleText->text(), QStringLiteral("売上台帳一覧表"));
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2009"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("7"));
    ASSERT_EQ(w->LBlist->ListCount(), 1);
    EXPECT_TRUE(w->PBprint->isEnabled());
    EXPECT_EQ(w->LBlistTotal->Cell(0, 9), w->LBlist->Cell(0, 9));

    // Steps: 2009/1 back to 2008/12; 2000/1 back goes nowhere, with a beep.
    w->EFmonth->setText(QStringLiteral("1"));
    w->PBbefore->click();
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2008"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("12"));
    EXPECT_EQ(w->LBlist->targetYM(), 200812);
    w->EFyear->setText(QStringLiteral("2000"));
    w->EFmonth->setText(QStringLiteral("1"));
    QTest::keyClick(w->EFmonth, Qt::Key_Return);
    int beeps = QUBRAseam::beepCount();
    w->PBbefore->click();
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2000"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("1"));
    w->EFyear->setText(QStringLiteral("2099"));
    w->EFmonth->setText(QStringLiteral("12"));
    w->PBnext->click();
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2099"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("12"));
    // "13" in the month: the step normalises to December, then January of the next year.
    w->EFyear->setText(QStringLiteral("2009"));
    w->EFmonth->setText(QStringLiteral("13"));
    w->PBnext->click();
    EXPECT_EQ(w->EFyear->text(), QStringLiteral("2010"));
    EXPECT_EQ(w->EFmonth->text(), QStringLiteral("1"));
    // Return in the month bounds the fields before the load, with a beep.
    w->EFyear->setText(QStringLiteral("1999"));
    w->EFmonth->setText(QStringLiteral("0"));
    beeps = QUBRAseam::beepCount();
    QTest::keyClick(w->EFmonth, Qt::Key_Return);
    EXPECT_GT(QUBRAseam::beepCount(), beeps);
    EXPECT_EQ(w->LBlist->targetYM(), 200001);

    // Back to July; the double-click opens the counterpart's months in the same group.
    w->EFyear->setText(QStringLiteral("2009"));
    w->EFmonth->setText(QStringLiteral("7"));
    QTest::keyClick(w->EFmonth, Qt::Key_Return);
    w->LBlist->setListIndex(0);
    EXPECT_EQ(w->custU_CODE(), cust);
    const int counter = app_->WINcounter;
    w->LBlist->DoubleClick();
    EXPECT_EQ(app_->WINcounter, counter + 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* byCust = qobject_cast<WmotoKbyCUST*>(top); byCust && byCust->isVisible()) {
            EXPECT_EQ(byCust->windowTitle(), QStringLiteral("請求台帳一覧表(月別)"));
            byCust->close();
        }
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->WINcounter, counter);

    // Escape in the search field clears it and the current counterpart.
    QTest::keyClick(w->EFcust, Qt::Key_Escape);
    EXPECT_EQ(w->custU_CODE(), 0);
    EXPECT_EQ(w->LBlist->ListIndex(), -1);
    w->close();
}

// The month list's search field keeps its counterpart until it is emptied or its whole
// text is replaced (typed or pasted over): then Return looks up the one now named and
// selects its row. Typing into a part of the name keeps the counterpart.
TEST_P(LedgerWindows, TheMonthListsSearchFieldsWholeTextReplacedIsANewSearch) {
    const int other = addPartner({QStringLiteral("川田"), QStringLiteral("カワダ")});
    slip(4, other, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-20"), 3000);
    runPass();
    const std::pair<int, const char*> named[] = {{cust, "オブライエン"}, {other, "カワダ"}};
    for (const auto& [code, word] : named)
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set X_searchStr=? where U_CODE=?"),
                                            {QUBRAmakeSearchStr(QString::fromUtf8(word)), code}));
    WmotoKlist* w = WmotoKlist::open(true, true);
    ASSERT_EQ(w->LBlist->ListCount(), 2);
    w->EFcust->setFocus();
    for (const ReplaceBy how : {ReplaceBy::Keys, ReplaceBy::MenuPaste})
        for (const auto& [code, word] : named) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(nameOf(how))).arg(code).toStdString());
            replaceWhole(w->EFcust, QString::fromUtf8(word), how);
            EXPECT_EQ(w->custU_CODE(), 0);
            EXPECT_EQ(w->LBlist->ListIndex(), -1);
            DialogScript dialogs;
            QTest::keyClick(w->EFcust, Qt::Key_Return);
            EXPECT_EQ(w->custU_CODE(), code);
            EXPECT_EQ(w->LBlist->custCodeAt(w->LBlist->ListIndex()), code);
        }
    w->EFcust->end(false);
    typeText(w->EFcust, QStringLiteral("x"));
    EXPECT_EQ(w->custU_CODE(), other);
    EXPECT_EQ(w->LBlist->custCodeAt(w->LBlist->ListIndex()), other);
    w->close();
}

// The month list is not printed while a counterpart's ledger is held by a pass elsewhere,
// its later months already removed: its totals say so, the user is told once on print and
// no page is made. Once the holder lets go, the window reads the month again by itself.
TEST_P(LedgerWindows, TheMonthListIsNotPrintedWhileALedgerIsHeld) {
    HeldLedgerRow held(LedgerPass::Side::Accounts, cust, 200905);
    held.dropMonthsFrom(200905);
    bool paged = false;
    QUBRAprintJob::setTarget([&paged](const PageSetup&) {
        paged = true;
        return std::make_shared<QUBRArecorderGraphics>(842, 595);
    });
    WmotoKlist* w = WmotoKlist::open(true, true);
    const auto totals = [w] {
        QStringList out;
        for (int c : {3, 5, 6, 7, 8, 9}) out << w->LBlistTotal->Cell(0, c);
        return out;
    };
    EXPECT_EQ(totals(), QStringList(6, LedgerFreshness::kRecalculating));
    EXPECT_TRUE(w->holdWatch()->waiting());
    ASSERT_TRUE(w->PBprint->isEnabled());
    {
        DialogScript dialogs;
        dialogs.button(LedgerFreshness::kNoPrintYet.left(8), 1);
        w->PBprint->click();
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_FALSE(paged);

    held.letGo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !totals().contains(LedgerFreshness::kRecalculating); }, 10000))
        << totals().join(u' ').toStdString();
    EXPECT_FALSE(w->holdWatch()->waiting());
    QUBRAprintJob::setTarget({});
    w->close();
}

// A July sale saved on another workstation and rebuilt by that workstation's pass, with
// no notice reaching this one: within the poll the counterpart's months are read again,
// as a window opened afresh shows them.
TEST_P(LedgerWindows, TheShownCounterpartRebuiltByAnotherWorkstationIsReadAgainWithinThePoll) {
    const int savedPoll = LedgerChangeWatch::pollMs;
    LedgerChangeWatch::pollMs = 100;
    auto* w = new WmotoKbyCUST;
    w->start(cust, true, true);
    // The notices of this workstation's own passes of the setup are told before.
    QCoreApplication::processEvents();
    const QStringList before = cellsOf(w->LBlist);
    // The sale comes a second after the setup's rebuild: a rebuild within the second of one
    // told, with no mark seen between, has the same stamp and cannot be told apart from it.
    QTest::qWait(1100);
    std::thread other([&] {
        slip(4, cust, QStringLiteral("2009-07-10"), QStringLiteral("2009-07-20"), 9000, 450);
        requireDone(MSTcust().LIBsetUpdateDate(cust, QStringLiteral("2009-07-10")));
        // That workstation's pass, which tells only its own windows.
        requireDone(LedgerPass(LedgerPass::Side::Accounts).run());
    });
    other.join();
    auto* fresh = new WmotoKbyCUST;
    fresh->start(cust, true, true);
    const QStringList rebuilt = cellsOf(fresh->LBlist);
    fresh->close();
    ASSERT_NE(rebuilt, before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellsOf(w->LBlist) == rebuilt; }, 3000))
        << cellsOf(w->LBlist).join(u'|').toStdString();
    EXPECT_FALSE(w->holdWatch()->waiting());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LedgerChangeWatch::pollMs = savedPoll;
}

// Another workstation's July sale marks the shown counterpart and that workstation's pass
// holds its ledger for 15 s: from the next look on, the line saying it is being recalculated
// stands in place of the months, nothing read or checked meanwhile; once that pass is done,
// the months are read once, as a window opened afresh shows them.
TEST_P(LedgerWindows, TheShownCounterpartHeldElsewhereIsNotFinalFromTheNextLookAndReadOnceWhenDone) {
    const QScopedValueRollback<int> poll(LedgerChangeWatch::pollMs, 500);
    auto* w = new WmotoKbyCUST;
    w->start(cust, true, true);
    QCoreApplication::processEvents();
    const QStringList before = cellsOf(w->LBlist);
    QTest::qWait(1100);  // past the second of the setup's rebuild
    std::thread([&] {
        slip(4, cust, QStringLiteral("2009-07-10"), QStringLiteral("2009-07-20"), 9000, 450);
        requireDone(MSTcust().LIBsetUpdateDate(cust, QStringLiteral("2009-07-10")));
    }).join();
    expectNotFinalWhileHeldElsewhereThenReadOnce(
        LedgerPass::Side::Accounts, cust, 200907, [&] { return notShownAsHeld(w->LBlist); },
        [&] { return w->LBlist->ListCount() > 1 && cellsOf(w->LBlist) != before; });
    EXPECT_FALSE(w->holdWatch()->waiting());
    auto* fresh = new WmotoKbyCUST;
    fresh->start(cust, true, true);
    EXPECT_EQ(cellsOf(w->LBlist), cellsOf(fresh->LBlist));
    fresh->close();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TALVEX_BOTH_ENGINES(LedgerWindows);

// A month whose figures run to 14 digits beside a short carried balance: their totals
// alone need more than the list's width.
class LedgerListWidths : public StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        cust = addPartner(
            {QStringLiteral("大口商事"), QStringLiteral("オオグチ"), true, false, 20, 0, {0, 0, 0, 0}});
        slip(4, cust, QStringLiteral("2009-06-10"), QStringLiteral("2009-06-10"), 12345678, 0);
        slip(4, cust, QStringLiteral("2009-07-10"), QStringLiteral("2009-07-10"), 98765432109876LL,
             49382716054938LL);
        slip(5, cust, QStringLiteral("2009-07-15"), QStringLiteral("2009-07-15"), 12345678901234LL);
        runPass();
    }
    int cust = 0;
};

// The sales ledger list keeps every column, the carried balance too, as wide as its
// heading and its total need; the figures equal the ledger's and show whole; the list
// and its totals scroll sideways together to each of them.
TEST_P(LedgerListWidths, NoColumnIsSqueezedAway) {
    WmotoKlist* w = WmotoKlist::open(true, true);
    ASSERT_EQ(w->LBlist->ListCount(), 1);
    QUBRAlistBox* list = w->LBlist;
    QUBRAlistBox* totals = w->LBlistTotal;
    const std::vector<long long> month = model(cust).at({0, 200907});
    const auto figure = [](long long v) {
        return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    // 前月残, 入金, 残高, 売上, 消費税, 当月請求 and where the ledger keeps them.
    const std::vector<std::pair<int, int>> figures = {{3, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 6}};
    ASSERT_EQ(figure(month[3]).size(), 18);
    ASSERT_EQ(figure(month[0]), QStringLiteral("12,345,678"));
    const QHeaderView* heading = list->horizontalHeader();
    const int margin = heading->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
    int sum = 0;
    for (int c = 1; c < list->ColumnCount(); ++c) {
        SCOPED_TRACE(list->Heading(c).toStdString());
        EXPECT_FALSE(list->isColumnHidden(c));
        EXPECT_GE(list->columnWidth(c),
                  heading->fontMetrics().horizontalAdvance(list->Heading(c)) + 2 * margin);
        EXPECT_GE(list->columnWidth(c), totals->wholeTextWidth(c));
        sum += list->columnWidth(c);
    }
    for (const auto& [c, g] : figures) {
        SCOPED_TRACE(list->Heading(c).toStdString());
        EXPECT_EQ(list->Cell(0, c).trimmed(), figure(month[size_t(g)]));
        EXPECT_EQ(totals->Cell(0, c).trimmed(), figure(month[size_t(g)]));
        list->LIBscrollToX(c);
        const QStyleOptionViewItem option = list->cellOption(0, c);
        EXPECT_TRUE(list->viewport()->rect().contains(option.rect));
        EXPECT_LE(QFontMetrics(option.font).horizontalAdvance(option.text),
                  QUBRAlistDelegate::textArea(option).width());
        EXPECT_EQ(totals->ScrollPositionX(), list->ScrollPositionX());
    }
    EXPECT_GT(sum, list->viewport()->width());
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    w->close();
}

TALVEX_BOTH_ENGINES(LedgerListWidths);

}  // namespace
