#pragma once

#include <QDateTime>
#include <QString>

#include <variant>

#include "lib/QUBRAcurrency.h"

// The five kinds of column value: how a record holds it, how a search reads it
// and how the backup block writes it. The order follows MSTfield's alternatives.
enum class MSTkind { DateTime, Integer, Text, Boolean, Double };

// The record field that a column fills: a member pointer of one of the five kinds. A
// decimal column is held as a double, or as exact money (read from the stored double
// with its 15 significant digits, written as the double nearest the exact value).
template <class Rec>
using MSTfield = std::variant<QDateTime Rec::*, qint32 Rec::*, QString Rec::*, bool Rec::*, double Rec::*,
                              QUBRAcurrency Rec::*>;

// One column of a table, declared once: its name and SQL type exactly as the table
// is created, and the field of the record that holds it.
template <class Rec>
struct MSTcolumn {
    const char* name;
    const char* type;
    MSTfield<Rec> field;

    MSTkind kind() const { return field.index() >= 4 ? MSTkind::Double : MSTkind(field.index()); }
};
