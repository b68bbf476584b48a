/*
 * Turns the product field's text and the key after it into one command through tests whose order
 * matters. Keys that act without Return come first, any other key but Return is then left as plain
 * typing, and only on Return is the text read by its leading sign, or as a search when it has
 * none.
 */
#include "register/RegisterCommand.h"

#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"

namespace {

// A number the cashier typed after its sign: full-width folded, blanks removed.
QUBRAcurrency typedNumber(const QString& text) {
    return QUBRAcurrency::fromText(QUBRAtrimAll(QUBRAzenToHan(text)));
}

}  // namespace

QString RegisterCommand::discountLabel(QUBRAcurrency rate) {
    // The integer division drops the fraction: a rate of 0.055 becomes 5.5 and is labelled 5.
    const qint64 percent = (rate * QUBRAcurrency::fromWhole(100)).units() / QUBRAcurrency::kScale;
    return QStringLiteral("値引き（") + QString::number(percent) + QStringLiteral(" %)");
}

RegisterCommand RegisterCommand::parse(const QString& text, const QString& key, Keys keys) {
    RegisterCommand c;
    const QString trimmed = QUBRAtrimAll(text);
    const bool confirm = QUBRAisReturnKey(key);
    const bool tab = key == QStringLiteral("\t");
    if (keys == Keys::SeparateTender) {
        if (key == QStringLiteral(".") && trimmed.isEmpty()) {
            c.kind = Kind::ToTender;
            return c;
        }
        if (tab || (confirm && trimmed.isEmpty())) {
            c.kind = Kind::Ignore;
            return c;
        }
    } else if (tab || (confirm && trimmed.isEmpty())) {
        c.kind = Kind::ToTender;
        return c;
    }
    // Stands before the Return check, so a "/" already in the field discards on the next key, Tab
    // excepted, which has returned above.
    if ((keys == Keys::General && key == QStringLiteral("\x1b")) || trimmed == QStringLiteral("/")) {
        c.kind = Kind::Discard;
        return c;
    }
    if (!confirm) return c;
    if (keys == Keys::SeparateTender && trimmed == QStringLiteral(".")) {
        c.kind = Kind::ToTender;
    } else if (trimmed == QStringLiteral("-")) {
        // A lone sign has to be matched before the prefix tests below, which would read it as a
        // number.
        c.kind = Kind::DeleteLast;
    } else if (trimmed == QStringLiteral("+")) {
        c.kind = Kind::Subtotal;
    } else if (trimmed.startsWith(u'+')) {
        c.kind = Kind::SetQuantity;
        c.quantity = typedNumber(QUBRAtrimAll(QUBRAzenToHan(text)).mid(1));
    } else if (trimmed.startsWith(u'-')) {
        QUBRAcurrency p = typedNumber(text);
        // "-5" is read as -5, turned to 5 and gives the rate 0.05; "-0" gives a rate of 0 and ends
        // as Nothing.
        if (p < QUBRAcurrency()) p = -p;
        c.rate = p / 100;
        if (c.rate > QUBRAcurrency()) {
            c.kind = Kind::Discount;
            c.label = discountLabel(c.rate);
        } else {
            c.kind = Kind::Nothing;
        }
    } else {
        c.kind = Kind::Search;
        c.searchText = text;
    }
    return c;
}
