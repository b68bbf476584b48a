#include "masters/LBcatMoneyMaster.h"

#include "app/TALVEX.h"

LBcatMoneyMaster::LBcatMoneyMaster(QWidget* parent) : LBnameMaster(QStringLiteral("種別名"), parent) {}

MSTtableBase& LBcatMoneyMaster::table() const {
    return *App().MSTcatMoney;
}
