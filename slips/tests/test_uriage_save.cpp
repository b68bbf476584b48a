// Opening, saving and reopening sales slips through the real window, the numbering,
// the all-or-nothing save and the ledger marks it leaves.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QThread>

#include <atomic>

#include "lib/QUBRAdb.h"
#include "slips/SlipStore.h"
#include "slips/WlistDENPYO.h"
#include "slips/LBheadDENPYO.h"
#include "slips/tests/ServerStopsInSave.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/SilentAtCommit.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"

namespace {

class UriageSave : public SlipWindowTest {
protected:
    void SetUp() override {
        SlipWindowTest::SetUp();
        unit_ = addUnit(QStringLiteral("個"));
        ASSERT_GT(unit_, 0);
    }

    // A numbered slip of `dcat`, created now.
    int addNumbered(int dcat, int no, const QString& dno) {
        DMSThead h;
        h.Dcat = dcat;
        h.X_no = no;
        h.X_Dno = dno;
        return insertedKey(app_->MSThead->insertRecord(h));
    }

    static void setDates(Wuriage* w, const QString& sales, const QString& billing,
                         const QString& collection) {
        w->EFdate1()->setText(sales);
        w->EFdate2()->setText(billing);
        w->EFdate3()->setText(collection);
    }

    static int count(const QString& sql) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
        return int(rs.IdxField(1).IntegerValue());
    }
    // Every row the statements read, one text a row.
    static QStringList rows(std::initializer_list<const char*> statements) {
        QStringList out;
        for (const char* sql : statements) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QString::fromLatin1(sql));
            for (int r = 0; r < rs.RecordCount(); ++r) {
                QStringList cells;
                for (const QVariant& v : rs.row(r)) cells << v.toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }
    static int lineCount(int slip) {
        return count(QStringLiteral("select count(*) from TBLmeisai where U_U_CODE=") +
                     QString::number(slip));
    }
    static QString mark(const QString& table, int code) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDate from ") + table + QStringLiteral(" where U_CODE=?"), {code});
        return rs.IdxField(1).DateXvalue().left(10);
    }
    static void clearMarks() {
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate='1900-01-01 00:00:00'")));
        requireDone(
            QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate='1900-01-01 00:00:00'")));
    }

    // Every cell text and tag of the line list.
    static QStringList listTexts(Wuriage* w) {
        QStringList out;
        SlipLineList* l = w->LBmeisai();
        for (int r = 0; r < l->ListCount(); ++r)
            for (int c = 0; c < l->ColumnCount(); ++c)
                out << QStringLiteral("%1/%2:%3|%4")
                           .arg(r)
                           .arg(c)
                           .arg(l->Cell(r, c), l->CellTag(r, c).toString());
        return out;
    }

    // A stored sales slip with three lines of products `a`, `b`, `c`, written by the window.
    struct Stored {
        int slip = 0, cust = 0, a = 0, b = 0, c = 0;
    };
    Stored storeSlip(const QString& salesDate = QStringLiteral("2026-03-10")) {
        Stored s;
        s.cust = addCust({QStringLiteral("東商事"), 20, 1, 10, 1, 0, 0, 0, 0});
        s.a = addProd({QStringLiteral("A品"), 0, 100, 60, 1, unit_});
        s.b = addProd({QStringLiteral("B品"), 0, 200, 150, 1, unit_});
        s.c = addProd({QStringLiteral("C品"), 0, 300, 100, 1, unit_});
        Wuriage* w = openNew();
        pickCustomer(w, s.cust, QStringLiteral("東商事"));
        setDates(w, salesDate, QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
        w->TPmain()->setCurrentIndex(0);
        enterProductLine(w, s.a, QStringLiteral("A品"), {}, QStringLiteral("1"));
        enterProductLine(w, s.b, QStringLiteral("B品"), {}, QStringLiteral("2"));
        enterProductLine(w, s.c, QStringLiteral("C品"), {}, QStringLiteral("3"));
        EXPECT_EQ(save(w), 1);
        s.slip = w->editU_CODE;
        w->FLGdataChanged = false;
        w->close();
        return s;
    }

    int unit_ = 0;
};

// The whole transaction: a new slip with a customer and three lines (a remembered
// special price, an exempt line), saved, closed, reopened identical; then copied.
TEST_P(UriageSave, NewSlipSavesReopensAndCopies) {
    const int cust = addCust({QStringLiteral("西商店"), 20, 1, 10, 0, 0, 0, 0, 0});
    const int a = addProd({QStringLiteral("特価品"), 0, 1000, 600, 1, unit_, QStringLiteral("T-1")});
    const int b = addProd({QStringLiteral("非課税品"), 0, 0, 300, 2, unit_});
    const int c = addProd({QStringLiteral("外税品"), 0, 0, 1000, 1, unit_});
    rememberPrice(cust, a, 980, QStringLiteral("2026-01-05 10:00:00"));

    Wuriage* w = openNew();
    pickCustomer(w, cust, QStringLiteral("西商店"));
    setDates(w, QStringLiteral("2026-03-16"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
    w->EFkenmei()->setText(QStringLiteral("O'Brien 納品"));
    w->EFmemo()->setPlainText(QStringLiteral("x', memo='y"));
    w->TPmain()->setCurrentIndex(0);
    enterProductLine(w, a, QStringLiteral("特価品"), {}, QStringLiteral("3"), QStringLiteral("特価"));
    enterProductLine(w, b, QStringLiteral("非課税品"), QStringLiteral("500"), QStringLiteral("2"));
    enterProductLine(w, c, QStringLiteral("外税品"), QStringLiteral("1234.5"), QStringLiteral("1"));
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(0, 4).trimmed(), QStringLiteral("980"));
    EXPECT_EQ(list->Cell(1, 11), QStringLiteral("非課税"));
    // 2,940 + 1,000 + 1,234 (amounts cut by the default rounding); tax 294 + 123 at 10 %
    // per line; cost 1,800 + 600 + 1,000.
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("5,174"));
    EXPECT_EQ(w->STtax()->text(), QStringLiteral("417"));
    EXPECT_EQ(w->STtotal()->text(), QStringLiteral("5,591"));
    EXPECT_EQ(w->STprofit()->text(), QStringLiteral("1,774"));
    EXPECT_EQ(list->Cell(1, 10), QStringLiteral("0"));
    EXPECT_EQ(list->CellTag(2, 10).toString(), QStringLiteral("1234"));
    EXPECT_EQ(list->CellTag(2, 6).toString(), QStringLiteral("234.00"));

    // Closing the changed slip asks, saves and closes.
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
        EXPECT_TRUE(w->close());
    }
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
    const int slip = w->editU_CODE;
    ASSERT_GT(slip, 0);
    for (int r = 0; r < 3; ++r) EXPECT_GT(list->Cell(r, 0).toInt(), 0);
    const QStringList before = listTexts(w);
    const QString tax = w->STtax()->text();

    app_->MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {slip});
    ASSERT_EQ(app_->MSThead->recordCount, 1);
    const DMSThead h = app_->MSThead->dat[0];
    EXPECT_EQ(h.Dcat, 4);
    EXPECT_EQ(h.X_no, 1);
    EXPECT_EQ(h.X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(h.kenmei, QStringLiteral("O'Brien 納品"));
    EXPECT_EQ(h.memo, QStringLiteral("x', memo='y"));
    EXPECT_EQ(h.price1, 5174);
    EXPECT_EQ(h.price2, 417);
    EXPECT_EQ(h.price3, 5591);
    EXPECT_EQ(h.X_profit, 1774);
    EXPECT_DOUBLE_EQ(h.taxRate, 0.1);
    EXPECT_EQ(h.date2.date(), QDate(2026, 3, 20));
    EXPECT_FALSE(h.X_FLGinvalidData);
    EXPECT_TRUE(h.X_SearchStr.contains(QStringLiteral("2600001")));
    app_->MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no"), {slip});
    ASSERT_EQ(app_->MSTmeisai->recordCount, 3);
    for (int i = 0; i < 3; ++i) {
        const DMSTmeisai& m = app_->MSTmeisai->dat[i];
        EXPECT_EQ(m.no, i + 1);
        EXPECT_EQ(m.FLGlastMeisai, i == 2);
        EXPECT_EQ(m.X_Dno, QStringLiteral("26-00001"));
        EXPECT_EQ(m.X_Dcat, 4);
        EXPECT_EQ(m.custU_CODE, cust);
    }
    EXPECT_EQ(app_->MSTmeisai->dat[2].prodPrice, 1234);
    EXPECT_EQ(app_->MSTmeisai->dat[2].prodTax, 123);
    EXPECT_EQ(app_->MSTmeisai->dat[0].prodTanka, 980);
    EXPECT_EQ(app_->MSTmeisai->dat[1].prodTaxU, 2);
    EXPECT_EQ(app_->MSTmeisai->dat[0].prodKataban, QStringLiteral("T-1"));

    // Reopened: the same lines, header and totals; nothing to save.
    Wuriage* again = open<Wuriage>(SlipKind::Sale, slip);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("売上伝票編集"));
    EXPECT_EQ(again->TPmain()->currentIndex(), 0);
    EXPECT_EQ(again->STdNo()->text(), QStringLiteral("26-00001"));
    EXPECT_FALSE(again->FLGdataChanged);
    EXPECT_EQ(listTexts(again), before);
    EXPECT_EQ(again->STtax()->text(), tax);
    EXPECT_EQ(again->EFkenmei()->text(), QStringLiteral("O'Brien 納品"));
    EXPECT_EQ(again->EFmemo()->toPlainText(), QStringLiteral("x', memo='y"));
    EXPECT_EQ(again->EFdate3()->text(), QStringLiteral("2026-04-10"));
    EXPECT_EQ(again->EFtax()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(again->DATEbkupDate1, QDateTime(QDate(2026, 3, 16), QTime(0, 0)));

    // A copy opens as a new, changed slip with today's dates and new lines.
    QUBRAsetClock(QDateTime(QDate(2026, 3, 18), QTime(9, 0)));
    Wuriage* copy = open<Wuriage>(SlipKind::Sale, -slip);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->editU_CODE, 0);
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("新規売上伝票"));
    EXPECT_EQ(copy->TPmain()->currentIndex(), 1);
    EXPECT_TRUE(copy->FLGdataChanged);
    EXPECT_EQ(copy->STdNo()->text(), QStringLiteral("-"));
    EXPECT_EQ(copy->STdate()->text(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(copy->EFdate1()->text(), QStringLiteral("2026-03-18"));
    EXPECT_TRUE(copy->EFdate2()->text().isEmpty());
    ASSERT_EQ(copy->LBmeisai()->ListCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(copy->LBmeisai()->Cell(r, 0), QStringLiteral("0"));
    setDates(copy, QStringLiteral("2026-03-18"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
    ASSERT_EQ(save(copy), 1);
    EXPECT_NE(copy->editU_CODE, slip);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLmeisai")), 6);
    app_->MSThead->searchDataP(QStringLiteral("X_Dno"), QStringLiteral("where U_CODE=?"), {copy->editU_CODE});
    EXPECT_EQ(app_->MSThead->dat[0].X_Dno, QStringLiteral("26-00002"));
    copy->FLGdataChanged = false;
}

// Numbers count the sales slips created in the clock's year: other kinds do not
// count, a new year starts at 1 whatever the sales date, and "00000" is a minimum width.
TEST_P(UriageSave, NumberingPerCreationYear) {
    addNumbered(2, 40, QStringLiteral("26-00040"));
    SlipDocument doc;
    doc.head.Dcat = storedValue(SlipKind::Sale);
    doc.head.cust1U_CODE = addCust({QStringLiteral("A")});
    doc.head.date1 = QDateTime(QDate(2026, 3, 16), QTime(0, 0));
    const auto number = [&] {
        const SlipStore::Result r = SlipStore::save(doc, {}, {});
        EXPECT_TRUE(r.is(SlipStore::Outcome::Saved));
        return r.X_Dno;
    };
    EXPECT_EQ(number(), QStringLiteral("26-00001"));
    EXPECT_EQ(number(), QStringLiteral("26-00002"));
    QUBRAsetClock(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
    doc.head.date1 = QDateTime(QDate(2026, 12, 28), QTime(0, 0));
    EXPECT_EQ(number(), QStringLiteral("27-00001"));
    addNumbered(4, 99999, QStringLiteral("27-99999"));
    EXPECT_EQ(number(), QStringLiteral("27-100000"));
    // A stored slip keeps its number when saved again.
    doc.head.U_CODE = count(QStringLiteral("select min(U_CODE) from TBLhead where Dcat='4'"));
    doc.head.kenmei = QStringLiteral("again");
    const SlipStore::Result r = SlipStore::save(doc, {}, {});
    EXPECT_EQ(r.X_Dno, QStringLiteral("26-00001"));
}

// The checks refuse before anything is written; "いいえ" and "編集に戻る" write nothing.
TEST_P(UriageSave, ChecksAndAnswers) {
    const int cust = addCust({QStringLiteral("東商事")});
    Wuriage* w = openNew();
    struct Case {
        bool customer;
        const char *sales, *billing, *collection;
        int result;
    };
    const Case cases[] = {
        {false, "2026-03-10", "2026-03-20", "2026-04-10", -1},
        {true, "1999-12-31", "2000-01-20", "2000-02-10", -1},
        {true, "2026-03-10", "2026-03-09", "2026-04-10", -1},
        {true, "2026-03-10", "2026-03-20", "2026-03-19", -1},
        {true, "2026-03-10", "", "2026-04-10", -1},
        {true, "2026-03-10", "2026-02-30", "2026-04-10", -1},
        {true, "2026-03-10", "2026-03-20", "2026-03-20", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billing);
        if (c.customer) pickCustomer(w, cust, QStringLiteral("東商事"));
        setDates(w, QString::fromLatin1(c.sales), QString::fromLatin1(c.billing),
                 QString::fromLatin1(c.collection));
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
        if (c.result < 0) dialogs.button(QStringLiteral("日付または取引先が正しく設定されていない"), 1);
        EXPECT_EQ(w->saveData(), c.result);
        EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), c.result == 1 ? 1 : 0);
    }
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 2);
        EXPECT_EQ(w->saveData(), 0);
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 3);
        EXPECT_EQ(w->saveData(), -1);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), 1);
}

