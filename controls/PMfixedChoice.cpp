/*
 * Maps between rows and stored values through its own copy of the row table, which has the same
 * order as the popup.
 */
#include "controls/PMfixedChoice.h"

PMfixedChoice::PMfixedChoice(const QVector<Row>& rows, int fallbackRow, QWidget* parent)
    : QComboBox(parent), rows_(rows), fallbackRow_(fallbackRow) {
    for (const Row& row : rows_) addItem(row.caption, row.value);
    setCurrentIndex(fallbackRow_);
}

int PMfixedChoice::getValue() const {
    const int i = currentIndex();
    return i >= 0 && i < rows_.size() ? rows_[i].value : 0;
}

void PMfixedChoice::setValue(int value) {
    // With values 0, 1, 2 and fallback row 1, setValue(7) selects row 1.
    int found = fallbackRow_;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value == value) found = i;
    setCurrentIndex(found);
}
