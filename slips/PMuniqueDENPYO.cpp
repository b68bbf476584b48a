#include "slips/PMuniqueDENPYO.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"

PMuniqueDENPYO::PMuniqueDENPYO(QWidget* parent) : QComboBox(parent) {}

void PMuniqueDENPYO::loadData(bool sales) {
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE,cust1Name,cust2Name,date1,price3,X_Dno from TBLhead where (Dcat=?) and "
                       "(FLGuniqueIP is true) order by date1 DESC,X_Dno DESC"),
        {sales ? QStringLiteral("4") : QStringLiteral("6")});
    clear();
    addItem(QStringLiteral("(なし)"), 0);
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        // Amounts are whole yen; a fraction is rounded, and the 32-bit range no longer limits them.
        const QString amount =
            QUBRAformat::number(rs.Field(QStringLiteral("price3")).DoubleValue(), QUBRAformat::kWhole);
        const QString text = rs.Field(QStringLiteral("date1")).DateXvalue().left(10) + QStringLiteral("【") +
                             rs.Field(QStringLiteral("X_Dno")).UTF8value() + QStringLiteral("】") +
                             rs.Field(QStringLiteral("cust1Name")).UTF8value() + QStringLiteral("【") +
                             rs.Field(QStringLiteral("cust2Name")).UTF8value() + QStringLiteral("】 ￥") +
                             amount;
        addItem(text, int(rs.Field(QStringLiteral("U_CODE")).IntegerValue()));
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
