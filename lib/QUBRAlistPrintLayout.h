#pragma once

#include <QDate>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "lib/QUBRAlistSheet.h"
#include "lib/QUBRApageChoice.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAresultTable.h"
#include "lib/QUBRAtablePrinter.h"

class QUBRApageSetupStore;

// A printed list: a page frame (title, period, print date, page number, the column
// headings under a rule) over the rows of a result table, drawn by the table printer,
// and the totals after the last row when a column of the table counts. A list print is
// a subclass that gives its sheet, its columns at their stops and the printer's style;
// what else it draws under the frame's head is its own (ownHead). Each is built on the
// declaration of its sheet (QUBRAlistSheet). A row's text cut at its column's edge is named
// before printing, on whatever page it stands, as a slip's text that does not fit is.
class QUBRAlistPrintLayout : public QUBRAprintLayout {
public:
    enum class Frame {
        // The A4 list sheet ("LISTA4"): the title white in a black box, the page number
        // (baseline 22) and the print date (35) ending 10 points inside the right edge,
        // the period at the left (35); headings at 60, a rule at 64; 58 rows of 12 points,
        // the first at 77, a grey rule under every fifth; the closing rule at 773 on every
        // page; the totals 3 points under a rule below the last row. A page that holds
        // only the totals has no head.
        Lista4,
        // The statistics sheet: the title and the period bold at 12 points, centred, the
        // print date at the left (a line lower where it would meet the title), the page
        // number ending at the right margin; headings at 10 + two 12-point lines and a
        // 9-point line, a rule 3 under them; rows of 13 points to the foot of the page,
        // each with a grey rule under it, the totals on the row after the last.
        Centred,
        // The ledger sheet: the title bold at 16 points at the left, the print date and the
        // page number at the right (baselines 18 and 31); rows of 14 points from the
        // headings down to 10 points above the foot.
        TitleLeft,
        // The A4 list sheet with a block of text of its own under the title (ownHead)
        // instead of column headings: the title box as on Lista4, the page number
        // (baseline 20) and the print date (35) ending 10 points inside the right edge; a
        // rule at the head height (Sheet::headHeight, given), 10 points inside either
        // edge; rows of 13 points from 13 under the rule, as many as the page holds but
        // one (one at the least when any fits); no closing rule.
        Lista4Block,
    };
    // The page text of page `page` of `pages`.
    using PageText = std::function<QString(int page, int pages)>;
    // "Page 01/02": the last two digits of each number.
    static QString twoDigitPages(int page, int pages);
    // "Page:1/1,024".
    static QString groupedPages(int page, int pages);
    // "Page 2/12": the numbers as they are.
    static QString plainPages(int page, int pages);
    // "2009年7月20日" and "印刷日：2009 年 07 月 20 日", the two forms the sheets print.
    static QString plainDate(QDate d);
    static QString printedOn(QDate d);
    // The rows of the A4 list sheet: 10 points on 12, no padding, plain headings and a
    // totals line without a caption.
    static QUBRAtablePrinter::Style lista4Style();

    struct Sheet {
        Frame frame = Frame::Lista4;
        QString title;
        QString period;  // beside the title (Centred), under it at the left (Lista4)
        QString printDate;
        PageText pageText = twoDigitPages;
        // The baseline of the column headings; 0 takes the frame's.
        double headHeight = 0;
        // The page count of the page text: every page, or (false) only the pages that
        // hold detail rows, a last page of only the totals uncounted.
        bool countTotalsPage = true;
        // Centred: the first row's baseline this far under the headings' baseline, and the
        // rule under the headings and under each block of rows this far under theirs.
        double bodyGap = 15;
        double ruleGap = 3;
    };
    // The A4 list sheet of one month (year × 100 + month): "2008 年 3 月分" under the
    // title, the print date plain, "Page 01/02".
    static Sheet lista4Month(const QString& title, int monthKey, QDate printDate, bool countTotalsPage);
    // The statistics sheet under a title: "印刷日：2009 年 07 月 20 日", "Page:1/1,024".
    static Sheet statisticsSheet(const QString& title, QDate printDate);
    // Where the rows of a page stand, for a printable size.
    struct Geometry {
        double headY = 0;   // baseline of the column headings
        double firstY = 0;  // baseline of the first row
        double pitch = 0;
        int rows = 0;  // rows a page
    };
    Geometry geometry(QSizeF page) const;
    // True when the print may go on: at once up to six pages, else when the user says
    // yes to the count of the pages `chosen` (every one by default; the default button
    // declines, so Return prints nothing).
    bool confirmPages(QSizeF page, const QUBRApageChoice& chosen = {}) const;
    // Prints with the dialogs, the page setup kept under `setupKey` in `store`; more than
    // six pages are asked about first (confirmPages). True when it printed.
    bool printConfirmed(const QString& setupKey, QUBRApageSetupStore* store);

    // The sheet the layout prints, as declared.
    const QUBRAlistSheet& declared() const { return *declared_; }
    // The columns of column band `band` on a page of this printable size, where they stand.
    QVector<QUBRAtablePrinter::Placed> columnsOn(QSizeF page, int band = 0) const;

protected:
    // A list of a table that the caller keeps while the layout and its copies are used.
    QUBRAlistPrintLayout(const QUBRAlistSheet& declared, const QUBRAresultTable& table, Sheet sheet);
    // A list of a table of its own, which its copies and moves share: any of them may
    // outlive the layout it came from.
    QUBRAlistPrintLayout(const QUBRAlistSheet& declared, QUBRAresultTable&& table, Sheet sheet);

    // The columns of column band `band` at their stops on this page graphics; once a
    // print for each band, after the geometry is known.
    virtual QVector<QUBRAtablePrinter::Placed> columns(QUBRAgraphics& g, int band) const = 0;
    virtual QUBRAtablePrinter::Style style() const = 0;
    // The column bands and the band printed on a page (a wide table cut across pages).
    virtual int bandCount(QUBRAgraphics&) const { return 1; }
    virtual int bandOf(int page) const {
        Q_UNUSED(page)
        return 0;
    }
    // Rows that stand together under one grey rule on the statistics sheet.
    virtual int blockRows() const { return 1; }
    // The size every figure of table row `row` is drawn at the most (0: each its own).
    virtual double figureSizeOf(int row) const {
        Q_UNUSED(row)
        return 0;
    }
    // Drawn after the frame's head, before the headings.
    virtual void ownHead(int page) { Q_UNUSED(page) }

    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override;
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    void pageFoot(int page) override;

    // Row `row` of the table, or the totals past its last row, at slot `slot`.
    void drawLine(int row, int slot);
    const QUBRAresultTable& table() const { return *table_; }
    const Sheet& sheet() const { return sheet_; }
    QString title() const override { return sheet_.title; }
    const Geometry& geo() const { return geo_; }
    // The right end of the rules; the page text ends there too but on the A4 list.
    double right() const;
    static constexpr double kMargin = 10;

private:
    Geometry measure(QUBRAgraphics& g) const;
    void frameHead(int page);
    bool totals() const;

    const QUBRAlistSheet* declared_;
    std::shared_ptr<const QUBRAresultTable> owned_;
    const QUBRAresultTable* table_;
    Sheet sheet_;
    Geometry geo_;
    int shownPages_ = 1;
    std::vector<QUBRAtablePrinter> printers_;
};
