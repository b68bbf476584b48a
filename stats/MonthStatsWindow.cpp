#include "stats/MonthStatsWindow.h"

#include "controls/EFyearMonth.h"

MonthStatsWindow::MonthStatsWindow(const Config& config, QWidget* parent) : ReportWindowFrame(config, parent) {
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
