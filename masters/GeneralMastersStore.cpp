/*
 * Adds branches, staff and product categories through MSTinsertNumbered, which gets the number
 * column, the condition limiting the rows counted, and the remaining columns with their values in
 * matching order.
 */
#include "masters/GeneralMastersStore.h"

#include "data/MSTnumberedInsert.h"
#include "data/TableObjects.h"

QUBRAresult GeneralMastersStore::addBranch(const QString& name) {
    return MSTinsertNumbered(*Tables().MSTshiten, QStringLiteral("no"), QString(), {},
                             QStringLiteral("name,FLGclose"), {name, false});
}

QUBRAresult GeneralMastersStore::addStaff(const QString& name, int shitenU_CODE) {
    return MSTinsertNumbered(*Tables().MSTstaff, QStringLiteral("NoInShiten"),
                             QStringLiteral("shitenU_CODE=?"), {shitenU_CODE},
                             QStringLiteral("name,FLGretire,shitenU_CODE"), {name, false, shitenU_CODE});
}

// The condition keeps 99 out of the maximum: with 12 as the highest number below 90, the new
// category gets 13.
QUBRAresult GeneralMastersStore::addCategory(const QString& name) {
    return MSTinsertNumbered(*Tables().MSTcatProd, QStringLiteral("no"), QStringLiteral("no<?"), {90},
                             QStringLiteral("name"), {name});
}
