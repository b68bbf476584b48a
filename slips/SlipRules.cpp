#include "slips/SlipRules.h"

#include "lib/QUBRAround.h"
#include "slips/UriageRules.h"

namespace {

QDate dayOfMonth(int year, int month, int day) {
    const QDate first(year, month, 1);
    if (day >= 28) return QDate(year, month, first.daysInMonth());
    return QDate(year, month, day);
}

QUBRAcurrency whole(qint64 yen) {
    return QUBRAcurrency::fromUnits(yen * QUBRAcurrency::kScale);
}

struct KindTerms {
    const char* partner;  // the caption of the partner field
    const char* date1;
    const char* date2;  // nullptr: the kind keeps no billing or closing date
    const char* date3;  // nullptr: none typed (none, or a copy of date1)
};

KindTerms termsOf(SlipKind kind) {
    switch (kind) {
        case SlipKind::Estimate:
            return {"請求先", "見積日", nullptr, nullptr};
        case SlipKind::Order:
            return {"請求先", "受注日", nullptr, nullptr};
        case SlipKind::PurchaseOrder:
            return {"発注先", "発注日", nullptr, nullptr};
        case SlipKind::Sale:
            return {"請求先", "売上日", "請求日", "回収日"};
        case SlipKind::Receipt:
            return {"得意先", "入金日", "締日", nullptr};
        case SlipKind::Purchase:
            return {"仕入先", "仕入日", "締日", "支払日"};
        case SlipKind::Payment:
            return {"仕入先", "入金日", "締日", nullptr};
    }
    return {"取引先", "日付", nullptr, nullptr};
}

bool keepsProfit(SlipKind kind) {
    return kind == SlipKind::Estimate || kind == SlipKind::Order || kind == SlipKind::PurchaseOrder ||
           kind == SlipKind::Sale;
}

}  // namespace

QDate SlipRules::billingDate(const QDate& date, int closingDay) {
    if (!date.isValid() || closingDay < 1) return {};
    if (closingDay >= 28) return dayOfMonth(date.year(), date.month(), 31);
    if (closingDay < date.day()) {
        const QDate next = QDate(date.year(), date.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), closingDay);
    }
    return QDate(date.year(), date.month(), closingDay);
}

QDate SlipRules::collectionDate(const QDate& billingDate, int monthOffset, int day) {
    if (!billingDate.isValid() || day < 1) return {};
    const QDate month = QDate(billingDate.year(), billingDate.month(), 1).addMonths(monthOffset);
    return dayOfMonth(month.year(), month.month(), day);
}

QString SlipRules::unitPriceText(int pattern, double ratio, double listPrice, double sellingPrice,
                                 bool hasRemembered, double rememberedPrice, const QString& currentText) {
    const double base = sellingPrice != 0 ? sellingPrice : listPrice;
    if (pattern == 0) return hasRemembered ? UriageRules::numberText(rememberedPrice) : currentText;
    if (pattern == 2) {
        // The shown price is read back and multiplied exactly, as the field holds it.
        const QUBRAcurrency shown = QUBRAcurrency::fromText(UriageRules::numberText(base));
        return UriageRules::ratioText((shown * QUBRAcurrency::fromDouble(ratio)).toDouble());
    }
    return UriageRules::numberText(base);
}

QUBRAcurrency SlipRules::lineAmount(QUBRAcurrency unitPrice, QUBRAcurrency quantity, RoundingCode rounding) {
    return whole(QUBRAroundByCode(unitPrice * quantity, storedValue(rounding)));
}

QUBRAcurrency SlipRules::rounded(QUBRAcurrency value, int places) {
    qint64 unit = 1;
    for (int i = places; i < 4; ++i) unit *= 10;
    return QUBRAcurrency::fromUnits(
        qint64(QUBRAdivRound(value.units(), unit, QUBRAroundMode::HalfAwayFromZero) * unit));
}

