/*
 * Tries an entry on a copy of the whole document, so that the line and the totals are checked
 * while the slip itself stays unchanged.
 */
#include "slips/SlipLineEditor.h"

#include "slips/SlipRules.h"

QUBRAresult SlipLineEditor::takeFor(const SlipDocument& doc, int row, DMSTmeisai& line,
                                    SlipLineModel::Look& look) const {
    if (QUBRAresult refused = take(line, look); refused.failed()) return refused;
    SlipDocument trial = doc;
    if (row >= 0 && row < trial.lines.size())
        trial.lines[row] = line;
    else
        trial.lines << line;
    SlipRules::applyTotals(trial);
    return SlipRules::checkFigures(trial);
}
