#include "controls/EFcustS.h"

EFcustS::EFcustS(QWidget* parent) : EFcustBase(parent) {}

void EFcustS::Event_open() {
    custCat = 2;
    EFcustBase::Event_open();  // the window's open handler runs with the side already set
}
