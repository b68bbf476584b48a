#include "register/RegisterBasket.h"

#include <algorithm>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"

namespace {

QUBRAcurrency wholeYen(qint64 yen) {
    return QUBRAcurrency::fromWhole(yen);
}

// The rate as the row keeps it: two decimals, halves away from zero.
QUBRAcurrency twoDecimals(QUBRAcurrency rate) {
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
    if (units % QUBRAcurrency::kScale < 0) --floor;
    return wholeYen(-floor);
}

bool RegisterBasket::hasProducts() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.kind == Kind::Product; });
}

bool RegisterBasket::closesGroup(int row) const {
    return rows_[row].kind != Kind::Product;
}

bool RegisterBasket::addData(qint32 code, const QString& name, qint64 unitPrice, QUBRAcurrency rate,
                             bool noDiscount) {
    if (code == 0) {
        if (rows_.isEmpty() || rows_.last().kind == Kind::Subtotal) return false;
        Row r;
        r.kind = Kind::Subtotal;
        r.shownName = QStringLiteral("【 小計 】");
        rows_ << r;
        calcTotalPrice();
        return true;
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
        calcTotalPrice();
        return true;
    }
    // The product's row within the current group, the uppermost one; else a new row.
    int found = -1;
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
    Row& r = rows_[found];
    r.quantity = r.quantity + wholeYen(1);
    r.discountable = !noDiscount;
    calcTotalPrice();
    return true;
}

bool RegisterBasket::deleteNebiki(qint32 discountCode) {
    if (discountCode < 1) return false;
    for (int i = count() - 1; i >= 0; --i)
        if (rows_[i].code == discountCode) rows_.removeAt(i);
    calcTotalPrice();
    return true;
}

void RegisterBasket::removeRow(int row) {
    if (row < 0 || row >= count()) return;
    rows_.removeAt(row);
    calcTotalPrice();
}

bool RegisterBasket::setLastQuantity(QUBRAcurrency quantity) {
    for (int i = count() - 1; i >= 0; --i) {
        if (rows_[i].kind != Kind::Product) continue;
        rows_[i].quantity = whole(quantity);
        calcTotalPrice();
        return true;
    }
    return false;
}

void RegisterBasket::setQuantity(int row, QUBRAcurrency quantity) {
    if (row < 0 || row >= count() || rows_[row].kind != Kind::Product) return;
    rows_[row].quantity = whole(quantity);
}

void RegisterBasket::setUnitPrice(int row, QUBRAcurrency unitPrice) {
    if (row < 0 || row >= count() || rows_[row].kind != Kind::Product) return;
    rows_[row].unitPrice = whole(unitPrice);
    noteChange(rows_[row]);
}

void RegisterBasket::noteChange(Row& row) const {
    const qint64 difference = row.unitPrice.roundedWhole() - row.listPrice;
    // Back at the list price the name stands plain again.
    if (difference == 0) {
        row.shownName = row.name;
        return;
    }
    row.shownName = row.name + QStringLiteral("（￥") +
                    QUBRAformat::number(wholeYen(difference < 0 ? -difference : difference), u"###,###,##0") +
                    QStringLiteral("- ") + (difference < 0 ? QStringLiteral("少）") : QStringLiteral("増）"));
}

void RegisterBasket::calcTotalPrice() {
    QUBRAcurrency total, group, base;
    for (Row& r : rows_) {
        switch (r.kind) {
            case Kind::Subtotal:
                r.amount = group;
                group = base = QUBRAcurrency();
                break;
            case Kind::Product:
                r.amount = r.quantity * r.unitPrice;
                if (r.discountable) base += r.amount;
                group += r.amount;
                total += r.amount;
                break;
            case Kind::Discount:
                r.amount = discountOf(r.rate, base);
                base = QUBRAcurrency();
                group += r.amount;
                total += r.amount;
                break;
        }
    }
    total_ = total;
}

void RegisterBasket::resetData() {
    rows_.clear();
    total_ = QUBRAcurrency();
}
