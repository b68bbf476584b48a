#pragma once

#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// The basket of one register sale, without widgets: product rows, subtotal rows that
// close a group and show its sum, and discount rows that take a rate off the
// discountable products of their group. Quantities and unit prices are whole numbers,
// as the list shows them, so the amounts the basket sums are those on the screen, the
// receipt and the sales slip. Every change made through an operation ends in
// calcTotalPrice(); a typed quantity or price counts from the next one.
class RegisterBasket {
public:
    enum class Kind { Product, Subtotal, Discount };
    struct Row {
        Kind kind = Kind::Product;
        qint32 code = 0;         // the product; the discount product on a discount row; 0 on a subtotal
        QString name;            // as added, never annotated
        QString shownName;       // the name with the price-change note, or the discount's label
        QUBRAcurrency quantity;  // whole
        QUBRAcurrency unitPrice;
        qint64 listPrice = 0;  // the unit price the row was added with
        QUBRAcurrency rate;    // a discount's rate, two decimals (0.05 is 5 %)
        bool discountable = true;
        QUBRAcurrency amount;  // whole yen after calcTotalPrice()
    };

    const QVector<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    // Whether a product has been rung up: subtotal and discount rows alone make no sale.
    bool hasProducts() const;
    // The total of the last calcTotalPrice(), whole yen.
    QUBRAcurrency totalPrice() const { return total_; }

    // A product (rate 0 or less), a subtotal (code 0) or a discount of `rate` (above 0),
    // as the register passes them. False when nothing changed (a subtotal or discount that
    // cannot stand there, or a figure past what a slip holds: pastLimit()), with no
    // recomputation.
    bool addData(qint32 code, const QString& name, qint64 unitPrice, QUBRAcurrency rate, bool noDiscount);
    // Removes every row of the discount product `discountCode`; false, and no
    // recomputation, when the code is below 1 (or when the total without them would pass
    // what a slip holds: pastLimit()).
    bool deleteNebiki(qint32 discountCode);
    // False when there is no such row, or as deleteNebiki().
    bool removeRow(int row);
    // The quantity of the last product row (not a subtotal or discount), whole; false when
    // there is none, or when it would take a figure past what a slip holds (pastLimit()).
    bool setLastQuantity(QUBRAcurrency quantity);
    // What the user typed into a product row's quantity or unit price cell: kept as the
    // whole number it shows; a unit price also rewrites the row's price-change note. False,
    // with the row as it was, for a row that is no product, and where the row's amount, a
    // group's sum or the total would pass what a slip holds (pastLimit()).
    bool setQuantity(int row, QUBRAcurrency quantity);
    bool setUnitPrice(int row, QUBRAcurrency unitPrice);
    // Whether the last change was refused for a figure past what a slip holds (SlipFigures):
    // the basket stays as it was, nothing is clamped or wrapped into another figure.
    bool pastLimit() const { return pastLimit_; }
    // Every amount, group sum and the total again.
    void calcTotalPrice();
    void resetData();

    // A typed number as a cell keeps it: whole, halves away from zero.
    static QUBRAcurrency whole(QUBRAcurrency typed);
    // The discount of `rate` on `base`: minus the exact product, rounded down to whole yen.
    static QUBRAcurrency discountOf(QUBRAcurrency rate, QUBRAcurrency base);

private:
    bool closesGroup(int row) const;
    void noteChange(Row& row) const;
    bool setTyped(int row, QUBRAcurrency Row::*field, QUBRAcurrency typed);
    // Works out every amount, group sum and the total of `rows`; false, with `total` as it
    // was, when one of them is past what a slip holds.
    static bool countUp(QVector<Row>& rows, QUBRAcurrency& total);
    // After a change: counts the rows up, or puts back `before` when they do not fit.
    bool settle(const QVector<Row>& before);

    QVector<Row> rows_;
    QUBRAcurrency total_;
    bool pastLimit_ = false;
};
