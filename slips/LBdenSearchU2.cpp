#include "slips/LBdenSearchU2.h"

#include "app/TALVEX.h"
#include "data/MSTmeisai.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistModel.h"
#include "masters/LBheadingSort.h"
#include "slips/SlipCellText.h"

LBdenSearchU2::LBdenSearchU2(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(8);
    setColumnWidths(QStringLiteral("0,30,*,80,60,80,100,30"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this, {false, true, true, true, true, true, true, false});
    Event_Open();
}

void LBdenSearchU2::Event_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("No"),   QStringLiteral("品名"),
                                  QStringLiteral("単価"),   QStringLiteral("数量"), QStringLiteral("金額"),
                                  QStringLiteral("備考"),   QStringLiteral("適")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

void LBdenSearchU2::loadData(int slipCode, int targetKind) {
    MSTmeisai& lines = *App().MSTmeisai;
    lines.searchData(QString(), QStringLiteral("where U_U_CODE=") + QUBRAsq(QString::number(slipCode)) +
                                    QStringLiteral(" order by no,U_CODE"));
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    DeleteAllRows();
    for (int i = 0; i < lines.recordCount; ++i) {
        const DMSTmeisai& m = lines.dat[i];
        const double price = targetKind == 3 ? m.prodGenka : m.prodTanka;
        const double amount = targetKind == 3 ? m.prodGenka * m.prodCount : m.prodPrice;
        const int row = AddRow(QStringList{
            QString::number(m.U_CODE), SlipCellText::padded(QString::number(double(m.no), 'g', 15), 5),
            m.prodName, SlipCellText::cell(price), SlipCellText::cell(m.prodCount),
            SlipCellText::padded(SlipCellText::amount(amount), 12), m.prodMemo, QString()});
        static const int kAlign[8] = {3, 3, 1, 3, 3, 3, 1, 2};
        for (int c = 0; c < 8; ++c) setCellAlignment(row, c, kAlign[c]);
        setCellType(row, 7, QUBRAlistModel::TypeCheckbox);
    }
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
    if (child) show();
}
