/*
 * Holds the basket's rows and counts them from top to bottom. Adding and removing change rows_
 * directly and then go through settle(), which puts the old rows back if a figure passes the
 * limit. Typed figures are tried on a copy instead, and the row's amount and the total stay behind
 * until calcTotalPrice(). A false result with pastLimit_ set means the limit; without it, the call
 * had nothing it could act on.
 */
#include "register/RegisterBasket.h"

#include <algorithm>

#include "data/SlipFigures.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"

namespace {

QUBRAcurrency wholeYen(qint64 yen) {
    return QUBRAcurrency::fromWhole(yen);
}

// The rate as the row keeps it: two decimals, halves away from zero.
QUBRAcurrency twoDecimals(QUBRAcurrency rate) {
    // Dividing and multiplying back clears the last two digits of the units: 1250 becomes 13, then
    // 1300.
    return QUBRAcurrency::fromUnits(
        qint64(QUBRAdivRound(rate.units(), 100, QUBRAroundMode::HalfAwayFromZero) * 100));
}

}  // namespace

QUBRAcurrency RegisterBasket::whole(QUBRAcurrency typed) {
    return wholeYen(typed.roundedWhole());
}

QUBRAcurrency RegisterBasket::discountOf(QUBRAcurrency rate, QUBRAcurrency base) {
    // The greatest whole number not above rate x base, exactly: 29 % of 100 is 29.
    const qint64 units = (rate * base).units();
    qint64 floor = units / QUBRAcurrency::kScale;
    // Division cuts toward zero, so a negative product with a remainder needs one more step down:
    // -2.5 is cut to -2, becomes -3 and is returned as 3. A positive 25.5 gives -25.
    if (units % QUBRAcurrency::kScale < 0) --floor;
    return wholeYen(-floor);
}

bool RegisterBasket::hasProducts() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.kind == Kind::Product; });
}

// A discount closes the group only for finding a product's row: the same product added after it
// gets a new row. In countUp() the group sum runs on to the subtotal.
bool RegisterBasket::closesGroup(int row) const {
    return rows_[row].kind != Kind::Product;
}

bool RegisterBasket::addData(qint32 code, const QString& name, qint64 unitPrice, QUBRAcurrency rate,
                             bool noDiscount) {
    pastLimit_ = false;
    // Taken before anything is touched, since replacing a discount removes a row that a refusal
    // must bring back.
    const QVector<Row> before = rows_;
    if (code == 0) {
        if (rows_.isEmpty() || rows_.last().kind == Kind::Subtotal) return false;
        Row r;
        r.kind = Kind::Subtotal;
        r.shownName = QStringLiteral("【 小計 】");
        rows_ << r;
        return settle(before);
    }
    if (rate > QUBRAcurrency()) {
        if (rows_.isEmpty() || rows_.last().kind == Kind::Subtotal) return false;
        // A discount right after a discount replaces it.
        if (rows_.last().kind == Kind::Discount) rows_.removeLast();
        Row r;
        r.kind = Kind::Discount;
        r.code = code;
        r.rate = twoDecimals(rate);
        r.name = name;
        r.shownName = name;
        rows_ << r;
        return settle(before);
    }
    // The product's row within the current group, the uppermost one; else a new row.
    int found = -1;
    // The scan does not stop at a match, so the uppermost wins. Two rows of one product can meet
    // in a group once the discount between them is removed.
    for (int i = count() - 1; i >= 0 && !closesGroup(i); --i)
        if (rows_[i].code == code) found = i;
    if (found < 0) {
        Row r;
        r.code = code;
        r.name = name;
        r.shownName = name;
        r.unitPrice = wholeYen(unitPrice);
        r.listPrice = unitPrice;
        rows_ << r;
        found = count() - 1;
    }
    // The reference is taken only after the append, which may move the rows in memory. A row found
    // again keeps its price, even a typed one, and gains one in quantity.
    Row& r = rows_[found];
    r.quantity = r.quantity + wholeYen(1);
    r.discountable = !noDiscount;
    return settle(before);
}

bool RegisterBasket::settle(const QVector<Row>& before) {
    // countUp() writes amounts into rows_ even when it fails, but sets the total only on success,
    // so restoring the rows is enough.
    if (countUp(rows_, total_)) return true;
    // The rows as they were, with their amounts and total: none of them changed.
    rows_ = before;
    pastLimit_ = true;
    return false;
}

