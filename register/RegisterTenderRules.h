#pragma once

#include <QDate>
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
    Leave,         // Escape or ".": the tender window closes, nothing stored
};
// The register with its tender fields on its own screen, or the one whose tender
// window takes the money: there Escape and "." leave it and Tab is typed.
enum class Keys { General, SeparateTender };
// A key as the field receives it, full-width forms ("＋", "＊", the ideographic space) alike.
KeyAction action(const QString& key, Keys keys = Keys::General);

// The tender field (1 to 4) after `current` whose control is visible, or 0 for the
// product field. `visible[n - 1]` stands for field n.
int nextVisible(int current, const std::array<bool, 4>& visible);

struct Figures {
    QUBRAcurrency total;
    QUBRAcurrency received;  // whole yen toward zero
    QUBRAcurrency change;    // received less total, negative when money is missing
    QString totalText;
    QString receivedText;
    QString changeText;  // the change, or "不足 " and the shortage; signed: the change with its sign
    // Whether the money received, and the change, fit what a receipt slip holds
    // (SlipFigures); a tender past it is refused as it is typed.
    bool fits = true;
};
// What `calcPrice` shows: every tender text counts, hidden fields too.
Figures figures(QUBRAcurrency total, const std::array<QString, 4>& tenders, bool signedChange = false);
// A tender window registers only a change from 0 to 10,000 yen.
bool acceptsChange(QUBRAcurrency change);
// Why a tender window does not register a sale with `change`: money missing, or change past
// 10,000 yen; empty when it does.
QString changeRefusal(QUBRAcurrency change);
// The register screens' date line, without leading zeros: "2024年5月7日（火）".
QString dateLine(const QDate& day);
// A box of the previous sale: the heading, a line break and "￥1,280-".
QString previousSaleText(const QString& heading, QUBRAcurrency amount);
// An amount as the register's total and change show it: "#,###,##0;-#,###,##0;0".
QString amountText(QUBRAcurrency amount);

}  // namespace RegisterTenderRules
