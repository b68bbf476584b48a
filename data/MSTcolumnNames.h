#pragma once

#include <QStringList>

#include <span>

#include "data/DMSTcust.h"
#include "data/DMSTdefParm.h"
#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "data/DMSTmotoK.h"
#include "data/DMSTmotoP.h"
#include "data/DMSTprod.h"
#include "data/DMSTsryPrice.h"
#include "data/MSTrecordWriter.h"

// The declared names of a table's fields, in the order asked: the column list of a
// write that its caller assembles itself (a set-based insert, a batch of updates, a
// conditional claim), so no caller spells a column of a declared table.
template <class Rec>
QStringList MSTnamesOf(std::span<const MSTcolumn<Rec>> columns, const MSTfields<Rec>& fields) {
    QStringList names;
    for (const MSTfield<Rec>& f : fields)
        for (const MSTcolumn<Rec>& c : columns)
            if (c.field == f) names << QString::fromLatin1(c.name);
    return names;
}

// Each defined beside its table's declaration.
QStringList MSTcolumnNames(const MSTfields<DMSTcust>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTdefParm>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTprod>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTsryPrice>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSThead>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTmeisai>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTmotoK>& fields);
QStringList MSTcolumnNames(const MSTfields<DMSTmotoP>& fields);

// "a=?,b=?" of the fields: the set clause of a bound update.
template <class Rec>
QString MSTsetClause(const MSTfields<Rec>& fields) {
    QStringList names = MSTcolumnNames(fields);
    for (QString& n : names) n += QStringLiteral("=?");
    return names.join(u',');
}
