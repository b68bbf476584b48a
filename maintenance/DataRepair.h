#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

class QUBRAjobContext;

// The data-normalisation jobs of the repair window, in their fixed order. Each job
// reads the keys of its rows once, then re-reads every row just before it writes it,
// under the table's lock, so an edit another workstation saved meanwhile is not
// overwritten with old values. The jobs use table objects and result sets of their
// own, never the program's shared ones. Every value is bound.
class DataRepair {
public:
    enum Job { Products = 0, Customers = 1, SlipLines = 2, SlipHeads = 3, MoneyLines = 4 };
    static constexpr int kJobs = 5;

    // What the window shows while a job runs.
    static QString message(int job);

    // Runs one job; `upperModel` (Shift held at the start) upper-cases the products'
    // model numbers. A failure's message is for the user.
    static QUBRAresult run(int job, bool upperModel, QUBRAjobContext* context = nullptr);
};