// A stored slip saved again: a deleted row goes, a new row comes, 2.5 sorts between 2
// and 3, numbers close up; the marks cover the old sales date, the product taken off
// a line and the previous bill-to customer.
TEST_P(UriageSave, ResaveRenumbersAndMarks) {
    const Stored s = storeSlip();
    // A new slip marks its customer and products from its sales date.
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), s.cust), QStringLiteral("2026-03-10"));
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), s.b), QStringLiteral("2026-03-10"));
    const int other = addCust({QStringLiteral("南商会")});
    const int d = addProd({QStringLiteral("D品"), 0, 50, 10, 1, unit_});
    QUBRAsetClock(QDateTime(QDate(2026, 3, 17), QTime(9, 0)));
    clearMarks();

    Wuriage* w = open<Wuriage>(SlipKind::Sale, s.slip);
    ASSERT_NE(w, nullptr);
    // Opening marks the products on the slip from its sales date.
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), s.a), QStringLiteral("2026-03-10"));
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), s.cust), QStringLiteral("1900-01-01"));
    clearMarks();  // the background rebuild has run meanwhile

    SlipLineList* list = w->LBmeisai();
    const int keptC = list->Cell(2, 0).toInt();
    // Line B (row 1) is deleted; line A (row 0) gets product D; a new line numbered 2.5.
    list->setListIndex(1);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata()->click();
    }
    list->setListIndex(0);
    w->LBmeisai()->setFocus();
    press(list, Qt::Key_Return);
    ASSERT_EQ(w->editMeisaiRow, 0);
    pickProduct(w, d, QStringLiteral("D品"));
    w->productLines()->EFm_memo()->setFocus();
    press(w->productLines()->EFm_memo(), Qt::Key_Return);
    enterProductLine(w, s.a, QStringLiteral("A品"), {}, QStringLiteral("5"));
    list->setCell(2, 1, QStringLiteral("2.5"));
    // Sales date later, customer changed.
    w->TPmain()->setCurrentIndex(1);
    pickCustomer(w, other, QStringLiteral("南商会"));
    setDates(w, QStringLiteral("2026-04-02"), QStringLiteral("2026-04-20"), QStringLiteral("2026-05-10"));
    ASSERT_EQ(save(w), 1);
    w->FLGdataChanged = false;

    app_->MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no"), {s.slip});
    ASSERT_EQ(app_->MSTmeisai->recordCount, 3);
    const DMSTmeisai* m = app_->MSTmeisai->dat.data();
    EXPECT_EQ(m[0].prodU_CODE, d);
    EXPECT_EQ(m[1].prodU_CODE, s.a);  // the new line numbered 2.5
    EXPECT_EQ(m[2].U_CODE, keptC);
    EXPECT_EQ(m[2].no, 3);
    EXPECT_TRUE(m[2].FLGlastMeisai);
    EXPECT_FALSE(m[1].FLGlastMeisai);
    EXPECT_EQ(m[0].custU_CODE, other);
    app_->MSThead->searchDataP(QStringLiteral("X_Dno,cust1U_CODE"), QStringLiteral("where U_CODE=?"),
                               {s.slip});
    EXPECT_EQ(app_->MSThead->dat[0].X_Dno, QStringLiteral("26-00001"));

    // Every mark goes back to the sales date the slip had when opened.
    for (int p : {s.a, s.b, s.c, d})
        EXPECT_EQ(mark(QStringLiteral("TBLprod"), p), QStringLiteral("2026-03-10")) << p;
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), other), QStringLiteral("2026-03-10"));
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), s.cust), QStringLiteral("2026-03-10"));
}

