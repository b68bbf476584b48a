#pragma once

#include <QString>
#include <QVector>

#include <functional>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// The product files of the HDMR edition's own web store on the Desktop: "PROD.DAT", one
// line per item (a run of active products with one spaceless model number), and
// "OPT2.DAT", one line per variant in stock this month, written before its item's line.
// Shift_JIS, a TAB after every field, CR LF after every line; a TAB inside a field becomes
// a blank and a line break "<BR>", so that a field never ends early. Both files are made
// whole and replace the old ones only once both are written. No command runs it.
class HDMRwebStoreFiles {
public:
    struct Product {
        qint32 U_CODE = 0;
        qint32 PcatU_CODE = 0, PcatU_CODE2 = 0, PcatU_CODE3 = 0;
        QString kataban, name, memo;
        QUBRAcurrency Uprice1, Uprice2;
        qint64 stock = 0;
    };
    struct Category {
        bool found = false;
        qint32 no = 0;
        QString name;
    };
    struct Lines {
        QVector<QString> prod, opt2;
    };

    // Writes both files into `folder` (the Desktop when empty).
    static QUBRAresult HDMRputDataHONTEN(const QString& folder = {});

    // The lines of the products in selection order, each item's category by its lead
    // product, prices tax-included by `factor`.
    static Lines lines(const QVector<Product>& products, const std::function<Category(qint32)>& category,
                       QUBRAcurrency factor);
    // "21% OFF!" for 10000 and 7980; empty where the list price is 0.
    static QString discount(QUBRAcurrency list, QUBRAcurrency selling);
    // A field's text as the files carry it.
    static QString field(const QString& text);
};
