/*
 * Fixes the number kind at construction and takes over three EFbase handlers.
 */
#include "lib/EFnumINT.h"

#include "lib/QUBRAime.h"

EFnumINT::EFnumINT(QWidget* parent, QUBRAnumberValidator::Kind kind) : EFbase(parent) {
    holdNumbers(kind);
}

void EFnumINT::Event_GotFocus() {
    QUBRAimeOff(this);
    emit GotFocus();
}

bool EFnumINT::Event_KeyDown(const QString& key) {
    return keyDown(foldKey(key));
}

void EFnumINT::Event_Open() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This override replaces EFbase's, so Open must be raised here.
    emit Open();
}
