/*
 * Lists the product categories by number: the constructor gives the base class its headings and
 * column names, and loadData() reads the table again and adds the rows between beginLoad() and
 * endLoad().
 */
#include "masters/LBcatProdMaster.h"

#include "data/TableObjects.h"

LBcatProdMaster::LBcatProdMaster(QWidget* parent)
    : LBnumberedMaster(
          {QStringLiteral("U_CODE"), QStringLiteral("No"), QStringLiteral("分類名"), QStringLiteral("楽×")},
          {"no", "name", "FLGnoRakuten", false, false}, parent) {}

MSTtableBase& LBcatProdMaster::table() const {
    return *Tables().MSTcatProd;
}

void LBcatProdMaster::loadData() {
    beginLoad();
    ::MSTcatProd& t = *Tables().MSTcatProd;
    t.searchInOrder("no");
    // Takes only the first recordCount entries of dat.
    const auto rows = t.dat.mid(0, t.recordCount);
    for (const auto& r : rows) addNumberedRow(r.U_CODE, r.No, r.Name, r.FLGnoRakuten);
    endLoad();
}
