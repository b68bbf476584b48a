/*
 * Fills the branch popup; Event_Open selects the first row, while loadData alone leaves none
 * selected.
 */
#include "controls/PMshiten.h"

PMshiten::PMshiten(QWidget* parent) : PMcodeList(parent) {}

void PMshiten::Event_Open() {
    opened_ = true;
    loadData();
    setCurrentIndex(0);
}

void PMshiten::loadData() {
    MSTshiten_.searchInOrder("no");
    INTdataCount = 0;
    U_CODE.clear();
    clear();
    for (int i = 0; i < MSTshiten_.recordCount; ++i)
        addCodeRow(MSTshiten_.dat[i].U_CODE, MSTshiten_.dat[i].Name);
    // Added without a code, so getValue answers 0 for it, and row 0 exists even with no branches.
    if (INTdataCount < 1) addItem(QStringLiteral("（支店データなし）"));
    setCurrentIndex(-1);
}
