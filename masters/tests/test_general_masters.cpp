// The general masters window on both engines, through its real controls: branches,
// staff and product categories added with the next free number and their names
// exactly as typed, edited in their lists and read again.
#include <QPushButton>
#include <QThread>
#include <QTabWidget>

#include "data/MSTnumberedInsert.h"
#include "data/MSTstaff.h"
#include "lib/EFstring.h"
#include "masters/LBcatProdMaster.h"
#include "masters/LBshitenMaster.h"
#include "masters/LBstaffMaster.h"
#include "controls/PMshiten.h"
#include "masters/WnormalMasters.h"
#include "masters/tests/MastersAppTest.h"
#include "testsupport/RefusedCell.h"

namespace {

// Names that must reach the database as typed: quotes that would close a literal or
// add a column, a backslash at the end, the word "truncate", blanks at the ends.
const QString kHostile[] = {
    QStringLiteral("O' Brien', FLGclose=true, name='x"),
    QStringLiteral("truncate TBLshiten;"),
    QStringLiteral("ends with \\"),
    QStringLiteral("　全角の名前 "),
};

class GeneralMasters : public MastersAppTest {
protected:
    WnormalMasters* open() {
        auto* w = new WnormalMasters;
        windows_.emplace_back(w);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Types a name into the field and presses Return, as the user adds a row.
    static void addByReturn(EFstring* field, const QString& name) {
        field->setFocus();
        typeText(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void TearDown() override {
        for (auto& w : windows_) delete w.data();
        MastersAppTest::TearDown();
    }
    std::vector<QPointer<WnormalMasters>> windows_;
};

// Each master gets rows numbered max + 1 in its scope, with the names exactly as typed;
// the field is emptied and its button disabled after each add; a blank name adds nothing.
TEST_P(GeneralMasters, AddsNumberedRowsExactlyAsTyped) {
    // A closed branch counts; the staff of another branch do not; category 95 does not.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('7','閉鎖店',true)")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "insert into TBLstaff(NoInShiten,name,FLGretire,shitenU_CODE) values('5','退職者',true,'1')")));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "insert into TBLstaff(NoInShiten,name,FLGretire,shitenU_CODE) values('40','他店',false,'99')")));
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TBLcatProd(no,name) values('95','九十五')")));
    WnormalMasters* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("一般マスタ"));
    EXPECT_EQ(w->size(), QSize(546, 430));
    EXPECT_EQ(w->PMshiten1()->getValue(), 1);
    EXPECT_EQ(w->LBstaff()->ListCount(), 2) << "the head office's default member and the retired one";

    DialogScript dialogs;  // no dialog may come
    w->EFshiten()->setFocus();
    typeText(w->EFshiten(), QStringLiteral(" 　"));
    EXPECT_FALSE(w->PBaddShiten()->isEnabled());
    QTest::keyClick(w->EFshiten(), Qt::Key_Return);
    w->EFshiten()->clear();
    for (const QString& name : kHostile) {
        addByReturn(w->EFshiten(), name);
        EXPECT_TRUE(w->EFshiten()->text().isEmpty());
        EXPECT_FALSE(w->PBaddShiten()->isEnabled());
        addByReturn(w->EFstaff(), name);
        addByReturn(w->EFcatProd(), name);
    }
    const QVector<QStringList> branches =
        rows(QStringLiteral("select no,name,FLGclose from TBLshiten order by no"));
    ASSERT_EQ(branches.size(), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(branches[2 + i],
                  (QStringList{QString::number(8 + i), kHostile[i], QStringLiteral("false")}));
    }
    const QVector<QStringList> staff = rows(
        QStringLiteral("select NoInShiten,name from TBLstaff where shitenU_CODE='1' order by NoInShiten"));
    ASSERT_EQ(staff.size(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(staff[2 + i], (QStringList{QString::number(6 + i), kHostile[i]}));
    const QVector<QStringList> cats =
        rows(QStringLiteral("select no,name from TBLcatProd order by no,U_CODE"));
    ASSERT_EQ(cats.size(), 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cats[1 + i], (QStringList{QString::number(2 + i), kHostile[i]}));
    // The lists were read again after each add, the popup lists the new branches and keeps its choice.
    EXPECT_EQ(w->LBshiten()->ListCount(), 6);
    EXPECT_EQ(w->LBshiten()->Cell(5, 2), kHostile[3]);
    EXPECT_EQ(w->LBshiten()->Cell(5, 1), QStringLiteral("   11"));
    EXPECT_EQ(w->LBstaff()->ListCount(), 6);
    EXPECT_EQ(w->LBcatProd()->Cell(4, 2), kHostile[3]);
    EXPECT_EQ(w->PMshiten1()->count(), 6);
    EXPECT_EQ(w->PMshiten1()->getValue(), 1);

    // Staff go to the branch the popup shows, numbered within it.
    w->PMshiten1()->setCurrentIndex(w->PMshiten1()->findText(QStringLiteral("閉鎖店")));
    EXPECT_EQ(w->LBstaff()->ListCount(), 0);
    addByReturn(w->EFstaff(), QStringLiteral("初代"));
    EXPECT_EQ(rows(QStringLiteral("select NoInShiten,name from TBLstaff where name='初代'")),
              (QVector<QStringList>{{QStringLiteral("1"), QStringLiteral("初代")}}));
    EXPECT_EQ(w->LBstaff()->ListCount(), 1);

    // Category numbers stop below 90: once 89 is taken the next is 90.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcatProd set no='89' where name='九十五'")));
    addByReturn(w->EFcatProd(), QStringLiteral("次"));
    EXPECT_EQ(textOf(QStringLiteral("select no from TBLcatProd where name='次'")), QStringLiteral("90"));
}

// The first row of an empty scope is number 1; the number and the insert are one unit,
// so a failed insert leaves no number taken and nothing written.
TEST_P(GeneralMasters, NumberingStartsAtOneAndFailsWhole) {
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLshiten")));
    const QUBRAresult first =
        MSTinsertNumbered(*app_->MSTshiten, QStringLiteral("no"), QString(), {},
                          QStringLiteral("name,FLGclose"), {QStringLiteral("一"), false});
    ASSERT_DONE(first);
    EXPECT_EQ(textOf(QStringLiteral("select no from TBLshiten where U_CODE=?"), {first.key()}),
              QStringLiteral("1"));
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    const QUBRAresult bad =
        MSTinsertNumbered(*app_->MSTshiten, QStringLiteral("no"), QString(), {},
                          QStringLiteral("nosuchcolumn,FLGclose"), {QStringLiteral("二"), false});
    EXPECT_FAILED(bad);
    EXPECT_EQ(textOf(QStringLiteral("select count(*) from TBLshiten")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.shown().size(), 1) << "told once, after the rollback";
}

// Two connections adding staff to one branch at once never take one number.
TEST_P(GeneralMasters, TwoConnectionsAddingAtOnceTakeDifferentNumbers) {
    const int adds = 30;
    auto adder = [adds](const QString& who) {
        return QThread::create([adds, who] {
            MSTstaff own;  // a table object belongs to its thread, as the connection does
            for (int i = 0; i < adds; ++i)
                requireDone(
                    MSTinsertNumbered(own, QStringLiteral("NoInShiten"), QStringLiteral("shitenU_CODE=?"),
                                      {1}, QStringLiteral("name,FLGretire,shitenU_CODE"), {who, false, 1}));
        });
    };
    QThread* a = adder(QStringLiteral("a"));
    QThread* b = adder(QStringLiteral("b"));
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(
        textOf(QStringLiteral("select count(distinct NoInShiten) from TBLstaff where shitenU_CODE='1'")),
        QString::number(1 + 2 * adds));
    EXPECT_EQ(textOf(QStringLiteral("select max(NoInShiten) from TBLstaff where shitenU_CODE='1'")),
              QString::number(1 + 2 * adds));
}

// Edits in the three lists: a changed number or name is written at once, exactly as
// typed, an unchanged or Esc-restored cell writes nothing; the flags follow their rules.
TEST_P(GeneralMasters, ListsEditInPlaceAndReadBack) {
    WnormalMasters* w = open();
    DialogScript dialogs;
    LBshitenMaster* branches = w->LBshiten();
    const int head = rowOfCode(*branches, 1);
    ASSERT_GE(head, 0);
    const QString before = textOf(QStringLiteral("select DATEmodify from TBLshiten where U_CODE='1'"));
    QUBRAsetClock(QDateTime(QDate(2026, 3, 17), QTime(10, 0)));

    // Leaving a cell unchanged writes nothing, nor does Esc.
    QTest::mouseClick(branches->viewport(), Qt::LeftButton, {}, cellPoint(*branches, head, 2));
    QTest::keyClick(branches->ActiveCell(), Qt::Key_Return);
    EXPECT_TRUE(closed(*branches));
    QTest::mouseClick(branches->viewport(), Qt::LeftButton, {}, cellPoint(*branches, head, 2));
    typeText(branches->ActiveCell(), QStringLiteral("別名"));
    QTest::keyClick(branches->ActiveCell(), Qt::Key_Escape);
    EXPECT_TRUE(closed(*branches));
    EXPECT_EQ(branches->Cell(head, 2), QStringLiteral("本社"));
    EXPECT_EQ(textOf(QStringLiteral("select DATEmodify from TBLshiten where U_CODE='1'")), before);

    typeInCell(*branches, head, 2, kHostile[0]);
    typeInCell(*branches, head, 1, QStringLiteral("abc"));
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLshiten where U_CODE='1'")), kHostile[0]);
    EXPECT_EQ(textOf(QStringLiteral("select no from TBLshiten where U_CODE='1'")), QStringLiteral("0"));
    EXPECT_EQ(textOf(QStringLiteral("select DATEmodify from TBLshiten where U_CODE='1'")),
              QStringLiteral("2026-03-17 10:00:00"));
    typeInCell(*branches, head, 1, QStringLiteral(" 12"));
    EXPECT_EQ(textOf(QStringLiteral("select no from TBLshiten where U_CODE='1'")), QStringLiteral("12"));

    // The closed flag inverts what is stored, even when another workstation changed it.
    EXPECT_DONE(
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLshiten set FLGclose=true where U_CODE='1'")));
    toggle(*branches, head, 3);
    EXPECT_TRUE(branches->CellCheck(head, 3));
    EXPECT_EQ(textOf(QStringLiteral("select FLGclose from TBLshiten where U_CODE='1'")),
              QStringLiteral("false"));

    LBstaffMaster* staff = w->LBstaff();
    ASSERT_EQ(staff->ListCount(), 1);
    typeInCell(*staff, 0, 2, kHostile[1]);
    typeInCell(*staff, 0, 1, QStringLiteral("3"));
    toggle(*staff, 0, 3);
    EXPECT_EQ(rows(QStringLiteral("select NoInShiten,name,FLGretire from TBLstaff where shitenU_CODE='1'")),
              (QVector<QStringList>{{QStringLiteral("3"), kHostile[1], QStringLiteral("true")}}));

    w->tabs()->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), w->EFcatProd());
    LBcatProdMaster* cats = w->LBcatProd();
    ASSERT_EQ(cats->ListCount(), 2);
    typeInCell(*cats, 0, 2, kHostile[2]);
    toggle(*cats, 0, 3);
    toggle(*cats, 1, 3);
    toggle(*cats, 1, 3);
    EXPECT_EQ(rows(QStringLiteral("select name,FLGnoRakuten from TBLcatProd order by no")),
              (QVector<QStringList>{{kHostile[2], QStringLiteral("true")},
                                    {QStringLiteral("その他"), QStringLiteral("false")}}));
    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), w->EFstaff());

    // A new window reads every list again.
    w->PBreturn()->click();
    WnormalMasters* again = open();
    EXPECT_EQ(again->LBshiten()->Cell(rowOfCode(*again->LBshiten(), 1), 2), kHostile[0]);
    EXPECT_EQ(again->LBshiten()->Cell(rowOfCode(*again->LBshiten(), 1), 1), QStringLiteral("   12"));
    EXPECT_EQ(again->LBstaff()->Cell(0, 2), kHostile[1]);
    EXPECT_TRUE(again->LBstaff()->CellCheck(0, 3));
    EXPECT_EQ(again->LBcatProd()->Cell(0, 2), kHostile[2]);
    EXPECT_TRUE(again->LBcatProd()->CellCheck(0, 3));

    // Sorted by a heading, each row still writes its own branch.
    EXPECT_DONE(QUBRA_SYS_DBsqlExecute(
        QStringLiteral("insert into TBLshiten(no,name,FLGclose) values('1','A店',false)")));
    again->LBshiten()->loadData();
    clickHeading(*again->LBshiten(), 2);
    ASSERT_EQ(again->LBshiten()->Cell(0, 2), QStringLiteral("A店"));
    const qint64 a = again->LBshiten()->Cell(0, 0).toLongLong();
    typeInCell(*again->LBshiten(), 0, 2, QStringLiteral("B店"));
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLshiten where U_CODE=?"), {a}),
              QStringLiteral("B店"));
    EXPECT_EQ(textOf(QStringLiteral("select name from TBLshiten where U_CODE='1'")), kHostile[0]);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A change the database refuses puts the cell back to what is stored and is told once.
TEST_P(GeneralMasters, RefusedInPlaceEditShowsWhatIsStored) {
    WnormalMasters* w = open();
    LBshitenMaster* branches = w->LBshiten();
    const int head = rowOfCode(*branches, 1);
    ASSERT_GE(head, 0);
    const QString stored = QStringLiteral("select no,name,FLGclose from TBLshiten where U_CODE='1'");
    const QVector<QStringList> before = rows(stored);
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLshiten"));
    struct Edit {
        int column;
        QString typed;
        QString shown;
    };
    for (const Edit& e : {Edit{2, QStringLiteral("別名"), QStringLiteral("本社")},
                          Edit{1, QStringLiteral("7"), branches->Cell(head, 1)}}) {
        SCOPED_TRACE(e.column);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        typeInCell(*branches, head, e.column, e.typed);
        EXPECT_EQ(branches->Cell(head, e.column), e.shown);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const bool closed = branches->CellCheck(head, 3);
        toggle(*branches, head, 3);
        EXPECT_EQ(branches->CellCheck(head, 3), closed);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(rows(stored), before);
}

// A number past what a 32-bit number column holds, typed into the No cell of any of the
// three lists, is refused with the word: kept as typed in its cell, whose edit opens again
// to be corrected, nothing written; Escape there shows what is stored. The largest and
// smallest numbers the column holds are stored as typed.
TEST_P(GeneralMasters, ANumberPastWhatItsColumnHoldsIsRefusedAndKeptAsTyped) {
    WnormalMasters* w = open();
    const struct {
        const char* table;
        const char* number;
        QUBRAlistBox* list;
        int page;
    } lists[] = {
        {"TBLshiten", "no", w->LBshiten(), 0},
        {"TBLstaff", "NoInShiten", w->LBstaff(), 0},
        {"TBLcatProd", "no", w->LBcatProd(), 1},
    };
    const struct {
        QString typed;
        QString stored;  // empty: refused
    } entries[] = {
        {QStringLiteral("2147483648"), {}},
        {QStringLiteral("-2147483649"), {}},
        {QStringLiteral("99999999999999999999"), {}},
        {QStringLiteral("2147483647"), QStringLiteral("2147483647")},
        {QStringLiteral("-2147483648"), QStringLiteral("-2147483648")},
    };
    for (const auto& l : lists) {
        w->tabs()->setCurrentIndex(l.page);
        QUBRAlistBox& list = *l.list;
        const qint64 code = list.Cell(0, 0).toLongLong();
        const QString row = QStringLiteral("select %1,DATEmodify from %2 where U_CODE=?")
                                .arg(QLatin1String(l.number), QLatin1String(l.table));
        for (const auto& e : entries) {
            SCOPED_TRACE(std::string(l.table) + " " + e.typed.toStdString());
            const QString shown = list.Cell(0, 1);
            const QVector<QStringList> stored = rows(row, {code});
            DialogScript dialogs;
            if (e.stored.isEmpty()) dialogs.button(QStringLiteral("番号が大きすぎます"), 1);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellPoint(list, 0, 1));
            ASSERT_NE(list.ActiveCell(), nullptr);
            typeText(list.ActiveCell(), e.typed);
            QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
            if (!e.stored.isEmpty()) {
                EXPECT_TRUE(closed(list));
                EXPECT_EQ(rows(row, {code}).value(0).value(0), e.stored);
                continue;
            }
            expectRefusedAsTyped(list, dialogs, 0, 1, e.typed, LBnumberedMaster::numberRefusal(), shown);
            EXPECT_EQ(rows(row, {code}), stored);
        }
    }
}

TALVEX_BOTH_ENGINES(GeneralMasters);

}  // namespace