SlipRules::Totals SlipRules::computeLines(QVector<DMSTmeisai>& lines, QUBRAcurrency rate, PostingUnit unit,
                                          RoundingCode rounding) {
    Totals t;
    QUBRAcurrency taxable;
    qint64 lineTaxSum = 0;
    for (DMSTmeisai& line : lines) {
        const QUBRAcurrency amount = QUBRAcurrency::fromDouble(line.prodPrice);
        const QUBRAcurrency profit =
            amount - QUBRAcurrency::fromDouble(line.prodGenka) * QUBRAcurrency::fromDouble(line.prodCount);
        t.goods = t.goods + amount;
        t.profit = t.profit + profit;
        line.X_profit = rounded(profit, 2).toDouble();
        qint64 tax = 0;
        QUBRAcurrency forTax;
        if (line.prodTaxU == storedValue(TaxKind::Added)) {
            taxable = taxable + amount;
            forTax = amount;
            tax = QUBRAroundByCode(rate * amount, storedValue(rounding));
            lineTaxSum += tax;
        }
        line.X_prodPriceForTax = rounded(forTax, 0).toDouble();
        line.prodTax = double(tax);
    }
    if (unit == PostingUnit::PerLine) {
        t.tax = lineTaxSum;
    } else if (unit == PostingUnit::PerSlip) {
        t.tax = QUBRAroundByCode(rate * taxable, storedValue(rounding));
    } else {
        t.taxShown = false;
    }
    t.total = t.goods + whole(t.tax);
    return t;
}

SlipRules::Totals SlipRules::applyTotals(SlipDocument& doc) {
    DMSThead& h = doc.head;
    const SlipKind kind = doc.kind();
    const bool taxed = kind == SlipKind::Sale || kind == SlipKind::Purchase;
    // The rate is kept as the field shows it, at two decimals.
    const QUBRAcurrency rate = taxed ? rounded(QUBRAcurrency::fromDouble(h.taxRate), 2) : QUBRAcurrency();
    const Totals t = computeLines(doc.lines, rate, PostingUnit(h.taxRise), RoundingCode(h.taxCalc));
    const QUBRAcurrency goods = rounded(t.goods, 0);
    if (taxed) {
        h.price1 = goods.toDouble();
        h.price2 = double(t.tax);
        h.price3 = rounded(t.total, 0).toDouble();
    } else if (kind == SlipKind::Receipt || kind == SlipKind::Payment) {
        h.price1 = goods.toDouble();
        h.price2 = 0;
        h.price3 = goods.toDouble();
    } else {
        h.price1 = goods.toDouble();
    }
    if (keepsProfit(kind)) h.X_profit = rounded(t.profit, 0).toDouble();
    return t;
}

QString SlipRules::problem(const SlipDocument& doc) {
    const KindTerms terms = termsOf(doc.kind());
    const DMSThead& h = doc.head;
    QString why;
    const auto name = [](const char* caption) {
        return QStringLiteral("「") + QString::fromUtf8(caption) + u'」';
    };
    const auto dayOf = [](const QDateTime& d) {
        return d.isValid() && d.date().year() > 1900 ? d.date() : QDate();
    };
    const QDate d1 = dayOf(h.date1), d2 = dayOf(h.date2), d3 = dayOf(h.date3);
    if (h.cust1U_CODE < 1) {
        why = name(terms.partner) + QStringLiteral("が選ばれていません。");
    } else if (!d1.isValid() || d1.year() < 2000) {
        why = name(terms.date1) + QStringLiteral("が正しくありません。");
    } else if (terms.date2 && !d2.isValid()) {
        why = name(terms.date2) + QStringLiteral("が正しくありません。");
    } else if (terms.date2 && d2 < d1) {
        why = name(terms.date2) + QStringLiteral("が") + name(terms.date1) + QStringLiteral("より前です。");
    } else if (terms.date3 && !d3.isValid()) {
        why = name(terms.date3) + QStringLiteral("が正しくありません。");
    } else if (terms.date3 && d3 < d2) {
        why = name(terms.date3) + QStringLiteral("が") + name(terms.date2) + QStringLiteral("より前です。");
    }
    if (why.isEmpty()) return {};
    return QStringLiteral("日付または取引先が正しく設定されていないため，処理を続行できません。\n") + why;
}
