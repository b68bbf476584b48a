#include "lib/EFnumDBL.h"

#include "lib/QUBRAime.h"

EFnumDBL::EFnumDBL(QWidget* parent) : EFbase(parent) {
    holdNumbers(QUBRAnumberValidator::Kind::Decimal);
}

void EFnumDBL::Event_GotFocus() {
    QUBRAimeOff(this);
    emit GotFocus();
}

bool EFnumDBL::Event_KeyDown(const QString& key) {
    return keyDown(foldKey(key));
}

void EFnumDBL::Event_Open() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This field raises no open event of its own.
}
