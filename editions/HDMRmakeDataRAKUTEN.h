#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// The marketplace preparation of the HDMR edition, run as its marketplace window opens:
// settles the last upload when one awaits confirmation (the user is asked), gives the
// products of ten directory categories their default category override, and numbers
// every active, in-stock product of a category sent to the marketplace with its item
// number and automatic category path. Each step is one unit of work: a failed step is
// rolled back, told once by the library, and ends the preparation with its failure.
class HDMRmakeDataRAKUTEN {
public:
    // A product taken for the marketplace, in the order of brand category, model
    // number and U_CODE, with its stock of this month over every branch.
    struct Offered {
        qint32 U_CODE = 0;
        QString kataban;
        QString name;
        QUBRAcurrency Uprice1, Uprice2;
        QString brandName;  // the brand category's name, empty without one
        qint64 stock = 0;
    };
    // What an in-stock product receives.
    struct Numbered {
        qint32 U_CODE = 0;
        QString RKTNkataban;
        QString RKTNcategoryAuto;
        bool operator==(const Numbered&) const = default;
    };

    // The whole preparation on the open company, with the progress window up meanwhile.
    static QUBRAresult run();

    // ---- Its rules, each without the database ----
    // The model number folded to half-width, without blanks, upper-cased.
    static QString modelKey(const QString& kataban);
    // price × factor, exactly, then up to the whole yen away from zero.
    static qint64 taxIncluded(QUBRAcurrency price, QUBRAcurrency factor);
    // 1 + the rate, to four decimals.
    static QUBRAcurrency taxFactor(double rate);
    // 1 + the rate in force on the day.
    static QUBRAcurrency taxFactorOn(const QDate& day);
    // The stock of the month (year × 100 + month) of every product over all branches,
    // with the products marked for it rebuilt first when asked; none when the rebuild or
    // the read failed (the library has told the user then), or while a product is still
    // being rebuilt (the user has been told that).
    static std::optional<QHash<qint32, qint64>> monthStock(const QDate& day, bool rebuildMarked = true);
    // Item numbers and paths of the products in stock (others get none): a run of one key
    // shares a suffix while the tax-included selling price stays that of the product
    // before it (3150, 3150, 3675, 3150 give 1, 1, 2, 3).
    static QVector<Numbered> itemNumbers(const QVector<Offered>& products, QUBRAcurrency factor);
    // "定価商品¥brand¥variant" or "セール品¥【SALE】brand¥variant".
    static QString automaticPath(const QString& brandName, const QString& productName, bool sale);
    // The question about the upload of the files made at `lastSend`.
    static QString settleQuestion(const QDateTime& lastSend);
    // The date of a new-arrival entry of display categories, as it is stored
    // ("yyyy-MM-dd 00:00:00"); empty with the message to show when it cannot be read.
    static QString firstSendDate(const QString& itemCat, qint32 U_CODE, QString* error);
    // The ten directory ids whose products get "雑貨・小物" as their default override.
    static const QStringList& defaultOverrideIds();
};
