/*
 * Offers the branches, with a combined row where it applies, and reports a change of value instead
 * of each change of row. The connection is live from construction, so FLGwhenOpen mutes it during
 * filling, and beforeShitenU_CODE holds the value last reported.
 */
#include "controls/PMshitenWithAll.h"

PMshitenWithAll::PMshitenWithAll(QWidget* parent) : PMqubra(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &PMshitenWithAll::Event_Change);
}

void PMshitenWithAll::showEvent(QShowEvent* event) {
    if (!opened_) Event_Open();
    PMqubra::showEvent(event);
}

void PMshitenWithAll::loadData() {
    MSTshiten_.searchInOrder("no,U_CODE");
    clear();
    if (MSTshiten_.recordCount >= 2) addItem(QStringLiteral("合算"), 0);
    for (int i = 0; i < MSTshiten_.recordCount; ++i)
        addItem(MSTshiten_.dat[i].Name, MSTshiten_.dat[i].U_CODE);
}

void PMshitenWithAll::Event_Open() {
    opened_ = true;
    FLGwhenOpen = true;  // filling and the first choice are no change of the user's
    loadData();
    beforeShitenU_CODE = -1;
    // Adding to an empty combo box selects its first row by itself; this undoes that before the
    // opening value is set.
    setCurrentIndex(-1);
    setValue(0);
    FLGwhenOpen = false;
}

void PMshitenWithAll::Event_Change() {
    // clear, addItem and setCurrentIndex raise currentIndexChanged as well, and would otherwise
    // report changes during opening.
    if (FLGwhenOpen) return;
    const int v = getValue();
    // Moving from value 0 to 3 reports once; another row with value 3 would report nothing. The -1
    // set at opening lets the first later change through.
    if (v == beforeShitenU_CODE) return;
    emit changeData();
    beforeShitenU_CODE = v;
}

int PMshitenWithAll::getValue() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void PMshitenWithAll::setValue(int code) {
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == code) {
            setCurrentIndex(i);
            return;
        }
    }
}
