#include "controls/EFcustU.h"

EFcustU::EFcustU(QWidget* parent) : EFcustBase(parent) {}

void EFcustU::Event_open() {
    custCat = 1;
    EFcustBase::Event_open();  // the window's open handler runs with the side already set
}
