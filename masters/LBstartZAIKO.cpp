/*
 * Shows a product's opening stock by branch and hands the edited rows back to the caller; nothing
 * is written here. showStock puts the keys and loaded counts into hidden cells and tags, and stock
 * reads them back from there, so the two must agree on the places.
 */
#include "masters/LBstartZAIKO.h"

#include "lib/QUBRAformat.h"
#include "masters/ProdPricing.h"

namespace {

// Used to show a count and to test whether it was edited; both need the same format.
constexpr QStringView kCount = u"###,###,##0;-###,###,##0";

}  // namespace

LBstartZAIKO::LBstartZAIKO(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(3);
    setHasHeading(true);
    setHeading(0, QStringLiteral("U_CODE"));
    setHeading(1, QStringLiteral("支店"));
    setHeading(2, QStringLiteral("数量"));
    for (int c = 0; c < 3; ++c) setColumnAlignment(c, 2);
    setColumnWidths(QStringLiteral("0,*,80"));
    setColumnFitted(2, true);
    setColumnNumbers(2, QUBRAnumberValidator::Kind::Integer);
    setDefaultRowHeight(20);
}

void LBstartZAIKO::loadData(int prodU_CODE) {
    // A branch without a row shows 0; the product's save writes it.
    showStock(ProdMasterStore::openingStock(prodU_CODE));
}

void LBstartZAIKO::showStock(const QVector<ProdOpeningStock>& rows) {
    setEnabled(false);
    DeleteAllRows();
    for (const ProdOpeningStock& s : rows) {
        const int r = AddRow(QStringList{QString::number(s.rowU_CODE), s.shitenName,
                                         QUBRAformat::number(QUBRAcurrency::fromWhole(s.count), kCount)});
        setCellAlignment(r, 0, 3);
        // The branch's code travels in the tag, as the cell shows its name.
        setCellTag(r, 1, s.shitenU_CODE);
        setCellAlignment(r, 1, 1);
        setCellAlignment(r, 2, 3);
        setCellType(r, 2, QUBRAlistModel::TypeEditable);
        setCellTag(r, 2, s.count);
    }
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
}

qint64 LBstartZAIKO::count(int row) const {
    const QVariant loaded = CellTag(row, 2);
    // An unedited cell gives its loaded number without reading the text: 1200 shows as "1,200" and
    // comes back from the tag as 1200.
    if (loaded.isValid() &&
        Cell(row, 2) == QUBRAformat::number(QUBRAcurrency::fromWhole(loaded.toLongLong()), kCount))
        return loaded.toLongLong();
    // The division cuts toward zero: 12.7 gives 12 and -12.7 gives -12.
    return ProdPricing::read(Cell(row, 2)).units() / QUBRAcurrency::kScale;
}

QVector<ProdOpeningStock> LBstartZAIKO::stock() const {
    QVector<ProdOpeningStock> out;
    for (int r = 0; r < ListCount(); ++r) {
        out.append({Cell(r, 0).toInt(), CellTag(r, 1).toInt(), Cell(r, 1), count(r)});
    }
    return out;
}
