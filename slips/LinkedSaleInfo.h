#pragma once

#include <QString>
#include <QtGlobal>

// What a receipt window shows of the sales slip it settles: the slip's billed amount,
// the receipts tied to it (their total and one line each) and the balance still open.
class LinkedSaleInfo {
public:
    // The text for sales slip `saleU_CODE`; empty for 0 ("(なし)"). A sales slip deleted
    // since it was offered has no billed amount: "-" stands for it and for the balance,
    // and its receipts are still listed.
    static QString text(qint32 saleU_CODE);
};
