#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "ledger/LedgerMonth.h"
#include "lib/QUBRAresult.h"

// The foreground stock check: the stock ledger (TBLmotoP) rebuilt product by product
// while the user waits, for the marked products or, once a month and on request,
// for every product, after the ledger rows of vanished products and branches are
// removed. An all-products run holds the claim in the settings row, and a run is
// refused on every workstation while such a claim is younger than five minutes.
//
// Unlike the background rebuild, every branch gets a row for every month from the
// product's first to its last movement (sales, purchases and transfers) or hand
// correction, carried on to next month while stock remains, and a slip counts at the
// branch of its staff member. Runs on the calling thread's connection; times are the
// database server's. The first failure ends the run and is returned: the product it
// stopped at keeps its mark, and a failed all-products run is done again next time.
class StockCheck {
public:
    static const QString kBusyMessage;

    explicit StockCheck(LedgerStop stop = {}) : stop_(std::move(stop)) {}

    // `forced`: every month summed afresh (Shift held); `allProducts`: every product
    // even when this month's all-products run is done (Control held).
    QUBRAresult checkMotoPdataBKUP(bool forced, bool allProducts);
    // The last run was turned away because another workstation holds the claim.
    bool refused() const { return refused_; }

    // One product's ledger in every branch. `mark` is the product's dirty mark as the
    // run read it: from its month on, months are summed afresh even when not forced.
    QUBRAresult checkMotoPdataEachPRODBKUP(qint32 prodU_CODE, const QString& mark, bool forced);

    // The progress window: the label and product count when it opens, each product
    // done, the month bar (maximum 0 for a short range), and its closing.
    std::function<void(const QString& label, int products)> opened;
    std::function<void(int product)> productDone;
    std::function<void(int value, int maximum)> months;
    std::function<void()> closed;

private:
    QUBRAresult rebuild(qint32 prodU_CODE, const QString& mark, bool forced);
    QUBRAresult removeOrphans() const;
    LedgerStop stop_;
    bool refused_ = false;
};
