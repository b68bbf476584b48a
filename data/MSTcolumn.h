#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>

#include "lib/QUBRAcurrency.h"

// The five kinds of column value: how a record holds it, how a search reads it
// and how the backup block writes it. The order follows MSTfield's alternatives.
enum class MSTkind { DateTime, Integer, Text, Boolean, Double };

// The record field that a column fills: a member pointer of one of the five kinds. A
// decimal column is held as a double, or as exact money: read by QUBRAfield::CurrencyValue,
// bound by MSTboundAmount.
template <class Rec>
using MSTfield = std::variant<QDateTime Rec::*, qint32 Rec::*, QString Rec::*, bool Rec::*, double Rec::*,
                              QUBRAcurrency Rec::*>;

// An exact amount as it is bound for a decimal column: a whole amount as an integer, any
// other as its decimal text, so the engine makes the stored value from the decimal
// itself and no binary value stands between.
inline QVariant MSTboundAmount(QUBRAcurrency v) {
    if (v.units() % QUBRAcurrency::kScale == 0) return QVariant(qint64(v.units() / QUBRAcurrency::kScale));
    return QVariant(v.toString());
}

// What a write is refused with that would bind an amount past the currency's range: a
// saturated value is no figure, and its column would be given its clamped digits or a word.
QString MSTpastRangeWord();

// One column of a table, declared once: its name and SQL type exactly as the table
// is created, and the field of the record that holds it.
template <class Rec>
struct MSTcolumn {
    const char* name;
    const char* type;
    MSTfield<Rec> field;

    MSTkind kind() const { return field.index() >= 4 ? MSTkind::Double : MSTkind(field.index()); }
};
