/*
 * Declares the settings table TBLdefParam with its one default row, and builds two services on the
 * row with key 1 or the rows loaded. LIBmakeMachineSerialNo() advances the stored machineSerial
 * inside a transaction and returns the new number negated, as the key for a slip not yet saved.
 * makeMemoString() decides from a setting and the memo's first character whether a memo's text
 * comes through. The number is read from the table on each call, while the one-argument
 * makeMemoString() uses whatever dat holds at that moment.
 */
#include "data/MSTdefParam.h"

#include "data/MSTcolumnNames.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

// This list creates the table and maps its columns to the record; a new setting that is to be
// backed up needs an entry in kBackup as well.
const MSTcolumn<DMSTdefParm> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSTdefParm::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSTdefParm::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSTdefParm::U_CODE},
    {"updatedMonth", "integer", &DMSTdefParm::updatedMonth},
    {"updatedDATE", "DATETIME", &DMSTdefParm::updatedDATE},
    {"updatedMonthP", "integer", &DMSTdefParm::updatedMonthP},
    {"updatedDATEp", "DATETIME", &DMSTdefParm::updatedDATEp},
    {"Pcalc1", "boolean", &DMSTdefParm::Pcalc1},
    {"Pcalc2", "boolean", &DMSTdefParm::Pcalc2},
    {"Pcalc3", "boolean", &DMSTdefParm::Pcalc3},
    {"PsTax", "integer", &DMSTdefParm::PsTax},
    {"PuTax", "integer", &DMSTdefParm::PuTax},
    {"printDef1", "boolean", &DMSTdefParm::printDef1},
    {"printDef2", "boolean", &DMSTdefParm::printDef2},
    {"printDef3", "boolean", &DMSTdefParm::printDef3},
    {"printDef4", "boolean", &DMSTdefParm::printDef4},
    {"printDef5", "boolean", &DMSTdefParm::printDef5},
    {"printDef6", "boolean", &DMSTdefParm::printDef6},
    {"printDef7", "boolean", &DMSTdefParm::printDef7},
    {"printGname", "text", &DMSTdefParm::printGname},
    {"printGadd", "text", &DMSTdefParm::printGadd},
    {"printGbank", "text", &DMSTdefParm::printGbank},
    {"printGadvr", "text", &DMSTdefParm::printGadvr},
    {"SlimitDay", "integer", &DMSTdefParm::SlimitDay},
    {"SpayMonth", "integer", &DMSTdefParm::SpayMonth},
    {"SpayDay", "integer", &DMSTdefParm::SpayDay},
    {"Stax1", "integer", &DMSTdefParm::Stax1},
    {"Stax2", "integer", &DMSTdefParm::Stax2},
    {"ScalcRaise", "integer", &DMSTdefParm::ScalcRaise},
    {"UcustCat", "boolean", &DMSTdefParm::UcustCat},
    {"UlimitDay", "integer", &DMSTdefParm::UlimitDay},
    {"UincomeMonth", "integer", &DMSTdefParm::UincomeMonth},
    {"UincomeDay", "integer", &DMSTdefParm::UincomeDay},
    {"Utax1", "integer", &DMSTdefParm::Utax1},
    {"Utax2", "integer", &DMSTdefParm::Utax2},
    {"UuseFixPrice", "boolean", &DMSTdefParm::UuseFixPrice},
    {"UcalcRaise", "integer", &DMSTdefParm::UcalcRaise},
    {"paperTypeUS", "integer", &DMSTdefParm::paperTypeUS},
    {"machineSerial", "integer", &DMSTdefParm::machineSerial},
    {"sealX", "integer", &DMSTdefParm::sealX},
    {"sealY", "integer", &DMSTdefParm::sealY},
    {"RKTNdateLastSend", "DATETIME", &DMSTdefParm::RKTNdateLastSend},
    {"POScustU_CODE", "integer", &DMSTdefParm::POScustU_CODE},
    {"POScustU_CODE2", "integer", &DMSTdefParm::POScustU_CODE2},
    {"POScustU_CODE3", "integer", &DMSTdefParm::POScustU_CODE3},
    {"POSnebikiProdU_CODE", "integer", &DMSTdefParm::POSnebikiProdU_CODE},
    {"POSflgNEBIKIanytime", "boolean", &DMSTdefParm::POSflgNEBIKIanytime},
    {"POSimagePath", "text", &DMSTdefParm::POSimagePath},
    {"POSmessage", "text", &DMSTdefParm::POSmessage},
    {"POSmessageU", "text", &DMSTdefParm::POSmessageU},
    {"POSprintLeftOffset", "integer", &DMSTdefParm::POSprintLeftOffset},
    {"POSincomeCat1", "integer", &DMSTdefParm::POSincomeCat1},
    {"POSincomeCat2", "integer", &DMSTdefParm::POSincomeCat2},
    {"POSincomeCat3", "integer", &DMSTdefParm::POSincomeCat3},
    {"POSincomeCat4", "integer", &DMSTdefParm::POSincomeCat4},
    {"POSsubDisplayX", "integer", &DMSTdefParm::POSsubDisplayX},
    {"POSsubDisplayY", "integer", &DMSTdefParm::POSsubDisplayY},
    {"POScalcProdCat1", "integer", &DMSTdefParm::POScalcProdCat1},
    {"POScalcProdCat2", "integer", &DMSTdefParm::POScalcProdCat2},
    {"POScalcProdCat3", "integer", &DMSTdefParm::POScalcProdCat3},
    {"POScalcProdCat4", "integer", &DMSTdefParm::POScalcProdCat4},
    {"POScalcProdCat5", "integer", &DMSTdefParm::POScalcProdCat5},
    {"POScalcProdCat6", "integer", &DMSTdefParm::POScalcProdCat6},
    {"POScalcProdCat7", "integer", &DMSTdefParm::POScalcProdCat7},
    {"POSincomeFLGproDiv1", "boolean", &DMSTdefParm::POSincomeFLGproDiv1},
    {"POSincomeFLGproDiv2", "boolean", &DMSTdefParm::POSincomeFLGproDiv2},
    {"POSincomeFLGproDiv3", "boolean", &DMSTdefParm::POSincomeFLGproDiv3},
    {"POSincomeFLGproDiv4", "boolean", &DMSTdefParm::POSincomeFLGproDiv4},
    {"FLGmemoPrint", "boolean", &DMSTdefParm::FLGmemoPrint},
    {"UDpaperType", "integer", &DMSTdefParm::UDpaperType},
    {"printerFont", "text", &DMSTdefParm::printerFont},
    {"POSflgUstart", "boolean", &DMSTdefParm::POSflgUstart},
};

