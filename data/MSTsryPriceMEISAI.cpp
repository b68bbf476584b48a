#include "data/MSTsryPriceMEISAI.h"

#include "lib/QUBRAdb.h"

namespace {

const MSTcolumn<DMSTsryPriceMEISAI> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTsryPriceMEISAI::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTsryPriceMEISAI::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTsryPriceMEISAI::U_CODE},
    {"U_U_CODE", "integer", &DMSTsryPriceMEISAI::U_U_CODE},
    {"prodU_CODE", "integer", &DMSTsryPriceMEISAI::prodU_CODE},
    {"condition1U_CODE", "integer", &DMSTsryPriceMEISAI::condition1U_CODE},
    {"condition2U_CODE", "integer", &DMSTsryPriceMEISAI::condition2U_CODE},
    {"condition3U_CODE", "integer", &DMSTsryPriceMEISAI::condition3U_CODE},
    {"hakei", "double", &DMSTsryPriceMEISAI::hakei},
    {"tankaNC", "double", &DMSTsryPriceMEISAI::tankaNC},
    {"tankaHAND", "double", &DMSTsryPriceMEISAI::tankaHAND},
    {"rate", "double", &DMSTsryPriceMEISAI::rate},
    {"price", "double", &DMSTsryPriceMEISAI::price},
};

}  // namespace

const MSTschema& MSTsryPriceMEISAI::tableSchema() {
    static const MSTschema schema("TBLsryPriceMEISAI", kColumns, {}, {}, {});
    return schema;
}

MSTsryPriceMEISAI::MSTsryPriceMEISAI() : MSTtable(tableSchema(), kColumns) {}

void MSTsryPriceMEISAI::checkTable() {
    createTable();
}

QUBRAresult MSTsryPriceMEISAI::LIBfollowNewestLine(qint32 slipU_CODE, qint32 fromU_U_CODE) {
    QUBRAtransaction tx({QStringLiteral("TBLsryPriceMEISAI"), QStringLiteral("TBLsryPriceMEISAIreal"),
                         QStringLiteral("TBLmeisai")});
    if (!tx.started()) return tx.result();
    const QUBRArecordSet newest = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(U_CODE) from TBLmeisai where U_U_CODE=?"), {slipU_CODE});
    const qint64 target = newest.IdxField(1).IntegerValue();
    for (const char* table : {"TBLsryPriceMEISAI", "TBLsryPriceMEISAIreal"}) {
        const QUBRAresult moved = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update %1 set U_U_CODE=? where U_U_CODE=?").arg(QLatin1String(table)),
            {target, fromU_U_CODE});
        if (moved.failed()) return moved;
    }
    return tx.commit();
}
