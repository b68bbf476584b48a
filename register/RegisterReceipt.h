#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"

class RegisterBasket;
struct DMSTdefParm;

// What a register receipt prints, taken from the screen as it stands: the basket rows
// as displayed, the total and change texts, each tender's category name and amount as
// the sale counts it, the settings row's messages, logo and left offset.
struct RegisterReceipt {
    struct Row {
        QString name;
        QString quantity;  // as the list shows it
        QString unitPrice;
        QString amount;
    };
    struct Tender {
        QString label;
        QUBRAcurrency amount;
    };
    QImage logo;       // null: no logo
    QString messageU;  // top message, lines apart by CR
    QString message;   // bottom message
    QDateTime printed;
    QVector<Row> rows;
    QString totalText;
    QVector<Tender> tenders;  // the four fields in order, zero amounts too
    QString changeText;
    int leftOffset = 0;
    QString printFont;     // the settings' print font; blank: the installed Japanese one
    QString slipNumber;    // printed under the date; empty: no such line
    bool endMark = false;  // a white "終わり" below the bottom message, for the cutter

    // The settings row's logo, messages, offset and font with the basket's rows as the
    // list shows them, printed now; totals and tenders are the screen's to fill.
    static RegisterReceipt of(const DMSTdefParm& settings, const RegisterBasket& basket);
};