// A save that fails half-way leaves the database and the window as they were.
TEST_P(UriageSave, FailedSaveChangesNothing) {
    const Stored s = storeSlip();
    const int cust = addCust({QStringLiteral("北商店")});
    const int p = addProd({QStringLiteral("P品"), 0, 100, 50, 1, unit_});
    clearMarks();
    rejectLinesWithMemo(QStringLiteral("third"));
    const auto snapshot = [] {
        return rows({"select U_CODE,X_no,X_Dno,kenmei,price1 from TBLhead order by U_CODE",
                     "select U_CODE,U_U_CODE,no,prodName,prodPrice from TBLmeisai order by U_CODE",
                     "select U_CODE,X_updateDate from TBLcust order by U_CODE",
                     "select U_CODE,X_updateDate from TBLprod order by U_CODE"});
    };
    const QStringList before = snapshot();

    // A new slip whose third line is refused.
    Wuriage* w = openNew();
    pickCustomer(w, cust, QStringLiteral("北商店"));
    setDates(w, QStringLiteral("2026-03-16"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
    w->TPmain()->setCurrentIndex(0);
    enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QStringLiteral("first"));
    enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("2"), QStringLiteral("second"));
    enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("3"), QStringLiteral("third"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        EXPECT_EQ(w->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->editU_CODE, 0);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(w->LBmeisai()->Cell(r, 0).isEmpty());

    // A stored slip whose save fails keeps its old header and lines.
    Wuriage* stored = open<Wuriage>(SlipKind::Sale, s.slip);
    ASSERT_NE(stored, nullptr);
    const QStringList opened = snapshot();
    stored->EFkenmei()->setText(QStringLiteral("changed"));
    enterProductLine(stored, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QStringLiteral("third"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
        dialogs.acknowledgeNotices();
        EXPECT_EQ(stored->saveData(), -1);
    }
    EXPECT_EQ(snapshot(), opened);

    // Once the cause is gone the same window saves.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger reject_third")));
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLmeisai where U_U_CODE=") +
                    QString::number(w->editU_CODE)),
              3);
    w->FLGdataChanged = false;
    stored->FLGdataChanged = false;
}

