// The transfer of order lines into the sales slip ("受注転記") on both engines: the
// rows as the list keeps them, their numbering, odd picker answers, a line or product
// gone meanwhile, a cancelled picker, and the real picker driven by its buttons.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "slips/LBdenSearchU1.h"
#include "slips/LBdenSearchU2.h"
#include "slips/WsearchDenU.h"
#include "slips/tests/SlipWindowTest.h"

namespace {

class UriageTransfer : public SlipWindowTest {
protected:
    void TearDown() override {
        Wuriage::orderLinePicker = defaultPicker_;
        SlipWindowTest::TearDown();
    }

    // Answers the picker with a fixed text and counts the questions.
    void answerPicker(const QString& answer) {
        Wuriage::orderLinePicker = [this, answer](int kind) {
            EXPECT_EQ(kind, 4);
            ++asked_;
            return answer;
        };
    }

    int addOrder(int cust, const QString& custName) {
        DMSThead h;
        h.Dcat = 2;
        h.date1 = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        h.cust1U_CODE = cust;
        h.cust1Name = custName;
        h.X_Dno = QStringLiteral("26-00001");
        return insertedKey(app_->MSThead->insertRecord(h));
    }
    struct Line {
        int order = 0;
        double no = 1;
        int prod = 0;
        QString name{};
        double tanka = 0, count = 0, genka = 0, price = 0;
        int unit = 0;
        QString memo{};
        QString kataban{};
        int taxU = 1;
    };
    int addLine(const Line& l) {
        DMSTmeisai m;
        m.U_U_CODE = l.order;
        m.X_Dcat = 2;
        m.no = l.no;
        m.prodU_CODE = l.prod;
        m.prodName = l.name;
        m.prodTanka = QUBRAcurrency::fromDouble(l.tanka);
        m.prodCount = QUBRAcurrency::fromDouble(l.count);
        m.prodGenka = QUBRAcurrency::fromDouble(l.genka);
        m.prodPrice = QUBRAcurrency::fromDouble(l.price);
        m.prodUnit = l.unit;
        m.prodMemo = l.memo;
        m.prodKataban = l.kataban;
        m.prodTaxU = l.taxU;
        m.prodTax = QUBRAcurrency::fromDouble(777);
        m.X_profit = QUBRAcurrency::fromDouble(888);
        m.X_prodPriceForTax = QUBRAcurrency::fromDouble(999);
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }

    // A new slip of a bill-to customer, so that the transfer button is usable.
    Wuriage* openForCustomer() {
        Wuriage* w = openNew();
        pickCustomer(w, addCust({QStringLiteral("東商事")}), QStringLiteral("東商事"));
        w->TPmain()->setCurrentIndex(0);
        EXPECT_TRUE(w->PBtenki()->isEnabled());
        w->FLGdataChanged = false;
        return w;
    }

    static QStringList row(const SlipLineList* list, int r) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
        return cells;
    }
    static QStringList tags(const SlipLineList* list, int r) {
        QStringList out;
        for (int c = 0; c < list->ColumnCount(); ++c) out << list->CellTag(r, c).toString();
        return out;
    }
    static QList<int> alignments(const SlipLineList* list, int r) {
        QList<int> out;
        for (int c = 0; c < list->ColumnCount(); ++c) out << list->CellAlignment(r, c);
        return out;
    }
    static QStringList numbers(const SlipLineList* list) {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r) out << list->Cell(r, 1);
        return out;
    }

    int asked_ = 0;
    const std::function<QString(int)> defaultPicker_ = Wuriage::orderLinePicker;
};

