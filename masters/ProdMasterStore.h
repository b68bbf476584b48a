#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "data/DMSTprod.h"
#include "data/MSTrecordWriter.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"
#include "masters/MasterOutcome.h"

// The opening stock of a product at one branch, as the product editor lists it: the
// row of TBLmotoPfirst used for the branch (0 while there is none) and its count.
struct ProdOpeningStock {
    qint32 rowU_CODE = 0;
    qint32 shitenU_CODE = 0;
    QString shitenName;
    qint64 count = 0;

    bool operator==(const ProdOpeningStock&) const = default;
};

// One row of the product grid as it is written back: the product and the ten values
// the grid holds for it.
struct ProdGridValues {
    qint32 U_CODE = 0;
    qint32 NoInPCAT = 0;
    QString kataban;
    QString name;
    QUBRAcurrency Uprice1;
    QUBRAcurrency Uprice2;
    QUBRAcurrency Sprice;
    qint32 ZAIKOstartNum = 0;
    QString shortName;
    bool FLGretire = false;
    QString memo;
};

// The writes of the product master windows, each one all-or-nothing (QUBRAtransaction):
// saving a product from its editor with its opening stock and recalculation mark,
// deleting an unused product, the grid's row and opening-stock writes. Within a caller's
// own unit each joins it, and is kept or undone with the rest. Every write
// sets the product's mark "1902-01-01 00:00:00" (its stock ledger is rebuilt from the
// first month). Failures are reported by the library after the rollback and returned.
class ProdMasterStore {
public:
    // The product codes of a new product from its category's number and its number
    // within the category: "07" + ten digits, "07-" + five digits (front digits dropped).
    // The product columns every product editor writes on a new product; each editor adds its own.
    static const MSTfields<DMSTprod>& productColumns();
    static QString longProdNum(int categoryNo, int noInPcat);
    static QString shortProdNum(int categoryNo, int noInPcat);

    // The branches in number order with the product's opening stock, as stored: a branch
    // without a row shows 0 under the row code 0, and the product's save writes its row.
    // Nothing is written here. `read`, where given, is the failure of a select (reported).
    static QVector<ProdOpeningStock> openingStock(qint32 prodU_CODE, QUBRAresult* read = nullptr);

    // A new product: numbered within its category (max + 1 under the table lock), inserted
    // with its codes and mark, then one opening-stock row per branch; the key is the
    // result's, taken from the insert. Nothing is written when any step fails.
    static QUBRAresult saveNew(DMSTprod product, const QVector<ProdOpeningStock>& stock);
    // The same numbered insert writing the caller's columns (the number, the codes and the
    // mark are set here and must be among them), for an edition's editor of its own.
    static QUBRAresult saveNew(DMSTprod product, const QVector<ProdOpeningStock>& stock,
                               const MSTfields<DMSTprod>& fields);
    // A saveNew() whose outcome was unknown (its result kept the key): whether the product is
    // stored after all; nullopt when that cannot be told yet.
    static std::optional<bool> settleNew(qint64 key);
    // saveNew() for an editor that keeps `unsettled`, the key of an earlier saveNew() of its
    // entry whose outcome was unknown (0: none): stored after all, the product and its counts
    // go over that product, so it is never stored twice; not known yet, nothing is written (told).
    static QUBRAresult saveNewOnce(DMSTprod product, const QVector<ProdOpeningStock>& stock,
                                   qint64& unsettled);
    // A stored product: its editor's columns, its opening stock and its mark.
    // True when the editor's product and opening stock write what they held as loaded:
    // an editor closed without a change writes nothing.
    static bool sameEdit(const DMSTprod& product, const QVector<ProdOpeningStock>& stock,
                         const DMSTprod& loaded, const QVector<ProdOpeningStock>& loadedStock);
    static QUBRAresult saveEdit(const DMSTprod& product, const QVector<ProdOpeningStock>& stock);
    // A stored product's update of the caller's columns with its mark (among them), in a
    // transaction of its own or the caller's unit; its opening stock is left as it is.
    static QUBRAresult saveEdit(const DMSTprod& product, const MSTfields<DMSTprod>& fields);

    // Whether a counted slip line (any kind but receipts and payments, saved or not) uses it.
    static bool usedOnSlips(qint32 prodU_CODE);
    // Deletes the product in one statement unless a counted slip line uses it; the
    // outcome tells whether a row went, or why not.
    static QUBRAoutcome<MasterDelete> deleteUnused(qint32 prodU_CODE);

    // The grid's write of one row: the product is read again, the row's values put in,
    // normalised and its codes derived, and fifteen columns written; Gone when the
    // product is no longer there (nothing written then).
    static QUBRAoutcome<MasterWrite> writeGridRow(const ProdGridValues& row);
    // Several rows in one transaction (the grid's copy of one selling price to every row).
    static QUBRAresult writeGridRows(const QVector<ProdGridValues>& rows);
    // The opening count of a product at a branch: the oldest row takes it (inserted when
    // there is none), younger duplicates go, and the product is marked. A count past what
    // the row's 32-bit column holds is refused with openingCountRefusal(), as it is by
    // saveNew and saveEdit, nothing written.
    static QUBRAresult writeOpeningCount(qint32 prodU_CODE, qint32 shitenU_CODE, qint64 count);
    static QString openingCountRefusal();

    // What openingStock, saveNew, saveEdit and writeOpeningCount lock or read, for a caller
    // that runs them in a unit of its own: the tables written and those read.
    static QStringList writtenTables();
    static QStringList readTables();

    // The recalculation mark every save writes.
    static QDateTime rebuildMark();
};
