#include "lib/MSTqubraZIP.h"

#include "lib/QUBRAdb.h"
#include "lib/WqubraZIPselect.h"

void MSTqubraZIP::checkTable() {
    if (FLGopenTable) return;
    {
        // It may exist already.
        QUBRAsilenceErrors quiet;
        QUBRA_SYS_DBsqlExecute(QStringLiteral("CREATE TABLE TBLqubraZIP (zip1 text,zip2 text,addr text);"))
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
