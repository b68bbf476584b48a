/*
 * Saves the preferences to two places, the workstation's settings file and the shared settings
 * row, and joins both ends into one result. save tries the file first and the row in any case, so
 * one failing does not stop the other. Each record in memory follows its own write.
 */
#include "masters/LegendSettingsStore.h"

#include <QDir>

#include "data/TableObjects.h"
#include "data/DruntimeDefUniqueFile.h"
#include "data/MSTdefParam.h"
#include "lib/QUBRAdb.h"

namespace {

using D = DMSTdefParm;
// The columns updateRecord is given; printerFont is left out and added by writeRow when a font was
// chosen.
const MSTfields<D> kEdited = {
    &D::UcustCat,    &D::printGname,  &D::printGadd,    &D::printGbank, &D::printGadvr,   &D::Utax1,
    &D::Utax2,       &D::UlimitDay,   &D::UincomeMonth, &D::UincomeDay, &D::UuseFixPrice, &D::Stax1,
    &D::Stax2,       &D::SlimitDay,   &D::SpayMonth,    &D::SpayDay,    &D::PuTax,        &D::PsTax,
    &D::UcalcRaise,  &D::ScalcRaise,  &D::Pcalc1,       &D::Pcalc2,     &D::Pcalc3,       &D::printDef1,
    &D::printDef2,   &D::printDef3,   &D::printDef4,    &D::printDef5,  &D::printDef6,    &D::printDef7,
    &D::paperTypeUS, &D::UDpaperType, &D::sealX,        &D::sealY,      &D::FLGmemoPrint, &D::POSflgUstart,
};

// One result for the row and the file.
QUBRAresult bothWritten(const QUBRAresult& row, bool fileWritten) {
    // Collects what the user has still to be told. If the row's failure was already reported and
    // the file failed too, the text names the file alone.
    QString text;
    if (row.failed() && !row.reported())
        text += QStringLiteral("設定を保存できませんでした。") + row.message() + u'\n';
    if (!fileWritten)
        text += QStringLiteral("作業設定ファイル %1 を保存できませんでした。")
                    .arg(QDir::toNativeSeparators(QUBRAruntimeDefSys.filePathSysUnique)) +
                u'\n';
    // Only the row failed, and the library has told it.
    if (text.isEmpty()) return row;
    return QUBRAresult::failure(row.statement(), text + QStringLiteral("入力内容はそのまま残っています。"));
}

}  // namespace

QUBRAresult LegendSettingsStore::writeRow(MSTdefParam& table, const DMSTdefParm& edited, bool fontChosen) {
    DMSTdefParm row = edited;
    // Set here whatever code the edited record carries, as the settings are one row.
    row.U_CODE = 1;
    for (QString* text : {&row.printGname, &row.printGadd, &row.printGbank, &row.printGadvr})
        *text = text->trimmed();
    MSTfields<D> fields = kEdited;
    if (fontChosen) fields << &D::printerFont;
    return table.updateRecord(row, fields);
}

QUBRAresult LegendSettingsStore::save(const DMSTdefParm& edited, bool fontChosen, int shitenU_CODE,
                                      int staffU_CODE) {
    TableObjects& app = Tables();
    // Changed on a copy, so a failed file write leaves the defaults in memory as they were.
    DruntimeDefUnique unique = app.DruntimeDefUnique ? *app.DruntimeDefUnique : DruntimeDefUnique();
    unique.shitenU_CODE = shitenU_CODE;
    unique.staffU_CODE = staffU_CODE;
    const bool fileWritten = DruntimeDefUniqueFile::save(QUBRAruntimeDefSys.filePathSysUnique, unique);
    if (fileWritten && app.DruntimeDefUnique) *app.DruntimeDefUnique = unique;
    const QUBRAresult row = writeRow(*app.MSTdefParam, edited, fontChosen);
    if (row.ok()) {
        // Makes sure there is a first entry to assign to.
        if (app.MSTdefParam->dat.isEmpty()) app.MSTdefParam->dat.resize(1);
        // A font not chosen was not written, so the one in memory outlives the assignment of the
        // edited record.
        const QString font = app.MSTdefParam->dat[0].printerFont;
        app.MSTdefParam->dat[0] = edited;
        if (!fontChosen) app.MSTdefParam->dat[0].printerFont = font;
    }
    return bothWritten(row, fileWritten);
}
