/*
 * Keeps a vector of codes in step with the popup's rows, and translates between row and code in
 * both directions.
 */
#include "controls/PMcodeList.h"

PMcodeList::PMcodeList(QWidget* parent) : QComboBox(parent) {}

void PMcodeList::showEvent(QShowEvent* event) {
    if (!opened_) Event_Open();
    QComboBox::showEvent(event);
}

void PMcodeList::addCodeRow(int code, const QString& caption) {
    U_CODE.resize(INTdataCount + 1);
    U_CODE[INTdataCount] = code;
    addItem(caption);
    ++INTdataCount;
}

int PMcodeList::getValue() const {
    const int row = currentIndex();
    // A row added without addCodeRow has no code and answers 0.
    if (INTdataCount < 1 || row < 0 || row >= INTdataCount) return 0;
    return U_CODE[row];
}

void PMcodeList::setValue(int code) {
    int choice = 0;
    // The loop runs on after a match, so the last duplicate wins: codes 5, 8, 8 and setValue(8)
    // select row 2.
    for (int i = 0; i < INTdataCount; ++i)
        if (U_CODE[i] == code) choice = i;
    setCurrentIndex(count() > 0 ? choice : -1);
}