// The server connection dies while a window holds an unsaved slip, and again in the
// middle of the save: the first save goes through on a new connection; the cut one is
// told as not saved, the window keeps its slip, and saving again stores it once.
TEST_P(UriageSave, ALostConnectionLosesNoSlip) {
    if (!server()) GTEST_SKIP() << "the local file has no connection to lose";
    const int cust = addCust({QStringLiteral("北商店")});
    const int p = addProd({QStringLiteral("P品"), 0, 100, 50, 1, unit_});
    const auto connectionId = [] {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select CONNECTION_ID()")).IdxField(1).IntegerValue();
    };
    const auto slipLines = [this](int slip) {
        return count(QStringLiteral("select count(*) from TBLmeisai where U_U_CODE=") +
                     QString::number(slip));
    };
    const auto enterSlip = [&](Wuriage* w) {
        pickCustomer(w, cust, QStringLiteral("北商店"));
        setDates(w, QStringLiteral("2026-03-16"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
        w->TPmain()->setCurrentIndex(0);
        enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QStringLiteral("first"));
        enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("2"), QStringLiteral("second"));
    };

    // Cut between two actions, the session killed or the server restarted: the save does not notice.
    for (const bool restart : {false, true}) {
        Wuriage* w = openNew();
        enterSlip(w);
        if (restart)
            ASSERT_TRUE(MariaDbServer::instance().restart());
        else
            ASSERT_TRUE(MariaDbServer::instance().adminExec(
                QStringLiteral("KILL CONNECTION %1").arg(connectionId())));
        EXPECT_EQ(save(w), 1);
        EXPECT_EQ(slipLines(w->editU_CODE), 2);
        w->FLGdataChanged = false;
    }

    // Cut while the save's second line is being written.
    Wuriage* cut = openNew();
    enterSlip(cut);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral(
        "create trigger slow_second before insert on TBLmeisai for each row begin if new.prodMemo='second' "
        "then do sleep(2); end if; end")));
    const int headsBefore = count(QStringLiteral("select count(*) from TBLhead"));
    const int linesBefore = count(QStringLiteral("select count(*) from TBLmeisai"));
    MariaDbServer::instance().killLater(connectionId(), 400);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1)
            .button(QStringLiteral("接続し直しましたので，もう一度行ってください。"), 1)
            .acknowledgeNotices();
        EXPECT_EQ(cut->saveData(), -1);
        // Told once, as a lost connection.
        EXPECT_FALSE(dialogs.wasShown(QStringLiteral("伝票を保存できませんでした")));
        EXPECT_EQ(dialogs.shown().size(), 2);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), headsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLmeisai")), linesBefore);
    EXPECT_EQ(cut->editU_CODE, 0);
    EXPECT_EQ(cut->LBmeisai()->ListCount(), 2);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger slow_second")));
    EXPECT_EQ(save(cut), 1);
    EXPECT_EQ(slipLines(cut->editU_CODE), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), headsBefore + 1);
    cut->FLGdataChanged = false;
}

