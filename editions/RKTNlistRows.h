#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// What the marketplace list shows and stores, apart from the list itself: the products
// that carry an item number, read in one select, their rows with blanked repeats, the
// display category an override makes and the writing of an override.
class RKTNlistRows {
public:
    enum Column { kCode, kModel, kItem, kName, kVariant, kList, kSell, kOverride, kCategory, kNew, kColumns };

    // A product as the select gives it.
    struct Product {
        qint32 U_CODE = 0;
        QString RKTNkataban;
        QString name;
        QUBRAcurrency Uprice1, Uprice2;
        QString RKTNcategoryAuto;
        QString RKTNcategoryDiff;
        QDateTime RKTNdateFirstSend;  // 1900-01-01 00:00:00 when never uploaded
        QString kataban;
        QString brandName;
    };
    // A row of the list: the cells' texts and tags.
    struct Row {
        QStringList text = QStringList(kColumns, QString());
        QStringList tag = QStringList(kColumns, QString());
    };

    // Every product with an item number, by brand category, model number and U_CODE.
    static QVector<Product> read(bool* ok = nullptr);
    // The rows of the products; `cutOff` is the moment before which a first upload is no
    // longer new (a month before now).
    static QVector<Row> rows(const QVector<Product>& products, const QDateTime& cutOff);

    // The display category of an automatic path and an override: the path for a blank
    // override, none for "-", else the path's first two levels and the override.
    static QString displayCategory(const QString& automatic, const QString& override);
    // "★" never uploaded, "新(yyyy-MM-dd)" uploaded after the cut-off, else empty.
    static QString newMark(const QDateTime& firstSend, const QDateTime& cutOff);
    // The brand label of a brand category's name: its second ":" part, half-width.
    static QString brandLabel(const QString& brandName);
    // A date-time as the list tags it, "yyyy-MM-dd HH:mm:ss".
    static QString dateTimeText(const QDateTime& at);

    // Keeps `override` exactly as the product's category override.
    static QUBRAresult storeOverride(qint32 U_CODE, const QString& override);
};
