#pragma once

#include <QString>

#include <array>

#include "lib/QUBRAcurrency.h"

// The register's money side without widgets: what a key in a tender field does, where
// Return goes from a tender field, and the total, received and change texts the screen
// and the customer display show for a basket total and the four tender texts.
namespace RegisterTenderRules {

enum class KeyAction {
    Type,          // typed into the field
    Book,          // space or "+": the sale is registered
    Next,          // Return or Enter: the next visible tender field, or the product field
    ToProduct,     // Escape or Tab: the product field, the amount kept
    PrintReceipt,  // "*": the receipt printed, the sale kept
};
// A key as the field receives it, full-width forms ("＋", "＊", the ideographic space) alike.
KeyAction action(const QString& key);

// The tender field (1 to 4) after `current` whose control is visible, or 0 for the
// product field. `visible[n - 1]` stands for field n.
int nextVisible(int current, const std::array<bool, 4>& visible);

struct Figures {
    QUBRAcurrency total;
    QUBRAcurrency received;  // whole yen toward zero
    QString totalText;
    QString receivedText;
    QString changeText;  // the change, or "不足 " and the shortage
};
// What `calcPrice` shows: every tender text counts, hidden fields too.
Figures figures(QUBRAcurrency total, const std::array<QString, 4>& tenders);
// An amount as the register's total and change show it: "#,###,##0;-#,###,##0;0".
QString amountText(QUBRAcurrency amount);

}  // namespace RegisterTenderRules
