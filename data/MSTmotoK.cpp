/*
 * Defines the ledger table TBLmotoK and reads one month's balance line for a partner. A row holds
 * four groups of the same eight figures, told apart by the prefixes SD, SM, UD and UM, and
 * balanceLine picks one group by building the column names from its two flags. It tries the
 * month's own row, then the latest earlier row, then the partner's opening balance in TBLcust.
 * LIBgetData turns that result into text fields, and neither of them writes to the table.
 */
#include "data/MSTmotoK.h"

#include "data/MSTcolumnNames.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

namespace {

// The groups must keep their common numbering from 01 to 08, because balanceLine puts its column
// names together from prefix and suffix. The suffixes differ between the sides in two places only:
// 03payment and 05buy for SD and SM, 03income and 05sell for UD and UM.
const MSTcolumn<DMSTmotoK> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTmotoK::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTmotoK::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTmotoK::U_CODE},
    {"custU_CODE", "integer", &DMSTmotoK::custU_CODE},
    {"UtaxRate", "double", &DMSTmotoK::UtaxRate},
    {"UtaxCalc", "integer", &DMSTmotoK::UtaxCalc},
    {"StaxRate", "double", &DMSTmotoK::StaxRate},
    {"StaxCalc", "integer", &DMSTmotoK::StaxCalc},
    {"targetYM", "integer", &DMSTmotoK::targetYM},
    {"SD01before", "double", &DMSTmotoK::SD01before},
    {"SD02beforeRepair", "double", &DMSTmotoK::SD02beforeRepair},
    {"SD02FLGbeforeRepair", "boolean", &DMSTmotoK::SD02FLGbeforeRepair},
    {"SD03payment", "double", &DMSTmotoK::SD03payment},
    {"SD04zandaka", "double", &DMSTmotoK::SD04zandaka},
    {"SD05buy", "double", &DMSTmotoK::SD05buy},
    {"SD06tax", "double", &DMSTmotoK::SD06tax},
    {"SD07total", "double", &DMSTmotoK::SD07total},
    {"SD08finalZANDAKA", "double", &DMSTmotoK::SD08finalZANDAKA},
    {"SM01before", "double", &DMSTmotoK::SM01before},
    {"SM02beforeRepair", "double", &DMSTmotoK::SM02beforeRepair},
    {"SM02FLGbeforeRepair", "boolean", &DMSTmotoK::SM02FLGbeforeRepair},
    {"SM03payment", "double", &DMSTmotoK::SM03payment},
    {"SM04zandaka", "double", &DMSTmotoK::SM04zandaka},
    {"SM05buy", "double", &DMSTmotoK::SM05buy},
    {"SM06tax", "double", &DMSTmotoK::SM06tax},
    {"SM07total", "double", &DMSTmotoK::SM07total},
    {"SM08finalZANDAKA", "double", &DMSTmotoK::SM08finalZANDAKA},
    {"UD01before", "double", &DMSTmotoK::UD01before},
    {"UD02beforeRepair", "double", &DMSTmotoK::UD02beforeRepair},
    {"UD02FLGbeforeRepair", "boolean", &DMSTmotoK::UD02FLGbeforeRepair},
    {"UD03income", "double", &DMSTmotoK::UD03income},
    {"UD04zandaka", "double", &DMSTmotoK::UD04zandaka},
    {"UD05sell", "double", &DMSTmotoK::UD05sell},
    {"UD06tax", "double", &DMSTmotoK::UD06tax},
    {"UD07total", "double", &DMSTmotoK::UD07total},
    {"UD08finalZANDAKA", "double", &DMSTmotoK::UD08finalZANDAKA},
    {"UM01before", "double", &DMSTmotoK::UM01before},
    {"UM02beforeRepair", "double", &DMSTmotoK::UM02beforeRepair},
    {"UM02FLGbeforeRepair", "boolean", &DMSTmotoK::UM02FLGbeforeRepair},
    {"UM03income", "double", &DMSTmotoK::UM03income},
    {"UM04zandaka", "double", &DMSTmotoK::UM04zandaka},
    {"UM05sell", "double", &DMSTmotoK::UM05sell},
    {"UM06tax", "double", &DMSTmotoK::UM06tax},
    {"UM07total", "double", &DMSTmotoK::UM07total},
    {"UM08finalZANDAKA", "double", &DMSTmotoK::UM08finalZANDAKA},
};

