#include "data/MSTtax.h"

#include "lib/QUBRAdate.h"
#include "lib/QUBRAtext.h"

namespace {

const MSTcolumn<DMSTtax> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTtax::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTtax::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTtax::U_CODE},
    {"startDate", "datetime", &DMSTtax::startDate},
    {"rate", "double", &DMSTtax::rate},
};

// A company created today must not charge a rate of years ago: the periods run up to the current rate.
const MSTdefaultRow kDefaults[] = {
    {"startDate,rate", "'1989-04-01 00:00:00','0.03'"},
    {"startDate,rate", "'1997-04-01 00:00:00','0.05'"},
    {"startDate,rate", "'2014-04-01 00:00:00','0.08'"},
    {"startDate,rate", "'2019-10-01 00:00:00','0.10'"},
};

// The rate as stored, so that a restore gives back a rate such as 0.085 unchanged.
const MSTbackupColumn kBackup[] = {
    {"DATEcreate"}, {"DATEmodify"}, {"U_CODE"}, {"startDate"}, {"rate", 2}};

}  // namespace

const MSTschema& MSTtax::tableSchema() {
    static const MSTschema schema("TBLtax", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTtax::MSTtax() : MSTtable(tableSchema(), kColumns) {}

QUBRAresult MSTtax::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}

double MSTtax::LIBgetTaxRateByDate(const QString& date) {
    if (QUBRAtrimAll(date).isEmpty() || !QUBRAcheckDateFormat(date)) return 0.0;
    // Of two periods with one start date, the one entered later applies.
    searchDataP(QString(), QStringLiteral("where startDate<=? order by startDate DESC,U_CODE DESC"),
                {QUBRAmakeDateFormat(date) + QStringLiteral(" 00:00:00")});
    return recordCount < 1 ? 0.0 : dat[0].rate;
}

bool MSTtax::LIBcheckCorrectRate(double rate) {
    searchDataP(QString(), QStringLiteral("where rate=?"), {rate});
    return recordCount > 0;
}
