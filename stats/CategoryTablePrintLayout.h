#pragma once

#include <QDate>
#include <QString>

#include "lib/QUBRAgridPages.h"
#include "lib/QUBRAresultTable.h"
#include "stats/CategoryTable.h"

// The printed multi-month category table on the statistics sheet: the category names
// at the left of every page, a column per month and one for the period, cut into pages
// both ways, a band of rows across every band of columns before the next; each cell
// three lines (¥ sales, gross profit, "(quantity)" and, after a blank, the rounded rate) under one grey
// rule, and the totals after the last category. The layout holds its grid: a copy may
// outlive the layout it came from.
class CategoryTablePrintLayout : public QUBRAgridPages {
public:
    static const QString kSetupKey;

    CategoryTablePrintLayout(const CategoryTable& table, QDate printDate);
    // The customer table: "取引先名" for the names, no quantities (the rate alone on the
    // third line), its own title and page setup.
    static CategoryTablePrintLayout customers(const CategoryTable& table, QDate printDate);

    // "商品分類別売上集計表（月次）【売上順】（2024 年 11 月→03ヶ月）"
    static QString title(const CategoryTable& table);
    // The grid as printed: the name column, then a column per month and the period;
    // three rows a category.
    static QUBRAresultTable grid(const CategoryTable& table, bool counts = true);
    // "得意先別売上集計表（月次）【売上順】（2011 年 04 月→06ヶ月）"
    static QString customerTitle(const CategoryTable& table);
    // Prints with the dialogs; more than six pages are asked about first.
    bool exec() const;

    // The grid's columns: the name column under `nameHeading`, a column per month, the period.
    static QVector<QUBRAcolumn> gridColumns(const CategoryTable& table, const QString& nameHeading);
    // The three rows of a line: the name column's three texts beside the line's figures
    // (¥ sales, gross profit, "(quantity)" and the rounded rate; without `counts` the
    // rate alone on the third line).
    static void appendBlock(QUBRAresultTable& grid, const CategoryTable::Line& line, const QStringList& names,
                            bool counts = true);

    // Twelve months and the period of the specimen's figures on its lines, each named as its name.
    static void fillSpecimen(CategoryTable& table, const QUBRAlistSheet::Specimen& s);

protected:
    // Another table of the same sheet, under its own title and page-setup key.
    CategoryTablePrintLayout(const QUBRAlistSheet& declared, QUBRAresultTable grid, const QString& title,
                             const QString& setupKey, QDate printDate);

private:
    QString setupKey_;
};
