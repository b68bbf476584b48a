#include "slips/LBdenSearchS1.h"

#include "app/TALVEX.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistModel.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"
#include "slips/SlipCellText.h"

LBdenSearchS1::LBdenSearchS1(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(10);
    setColumnWidths(QStringLiteral("0,80,80,30,200,80,60,100,30,30"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setToolTip(QStringLiteral("明細をダブルクリックするとその伝票が表示されます"));
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, true, true, false, false});
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBdenSearchS1::Event_DoubleClick);
    Event_Open();
}

void LBdenSearchS1::Event_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"),     QStringLiteral("仕入先"),
                                  QStringLiteral("販売側情報"), QStringLiteral("No"),
                                  QStringLiteral("品名"),       QStringLiteral("単価"),
                                  QStringLiteral("数"),         QStringLiteral("備考"),
                                  QStringLiteral("適"),         QStringLiteral("完")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

int LBdenSearchS1::sourceKind(int targetKind) {
    switch (targetKind) {
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 6:
            return 3;
        default:
            return 99;
    }
}

void LBdenSearchS1::loadData(int targetKind) {
    const QString sql =
        QStringLiteral(
            "select "
            "TBLmeisai.U_CODE,TBLhead.U_CODE,TBLcust.name,TBLcust.shortName,TBLhead.Dcat,TBLhead.date1,"
            "TBLhead.X_Dno,TBLhead.cust1Name,TBLmeisai.no,TBLmeisai.prodName,TBLmeisai.prodTanka,"
            "TBLmeisai.prodGenka,TBLmeisai.prodCount,TBLmeisai.prodMemo ") +
        (QUBRAdbFLGrealSQL
             ? QStringLiteral(" from TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE ")
             : QStringLiteral(" from (TBLmeisai left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE) ")) +
        QStringLiteral(" left join TBLcust on TBLmeisai.custU_CODE2=TBLcust.U_CODE  where (TBLhead.Dcat=") +
        QUBRAsq(QString::number(sourceKind(targetKind))) +
        QStringLiteral(
            ") and ((TBLhead.FLGtimeOut is false) or (TBLhead.FLGtimeOut is null)) and "
            "((TBLhead.X_FLGinvalidData is false) or (TBLhead.X_FLGinvalidData is null)) "
            " order by TBLhead.date1 DESC,TBLhead.X_Dno DESC,TBLhead.U_CODE DESC,TBLmeisai.no");
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    const bool local = rs.localFile();
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    DeleteAllRows();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        auto f = [&](int c) { return QUBRAfield(r[c], local); };
        const QString shortName = f(3).UTF8value();
        const double price = targetKind == 3 ? f(11).DoubleValue() : f(10).DoubleValue();
        const int row = AddRow(
            QStringList{QString::number(f(0).IntegerValue()),
                        QUBRAtrimAll(shortName).isEmpty() ? f(2).UTF8value() : shortName,
                        f(5).DateXvalue().left(10) + QStringLiteral("【") + f(6).UTF8value() +
                            QStringLiteral("】") + f(7).UTF8value(),
                        SlipCellText::padded(QString::number(f(8).DoubleValue(), 'g', 15), 5),
                        f(9).UTF8value(), SlipCellText::cell(price), SlipCellText::cell(f(12).DoubleValue()),
                        f(13).UTF8value(), QString(), QString()});
        setCellTag(row, 0, QString::number(f(1).IntegerValue()));
        setCellTag(row, 2, QString::number(f(4).IntegerValue()));
        static const int kAlign[10] = {3, 1, 1, 3, 1, 3, 3, 1, 2, 2};
        for (int c = 0; c < 10; ++c) setCellAlignment(row, c, kAlign[c]);
        setCellType(row, 8, QUBRAlistModel::TypeCheckbox);
        setCellType(row, 9, QUBRAlistModel::TypeCheckbox);
    }
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}

void LBdenSearchS1::Event_DoubleClick() {
    const int row = ListIndex();
    if (row < 0) return;
    App().WINdenpyoOpen(CellTag(row, 2).toString().toInt(), CellTag(row, 0).toString().toInt());
}