// The server stops answering in the middle of a save through the window, before the
// unit's COMMIT: the save is given up on while the server is silent, and the user is told
// once, in the lost connection's own words, that nothing was saved; the slip stays in the
// window, nothing of it is stored, and saving again stores it once.
TEST_P(UriageSave, ASaveCutByASilentServerIsToldOnce) {
    if (!server()) GTEST_SKIP() << "the local file has no server to fall silent";
    const int cust = addCust({QStringLiteral("北商店")});
    const int p = addProd({QStringLiteral("P品"), 0, 100, 50, 1, unit_});
    Wuriage* w = openNew();
    pickCustomer(w, cust, QStringLiteral("北商店"));
    setDates(w, QStringLiteral("2026-03-16"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
    w->TPmain()->setCurrentIndex(0);
    enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QStringLiteral("first"));
    const int headsBefore = count(QStringLiteral("select count(*) from TBLhead"));
    const int linesBefore = count(QStringLiteral("select count(*) from TBLmeisai"));
    {
        // The product marks are written after the lines: that statement is the one cut.
        ServerStopsInSave silent;
        const QVector<QUBRAdialogRequest> shown =
            silent.saveAnswering(w, QStringLiteral("ただいまの操作は行われませんでした。"));
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1].title, QStringLiteral("接続エラー"));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), headsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLmeisai")), linesBefore);
    EXPECT_EQ(w->editU_CODE, 0);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), headsBefore + 1);
    w->FLGdataChanged = false;
}

