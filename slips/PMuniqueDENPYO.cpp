#include "slips/PMuniqueDENPYO.h"

#include "data/MSThead.h"
#include "lib/QUBRAformat.h"

PMuniqueDENPYO::PMuniqueDENPYO(QWidget* parent) : QComboBox(parent) {}

void PMuniqueDENPYO::loadData(bool sales) {
    MSThead slips;
    slips.searchSettledAlone(sales ? SlipKind::Sale : SlipKind::Purchase);
    clear();
    addItem(QStringLiteral("(なし)"), 0);
    for (int i = 0; i < slips.recordCount; ++i) {
        const DMSThead& h = slips.dat[i];
        // Amounts are whole yen; a fraction is rounded, and the 32-bit range no longer limits them.
        const QString amount = QUBRAformat::number(h.price3, QUBRAformat::kWhole);
        const QString text = h.date1.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("【") + h.X_Dno +
                             QStringLiteral("】") + h.cust1Name + QStringLiteral("【") + h.cust2Name +
                             QStringLiteral("】 ￥") + amount;
        addItem(text, int(h.U_CODE));
    }
    setCurrentIndex(-1);
}

int PMuniqueDENPYO::getValue() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void PMuniqueDENPYO::setValue(int code) {
    int chosen = 0;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == code) chosen = i;
    setCurrentIndex(count() > 0 ? chosen : -1);
}
