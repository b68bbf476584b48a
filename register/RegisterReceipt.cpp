/*
 * Builds a receipt from the settings row and the basket, turning the figures into text at once;
 * the totals, change and tenders keep their defaults.
 */
#include "register/RegisterReceipt.h"

#include <QFile>

#include "data/DMSTdefParm.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"
#include "register/RegisterBasket.h"
#include "register/RegisterSaleWriter.h"

RegisterReceipt RegisterReceipt::of(const DMSTdefParm& s, const RegisterBasket& basket) {
    RegisterReceipt r;
    const QString path = QUBRAtrimAll(s.POSimagePath);
    // A file Qt cannot read as an image leaves the logo null, just as a blank path does.
    if (!path.isEmpty() && QFile::exists(s.POSimagePath)) r.logo = QImage(s.POSimagePath);
    r.messageU = s.POSmessageU;
    r.message = s.POSmessage;
    r.printed = RegisterSaleWriter::now();
    for (const RegisterBasket::Row& b : basket.rows()) {
        const bool product = b.kind == RegisterBasket::Kind::Product;
        const auto shown = [](QUBRAcurrency v) { return QUBRAformat::number(v, QUBRAformat::kWhole); };
        // Rows other than products show only name and amount.
        r.rows.append({b.shownName, product ? shown(b.quantity) : QString(),
                       product ? shown(b.unitPrice) : QString(), shown(b.amount)});
    }
    r.leftOffset = s.POSprintLeftOffset;
    r.printFont = s.printerFont;
    return r;
}
