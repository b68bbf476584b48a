#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

#include "lib/QUBRAresult.h"

// The display categories of every marketplace item, rebuilt from the rows of the
// marketplace list as they stand (the user's overrides included) just before the upload
// files are written, and stored on each item's first product.
class HDMRrepairDataRKTN {
public:
    // What the rebuild reads of a list row.
    struct Row {
        qint32 U_CODE = 0;
        QString brand;        // the brand label
        QString itemNumber;   // RKTNkataban
        QString path;         // the display category shown, empty for none
        QDateTime firstSend;  // RKTNdateFirstSend; before 1901 when never uploaded
    };
    struct Item {
        qint32 U_CODE = 0;  // the item's first product
        QString RKTNitemCat;
        bool operator==(const Item&) const = default;
    };

    // One item per run of rows with one item number (letter case ignored): the new-arrival
    // path first while the first upload is less than 31 days before `now` (or none was
    // made), then each distinct path once, at most five, every path followed by a CR.
    static QVector<Item> items(const QVector<Row>& rows, const QDateTime& now);
    // "新着商品¥2009/5/7¥brand".
    static QString newArrivalPath(const QDate& date, const QString& brand);

    // Rebuilds and stores every item's categories in one unit, with the progress
    // window up meanwhile; nothing is stored when a write fails.
    static QUBRAresult run(const QVector<Row>& rows);
};
