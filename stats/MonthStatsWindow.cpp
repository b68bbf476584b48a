/*
 * Builds the common top of a monthly statistics window: year and month fields, their two buttons,
 * the run button and the busy indicator. The field pointers are taken from months(), so addMonth
 * has to run first.
 */
#include "stats/MonthStatsWindow.h"

#include "controls/EFyearMonth.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"

MonthStatsWindow::MonthStatsWindow(const Config& config, QWidget* parent)
    : ReportWindowFrame(config, parent) {
    addMonth(this, {{218, 21, 70, 22},
                    {295, 24, 25, 20},
                    {337, 21, 40, 22},
                    {384, 24, 25, 20},
                    {218, 52, 80, 20},
                    {321, 52, 80, 20}});
    EFyear = months()->EFyear;
    EFmonth = months()->EFmonth;
    PBbefore = months()->PBbefore;
    PBnext = months()->PBnext;
    PBexecCalc = addRunButton(this, {413, 21, 80, 20});
    PW01 = addBusyIndicator({413, 46, 35, 26});
}

void MonthStatsWindow::escapeToMonth(QUBRAlistBox* list) {
    list->setKeyDownHandler([this, list](const QString& k) {
        // Character 27 is Esc: it drops the list's selection and returns the focus to the month.
        if (k == QString(QChar(27))) {
            list->setListIndex(-1);
            EFmonth->setFocus();
        }
        return false;
    });
}