// Three ticked lines of an order arrive in the given order as new lines numbered on
// from 1, with the order's code in the link tag, the stored values in the list's
// formats, today's tax kind of each product, and the totals recomputed.
TEST_P(UriageTransfer, PickedOrderLinesBecomeNewRows) {
    const int box = addUnit(QStringLiteral("箱"));
    const int shelf = addProd({QStringLiteral("棚"), 0, 0, 0, 1});
    const int desk = addProd({QStringLiteral("机"), 0, 0, 0, 2});
    const int chair = addProd({QStringLiteral("椅子"), 0, 0, 0, 5});
    const int lamp = addProd({QStringLiteral("灯"), 0, 0, 0, 0});
    const int order = addOrder(addCust({QStringLiteral("西商")}), QStringLiteral("西商"));
    const int l1 = addLine({order, 1, shelf, QStringLiteral("棚 特注"), 1500.5, 2.5, 1000, 12000, box,
                            QStringLiteral("急ぎ"), QStringLiteral("SH-1"), 2});
    const int l2 = addLine({order, 2, desk, QStringLiteral("机"), 1500, 0, 0, 0, 0});
    const int l3 = addLine({order, 3, chair, QStringLiteral("椅子"), -200, -3, 80.25, 600});
    const int l4 = addLine({order, 4, lamp, QStringLiteral("灯"), 100, 1, 50, 100});

    Wuriage* w = openForCustomer();
    w->productLines()->EFm_prod()->setProdData(lamp, QStringLiteral("灯"));
    w->editMeisaiRow = 3;  // stands for a correction under way
    answerPicker(QStringLiteral("%1,%2,%3").arg(l1).arg(l2).arg(l3));
    QTest::mouseClick(w->PBtenki(), Qt::LeftButton);
    EXPECT_EQ(asked_, 1);

    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 3);
    const QString o = QString::number(order);
    EXPECT_EQ(row(list, 0), (QStringList{QString(), QStringLiteral("    1"), QStringLiteral("SH-1"),
                                         QStringLiteral("棚 特注"), QStringLiteral("    1,500.50"),
                                         QStringLiteral("           2.50"), QStringLiteral("          1,000"),
                                         QStringLiteral("箱"), QStringLiteral("      12,000"),
                                         QStringLiteral("急ぎ"), list->Cell(0, 10), QStringLiteral("外税")}));
    EXPECT_EQ(tags(list, 0)[0], o);
    EXPECT_EQ(tags(list, 0)[3], QString::number(shelf));
    EXPECT_EQ(tags(list, 0)[7], QString::number(box));
    EXPECT_EQ(tags(list, 0)[11], QStringLiteral("1")) << "the product's kind of today, not the order's 2";
    EXPECT_EQ(alignments(list, 0).mid(1), (QList<int>{3, 1, 1, 3, 3, 3, 2, 3, 1, 3, 2}));
    EXPECT_EQ(list->CellType(0, 1), QUBRAlistModel::TypeEditable);
    EXPECT_NE(list->CellType(0, 8), QUBRAlistModel::TypeEditable);

    EXPECT_EQ(row(list, 1),
              (QStringList{QString(), QStringLiteral("    2"), QString(), QStringLiteral("机"),
                           QStringLiteral("       1,500"), QStringLiteral("              0"),
                           QStringLiteral("              0"), QString(), QStringLiteral("           0"),
                           QString(), list->Cell(1, 10), QStringLiteral("非課税")}));
    EXPECT_EQ(tags(list, 1)[7], QStringLiteral("0"));
    EXPECT_EQ(tags(list, 1)[11], QStringLiteral("2"));
    EXPECT_EQ(row(list, 2).mid(1, 9),
              (QStringList{QStringLiteral("    3"), QString(), QStringLiteral("椅子"),
                           QStringLiteral("        -200"), QStringLiteral("             -3"),
                           QStringLiteral("          80.25"), QString(), QStringLiteral("         600"),
                           QString()}));
    EXPECT_EQ(list->Cell(2, 11), QStringLiteral("外税"));
    EXPECT_EQ(tags(list, 2)[11], QStringLiteral("5"));
    EXPECT_EQ(tags(list, 2)[0], o);
    // The taxable amount is worked out afresh: none for an exempt line.
    EXPECT_EQ(tags(list, 1)[10], QStringLiteral("0"));

    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("12,600"));
    EXPECT_TRUE(w->FLGdataChanged);
    EXPECT_EQ(w->editMeisaiRow, -1);
    EXPECT_EQ(w->productLines()->EFm_prod()->text(), QString());
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, 0);
    EXPECT_EQ(w->productLines()->STm_prodName()->text(), QStringLiteral("（商品指定なし）"));

    // A list numbered 1, 2, 7 gets 8 and 9 at its end; the same line may come again.
    list->setCell(2, 1, QStringLiteral("    7"));
    answerPicker(QStringLiteral("%1,%2").arg(l4).arg(l1));
    w->PBtenki()->click();
    EXPECT_EQ(numbers(list),
              (QStringList{QStringLiteral("    1"), QStringLiteral("    2"), QStringLiteral("    7"),
                           QStringLiteral("    8"), QStringLiteral("    9")}));
    EXPECT_EQ(list->Cell(3, 3), QStringLiteral("灯"));
    EXPECT_EQ(list->Cell(3, 11), QStringLiteral("内税"));
    EXPECT_EQ(list->Cell(4, 3), QStringLiteral("棚 特注"));
    EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("24,700"));

    // A fractional highest number counts by its whole part: 9.5 is followed by 10.
    list->setCell(4, 1, QStringLiteral("  9.5"));
    answerPicker(QString::number(l2));
    w->PBtenki()->click();
    EXPECT_EQ(list->Cell(5, 1), QStringLiteral("   10"));
}

