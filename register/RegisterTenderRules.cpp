/*
 * Turns keys, tender texts and amounts into the decisions and wording of the tender entry, keeping
 * no state between calls. figures() works out the change, which acceptsChange() and
 * changeRefusal() then judge by the same limits.
 */
#include "register/RegisterTenderRules.h"

#include "data/SlipFigures.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"
#include "register/RegisterSaleWriter.h"

namespace RegisterTenderRules {

// The full-width space is mapped by hand before the other keys are folded. Booking and Return mean
// the same in both modes; Tab leaves for the product field only outside SeparateTender, where it
// counts as typing, and a stop leaves only inside it.
KeyAction action(const QString& key, Keys keys) {
    const QString k = key == QString(QChar(0x3000)) ? QStringLiteral(" ") : QUBRAzenToHan(key);
    if (k == QStringLiteral(" ") || k == QStringLiteral("+")) return KeyAction::Book;
    if (QUBRAisReturnKey(k)) return KeyAction::Next;
    if (keys == Keys::SeparateTender) {
        // The full-width stop is not among the folded forms; the cashier's key is.
        if (k == QStringLiteral("\x1b") || k == QStringLiteral(".") || k == QStringLiteral("．"))
            return KeyAction::Leave;
        if (k == QStringLiteral("*")) return KeyAction::PrintReceipt;
        return KeyAction::Type;
    }
    if (k == QStringLiteral("\x1b") || k == QStringLiteral("\t")) return KeyAction::ToProduct;
    if (k == QStringLiteral("*")) return KeyAction::PrintReceipt;
    return KeyAction::Type;
}

// Fields are numbered from 1, so current 0 finds the first visible one. With fields 1 and 3
// visible, 1 leads to 3, and 3 leads to 0, meaning none is left.
int nextVisible(int current, const std::array<bool, 4>& visible) {
    for (int n = current + 1; n <= 4; ++n)
        if (visible[n - 1]) return n;
    return 0;
}

QString amountText(QUBRAcurrency amount) {
    return QUBRAformat::number(amount, u"#,###,##0;-#,###,##0;0");
}

Figures figures(QUBRAcurrency total, const std::array<QString, 4>& tenders, bool signedChange) {
    Figures f;
    f.total = total;
    // Summed alongside f.received because this total is what answers whether the money received
    // fits.
    SlipFigures::Total received;
    for (const QString& t : tenders) {
        f.received += RegisterTender::amountOf(t);
        received += RegisterTender::amountOf(t);
    }
    f.totalText = amountText(total);
    f.receivedText = amountText(f.received);
    const QUBRAcurrency difference = f.received - total;
    f.change = difference;
    f.fits = received.fits() && SlipFigures::fits(difference);
    // For a total of 1,200 and 1,100 received, the text is 「不足 100」, or -100 with signedChange;
    // f.change is negative either way.
    f.changeText = difference < QUBRAcurrency() && !signedChange
                       ? QStringLiteral("不足 ") + amountText(-difference)
                       : amountText(difference);
    return f;
}

// Both ends are accepted: exact payment and change of exactly 10,000.
bool acceptsChange(QUBRAcurrency change) {
    return change >= QUBRAcurrency() && change <= QUBRAcurrency::fromWhole(10000);
}

// The shortage is tested first, so the second refusal can only mean too much change. Empty text
// means the sale may be booked.
QString changeRefusal(QUBRAcurrency change) {
    if (change < QUBRAcurrency()) return QStringLiteral("お預かりが不足しているため登録できません");
    if (!acceptsChange(change)) return QStringLiteral("おつりが10,000円を超えるため登録できません");
    return QString();
}

QString dateLine(const QDate& day) {
    // Qt numbers Monday 1 to Sunday 7; the name function is given Sunday as 1 and Saturday as 7,
    // so 7 % 7 + 1 = 1.
    return QString::number(day.year()) + u'年' + QString::number(day.month()) + u'月' +
           QString::number(day.day()) + QStringLiteral("日（") +
           QUBRAgetJapaneseDayName(day.dayOfWeek() % 7 + 1, false) + QStringLiteral("）");
}

QString previousSaleText(const QString& heading, QUBRAcurrency amount) {
    return heading + u'\n' + QChar(0xFFE5) + QUBRAformat::number(amount, QUBRAformat::kWhole) + u'-';
}

}  // namespace RegisterTenderRules
