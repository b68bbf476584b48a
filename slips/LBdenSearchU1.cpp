#include "slips/LBdenSearchU1.h"

#include "app/TALVEX.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistModel.h"
#include "masters/LBheadingSort.h"
#include "slips/LBdenSearchS1.h"
#include "slips/SlipCellText.h"

LBdenSearchU1::LBdenSearchU1(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(7);
    setColumnWidths(QStringLiteral("0,90,100,240,90,*,30"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, false});
    connect(this, &QUBRAlistBox::DoubleClick, this, &LBdenSearchU1::Event_DoubleClick);
    Event_Open();
}

void LBdenSearchU1::Event_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("日付"),
                                  QStringLiteral("伝票No"), QStringLiteral("相手先"),
                                  QStringLiteral("金額"),   QStringLiteral("件名/備考"),
                                  QStringLiteral("完")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

void LBdenSearchU1::loadData(int targetKind) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral(
            "select U_CODE,date1,X_Dno,cust1Name,price1,kenmei,memo,Dcat from TBLhead where ((Dcat=") +
        QUBRAsq(QString::number(LBdenSearchS1::sourceKind(targetKind))) +
        QStringLiteral(") and ((FLGtimeOut is false) or (FLGtimeOut is null)) and "
                       "((X_FLGinvalidData is false) or (X_FLGinvalidData is null)) ) "
                       "order by date1 DESC,X_Dno DESC,cust1U_CODE,U_CODE DESC"));
    const bool local = rs.localFile();
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    DeleteAllRows();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        auto f = [&](int c) { return QUBRAfield(r[c], local); };
        const int row = AddRow(QStringList{QString::number(f(0).IntegerValue()), f(1).DateXvalue().left(10),
                                           f(2).UTF8value(), f(3).UTF8value(),
                                           SlipCellText::padded(SlipCellText::amount(f(4).DoubleValue()), 12),
                                           f(5).UTF8value() + u' ' + f(6).UTF8value(), QString()});
        setCellTag(row, 0, QString::number(f(7).IntegerValue()));
        static const int kAlign[7] = {3, 1, 1, 1, 3, 1, 2};
        for (int c = 0; c < 7; ++c) setCellAlignment(row, c, kAlign[c]);
        setCellType(row, 6, QUBRAlistModel::TypeCheckbox);
    }
    sort_->reset();
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}

void LBdenSearchU1::Event_DoubleClick() {
    const int row = ListIndex();
    if (row < 0) return;
    App().WINdenpyoOpen(CellTag(row, 0).toString().toInt(), Cell(row, 0).trimmed().toInt());
}