// Fields that name no line code are passed over silently and the steps after the last
// field still run. A picked line or a product gone meanwhile takes nothing and says so.
TEST_P(UriageTransfer, OddPickerAnswersAndALineOrProductGoneMeanwhile) {
    const int gone = addProd({QStringLiteral("廃番品"), 0, 0, 0, 1});
    const int kept = addProd({QStringLiteral("定番品"), 0, 0, 0, 2});
    const int order = addOrder(0, QString());
    const int keptLine = addLine({order, 1, kept, QStringLiteral("定番品"), 300, 2, 0, 600, 0, {}, {}, 1});
    const int goneProduct = addLine({order, 2, gone, QStringLiteral("廃番品"), 1, 1, 0, 1});
    const int deleted = addLine({order, 3, kept, QStringLiteral("消えた行"), 1, 1, 0, 1});
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE=?"), {deleted}));
    EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {gone}));

    Wuriage* w = openForCustomer();
    SlipLineList* list = w->LBmeisai();
    {
        DialogScript dialogs;  // no message for any of it
        answerPicker(QStringLiteral("%1,0,abc,,-5,3000000000").arg(keptLine));
        w->PBtenki()->click();
        ASSERT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->Cell(0, 3), QStringLiteral("定番品"));
        EXPECT_EQ(list->Cell(0, 11), QStringLiteral("非課税")) << "the product's kind of today";
        EXPECT_EQ(w->STtotalPrice()->text(), QStringLiteral("600"));
        EXPECT_TRUE(w->FLGdataChanged);
    }
    for (const auto& [code, message] : {std::pair{deleted, QStringLiteral("参照元明細データ")},
                                        std::pair{goneProduct, QStringLiteral("商品データ")}}) {
        w->FLGdataChanged = false;
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        answerPicker(QStringLiteral("%1,%2").arg(keptLine).arg(code));
        w->PBtenki()->click();
        EXPECT_TRUE(dialogs.wasShown(message));
        EXPECT_EQ(list->ListCount(), 1) << "nothing of a failed pick joins the slip";
        EXPECT_FALSE(w->FLGdataChanged);
    }

    // Nothing usable at all: no row, but the entry is cleared and the slip marked as usual.
    w->FLGdataChanged = false;
    answerPicker(QStringLiteral("0,abc"));
    w->PBtenki()->click();
    EXPECT_EQ(list->ListCount(), 1);
    EXPECT_TRUE(w->FLGdataChanged);
}

// "中止" (an empty answer) changes nothing: no row, no recalculation, no mark, the entry kept.
TEST_P(UriageTransfer, CancelledPickerChangesNothing) {
    const int lamp = addProd({QStringLiteral("灯"), 0, 100, 0, 1});
    Wuriage* w = openForCustomer();
    enterLine(w, lamp, QStringLiteral("灯"), QStringLiteral("2"));
    w->FLGdataChanged = false;
    w->productLines()->EFm_prod()->setProdData(lamp, QStringLiteral("灯"));
    {
        // A line changed behind the totals: a recalculation would show in them.
        DMSTmeisai changed = w->lineModel()->line(0);
        changed.prodPrice = QUBRAcurrency::fromDouble(999);
        w->lineModel()->replace(0, changed, w->lineModel()->look(0));
    }
    const QString total = w->STtotalPrice()->text();
    answerPicker(QString());
    w->PBtenki()->click();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(w->LBmeisai()->ListCount(), 1);
    EXPECT_EQ(w->STtotalPrice()->text(), total);
    EXPECT_FALSE(w->FLGdataChanged);
    EXPECT_EQ(w->productLines()->EFm_prod()->prodU_CODE, lamp);
}

// The real picker: the order is chosen and two of its lines ticked; "決定" brings them,
// and the order ticked "完" is closed at that moment.
TEST_P(UriageTransfer, ThroughTheRealPicker) {
    const int shelf = addProd({QStringLiteral("棚"), 0, 0, 0, 1});
    const int order = addOrder(0, QStringLiteral("西商"));
    addLine({order, 1, shelf, QStringLiteral("棚 1"), 100, 1, 0, 100});
    addLine({order, 2, shelf, QStringLiteral("棚 2"), 200, 1, 0, 200});
    addLine({order, 3, shelf, QStringLiteral("棚 3"), 300, 1, 0, 300});
    Wuriage* w = openForCustomer();
    bool answered = false;
    QTimer::singleShot(0, w, [&] {
        WsearchDenU& picker = WsearchDenU::instance();
        ASSERT_TRUE(picker.isVisible());
        ASSERT_EQ(picker.LBdenpyo->ListCount(), 1);
        picker.LBdenpyo->setListIndex(0);
        ASSERT_EQ(picker.LBmeisai->ListCount(), 3);
        picker.LBmeisai->setCellCheck(2, 7, true);
        picker.LBmeisai->setCellCheck(0, 7, true);
        picker.LBdenpyo->setCellCheck(0, 6, true);
        QTest::mouseClick(picker.PBreturn, Qt::LeftButton);
        answered = true;
    });
    w->PBtenki()->click();
    EXPECT_TRUE(answered);
    SlipLineList* list = w->LBmeisai();
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(0, 3), QStringLiteral("棚 1"));
    EXPECT_EQ(list->Cell(1, 3), QStringLiteral("棚 3"));
    EXPECT_EQ(list->CellTag(1, 0).toString(), QString::number(order));
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLmeisai where U_U_CODE=?"), {order});
    EXPECT_EQ(rs.IdxField(1).IntegerValue(), 3) << "the transfer writes nothing";
    const QUBRArecordSet head =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select FLGtimeOut from TBLhead where U_CODE=?"), {order});
    EXPECT_TRUE(QUBRAfield(head.row(0)[0], head.localFile()).BooleanValue());
}

TALVEX_BOTH_ENGINES(UriageTransfer);

}  // namespace
