// The earlier-lines tab of the sales slip ("明細参照") on both engines: searches run on
// the background loader and start from Return or the button, Shift lists every customer,
// the slip's own lines stay out, overlapping requests never mix rows, the window closes
// during a load, and a copy fills the entry fields without changing the slip.
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest/qtestspontaneevent.h>

#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAtext.h"
#include "controls/PMunit.h"
#include "controls/LBbeforeMeisai.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

class UriageHistory : public SlipWindowTest {
protected:
    void SetUp() override {
        SlipWindowTest::SetUp();
        east = addCust({QStringLiteral("東商")});
        west = addCust({QStringLiteral("西商")});
        box = addUnit(QStringLiteral("箱"));
        desk = addProd({QStringLiteral("机"), 0, 999, 700, 1});
        sale = addSlip(4, QStringLiteral("2026-03-05 00:00:00"), east, QStringLiteral("東商"),
                       QStringLiteral("5"));
        order = addSlip(2, QStringLiteral("2026-03-01 00:00:00"), west, QStringLiteral("西商"),
                        QStringLiteral("3"));
        own = addSlip(4, QStringLiteral("2026-03-09 00:00:00"), east, QStringLiteral("東商"),
                      QStringLiteral("8"));
        deskLine = addLine(sale, 1, east, desk, QStringLiteral("机"), 1200, 800, 2.5, 3000,
                           QStringLiteral("角"), box);
        shelfLine = addLine(sale, 2, east, 0, QStringLiteral("棚"), 250, 0, 2, -500, QString(), 0);
        westLine = addLine(order, 1, west, desk, QStringLiteral("机 西"), 10, 0, 1, 10, QString(), 0);
        ownLine = addLine(own, 1, east, desk, QStringLiteral("机 自"), 10, 0, 1, 10, QString(), 0);
    }
    void TearDown() override {
        AppContext::liveModifiers = defaultModifiers_;
        SlipWindowTest::TearDown();
    }

    int addSlip(int dcat, const QString& date, int cust, const QString& name, const QString& dno) {
        DMSThead h;
        h.Dcat = dcat;
        h.date1 = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        h.cust1U_CODE = cust;
        h.cust1Name = name;
        h.X_Dno = dno;
        return insertedKey(app_->MSThead->insertRecord(h));
    }
    int addLine(int slip, double no, int cust, int prod, const QString& name, double tanka, double genka,
                double count, double price, const QString& memo, int unit) {
        const QUBRArecordSet head =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select Dcat from TBLhead where U_CODE=?"), {slip});
        DMSTmeisai m;
        m.U_U_CODE = slip;
        m.X_Dcat = qint32(head.IdxField(1).IntegerValue());
        m.no = no;
        m.custU_CODE = cust;
        m.prodU_CODE = prod;
        m.prodName = name;
        m.prodTanka = QUBRAcurrency::fromDouble(tanka);
        m.prodGenka = QUBRAcurrency::fromDouble(genka);
        m.prodCount = QUBRAcurrency::fromDouble(count);
        m.prodPrice = QUBRAcurrency::fromDouble(price);
        m.prodMemo = memo;
        m.prodUnit = unit;
        m.X_searchStr = QUBRAmakeSearchStr(name + memo);
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }

    void holdShift(bool held) {
        AppContext::liveModifiers = [held] { return held ? Qt::ShiftModifier : Qt::NoModifier; };
    }
    // Waits until the loader has shown its rows or dropped them.
    [[nodiscard]] static bool settled(Wuriage* w) {
        return QTest::qWaitFor([w] { return !w->historyLoading(); }, 15000);
    }
    static QStringList codes(const LBbeforeMeisai* list) {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) out << list->Cell(r, 0);
        return out;
    }
    static QString code(int c) { return QString::number(c); }

    // The history tab of a new slip whose bill-to is the east customer.
    Wuriage* openOnHistory() {
        Wuriage* w = openNew();
        pickCustomer(w, east, QStringLiteral("東商"));
        w->TPmain()->setCurrentIndex(2);
        w->FLGdataChanged = false;
        return w;
    }

    int east = 0, west = 0, box = 0, desk = 0, sale = 0, order = 0, own = 0;
    int deskLine = 0, shelfLine = 0, westLine = 0, ownLine = 0;
    const std::function<Qt::KeyboardModifiers()> defaultModifiers_ = AppContext::liveModifiers;
};

