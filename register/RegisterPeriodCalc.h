#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>

#include "lib/QUBRAcurrency.h"

// The register's period report worked out from the rows of the period: each sale's lines
// booked into report category rows (sales, discounts), the money lines of the receipt that
// paid it booked into money columns (spread over the sale's categories where asked), the
// cash column derived and checked against the cash taken, and every line listed with
// where it went. No widget and no database: the store reads the rows, lists show the result.
namespace RegisterPeriodCalc {

inline constexpr int kColumns = 7;  // 区分, 売上, 値引, three money categories, 現金

struct Settings {
    qint32 discountProduct = 0;           // POSnebikiProdU_CODE
    std::array<qint32, 4> moneyCat{};     // POSincomeCat1 .. 4
    std::array<bool, 4> spread{};         // POSincomeFLGproDiv1 .. 4
    QVector<qint32> reportCategories;     // the category of each report row, in order
};

struct SaleLine {
    QString categoryName;
    QString prodName;
    QUBRAcurrency tanka, count, price;
    qint32 prodU_CODE = 0;
    qint32 categoryU_CODE = 0;
};
struct Sale {
    qint32 U_CODE = 0;
    QDateTime created;
    QVector<SaleLine> lines;
};
struct MoneyLine {
    qint32 prodU_CODE = 0;  // the money category
    QString name, memo;
    QUBRAcurrency price;
};
struct Receipt {
    qint32 U_CODE = 0;
    QDateTime created;
    qint32 saleU_CODE = 0;  // the sale it pays (uniqueIPu_code), 0 when none is named
    QVector<MoneyLine> lines;
};
// The sales of the period in order of creation, the receipts around it in the same
// order (which the pairing relies on), and the sum of the period's cash money lines.
struct Rows {
    QVector<Sale> sales;
    QVector<Receipt> receipts;
    QUBRAcurrency cashTaken;
};

// One line of the detail list.
struct Detail {
    enum Kind { SaleRow, MoneyRow, Separator };
    Kind kind = Separator;
    std::array<QString, 6> text{};
    int row = 0, column = 0;  // the totals cell a sales line went to; column 0: nowhere
    int slipKind = 0;         // 4 sales, 5 receipt, 0 separator
    qint32 slipU_CODE = 0;
    qint32 prodU_CODE = 0, categoryU_CODE = 0;
    qint64 amount = 0;  // whole yen of the line
    bool unbooked() const { return kind == SaleRow && column < 1; }
};

struct Result {
    // One row per report category, then the total row; columns 1 .. 6 hold amounts.
    QVector<std::array<qint64, kColumns>> totals;
    QString cashCheck;  // "【sum】" when the cash taken differs from the cash column's total
    QVector<Detail> details;
    int firstUnbooked = -1;  // the detail row of the first sales line booked nowhere
    // A totals cell as the list shows it.
    QString cell(int row, int column) const;
};

Result calculate(const Rows& rows, const Settings& settings);

// Which receipt pays a sale: among those created within 3 seconds either side, the one
// naming the sale, else the first naming none; one already taken is not taken again.
int receiptFor(const Sale& sale, const QVector<Receipt>& receipts, const QVector<bool>& taken);

}  // namespace RegisterPeriodCalc
