#include "register/RegisterTenderRules.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"
#include "register/RegisterSaleWriter.h"

namespace RegisterTenderRules {

KeyAction action(const QString& key) {
    const QString k = key == QString(QChar(0x3000)) ? QStringLiteral(" ") : QUBRAzenToHan(key);
    if (k == QStringLiteral(" ") || k == QStringLiteral("+")) return KeyAction::Book;
    if (QUBRAisReturnKey(k)) return KeyAction::Next;
    if (k == QStringLiteral("\x1b") || k == QStringLiteral("\t")) return KeyAction::ToProduct;
    if (k == QStringLiteral("*")) return KeyAction::PrintReceipt;
    return KeyAction::Type;
}

int nextVisible(int current, const std::array<bool, 4>& visible) {
    for (int n = current + 1; n <= 4; ++n)
        if (visible[n - 1]) return n;
    return 0;
}

QString amountText(QUBRAcurrency amount) {
    return QUBRAformat::number(amount, u"#,###,##0;-#,###,##0;0");
}

Figures figures(QUBRAcurrency total, const std::array<QString, 4>& tenders) {
    Figures f;
    f.total = total;
    for (const QString& t : tenders) f.received += RegisterTender::amountOf(t);
    f.totalText = amountText(total);
    f.receivedText = amountText(f.received);
    const QUBRAcurrency difference = f.received - total;
    f.changeText = difference < QUBRAcurrency() ? QStringLiteral("不足 ") + amountText(-difference)
                                                : amountText(difference);
    return f;
}

}  // namespace RegisterTenderRules
