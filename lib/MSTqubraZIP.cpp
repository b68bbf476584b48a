#include "lib/MSTqubraZIP.h"

#include "lib/QUBRAdb.h"
#include "lib/WqubraZIPselect.h"

void MSTqubraZIP::checkTable() {
    if (FLGopenTable) return;
    {
        // Made only where it is missing: on the server, a creation of a table that exists
        // waits behind any workstation that holds it locked (every save does), and a machine
        // dead in a save would hold every start. The catalogue's list of names waits on none.
        QUBRAsilenceErrors quiet;
        const QUBRArecordSet present = QUBRA_SYS_DBsqlSelect(
            QUBRAdbFLGrealSQL ? QStringLiteral("select name from sqlite_master where type='table' and "
                                               "name='TBLqubraZIP'")
                              : QStringLiteral("select TABLE_NAME from information_schema.TABLES where "
                                               "TABLE_SCHEMA=database() and TABLE_NAME='TBLqubraZIP'"));
        // (Made by another workstation meanwhile, it is there all the same.)
        if (!present.ok() || present.RecordCount() == 0)
            QUBRA_SYS_DBsqlExecute(
                QStringLiteral("CREATE TABLE TBLqubraZIP (zip1 text,zip2 text,addr text);"))
                .ignore();
    }
    FLGopenTable = true;
}

QString MSTqubraZIP::searchData(const QString& zip1, const QString& zip2) {
    checkTable();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select addr from TBLqubraZIP where (zip1=?) and (zip2=?) order by zip1,zip2"),
        {zip1, zip2});
    if (rs.RecordCount() == 0) return QString();
    if (rs.RecordCount() == 1) return rs.IdxField(1).UTF8value();
    QStringList addresses;
    for (QUBRArecordSet r = rs; !r.EOF_(); r.MoveNext()) addresses << r.IdxField(1).UTF8value();
    return WqubraZIPselect::shared().mainLoop(addresses.join(u'\t'));
}
