/*
 * Supplies the numbered master list with the branch table and its column names, and fills it
 * between beginLoad and endLoad.
 */
#include "masters/LBshitenMaster.h"

#include "data/TableObjects.h"

LBshitenMaster::LBshitenMaster(QWidget* parent)
    : LBnumberedMaster(
          {QStringLiteral("U_CODE"), QStringLiteral("No"), QStringLiteral("支店名"), QStringLiteral("閉鎖")},
          {"no", "name", "FLGclose", true, true}, parent) {}

MSTtableBase& LBshitenMaster::table() const {
    return *Tables().MSTshiten;
}

void LBshitenMaster::loadData() {
    beginLoad();
    ::MSTshiten& t = *Tables().MSTshiten;
    t.searchInOrder("no");
    // A copy of the first recordCount entries: dat may hold more than the search found.
    const auto rows = t.dat.mid(0, t.recordCount);
    for (const auto& r : rows) addNumberedRow(r.U_CODE, r.No, r.Name, r.FLGclose);
    endLoad();
}
