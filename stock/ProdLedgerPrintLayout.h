#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

#include "lib/QUBRAlistPrintLayout.h"
#include "stock/ProdLedgerPage.h"

// The printed ledger of one product for a month and branch, on the ledger sheet: under
// the sheet's head the product, branch and month and the month's five figures (dashes
// before the first ledger month); under them the month's movement lines. A month
// without lines prints its head alone.
class ProdLedgerPrintLayout : public QUBRAlistPrintLayout {
public:
    static const QString kSetupKey;
    static constexpr int kPitch = 14;

    ProdLedgerPrintLayout(ProdLedgerPage page, QDate printDate);

    // The ledgers of the products, in this order, as one print job: the page setup and
    // the printer asked once, each product from a page of its own. Between two products
    // `printed` reports the count so far and Shift may stop the run (lib/QUBRAshiftAbort).
    // Answers how many were printed: fewer than asked when stopped, 0 when a dialog
    // was cancelled or the output failed.
    static int printAll(qint32 shitenU_CODE, const QVector<qint32>& prods, qint32 targetYM,
                        const std::function<void(int printed)>& printed = {});

    // The five figures as the page and the window show them: 前月残, 当月入, 当月出, 当月残,
    // 棚卸金額; dashes for none.
    static QStringList figureTexts(const std::optional<StockMonthList::Row>& figures);
    static QStringList figureHeadings();

protected:
    QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const override;
    QUBRAtablePrinter::Style style() const override;
    void ownHead(int page) override;

private:
    static constexpr int kTableTop = 150;  // baseline of the heading line

    ProdLedgerPage page_;
};
