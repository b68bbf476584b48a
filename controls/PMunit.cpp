/*
 * Reads the units again at every opening and rebuilds the rows behind a code 0 row, which ends
 * selected.
 */
#include "controls/PMunit.h"

PMunit::PMunit(QWidget* parent) : PMcodeList(parent) {}

void PMunit::Event_Open() {
    opened_ = true;
    MSTunit_.searchInOrder("U_CODE");
    INTdataCount = 0;
    U_CODE.clear();
    clear();
    addCodeRow(0, QStringLiteral("（なし）"));
    for (int i = 0; i < MSTunit_.recordCount; ++i) addCodeRow(MSTunit_.dat[i].U_CODE, MSTunit_.dat[i].Name);
    setCurrentIndex(0);
}
