/*
 * Ties the generic name list to the unit table and its heading.
 */
#include "masters/LBunitMaster.h"

#include "data/TableObjects.h"

LBunitMaster::LBunitMaster(QWidget* parent) : LBnameMaster(QStringLiteral("単位名"), parent) {}

MSTtableBase& LBunitMaster::table() const {
    return *Tables().MSTunit;
}
