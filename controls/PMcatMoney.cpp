/*
 * Loads the kinds and rebuilds the popup; count, codes and rows are emptied together so that row i
 * keeps matching U_CODE[i].
 */
#include "controls/PMcatMoney.h"

PMcatMoney::PMcatMoney(QWidget* parent) : PMcodeList(parent) {}

void PMcatMoney::Event_Open() {
    opened_ = true;
    MSTcatMoney_.searchInOrder("U_CODE");
    INTdataCount = 0;
    U_CODE.clear();
    clear();
    for (int i = 0; i < MSTcatMoney_.recordCount; ++i)
        addCodeRow(MSTcatMoney_.dat[i].U_CODE, MSTcatMoney_.dat[i].name);
    setCurrentIndex(count() > 0 ? 0 : -1);
}