// The server stops answering just as a save's COMMIT is sent, and carries it out when it
// goes on. Back while the program reconnects, the save is found done and the window goes on
// as saved, nothing told; back only after the wait, the user hears it is not known, and the
// next save finds the slip stored and saves over it, a new slip or a stored one edited:
// stored once, as the window last showed it.
TEST_P(UriageSave, ASaveWhoseCommitGotNoAnswerIsStoredOnce) {
    if (!server()) GTEST_SKIP() << "the local file has no server to fall silent";
    const int cust = addCust({QStringLiteral("北商店")});
    const int p = addProd({QStringLiteral("P品"), 0, 100, 50, 1, unit_});
    const struct {
        const char* how;
        bool stored;
        bool backInTime;
    } cases[] = {
        {"a new slip, back while reconnecting", false, true},
        {"a new slip, back after the wait", false, false},
        {"a stored slip, back after the wait", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Wuriage* w = openNew();
        pickCustomer(w, cust, QStringLiteral("北商店"));
        setDates(w, QStringLiteral("2026-03-16"), QStringLiteral("2026-03-20"), QStringLiteral("2026-04-10"));
        w->TPmain()->setCurrentIndex(0);
        enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("1"), QStringLiteral("first"));
        if (c.stored) {
            ASSERT_EQ(save(w), 1);
            enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("2"), QStringLiteral("second"));
        }
        const int headsBefore = count(QStringLiteral("select count(*) from TBLhead"));
        {
            SilentAtCommit silent(c.backInTime ? 12 : 0.6);
            DialogScript dialogs;
            dialogs.button(w->saveQuestion(), 1);
            if (c.backInTime) {
                const qint64 session = SilentAtCommit::session();
                silent.goOnWhileReconnecting();
                EXPECT_EQ(w->saveData(), 1);
                EXPECT_NE(SilentAtCommit::session(), session) << "given up on, and connected again";
                EXPECT_EQ(dialogs.shown().size(), 1) << "nothing told but the question";
            } else {
                dialogs.button(QStringLiteral("ただいまの操作が行われたかどうか分かりません。"), 1);
                silent.goOnAtTheBox(dialogs);
                EXPECT_EQ(w->saveData(), -1);
                EXPECT_TRUE(silent.silentAtTheBox()) << "given up on while the server was silent";
                EXPECT_EQ(dialogs.shown().size(), 2);
            }
        }
        const int heads = count(QStringLiteral("select count(*) from TBLhead"));
        EXPECT_EQ(heads, headsBefore + (c.stored ? 0 : 1)) << "the COMMIT the server was sent is carried out";
        if (!c.backInTime) {
            // The slip as the window has it now, a line more, goes over the stored one.
            enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("3"), QStringLiteral("third"));
            DialogScript none;
            EXPECT_EQ(save(w), 1);
            EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), heads) << "never stored twice";
        EXPECT_GT(w->editU_CODE, 0);
        EXPECT_EQ(lineCount(w->editU_CODE), w->LBmeisai()->ListCount());
        EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead where U_CODE=%1 and X_Dno='%2'")
                            .arg(w->editU_CODE)
                            .arg(w->document().head.X_Dno)),
                  1);
        w->FLGdataChanged = false;
        w->close();
    }
}