bool RegisterBasket::deleteNebiki(qint32 discountCode) {
    pastLimit_ = false;
    if (discountCode < 1) return false;
    const QVector<Row> before = rows_;
    // Runs from the end, so that a removal does not shift the rows still to be looked at.
    for (int i = count() - 1; i >= 0; --i)
        if (rows_[i].code == discountCode) rows_.removeAt(i);
    return settle(before);
}

bool RegisterBasket::removeRow(int row) {
    pastLimit_ = false;
    if (row < 0 || row >= count()) return false;
    const QVector<Row> before = rows_;
    rows_.removeAt(row);
    return settle(before);
}

bool RegisterBasket::setLastQuantity(QUBRAcurrency quantity) {
    pastLimit_ = false;
    for (int i = count() - 1; i >= 0; --i) {
        // Discounts and subtotals below the last product are passed over; without any product the
        // result is false and no limit is noted.
        if (rows_[i].kind != Kind::Product) continue;
        const QVector<Row> before = rows_;
        rows_[i].quantity = whole(quantity);
        return settle(before);
    }
    return false;
}

bool RegisterBasket::setQuantity(int row, QUBRAcurrency quantity) {
    return setTyped(row, &Row::quantity, quantity);
}

bool RegisterBasket::setUnitPrice(int row, QUBRAcurrency unitPrice) {
    if (!setTyped(row, &Row::unitPrice, unitPrice)) return false;
    noteChange(rows_[row]);
    return true;
}

bool RegisterBasket::setTyped(int row, QUBRAcurrency Row::*field, QUBRAcurrency typed) {
    pastLimit_ = false;
    if (row < 0 || row >= count() || rows_[row].kind != Kind::Product) return false;
    // Counted on a copy: the row's amount and the total follow at the next count.
    QVector<Row> rows = rows_;
    rows[row].*field = whole(typed);
    QUBRAcurrency total;
    if (!countUp(rows, total)) {
        pastLimit_ = true;
        return false;
    }
    // Only the typed field is taken over; the copy's amounts and total are dropped.
    rows_[row].*field = rows[row].*field;
    return true;
}

void RegisterBasket::noteChange(Row& row) const {
    const qint64 difference = row.unitPrice.roundedWhole() - row.listPrice;
    // Back at the list price the name stands plain again.
    if (difference == 0) {
        row.shownName = row.name;
        return;
    }
    // A list price of 1000 and a typed 900 add "（￥100- 少）" to the name.
    row.shownName = row.name + QStringLiteral("（￥") +
                    QUBRAformat::number(wholeYen(difference < 0 ? -difference : difference), u"###,###,##0") +
                    QStringLiteral("- ") + (difference < 0 ? QStringLiteral("少）") : QStringLiteral("増）"));
}

void RegisterBasket::calcTotalPrice() {
    // Every change was counted before it was taken, so the figures fit.
    const bool fits = countUp(rows_, total_);
    // The count stands outside the assertion, because a release build drops the asserted
    // expression.
    Q_ASSERT(fits);
    Q_UNUSED(fits);
}

bool RegisterBasket::countUp(QVector<Row>& rows, QUBRAcurrency& totalPrice) {
    SlipFigures::Total total, group, base;
    for (Row& r : rows) {
        switch (r.kind) {
            case Kind::Subtotal:
                r.amount = group.value();
                group = base = {};
                break;
            case Kind::Product: {
                const std::optional<QUBRAcurrency> amount = SlipFigures::product(r.quantity, r.unitPrice);
                if (!amount) return false;
                r.amount = *amount;
                if (r.discountable) base += r.amount;
                group += r.amount;
                total += r.amount;
                break;
            }
            case Kind::Discount:
                r.amount = discountOf(r.rate, base.value());
                // A further discount covers only products that come after this one.
                base = {};
                group += r.amount;
                total += r.amount;
                break;
        }
        // Checked after each row, so a sum that passes the limit midway is refused even if a later
        // discount would bring it back.
        if (!total.fits() || !group.fits() || !base.fits() || !SlipFigures::fits(r.amount)) return false;
    }
    totalPrice = total.value();
    return true;
}

void RegisterBasket::resetData() {
    rows_.clear();
    // No rows means a total of zero, so no count is needed.
    total_ = QUBRAcurrency();
}
