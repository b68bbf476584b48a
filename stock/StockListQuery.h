#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAquery.h"

// What a stock list is computed for: the month, one branch or all (0), one product
// category or all (0), and whether products without stock or movement are listed.
// The branch and category texts are what the list's print and export name.
struct StockListChoice {
    int targetYM = 0;  // year * 100 + month
    int shitenU_CODE = 0;
    int catU_CODE = 0;
    bool allProducts = false;
    QString shitenText = {};
    QString catText = {};

    int year() const { return targetYM / 100; }
    int month() const { return targetYM % 100; }
};

// The monthly stock list as a query: one row per product with the stock of its
// latest ledger month on or before the chosen month. A month of its own shows that
// month's figures; an earlier month carries its closing stock forward as the month's
// opening and closing stock with nothing in or out. A product without any ledger
// month up to the chosen one shows dashes. Figures are kept as numbers and summed as
// numbers; reading the database is one statement for the products and their ledger.
class StockListQuery {
public:
    static const QUBRAquery& query();

    // The product select: products with their category and the summed ledger rows of
    // each product's latest month on or before the chosen one, values bound; of the
    // products of `codes` alone where it is not empty.
    static QUBRAstatement statement(const StockListChoice& choice, const QList<qint32>& codes = {});
    // The list's rows; with errors reported on the calling thread unless silenced.
    // `ok` (when given) is false when a select failed with its report silenced. A product
    // of `held` (its ledger being rebuilt) keeps its row in its place even without stock
    // or movement: its figures may be missing only for now.
    static QUBRAresultTable run(const StockListChoice& choice, bool* ok = nullptr,
                                const QList<qint32>& codes = {}, const QSet<qint32>& held = {});
    // `table` (of `choice`) with the rows of the products of `codes` read again in their
    // places: after an edit of those products that changed none of their ledger rows (a
    // name, a price). Nothing where the read failed or the list would change other than in
    // those rows (one of them leaves it, comes into it, or moves within its order), or
    // more than kReadAgainAtMost products are to be read: then a calculation gives the list.
    static constexpr int kReadAgainAtMost = 200;
    static std::optional<QUBRAresultTable> readAgain(const QUBRAresultTable& table,
                                                     const StockListChoice& choice,
                                                     const QList<qint32>& codes);
    // The older loader: the same columns from the chosen month's own ledger rows only.
    // A product without a row of that month (of the branch, or of any with all) shows
    // dashes; nothing is carried from an earlier month, and no "!" mark is made.
    static QUBRAstatement exactMonthStatement(const StockListChoice& choice);
    static QUBRAresultTable loadDataBKUP(const StockListChoice& choice, bool* ok = nullptr);
    // The rows of a product select's result (as run() reads them); `branches` below 0
    // makes no "!" mark.
    static QUBRAresultTable read(const QUBRArecordSet& rs, const StockListChoice& choice, qint64 branches,
                                 const QSet<qint32>& held = {});

    struct Totals {
        int rows = 0;
        QUBRAcurrency in;  // whole; a sum past the currency's range stays so
        QUBRAcurrency out;
        QUBRAcurrency value;
    };
    static Totals totals(const QUBRAresultTable& table);
};