// Choosing the bill-to lists its lines at once, without the loader and without Shift.
// Return in the search field or the button start a load with the values of that
// moment; while it runs the return button and the close box are out of use and the
// wheel turns. Other keys only edit the field.
TEST_P(UriageHistory, SearchesRunOnTheLoader) {
    holdShift(true);  // the direct reload on a customer change never asks for Shift
    Wuriage* w = openOnHistory();
    LBbeforeMeisai* list = w->LBrireki();
    EXPECT_FALSE(w->historyLoading());
    EXPECT_EQ(codes(list), (QStringList{code(ownLine), code(deskLine), code(shelfLine)}));
    holdShift(false);

    EXPECT_TRUE(w->EFsearchWord()->hasFocus());
    keys(w->EFsearchWord(), QStringLiteral("机"));
    EXPECT_FALSE(w->historyLoading());
    EXPECT_EQ(w->EFsearchWord()->text(), QStringLiteral("机"));
    press(w->EFsearchWord(), Qt::Key_Return);
    EXPECT_TRUE(w->historyLoading());
    EXPECT_FALSE(w->PBreturn()->isEnabled());
    EXPECT_FALSE(w->PWlookMEISAI()->isHidden());
    QSignalSpy finished(w->ThreadLoadLookMEISAI(), &QUBRAjobRunner::finished);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(codes(list), (QStringList{code(ownLine), code(deskLine)}));
    EXPECT_TRUE(w->PBreturn()->isEnabled());
    EXPECT_TRUE(w->PWlookMEISAI()->isHidden());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->ListIndex(), -1);

    // Enter on the keypad does the same; the stored slip shown never lists its own lines.
    w->editU_CODE = own;
    w->EFsearchWord()->setText(QString());
    press(w->EFsearchWord(), Qt::Key_Enter);
    EXPECT_TRUE(w->historyLoading());
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(codes(list), (QStringList{code(deskLine), code(shelfLine)}));

    // Shift held when the loader runs: every customer's lines, another's behind its name.
    holdShift(true);
    w->PBsearch()->click();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(codes(list), (QStringList{code(deskLine), code(shelfLine), code(westLine)}));
    EXPECT_EQ(list->Cell(2, 2), QStringLiteral("西商（3）"));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("5"));
    EXPECT_FALSE(w->FLGdataChanged);
}

// A second request while a load runs waits for it and loads once more; the first
// result never reaches the list. A customer change meanwhile fills the list at once,
// and the load it overtook is dropped.
TEST_P(UriageHistory, OverlappingRequestsNeverMixRows) {
    Wuriage* w = openOnHistory();
    LBbeforeMeisai* list = w->LBrireki();
    QSignalSpy finished(w->ThreadLoadLookMEISAI(), &QUBRAjobRunner::finished);
    w->EFsearchWord()->setText(QStringLiteral("机"));
    w->PBsearch()->click();
    w->EFsearchWord()->setText(QStringLiteral("棚"));
    w->PBsearch()->click();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(finished.size(), 2) << "the second load waited for the first";
    EXPECT_EQ(codes(list), (QStringList{code(shelfLine)}));

    finished.clear();
    w->EFsearchWord()->setText(QString());
    w->PBsearch()->click();
    ASSERT_TRUE(w->historyLoading());
    pickCustomer(w, west, QStringLiteral("西商"));
    EXPECT_EQ(codes(list), (QStringList{code(westLine)})) << "the customer's lines at once";
    EXPECT_FALSE(w->PBreturn()->isEnabled()) << "still held until the worker has ended";
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(codes(list), (QStringList{code(westLine)})) << "the overtaken load is dropped";
    EXPECT_TRUE(w->PBreturn()->isEnabled());
}

