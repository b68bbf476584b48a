#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAtablePrinter.h"
#include "stock/ProdLedgerPage.h"

// The printed ledger of one product for a month and branch: on every page a head with
// the product, branch and month, the print date and page, and the month's five figures
// (dashes before the first ledger month); under it the month's movement lines. A month
// without lines prints its head alone.
class ProdLedgerPrintLayout : public QUBRAprintLayout {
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
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return qMax(1, page_.lines.rowCount()); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;

private:
    static constexpr int kTableTop = 150;  // baseline of the heading line

    ProdLedgerPage page_;
    QDate printDate_;
    std::optional<QUBRAtablePrinter> printer_;
};