// Opening: a code that is not a sales slip closes the window and leaves the registry;
// the open sales slip list shows a newly saved slip.
TEST_P(UriageSave, OpeningGoneSlipAndListRefresh) {
    const int estimate = addNumbered(1, 1, QStringLiteral("26-00001"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。"), 1);
        dialogs.button(QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。"), 1);
        EXPECT_EQ(open<Wuriage>(SlipKind::Sale, estimate), nullptr);
        EXPECT_EQ(open<Wuriage>(SlipKind::Sale, 9999), nullptr);
    }
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);

    WlistDENPYO* list = WlistDENPYO::open(4);
    ASSERT_NE(list, nullptr);
    const int before = list->LBlist->ListCount();
    const Stored s = storeSlip(QUBRAtoday().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(list->LBlist->ListCount(), before + 1);
    EXPECT_GT(s.slip, 0);
    list->close();
}

// Two workstations saving new slips at once get distinct consecutive numbers, each
// kind its own.
TEST_P(UriageSave, ConcurrentSavesNumberDistinctly) {
    if (!server()) GTEST_SKIP() << "one connection on the local file";
    const int cust = addCust({QStringLiteral("A")});
    const int p = addProd({QStringLiteral("P")});
    for (SlipKind kind : {SlipKind::Sale, SlipKind::Order}) {
        SCOPED_TRACE(storedValue(kind));
        SlipDocument doc;
        doc.head.Dcat = storedValue(kind);
        doc.head.cust1U_CODE = cust;
        doc.head.date1 = QDateTime(QDate(2026, 3, 16), QTime(0, 0));
        doc.lines.resize(3);
        for (int i = 0; i < 3; ++i) {
            doc.lines[i].no = i + 1;
            doc.lines[i].prodU_CODE = p;
        }
        std::atomic<int> failures{0};
        auto saver = [&] {
            return QThread::create([&] {
                for (int i = 0; i < 15; ++i)
                    if (!SlipStore::save(doc, {}, {}).is(SlipStore::Outcome::Saved)) ++failures;
            });
        };
        QThread* a = saver();
        QThread* b = saver();
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        EXPECT_EQ(failures, 0);
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_no from TBLhead where Dcat=? order by X_no"), {storedValue(kind)});
        ASSERT_EQ(rs.RecordCount(), 30);
        for (int i = 0; i < 30; ++i) EXPECT_EQ(QUBRAfield(rs.row(i)[0], false).IntegerValue(), i + 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from TBLmeisai where X_Dcat=") +
                        QString::number(storedValue(kind))),
                  90);
    }
}

// Stored values come back into the list with their display formats.
TEST_P(UriageSave, LoadedLinesShowTheirFormats) {
    DMSThead head;
    head.Dcat = 4;
    const int slip = insertedKey(app_->MSThead->insertRecord(head));
    struct Row {
        double no, tanka, count, price, profit;
        int taxU, unit;
        const char *tankaText, *countText, *priceText, *kind, *profitTag;
    };
    const Row rows[] = {
        {2, 1500.5, 2.25, -1200, 1234.5, 0, 0, "1,500.50", "2.25", "-1,200", "内税", "1234.50"},
        {1, 1500, 2, 0, -80, 2, 99, "1,500", "2", "0", "非課税", "-80.00"},
        {3, -200, 0, 10800, 0, 5, -1, "-200", "0", "10,800", "外税", "0.00"},
    };
    for (const Row& r : rows) {
        DMSTmeisai m;
        m.U_U_CODE = slip;
        m.no = r.no;
        m.prodTanka = QUBRAcurrency::fromDouble(r.tanka);
        m.prodCount = QUBRAcurrency::fromDouble(r.count);
        m.prodPrice = QUBRAcurrency::fromDouble(r.price);
        m.X_profit = QUBRAcurrency::fromDouble(r.profit);
        m.prodTaxU = r.taxU;
        m.prodUnit = r.unit < 0 ? unit_ : r.unit;
        m.prodName = QStringLiteral("品");
        ASSERT_DONE(app_->MSTmeisai->insertRecord(m));
    }
    Wuriage* w = openNew();
    w->loadLines(slip);
    SlipLineList* l = w->LBmeisai();
    ASSERT_EQ(l->ListCount(), 3);
    EXPECT_EQ(l->Cell(0, 1), QStringLiteral("    1"));
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i == 0 ? 1 : i == 1 ? 0 : 2];  // stored numbers 2, 1, 3 come back in line order
        SCOPED_TRACE(r.tankaText);
        EXPECT_EQ(l->Cell(i, 4), QString::fromUtf8(r.tankaText).rightJustified(12, u' '));
        EXPECT_EQ(l->Cell(i, 5), QString::fromUtf8(r.countText).rightJustified(15, u' '));
        EXPECT_EQ(l->Cell(i, 8), QString::fromUtf8(r.priceText).rightJustified(12, u' '));
        EXPECT_EQ(l->Cell(i, 11), QString::fromUtf8(r.kind));
        EXPECT_EQ(l->CellTag(i, 6).toString(), QString::fromLatin1(r.profitTag));
        EXPECT_NE(l->Cell(i, 0), QStringLiteral("0"));
    }
    EXPECT_EQ(l->Cell(0, 7), QString());  // unit 99 does not exist
    EXPECT_EQ(l->CellTag(0, 7).toString(), QStringLiteral("99"));
    EXPECT_EQ(l->Cell(2, 7), QStringLiteral("個"));
    EXPECT_EQ(l->ListIndex(), -1);
    w->loadLines(-slip);
    EXPECT_EQ(l->ListCount(), 3);
    EXPECT_EQ(l->Cell(1, 0), QStringLiteral("0"));
}

// A new slip whose fields all show filled saves at once: choosing the customer derives
// the billing and collection dates, and so do a sales or billing date changed and left;
// a slip that still lacks a date is refused with a message that names it.
TEST_P(UriageSave, DatesFollowTheCustomerAndANewSlipSaves) {
    const int cust = addCust({QStringLiteral("東商事"), 20, 1, 10, 1});
    const int p = addProd({QStringLiteral("P品"), 0, 100, 50, 1, unit_});
    Wuriage* w = openNew();
    pickCustomer(w, cust, QStringLiteral("東商事"));
    EXPECT_EQ(w->EFdate2()->text(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(w->EFdate3()->text(), QStringLiteral("2026-04-10"));
    // A sales date typed and left, a billing date typed and left.
    const auto typeAndLeave = [w](EFdate* field, const QString& day, EFdate* emptied) {
        field->setFocus();
        field->selectAll();
        keys(field, day);
        EXPECT_TRUE(emptied->text().isEmpty());
        w->EFkenmei()->setFocus();
    };
    typeAndLeave(w->EFdate1(), QStringLiteral("2026-03-25"), w->EFdate2());
    EXPECT_EQ(w->EFdate2()->text(), QStringLiteral("2026-04-20"));
    EXPECT_EQ(w->EFdate3()->text(), QStringLiteral("2026-05-10"));
    typeAndLeave(w->EFdate2(), QStringLiteral("2026-04-30"), w->EFdate3());
    EXPECT_EQ(w->EFdate3()->text(), QStringLiteral("2026-05-10"));
    w->TPmain()->setCurrentIndex(0);
    enterProductLine(w, p, QStringLiteral("P品"), {}, QStringLiteral("2"));
    ASSERT_EQ(save(w), 1);
    app_->MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {w->editU_CODE});
    ASSERT_EQ(app_->MSThead->recordCount, 1);
    EXPECT_EQ(app_->MSThead->dat[0].date2.date(), QDate(2026, 4, 30));
    EXPECT_EQ(app_->MSThead->dat[0].date3.date(), QDate(2026, 5, 10));
    w->FLGdataChanged = false;

    // A customer without a closing day derives no billing date: the refusal says which field.
    Wuriage* open = openNew();
    pickCustomer(open, addCust({QStringLiteral("締日なし"), 0, 1, 10, 1}), QStringLiteral("締日なし"));
    EXPECT_TRUE(open->EFdate2()->text().isEmpty());
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1).acknowledgeNotices();
        EXPECT_EQ(open->saveData(), -1);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("請求日")));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from TBLhead")), 1);
    open->FLGdataChanged = false;
}

