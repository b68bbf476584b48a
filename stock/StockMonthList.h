#pragma once

#include <QString>
#include <QVector>

#include <optional>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// One product's stock ledger at one branch, month by month, newest first: from the
// first stored month up to the month before `limitYM` (or the last stored month when
// that is later). A month without a stored row repeats the closing stock of the
// month before, with nothing in or out. Rows of a month already shown (duplicates),
// and rows whose month is missing or outside the calendar, are passed over, so the
// walk always ends.
class StockMonthList {
public:
    struct Stored {
        qint32 U_CODE = 0;
        qint64 targetYM = 0;  // 0 for a missing (NULL) month
        qint64 beforeCount = 0;
        bool FLGbeforeRepair = false;
        qint64 beforeRepair = 0;
        qint64 inNo = 0;
        qint64 outNo = 0;
        qint64 total = 0;
    };
    struct Row {
        qint32 U_CODE = 0;  // 0: the month has no stored row and cannot be corrected
        int year = 0;
        int month = 0;
        qint64 before = 0;  // carried from the month before
        bool repaired = false;
        qint64 repair = 0;
        qint64 inNo = 0;
        qint64 outNo = 0;
        qint64 total = 0;
        QUBRAcurrency value;  // closing stock at the cost price, whole yen

        // The opening stock in effect: the correction where there is one.
        qint64 opening() const { return repaired ? repair : before; }
    };

    // The month after today's: where the list ends at the latest.
    static int limitMonth();
    // The stored rows of a product and branch in month order, and its cost price.
    static QVector<Stored> stored(qint32 prodU_CODE, qint32 shitenU_CODE);
    static QUBRAcurrency price(qint32 prodU_CODE);
    // The month rows from stored rows in month order; empty when none has a valid month.
    static QVector<Row> build(const QVector<Stored>& rows, QUBRAcurrency price, int limitYM);
    static QVector<Row> load(qint32 prodU_CODE, qint32 shitenU_CODE);
    // The one month `targetYM` as the list shows it: its own row, or the latest earlier
    // row's closing stock carried with nothing in or out; none before the first row.
    // Of two rows of one month the lowest code counts.
    static std::optional<Row> month(qint32 prodU_CODE, qint32 shitenU_CODE, qint32 targetYM);
    // "（branch）product" over the list; the data-fault text when either row is missing.
    static QString heading(qint32 prodU_CODE, qint32 shitenU_CODE);
};

// A hand correction of a month's opening stock.
class StockCorrection {
public:
    // Writes the entry to the ledger row and marks the product for recalculation from
    // its first month. A blank entry, or one equal to the carried stock, removes the
    // correction; otherwise the one number becomes both the corrected and the used
    // opening stock. An entry past what a month row holds either way is refused with
    // refusalWord(), nothing written and nothing marked.
    [[nodiscard]] static QUBRAresult write(qint32 ledgerU_CODE, qint32 prodU_CODE,
                                           std::optional<qint64> entered, qint64 carried);
    // Whether `entered` may stand as the opening stock of `months[row]` (newest first, as
    // the list shows them): refused with refusalWord() past what a row holds, and with the
    // ledger's word naming the month when that month or a later one, rolled on as a
    // rebuild rolls them, would pass it, so that no correction locks its ledger.
    [[nodiscard]] static QUBRAresult check(const QVector<StockMonthList::Row>& months, int row,
                                           qint32 prodU_CODE, qint32 shitenU_CODE,
                                           std::optional<qint64> entered);
    // The month (yyyymm) of the first of those months that would pass it; 0 when none.
    static qint64 firstPastRange(const QVector<StockMonthList::Row>& months, int row,
                                 std::optional<qint64> entered);
    static QString refusalWord();
    static QString notWholeWord();
};
