#include "masters/LBunitMaster.h"

#include "app/TALVEX.h"

LBunitMaster::LBunitMaster(QWidget* parent) : LBnameMaster(QStringLiteral("単位名"), parent) {}

MSTtableBase& LBunitMaster::table() const {
    return *App().MSTunit;
}