// In the second index custU_CODE stands before targetYM, which suits balanceLine's query: the
// partner is fixed, the month is a range, and the latest match is found at the end of that range.
const MSTindexDef kIndexes[] = {{"IDX_CUSTU_CODE", "custU_CODE"},
                                // Each counterpart's latest month on or before a chosen one, read
                                // from the index alone (the month lists and statements).
                                {"IDX_MOTOK_CUST_YM", "custU_CODE,targetYM"}};

// The block follows the creation order: rates with two decimals and no 0 before
// the point (".50"), amounts as whole yen.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},
                                   {"DATEmodify"},
                                   {"U_CODE"},
                                   {"custU_CODE"},
                                   {"UtaxRate", 2, true},
                                   {"UtaxCalc"},
                                   {"StaxRate", 2, true},
                                   {"StaxCalc"},
                                   {"targetYM"},
                                   {"SD01before", 0},
                                   {"SD02beforeRepair", 0},
                                   {"SD02FLGbeforeRepair"},
                                   {"SD03payment", 0},
                                   {"SD04zandaka", 0},
                                   {"SD05buy", 0},
                                   {"SD06tax", 0},
                                   {"SD07total", 0},
                                   {"SD08finalZANDAKA", 0},
                                   {"SM01before", 0},
                                   {"SM02beforeRepair", 0},
                                   {"SM02FLGbeforeRepair"},
                                   {"SM03payment", 0},
                                   {"SM04zandaka", 0},
                                   {"SM05buy", 0},
                                   {"SM06tax", 0},
                                   {"SM07total", 0},
                                   {"SM08finalZANDAKA", 0},
                                   {"UD01before", 0},
                                   {"UD02beforeRepair", 0},
                                   {"UD02FLGbeforeRepair"},
                                   {"UD03income", 0},
                                   {"UD04zandaka", 0},
                                   {"UD05sell", 0},
                                   {"UD06tax", 0},
                                   {"UD07total", 0},
                                   {"UD08finalZANDAKA", 0},
                                   {"UM01before", 0},
                                   {"UM02beforeRepair", 0},
                                   {"UM02FLGbeforeRepair"},
                                   {"UM03income", 0},
                                   {"UM04zandaka", 0},
                                   {"UM05sell", 0},
                                   {"UM06tax", 0},
                                   {"UM07total", 0},
                                   {"UM08finalZANDAKA", 0}};

}  // namespace