// While a load runs the close box and the return button do nothing; closing by the
// program goes ahead, stops the loader and leaves the registry.
TEST_P(UriageHistory, ClosingDuringALoad) {
    Wuriage* w = openOnHistory();
    w->PBsearch()->click();
    ASSERT_TRUE(w->historyLoading());
    QCloseEvent closeBox;
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    qApp->notify(w, &closeBox);  // as the window system delivers it: spontaneous
    EXPECT_FALSE(closeBox.isAccepted());
    w->PBreturn()->click();
    QTest::keyClick(w->EFsearchWord(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(app_->WINdenpyoCount(4), 1);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w->PBreturn()->isEnabled());
    w->PBreturn()->click();
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);

    Wuriage* second = openOnHistory();
    QPointer<QUBRAjobRunner> runner = second->ThreadLoadLookMEISAI();
    second->PBsearch()->click();
    ASSERT_TRUE(second->historyLoading());
    DialogScript dialogs;  // nothing was changed: no question
    EXPECT_TRUE(second->close());
    EXPECT_FALSE(runner->running());
    EXPECT_EQ(app_->WINdenpyoCount(4), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(runner.isNull());
}

// The copy button follows the selection. A copy (button or double-click) puts the
// earlier line into the entry as a new line: its product and name, unit price, cost,
// quantity and amount with two decimals, its unit and memo; the edit tab shows it and
// the slip is not changed. Shift+double-click opens the earlier slip instead.
TEST_P(UriageHistory, CopyFillsTheEntryFields) {
    Wuriage* w = openOnHistory();
    LBbeforeMeisai* list = w->LBrireki();
    ASSERT_EQ(codes(list), (QStringList{code(ownLine), code(deskLine), code(shelfLine)}));
    EXPECT_FALSE(w->PBcopyMEISAI()->isEnabled());
    w->PBcopyMEISAI_Action();  // no row chosen: nothing happens
    EXPECT_EQ(w->TPmain()->currentIndex(), 2);
    list->setListIndex(1);
    EXPECT_TRUE(w->PBcopyMEISAI()->isEnabled());
    list->setListIndex(-1);
    EXPECT_FALSE(w->PBcopyMEISAI()->isEnabled());

    list->setListIndex(1);
    w->editMeisaiRow = 0;  // a correction under way becomes a new line
    QTest::mouseClick(w->PBcopyMEISAI(), Qt::LeftButton);
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_EQ(w->productLines()->EFm_prod()->text(), QStringLiteral("机"));
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, desk);
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("机"));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("1,200.00"));
    EXPECT_EQ(w->productLines()->EFm_genka()->text(), QStringLiteral("800.00"));
    EXPECT_EQ(w->productLines()->EFm_count()->text(), QStringLiteral("2.50"));
    EXPECT_EQ(w->productLines()->PMm_unit()->getValue(), box);
    EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QStringLiteral("3,000.00"));
    EXPECT_EQ(w->productLines()->EFm_memo()->text(), QStringLiteral("角"));
    EXPECT_TRUE(w->productLines()->EFm_prod()->hasFocus());
    EXPECT_EQ(w->productLines()->STdispMode()->text(), QStringLiteral("新規入力中"));
    EXPECT_EQ(w->productLines()->EFm_prod()->cursorPosition(), 1);
    EXPECT_FALSE(w->productLines()->EFm_prod()->hasSelectedText());
    EXPECT_EQ(w->LBmeisai()->ListCount(), 0);
    EXPECT_FALSE(w->FLGdataChanged);

    // A double-click on a line copies it: a product code 0 and a negative amount.
    w->TPmain()->setCurrentIndex(2);
    const QRect cell = list->visualRect(list->model()->index(2, 5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->TPmain()->currentIndex(), 0);
    EXPECT_EQ(w->productLines()->EFm_prod()->text(), QStringLiteral("棚"));
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, 0);
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("（商品指定なし）"));
    EXPECT_EQ(w->productLines()->EFm_tanka()->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w->productLines()->EFm_count()->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->productLines()->EFm_totalPrice()->text(), QStringLiteral("-500.00"));
    EXPECT_EQ(w->productLines()->PMm_unit()->getValue(), 0);
    EXPECT_FALSE(w->FLGdataChanged);

    // Shift+double-click opens the line's slip in its own window and copies nothing.
    w->TPmain()->setCurrentIndex(2);
    const QRect first = list->visualRect(list->model()->index(1, 5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, first.center());
    ASSERT_EQ(app_->WINdenpyoCount(4), 2);
    EXPECT_EQ(app_->WINdenpyo(4, 1)->currentSlipCode(), sale);
    EXPECT_EQ(w->TPmain()->currentIndex(), 2);
    EXPECT_EQ(w->productLines()->EFm_prod()->text(), QStringLiteral("棚"));

    // Nothing changed, so closing right after a copy asks nothing.
    DialogScript dialogs;
    w->PBreturn()->click();
    EXPECT_EQ(app_->WINdenpyoCount(4), 1);
}

TALVEX_BOTH_ENGINES(UriageHistory);

}  // namespace