// The adjacent literals join into one list of 30 names and one of 30 values, paired by position,
// so each comma at a seam counts. machineSerial is the 28th and gets '1': the first number drawn
// from a fresh row is therefore 2, returned as -2. Columns not named, such as the POS ones, get no
// value from here.
const MSTdefaultRow kDefaults[] = {
    {"Pcalc1,Pcalc2,Pcalc3,printDef1,printDef2,printDef3,printDef4,printDef5,printDef6,printDef7,PsTax,PuTax,"
     "SlimitDay,SpayMonth,SpayDay,Stax1,Stax2,ScalcRaise,UcustCat,UlimitDay,UincomeMonth,UincomeDay,Utax1,"
     "Utax2,"
     "UcalcRaise,UuseFixPrice,paperTypeUS,machineSerial,FLGmemoPrint,printerFont",
     "false,false,true,true,true,true,false,false,false,false,'1','1','31','1','31','1','0','1',true,'31','1'"
     ",'31','1',"
     "'0','1',true,'0','1',true,''"},
};

// The order of the columns in the backup block, which is not that of kColumns: updatedMonthP and
// updatedDATEp come after machineSerial here, not beside updatedDATE.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},
                                   {"DATEmodify"},
                                   {"U_CODE"},
                                   {"updatedMonth"},
                                   {"updatedDATE"},
                                   {"Pcalc1"},
                                   {"Pcalc2"},
                                   {"Pcalc3"},
                                   {"PsTax"},
                                   {"PuTax"},
                                   {"printDef1"},
                                   {"printDef2"},
                                   {"printDef3"},
                                   {"printDef4"},
                                   {"printDef5"},
                                   {"printDef6"},
                                   {"printDef7"},
                                   {"printGname"},
                                   {"printGadd"},
                                   {"printGbank"},
                                   {"printGadvr"},
                                   {"SlimitDay"},
                                   {"SpayMonth"},
                                   {"SpayDay"},
                                   {"Stax1"},
                                   {"Stax2"},
                                   {"ScalcRaise"},
                                   {"UcustCat"},
                                   {"UlimitDay"},
                                   {"UincomeMonth"},
                                   {"UincomeDay"},
                                   {"Utax1"},
                                   {"Utax2"},
                                   {"UuseFixPrice"},
                                   {"UcalcRaise"},
                                   {"paperTypeUS"},
                                   {"machineSerial"},
                                   {"updatedMonthP"},
                                   {"updatedDATEp"},
                                   {"sealX"},
                                   {"sealY"},
                                   {"FLGmemoPrint"},
                                   {"POScustU_CODE"},
                                   {"POScustU_CODE2"},
                                   {"POScustU_CODE3"},
                                   {"POSnebikiProdU_CODE"},
                                   {"POSimagePath"},
                                   {"POSmessage"},
                                   {"POSprintLeftOffset"},
                                   {"POSmessageU"},
                                   {"POSincomeCat1"},
                                   {"POSincomeCat2"},
                                   {"POSincomeCat3"},
                                   {"POSincomeCat4"},
                                   {"RKTNdateLastSend"},
                                   {"UDpaperType"},
                                   {"printerFont"},
                                   {"POSflgNEBIKIanytime"},
                                   {"POSflgUstart"},
                                   {"POSsubDisplayX"},
                                   {"POSsubDisplayY"},
                                   {"POScalcProdCat1"},
                                   {"POScalcProdCat2"},
                                   {"POScalcProdCat3"},
                                   {"POScalcProdCat4"},
                                   {"POScalcProdCat5"},
                                   {"POScalcProdCat6"},
                                   {"POScalcProdCat7"},
                                   {"POSincomeFLGproDiv1"},
                                   {"POSincomeFLGproDiv2"},
                                   {"POSincomeFLGproDiv3"},
                                   {"POSincomeFLGproDiv4"}};

}  // namespace

