/*
 * Derives the column names of one group from its two flags: a two-letter prefix carries side and
 * basis, and each column adds a numbered suffix to it. Of these suffixes only the received and
 * sold ones also change with the side.
 */
#include "ledger/MotoKgroup.h"

#include <QStringList>

QString MotoKgroup::prefix() const {
    return QLatin1String(salesSide ? (closingDayBasis ? "UD" : "UM") : (closingDayBasis ? "SD" : "SM"));
}

QString MotoKgroup::before() const {
    return prefix() + QStringLiteral("01before");
}
QString MotoKgroup::repairFlag() const {
    return prefix() + QStringLiteral("02FLGbeforeRepair");
}
QString MotoKgroup::repair() const {
    return prefix() + QStringLiteral("02beforeRepair");
}
QString MotoKgroup::received() const {
    return prefix() + (salesSide ? QStringLiteral("03income") : QStringLiteral("03payment"));
}
QString MotoKgroup::balance() const {
    return prefix() + QStringLiteral("04zandaka");
}
QString MotoKgroup::sold() const {
    return prefix() + (salesSide ? QStringLiteral("05sell") : QStringLiteral("05buy"));
}
QString MotoKgroup::tax() const {
    return prefix() + QStringLiteral("06tax");
}
QString MotoKgroup::finalBalance() const {
    return prefix() + QStringLiteral("08finalZANDAKA");
}

QString MotoKgroup::columnList(const QString& table) const {
    // With table K, a sales group on the closing-day basis starts
    // "K.UD01before,K.UD02FLGbeforeRepair"; without a table the names stay bare.
    const QString t = table.isEmpty() ? QString() : table + u'.';
    QStringList out;
    for (const QString& c :
         {before(), repairFlag(), repair(), received(), balance(), sold(), tax(), finalBalance()})
        out << t + c;
    return out.join(u',');
}

// The basis plays no part here or in closingDay(): a group and its partner share both names.
QString MotoKgroup::sideFlag() const {
    return salesSide ? QStringLiteral("URflag") : QStringLiteral("SHflag");
}
QString MotoKgroup::closingDay() const {
    return salesSide ? QStringLiteral("URlimitDay") : QStringLiteral("SHlimitDay");
}
