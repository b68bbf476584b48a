#include "data/MSTprintTEMP.h"

#include "lib/QUBRAdb.h"

QString MSTprintTEMP::createStatement() {
    QString columns = QStringLiteral("U_CODE integer not null primary key auto_increment,");
    for (int group = 1; group <= 13; ++group) {
        const QString nn = QString::number(group).rightJustified(2, u'0');
        columns += QStringLiteral("price") + nn + QStringLiteral(" double not null default'0',");
        columns += QStringLiteral("profit") + nn + QStringLiteral(" double not null default'0',");
        columns += QStringLiteral("count") + nn + QStringLiteral(" double not null default'0',");
    }
    columns +=
        QStringLiteral("prodU_CODE integer default'0',prodNAME text default '',prodCatNAME text default ''");
    return QStringLiteral("CREATE TABLE TBLprintTEMP(") + columns + u')';
}

void MSTprintTEMP::checkTable() {
    // It may exist already.
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBsqlExecute(createStatement()).ignore();
}
