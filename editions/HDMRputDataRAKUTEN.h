#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"

// The marketplace upload files of the HDMR edition on the Desktop: "item-1.csv" withdraws
// the items of the last confirmed upload, "item-2.csv" and "item-cat.csv" register this
// run's items with their display categories and remove the categories no item uses any
// more, "select.csv" gives the variants in stock, and the four image lists name the
// pictures to take off and to put on. The first four are Shift_JIS, the image lists UTF-8,
// every line ends in CR LF. All eight are made in memory and each replaces its file whole
// once all are filled; the time of the export is recorded only when every file was
// written. A file that cannot be made or written stops the run with its failure.
class HDMRputDataRAKUTEN {
public:
    // Where the item rows' picture addresses point: settings of the workstation
    // ("HDMRpictureHosts.ini" in the settings folder, keys webHost and imageHost).
    struct Hosts {
        QString web;
        QString image;
    };
    static Hosts hosts();

    // A product as the export reads it.
    struct Product {
        qint32 U_CODE = 0;
        QString RKTNkataban, RKTNitemCat, RKTNkatabanBefore, RKTNitemCatBefore;
        QString name, memo;
        QUBRAcurrency Uprice1, Uprice2;
        qint32 PcatU_CODE = 0, PcatU_CODE3 = 0;
    };
    using Categories = QHash<qint32, QString>;  // TBLcatProd names by U_CODE

    // Writes the eight files into `folder` (the Desktop when empty) and records the time.
    static QUBRAresult run(const QString& folder = {});

    // ---- The rows, each without the database ----
    static QString itemHeader();
    static QString selectHeader();
    static QString categoryHeader();
    // A quoted field: inner double quotes doubled, so that a reader keeps the field whole.
    static QString quoted(const QString& text);
    static QString withdrawalRow(const Product& p, const Categories& c, const Hosts& h);
    static QString itemRow(const Product& p, const Categories& c, QUBRAcurrency factor, const Hosts& h);
    static QStringList categoryRows(const Product& p, const Categories& c);
    // The same with the item's title made already.
    static QString itemRow(const Product& p, const QString& title, const Categories& c, QUBRAcurrency factor,
                           const Hosts& h);
    static QStringList categoryRows(const Product& p, const QString& title);
    // "20 % OFF!" for 3150 and 2520; empty for equal prices or a display price of 0.
    static QString catchCopy(qint64 display, qint64 selling);
    static QString title(const Product& p, const Categories& c);
    // The display categories the last upload used and this one does not, in ascending order
    // of their character codes. Paths that differ only in the case of Latin letters are one
    // path when this upload uses one of them and when they follow each other in that order.
    static QStringList deletedCategories(const QStringList& previous, const QStringList& current);
    static QString deletionRow(const QString& path);
    static QString selectRow(const Product& p, qint64 stock);
    // The picture base name and count (at most 3) of a product name.
    static QString pictureBase(const QString& name);
    static int pictureCount(const QString& name);
};
