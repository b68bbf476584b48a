/*
 * Fills the popup from the category master at first show, or earlier if the window calls
 * Event_Open itself. Codes travel as text in each row's data, so selection by code does not depend
 * on row positions.
 */
#include "controls/PMcatProd.h"

#include "data/MSTcatProd.h"

PMcatProd::PMcatProd(QWidget* parent) : QComboBox(parent) {}

void PMcatProd::showEvent(QShowEvent* event) {
    if (!opened_) Event_Open();
    QComboBox::showEvent(event);
}

void PMcatProd::Event_Open() {
    opened_ = true;
    MSTcatProd cats;
    const Numbers range = numbers();
    // Narrowing either end is enough to switch to the numbered search; the full int range takes
    // the plain one.
    if (range.least == INT_MIN && range.most == INT_MAX)
        cats.searchInOrder("no,U_CODE");
    else
        cats.searchNumbered(range.least, range.most);
    clear();
    if (withNoneRow()) addItem(QStringLiteral("（なし）"), QStringLiteral("0"));
    for (int i = 0; i < cats.recordCount; ++i)
        addItem(rowText(cats.dat[i].Name), QString::number(cats.dat[i].U_CODE));
    // Code 0 finds the "（なし）" row where there is one; otherwise this normally falls back to the
    // first category.
    setValue(0);
}

int PMcatProd::getValue() const {
    return currentIndex() < 0 ? 0 : currentData().toString().toInt();
}

// Before Event_Open there are no rows to match, so a code set then is lost.
void PMcatProd::setValue(int code) {
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString().toInt() == code) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
}
