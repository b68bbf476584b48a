/*
 * Supplies the numbered master list with the staff table and its column names, and fills it with
 * one branch's staff between beginLoad and endLoad.
 */
#include "masters/LBstaffMaster.h"

#include "data/TableObjects.h"

LBstaffMaster::LBstaffMaster(QWidget* parent)
    : LBnumberedMaster(
          {QStringLiteral("U_CODE"), QStringLiteral("No"), QStringLiteral("氏名"), QStringLiteral("退職")},
          {"NoInShiten", "name", "FLGretire", true, true}, parent) {}

MSTtableBase& LBstaffMaster::table() const {
    return *Tables().MSTstaff;
}

void LBstaffMaster::loadData(qint32 shitenU_CODE) {
    beginLoad();
    ::MSTstaff& t = *Tables().MSTstaff;
    t.searchNumbered(shitenU_CODE);
    // Copies the first recordCount entries, as dat may hold more than the search found.
    const auto rows = t.dat.mid(0, t.recordCount);
    for (const DMSTstaff& r : rows) addNumberedRow(r.U_CODE, r.NoInShiten, r.Name, r.FLGretire);
    endLoad();
}
