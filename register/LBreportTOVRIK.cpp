/*
 * Builds the report's grid from the settings and fills it from a counted result. setUp() has to
 * come first, as it makes the rows. After that rows are matched by position alone: showResult()
 * puts total r into row r, so the result must keep the order of categories(), with the grand total
 * last.
 */
#include "register/LBreportTOVRIK.h"

#include <QHeaderView>

#include "register/RegisterPeriodStore.h"

LBreportTOVRIK::LBreportTOVRIK(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(RegisterPeriodCalc::kColumns);
    setHasHeading(true);
    setDefaultRowHeight(20);
    setShowGrid(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Amounts, and the cash total with its check figure, are shown whole: room for twelve
    // digits in each column and for two such amounts in the cash column.
    setColumnWidths(QStringLiteral("56,84,84,84,84,84,184"));
    for (int c = 1; c < RegisterPeriodCalc::kColumns; ++c) setColumnFitted(c, true);
}

void LBreportTOVRIK::setUp(const DMSTdefParm& s) {
    DeleteAllRows();
    setHeading(0, QStringLiteral("区分"));
    setHeading(1, QStringLiteral("売上"));
    setHeading(2, QStringLiteral("値引"));
    const qint32 money[3] = {s.POSincomeCat2, s.POSincomeCat3, s.POSincomeCat4};
    // A money category without a name keeps its column under "---", because the result's columns
    // are fixed.
    for (int i = 0; i < 3; ++i)
        setHeading(3 + i, RegisterPeriodStore::moneyCategoryName(money[i]).value_or(QStringLiteral("---")));
    setHeading(6, QStringLiteral("現金"));
    for (int c = 0; c < ColumnCount(); ++c) setColumnAlignment(c, 2);
    const qint32 cats[7] = {s.POScalcProdCat1, s.POScalcProdCat2, s.POScalcProdCat3, s.POScalcProdCat4,
                            s.POScalcProdCat5, s.POScalcProdCat6, s.POScalcProdCat7};
    for (qint32 code : cats) {
        const std::optional<QString> name = RegisterPeriodStore::productCategoryName(code);
        // A category without a name gets no row, and the rows below move up: if the second is
        // missing, the third stands in row 1. The code in the tag therefore identifies a row, not
        // its place in the settings.
        if (!name) continue;
        const int row = AddRow(QString());
        setCellTag(row, 0, QString::number(code));
        setCell(row, 0, *name);
        setCellAlignment(row, 0, 1);
    }
    const int total = AddRow(QStringLiteral("合計"));
    setCellAlignment(total, 0, 3);
    // Also aligns the amount cells to the right, so it must follow the adding of the rows.
    clearData();
}

QVector<qint32> LBreportTOVRIK::categories() const {
    QVector<qint32> out;
    // The last row is the total and has no code, so the loop stops before it.
    for (int r = 0; r + 1 < ListCount(); ++r) out << CellTag(r, 0).toString().toInt();
    return out;
}

void LBreportTOVRIK::clearData() {
    for (int r = 0; r < ListCount(); ++r)
        for (int c = 1; c < ColumnCount(); ++c) {
            setCell(r, c, QString());
            setCellAlignment(r, c, 3);
        }
}

void LBreportTOVRIK::showResult(const RegisterPeriodCalc::Result& result) {
    // Stops at the shorter of the two; rows beyond the result keep their text.
    for (int r = 0; r < ListCount() && r < result.totals.size(); ++r)
        for (int c = 1; c < ColumnCount(); ++c) setCell(r, c, result.cell(r, c));
}

void LBreportTOVRIK::frameCell(int row, int column) {
    for (int r = 0; r < ListCount(); ++r)
        for (int c = 0; c < ColumnCount(); ++c) setCellBorders(r, c, QUBRAlistModel::BorderPlain);
    if (column > 0) setCellBorders(row, column, QUBRAlistModel::BorderFrame);
}
