#pragma once

#include "data/DMSTcatProd.h"
#include "data/MSTtable.h"

// The product-category table TBLcatProd: number, name and the marketplace flag.
class MSTcatProd : public MSTtable<DMSTcatProd> {
public:
    MSTcatProd();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads it in key order; with fillDefaults the
    // table gets 1 "通常商品" and 99 "その他" (flag left empty), those of them it lacks
    // and never had (both when it is empty; MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);

    // The categories numbered `least` to `most` into dat, by number and key.
    void searchNumbered(qint32 least, qint32 most) {
        searchDataP(QString(), QStringLiteral("where no>=? and no<=? order by no,U_CODE"), {least, most});
    }
};
