/*
 * Supplies the name list with its heading and the TBLcatMoney table object.
 */
#include "masters/LBcatMoneyMaster.h"

#include "data/TableObjects.h"

LBcatMoneyMaster::LBcatMoneyMaster(QWidget* parent) : LBnameMaster(QStringLiteral("種別名"), parent) {}

MSTtableBase& LBcatMoneyMaster::table() const {
    return *Tables().MSTcatMoney;
}