// The schema is made on the first call and shared by later ones; the constructor hands the same
// object to the base class.
const MSTschema& MSTmotoK::tableSchema() {
    static const MSTschema schema("TBLmotoK", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTmotoK::MSTmotoK() : MSTtable(tableSchema(), kColumns) {}

// The overload for ledger rows, which finds the column names in kColumns.
QStringList MSTcolumnNames(const MSTfields<DMSTmotoK>& fields) {
    return MSTnamesOf<DMSTmotoK>(kColumns, fields);
}

void MSTmotoK::checkTable() {
    createTable();
}

// The stored figures are handed out as they are, with nothing added up again here. One query
// serves both the month itself and the months without a row, since the latest row on or before the
// month answers either case. It is static and keeps its results in local record sets, so no
// MSTmotoK object is needed or changed.
MSTmotoK::BalanceLine MSTmotoK::balanceLine(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                                            bool closingDayBasis) {
    // The first letter follows the side, U for sales and S for purchases, the second the basis, D
    // for the closing day and M for the calendar month. Sales by calendar month thus read
    // UM01before, UM03income and so on.
    const QString g =
        QLatin1String(salesSide ? (closingDayBasis ? "UD" : "UM") : (closingDayBasis ? "SD" : "SM"));
    const QString r3 = salesSide ? QStringLiteral("03income") : QStringLiteral("03payment");
    const QString r5 = salesSide ? QStringLiteral("05sell") : QStringLiteral("05buy");
    // The order of this list fixes the field numbers used below. IdxField counts from 1, so
    // targetYM is 1, the carried-over balance 2, its correction 3, the correction's flag 4 and the
    // final balance 10; a column put in between shifts all later numbers.
    const QStringList columns = {QStringLiteral("targetYM"),
                                 g + QStringLiteral("01before"),
                                 g + QStringLiteral("02beforeRepair"),
                                 g + QStringLiteral("02FLGbeforeRepair"),
                                 g + r3,
                                 g + QStringLiteral("04zandaka"),
                                 g + r5,
                                 g + QStringLiteral("06tax"),
                                 g + QStringLiteral("07total"),
                                 g + QStringLiteral("08finalZANDAKA")};
    // Descending order with limit 1 gives the latest row not after the month: with rows for 202401
    // and 202403, a request for 202405 gets 202403. Only fixed column names are joined into the
    // text; the month and the partner are bound as values.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select ") + columns.join(u',') +
            QStringLiteral(
                " from TBLmotoK where (targetYM<=?) and (custU_CODE=?) order by targetYM desc limit 1"),
        {targetYM, custU_CODE});

    BalanceLine b;
    if (rs.RecordCount() > 0) {
        const auto amount = [&](int column) { return rs.IdxField(column).CurrencyValue(); };
        b.present = true;
        // The query may have returned an earlier month, whose movements must not be shown as this
        // month's, so the row's own month is compared before its figures are used.
        if (rs.IdxField(1).IntegerValue() == targetYM) {
            // The month's own row: a correction of the carried-over balance replaces it.
            b.before = amount(rs.IdxField(4).BooleanValue() ? 3 : 2);
            // The correction flag affects only the carried-over balance above; this and the
            // following figures are read from their columns whether or not it is set.
            b.received = amount(5);
            b.carried = amount(6);
            b.sold = amount(7);
            b.tax = amount(8);
            b.total = amount(9);
            b.finalBalance = amount(10);
            return b;
        }
        // An earlier month's row: no movements since, its final balance throughout.
        b.before = b.carried = b.finalBalance = amount(10);
        // The four movement amounts keep their initial value. The line counts as present even when
        // the earlier final balance is 0, unlike an opening balance of 0 further down.
        return b;
    }

    // Without any ledger row up to the month, the opening balance is used. The column ending in 1
    // belongs to the closing-day basis and the one ending in 2 to the calendar month, so the basis
    // must be the same one that chose the group.
    const QString opening = QLatin1String(salesSide ? (closingDayBasis ? "URstartMoney1" : "URstartMoney2")
                                                    : (closingDayBasis ? "SHstartMoney1" : "SHstartMoney2"));
    const QUBRArecordSet cust = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select ") + opening + QStringLiteral(" from TBLcust where U_CODE=?"), {custU_CODE});
    // A partner that is not found is treated like one with an opening balance of 0.
    const QUBRAcurrency start = cust.RecordCount() == 1 ? cust.IdxField(1).CurrencyValue() : QUBRAcurrency();
    // Any amount other than 0 makes the line present, a negative one included.
    b.present = start != QUBRAcurrency();
    b.before = b.carried = b.finalBalance = start;
    return b;
}

// The text has a fixed number of fields whatever was found, so a reader can go by position. A
// partner without ledger rows and with an opening balance of 5000 gives 1, 5,000, 0, 5,000, 0, 0,
// 0 and 5,000.
QString MSTmotoK::LIBgetData(qint32 custU_CODE, qint32 targetYM, bool salesSide, bool closingDayBasis) {
    const BalanceLine b = balanceLine(custU_CODE, targetYM, salesSide, closingDayBasis);
    const QString tab = QStringLiteral("\t");
    QString out = b.present ? QStringLiteral("1\t") : QStringLiteral("0\t");
    // The order of this list is the order of the printed fields. The last amount is followed by a
    // TAB too, so splitting the text at TABs yields an empty ninth part.
    for (QUBRAcurrency v : {b.before, b.received, b.carried, b.sold, b.tax, b.total, b.finalBalance})
        out += QUBRAformat::number(v, QUBRAformat::kWhole) + tab;
    return out;
}