// A stored slip saved by another program after this window read it is not written over:
// the save is refused with the message and writes nothing; saved as a new slip it
// carries the window's content, and reopened it shows the other's. A window's own
// saves follow one another.
TEST_P(UriageSave, SlipChangedElsewhereIsNotWrittenOver) {
    const Stored s = storeSlip();
    const auto snapshot = [] {
        return rows({"select U_CODE,X_Dno,kenmei,price1,DATEmodify from TBLhead order by U_CODE",
                     "select U_CODE,U_U_CODE,no,prodName,prodMemo from TBLmeisai order by U_CODE"});
    };
    // Another program saves the stored slip on its own connection, with a line added.
    const auto saveElsewhere = [this](int slip, const QString& kenmei) {
        SlipDocument other;
        other.head = app_->MSThead->recordOf(slip).value();
        other.lines = app_->MSTmeisai->LIBlinesOf(slip);
        DMSTmeisai added = other.lines.value(0);
        added.U_CODE = 0;
        added.no = 9;
        added.prodMemo = QStringLiteral("theirs");
        other.lines.append(added);
        other.head.kenmei = kenmei;
        SlipStore::Result theirs;
        QThread* t = QThread::create(
            [&] { theirs = SlipStore::save(other, other.head.DATEmodify, other.head.date1); });
        t->start();
        t->wait();
        delete t;
        return theirs.is(SlipStore::Outcome::Saved);
    };

    Wuriage* w = open<Wuriage>(SlipKind::Sale, s.slip);
    ASSERT_NE(w, nullptr);
    w->EFkenmei()->setText(QStringLiteral("mine"));
    ASSERT_EQ(save(w), 1);
    w->EFkenmei()->setText(QStringLiteral("mine again"));
    ASSERT_EQ(save(w), 1);

    ASSERT_TRUE(saveElsewhere(s.slip, QStringLiteral("theirs")));
    const QStringList before = snapshot();
    w->LBmeisai()->setListIndex(0);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("本当に指定された明細行を削除しますか？"), 2);
        w->PBdeldata()->click();
    }
    const QString changedElsewhere =
        QStringLiteral("この伝票は，開いた後に他のパソコンまたは他のウィンドウで変更されました。");
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1).button(changedElsewhere, 3);
        EXPECT_EQ(w->saveData(), -1);
    }
    EXPECT_EQ(snapshot(), before) << "nothing written";
    EXPECT_EQ(w->editU_CODE, s.slip);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 2);

    // Saved as a new slip: the window's content under a new number; the stored slip stays theirs.
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1).button(changedElsewhere, 1);
        EXPECT_EQ(w->saveData(), 1);
    }
    const int copy = w->editU_CODE;
    EXPECT_NE(copy, s.slip);
    EXPECT_EQ(w->STdNo()->text(), QStringLiteral("26-00002"));
    app_->MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {copy});
    EXPECT_EQ(app_->MSThead->dat[0].kenmei, QStringLiteral("mine again"));
    EXPECT_EQ(app_->MSThead->dat[0].X_Dno, QStringLiteral("26-00002"));
    app_->MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no"), {copy});
    ASSERT_EQ(app_->MSTmeisai->recordCount, 2);
    EXPECT_EQ(app_->MSTmeisai->dat[0].prodU_CODE, s.b);
    EXPECT_EQ(app_->MSTmeisai->dat[1].prodU_CODE, s.c);
    EXPECT_EQ(lineCount(s.slip), 4);
    app_->MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {s.slip});
    EXPECT_EQ(app_->MSThead->dat[0].kenmei, QStringLiteral("theirs"));
    w->FLGdataChanged = false;

    // Reopened: the window shows the slip as the other saved it, with nothing to save.
    Wuriage* again = open<Wuriage>(SlipKind::Sale, s.slip);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(saveElsewhere(s.slip, QStringLiteral("theirs again")));
    again->EFkenmei()->setText(QStringLiteral("lost"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1).button(changedElsewhere, 2);
        EXPECT_EQ(again->saveData(), -1);
    }
    EXPECT_EQ(again->EFkenmei()->text(), QStringLiteral("theirs again"));
    EXPECT_EQ(again->LBmeisai()->ListCount(), 5);
    EXPECT_FALSE(again->FLGdataChanged);
    EXPECT_EQ(lineCount(s.slip), 5);
}

TALVEX_BOTH_ENGINES(UriageSave);

}  // namespace
