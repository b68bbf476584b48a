#pragma once

#include <QString>

#include "data/DMSTdefParm.h"
#include "data/DruntimeDefUnique.h"
#include "lib/QUBRAresult.h"

class MSTdefParam;

// Saving the preferences: the settings row (U_CODE 1) with the columns the
// preferences window edits, and this workstation's working branch and default
// staff in the company settings file. Only what was written changes in memory:
// the shared settings record when the row was written, the workstation defaults
// when the file was. The four print texts go to the row without the blanks
// around them; the print font only when the user chose one, so a workstation
// without the company's font leaves it as it is for the others.
class LegendSettingsStore {
public:
    // The row as written from the edited record.
    static QUBRAresult writeRow(MSTdefParam& table, const DMSTdefParm& edited, bool fontChosen);
    // Row and file, then the application's records for what was written. A failure the
    // library has not told carries what the user is told: what was not saved, and that
    // the values typed are still there.
    static QUBRAresult save(const DMSTdefParm& edited, bool fontChosen, int shitenU_CODE, int staffU_CODE);
};
