#include "controls/PMcatProd.h"

#include "lib/QUBRAdb.h"

PMcatProd::PMcatProd(QWidget* parent) : QComboBox(parent) {}

void PMcatProd::showEvent(QShowEvent* event) {
    if (!opened_) Event_Open();
    QComboBox::showEvent(event);
}

void PMcatProd::Event_Open() {
    opened_ = true;
    QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name from TBLcatProd order by no,U_CODE"));
    clear();
    if (withNoneRow()) addItem(QStringLiteral("（なし）"), QStringLiteral("0"));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        addItem(rs.IdxField(2).UTF8value(), QString::number(rs.IdxField(1).IntegerValue()));
    setValue(0);
}

int PMcatProd::getValue() const {
    return currentIndex() < 0 ? 0 : currentData().toString().toInt();
}

void PMcatProd::setValue(int code) {
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString().toInt() == code) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
}
