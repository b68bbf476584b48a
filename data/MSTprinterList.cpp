#include "data/MSTprinterList.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

const MSTcolumn<DMSTprinterList> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTprinterList::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTprinterList::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTprinterList::U_CODE},
    {"INTosType", "integer", &DMSTprinterList::INTosType},
    {"STRipAddress", "text", &DMSTprinterList::STRipAddress},
    {"STRsetupString", "text", &DMSTprinterList::STRsetupString},
    {"STRoutputName", "text", &DMSTprinterList::STRoutputName},
};

const MSTbackupColumn kBackup[] = {{"DATEcreate"},   {"DATEmodify"},     {"U_CODE"},       {"INTosType"},
                                   {"STRipAddress"}, {"STRsetupString"}, {"STRoutputName"}};

// The only platform code the program stores.
const int kOsType = 1;

QString base64Lines(const QByteArray& setup) {
    const QByteArray encoded = setup.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        if (i > 0) out += '\n';
        out += encoded.mid(i, 76);
    }
    return QString::fromLatin1(out);
}

}  // namespace

const MSTschema& MSTprinterList::tableSchema() {
    static const MSTschema schema("TBLprinterList", kColumns, {}, {}, kBackup);
    return schema;
}

MSTprinterList::MSTprinterList() : MSTtable(tableSchema(), kColumns) {}

void MSTprinterList::checkTable() {
    createTable();
}

QString MSTprinterList::normalisedKey(const QString& key) {
    return QUBRAtrimAll(QUBRAzenToHan(key));
}

QByteArray MSTprinterList::LIBgetSetupString(const QString& key) {
    // In key order, so that of several rows for one key the same one is always read.
    searchDataP(
        QString(),
        QStringLiteral("where (INTosType=?) and (STRipAddress=?) and (STRoutputName=?) order by U_CODE"),
        {kOsType, QUBRAnwIPaddress, normalisedKey(key)});
    if (recordCount < 1) return QByteArray();
    // fromBase64 skips the line breaks between the 76-character lines.
    return QByteArray::fromBase64(dat[0].STRsetupString.toLatin1());
}

QUBRAresult MSTprinterList::LIBsetSetupString(const QString& key, const QByteArray& setup) {
    LIBgetSetupString(key);
    // A stored row is found by the look-up itself, not by what it decodes to.
    if (recordCount < 1)
        return insertDataP(QStringLiteral("STRsetupString,INTosType,STRoutputName,STRipAddress"),
                           {base64Lines(setup), kOsType, normalisedKey(key), QUBRAnwIPaddress});
    return updateDataP(QStringLiteral("STRsetupString=?"), QStringLiteral("U_CODE=?"),
                       {base64Lines(setup), dat[0].U_CODE});
}
