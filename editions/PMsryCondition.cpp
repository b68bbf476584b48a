/*
 * Keeps a list of codes in step with the combo box rows, so that row i stands for U_CODE[i].
 */
#include "editions/PMsryCondition.h"

#include "data/MSTsryCondition.h"
#include "data/TableObjects.h"

PMsryCondition::PMsryCondition(QWidget* parent) : QComboBox(parent) {}

void PMsryCondition::loadData(qint32 prodU_CODE, qint32 conditionNo) {
    MSTsryCondition& conditions = *Tables().MSTsryCondition;
    conditions.searchOfGroup(prodU_CODE, conditionNo);
    // The codes go first, so a change raised while the rows go finds no value.
    U_CODE.clear();
    clear();
    for (int i = 0; i < conditions.recordCount; ++i) {
        // The code is added before its row, so a change raised by addItem already finds it.
        U_CODE << conditions.dat[i].U_CODE;
        addItem(conditions.dat[i].name);
    }
    // Qt makes the first row added to an empty combo box current; this undoes that.
    setCurrentIndex(-1);
}

qint32 PMsryCondition::getValue() const {
    const int i = currentIndex();
    return i >= 0 && i < U_CODE.size() ? U_CODE[i] : 0;
}

void PMsryCondition::setValue(qint32 code) {
    int found = 0;
    for (int i = 0; i < U_CODE.size(); ++i)
        if (U_CODE[i] == code) found = i;
    setCurrentIndex(U_CODE.isEmpty() ? -1 : found);
}
