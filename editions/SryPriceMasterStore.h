#pragma once

#include <QString>
#include <QVector>

#include "lib/QUBRAoutcome.h"

// What the SRY edition's price definition writes: conditions, processes and their price
// rows by blade diameter. Entries are checked here, deletes refuse what another table
// still names (check and delete in one transaction), and new price rows take their keys
// from their own inserts. Values reach the statements bound, so names are stored exactly.
class SryPriceMasterStore {
public:
    // The first field an entry lacks; None when it is complete.
    enum class Missing { None, Product, Group, Number, Name };

    // A condition of group `group`, number `no` and name `name` for the product: new when
    // `U_CODE` is below 1, else that row changed. Numbers are what the texts hold (0 when
    // none); a blank text (spaces of either width) is missing.
    static Missing checkCondition(qint32 prodU_CODE, const QString& group, const QString& no,
                                  const QString& name);
    static QUBRAresult saveCondition(qint32 prodU_CODE, qint32 U_CODE, const QString& group,
                                     const QString& no, const QString& name);
    // A process of the product tied to one condition of each group.
    static Missing checkProcess(qint32 prodU_CODE, const QString& no, const QString& name);
    static QUBRAresult saveProcess(qint32 prodU_CODE, qint32 U_CODE, const QString& no, const QString& name,
                                   qint32 c1, qint32 c2, qint32 c3);

    enum class Deleted { Done, InUse };
    // A condition goes only while no process names it; a process only while it has no price.
    static QUBRAoutcome<Deleted> deleteCondition(qint32 U_CODE);
    static QUBRAoutcome<Deleted> deleteProcess(qint32 U_CODE);

    // One price row per process at the diameter, price 0, all or none; their keys in order.
    struct [[nodiscard]] Added : QUBRAresult {
        using QUBRAresult::QUBRAresult;
        Added(const QUBRAresult& r) : QUBRAresult(r) {}
        QVector<qint32> keys;
    };
    static Added addPriceRows(qint32 prodU_CODE, const QVector<qint32>& processes, double hakei);
    // A price typed where a process has no row at the diameter: the row, its key.
    static QUBRAresult addPrice(qint32 prodU_CODE, qint32 processU_CODE, double hakei, double price);
    static QUBRAresult writeHakei(const QVector<qint32>& priceRows, double hakei);
    static QUBRAresult writePrice(qint32 priceU_CODE, double price);
};