const MSTschema& MSTdefParam::tableSchema() {
    // The empty third argument is the indexes: the row is looked up by its primary key.
    static const MSTschema schema("TBLdefParam", kColumns, {}, kDefaults, kBackup);
    return schema;
}

MSTdefParam::MSTdefParam() : MSTtable(tableSchema(), kColumns) {}

// Stands here because kColumns is visible in this file only. The names follow the order of
// `fields`, so a caller can bind its values in that same order.
QStringList MSTcolumnNames(const MSTfields<DMSTdefParm>& fields) {
    return MSTnamesOf<DMSTdefParm>(kColumns, fields);
}

QUBRAresult MSTdefParam::checkTable(bool fillDefaults) {
    return checkTableWithDefaults(fillDefaults);
}

// Draws the next number, 1 to 9999 and then from 1 again, and returns it as a negative key, which
// cannot meet the positive keys that auto_increment gives to saved rows. A stored 41 becomes 42
// and the result carries -42. Any failure is returned in place of a key.
QUBRAresult MSTdefParam::LIBmakeMachineSerialNo() {
    // Reading, adding and writing must be one step: two stations that both read 41 would both get
    // -42, and their lines would mix in TBLmeisai.
    QUBRAtransaction lock(
        {QStringLiteral("TBLdefParam"), QStringLiteral("TBLmeisai"), QStringLiteral("TBLqubraZIP")});
    if (!lock.started()) return lock.result();

    // Loads into dat, so rows the caller had loaded there are replaced.
    searchData(QString(), QStringLiteral("where U_CODE='1'"));
    if (recordCount < 1) {
        // A lost settings row comes back with its defaults, so counting goes on from there.
        const QUBRAresult restored = insertDefaultRow(0);
        if (restored.failed()) return restored;
        // Read again because dat is still empty from the first search and dat[0] is used below. A
        // row that cannot be found under key 1 even now ends the call.
        searchData(QString(), QStringLiteral("where U_CODE='1'"));
        if (recordCount < 1)
            return QUBRAresult::failure(QStringLiteral("select * from TBLdefParam"), QUBRAlastErrorText());
    }

    // Widened before the addition, so the largest 32-bit value cannot overflow. 9999 gives 10000
    // and starts again at 1; a stored -5 gives -4 and also becomes 1, so the key returned is never
    // zero or positive.
    qint64 next = qint64(dat[0].machineSerial) + 1;
    if (next > 9999 || next < 1) next = 1;
    // Stores the new count first, and only if that worked removes the lines under the new key.
    // Numbers come round again after 9999, so lines from an earlier round can still be there.
    QUBRAresult r =
        updateData(QStringLiteral("machineSerial=") + QUBRAsq(next), QStringLiteral("U_CODE='1'"));
    // Lines that an abandoned unsaved slip left under this code would appear in the new slip.
    if (r.ok())
        r = QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE=?"), {-next});
    if (r.failed()) return r;
    // The key is given out only after the commit succeeds: with the count not stored, the next
    // call could draw the same number.
    r = lock.commit();
    return r.failed() ? r : QUBRAresult::withKey(-next);
}

// With no row loaded the setting counts as off, so unmarked memos come through and marked ones
// give an empty text.
QString MSTdefParam::makeMemoString(const QString& memo) const {
    return makeMemoString(memo, !dat.isEmpty() && dat[0].FLGmemoPrint);
}

// A leading slash marks a memo, and the flag chooses which group comes through. With it on, "/abc"
// gives "abc" and "abc" gives an empty text; with it off, "/abc" gives an empty text and "abc"
// stays as it is.
QString MSTdefParam::makeMemoString(const QString& memo, bool FLGmemoPrint) {
    // Only the first character is converted, and only for the comparison: a full-width slash marks
    // a memo too, while the rest keeps the width it was typed in.
    const bool marked = !memo.isEmpty() && QUBRAzenToHan(memo.left(1)) == QLatin1String("/");
    // Drops just the one mark: "//abc" gives "/abc", and a lone "/" an empty text.
    if (FLGmemoPrint) return marked ? memo.mid(1) : QString();
    return marked ? QString() : memo;
}
