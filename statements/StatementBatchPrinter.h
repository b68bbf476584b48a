#pragma once

#include <QString>
#include <QVector>

class QWidget;

// The statement window's printing: the statements of one or more counterparts for a
// month as one print batch (the page setup of the mode's key and the printer asked once,
// each statement from a page of its own, a billing statement as the original and the
// copy), and address labels. Each counterpart's slips are checked first: a slip whose
// total disagrees with its lines stops the batch at that counterpart (the earlier ones
// still print). A counterpart with nothing to print, or deleted meanwhile, prints
// nothing and the batch goes on. Shift held between two pages offers to stop.
class StatementBatchPrinter {
public:
    // "SEI-A4" for the sales side (billing and sales ledger), "SHI_DMA4" for the purchase side.
    static QString setupKey(bool salesSide);

    // True when the batch went through (nothing to print included); false when a slip
    // check, a cancelled dialog or the Shift abort stopped it. `window` is the statement
    // window that a failed slip check closes, after the caller's handler.
    static bool printStatements(const QVector<qint32>& counterparts, qint32 targetYM, bool salesSide,
                                bool closingDayBasis, QWidget* window);
    // The counterparts' address labels on sheets of the settings' labels across and down,
    // under the page setup "TEMP"; counts below 1 are refused with a notice.
    static void printLabels(const QVector<qint32>& counterparts);
};
