/*
 * Defines the opening-stock table TBLmotoPfirst: its columns, an index by product and branch, and
 * the backup block, joined into one schema that the constructor passes to the base class.
 */
#include "data/MSTmotoPfirst.h"

namespace {

const MSTcolumn<DMSTmotoPfirst> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTmotoPfirst::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTmotoPfirst::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTmotoPfirst::U_CODE},
    {"prodU_CODE", "integer", &DMSTmotoPfirst::prodU_CODE},
    {"shitenU_CODE", "integer", &DMSTmotoPfirst::shitenU_CODE},
    {"no", "integer", &DMSTmotoPfirst::no},
};

// A product's opening stock per branch (the product editor, the stock grid's join).
const MSTindexDef kIndexes[] = {
    {"IDX_MOTOPFIRST_PROD", "prodU_CODE,shitenU_CODE"},
};

// The block lists all six columns by name; a column added to kColumns is not in it until it is
// entered here.
const MSTbackupColumn kBackup[] = {{"DATEcreate"}, {"DATEmodify"},   {"U_CODE"},
                                   {"prodU_CODE"}, {"shitenU_CODE"}, {"no"}};

}  // namespace

// Built on the first call and shared afterwards.
const MSTschema& MSTmotoPfirst::tableSchema() {
    static const MSTschema schema("TBLmotoPfirst", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSTmotoPfirst::MSTmotoPfirst() : MSTtable(tableSchema(), kColumns) {}

void MSTmotoPfirst::checkTable() {
    createTable();
}
