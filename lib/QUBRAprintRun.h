#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

#include "lib/QUBRApageChoice.h"
#include "lib/QUBRAresult.h"

class QUBRAprintLayout;
class QUBRApageSetupStore;
class QUBRAprintSession;

// One print of a layout from its data to the last page: the data is loaded once,
// before any dialog; then the page setup kept under the layout key (at first the
// layout's own paper), the printer (a
// page too short for one row is refused there), every page or the range of them the
// printer dialog chose, the end of the document; and, only when all of that printed,
// the count.
struct QUBRAprintRun {
    QString setupKey;
    QUBRApageSetupStore* store = nullptr;
    // False stops the run before any dialog (it has told the user what it must).
    std::function<bool()> load;
    // Asked once the printable size is known and fits, before anything is drawn, with what
    // the printer dialog chose of the pages; false ends the run with nothing
    // printed (a question about the page count, say).
    std::function<bool(QSizeF page, const QUBRApageChoice& chosen)> confirm = {};
    // Runs after a run that printed; a count that could not be stored has been told of.
    std::function<QUBRAresult()> count;
    // The command's print session, where the run is one of several of one command (a
    // form and its second sheet): its dialog starts from the first one's choice.
    QUBRAprintSession* session = nullptr;

    // True when the layout printed: a cancelled dialog, a refused page or an output
    // that did not open or finish answers false with nothing counted.
    bool exec(QUBRAprintLayout& layout) const;
};
