#pragma once

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <array>

#include "data/DMSTcust.h"
#include "data/DMSTdefParm.h"
#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"

class QUBRAgraphics;

// One print of a sales slip on plain paper: on one sheet (delivery slip,
// delivery-invoice, each as original or copy, or estimate) or on the two halves of
// an A4 sheet (the slip above, its copy below). The run loads the slip as stored,
// keeps its own copies of the header, the delivery customer, the lines and the
// settings row, works out the printable memos once, and draws every page through
// the page graphics: heading, first-page blocks or continuation name, table frame
// and rows. A failed check shows its message and the run reports false before
// anything is printed; once printing starts, every row is printed.
class UriagePrintRun {
public:
    struct EstimateTerms {
        QString kigen, nouki, place, payment;
    };

    // The page geometry of a run, in whole points.
    struct Geometry {
        int W = 0, H = 0;
        int halfOffset = 0;   // two-part: the lower half's distance below the upper one
        int pieceHeight = 0;  // two-part: the height of one half
        std::array<int, 11> col{};
        int rowsFirst = 0;  // rows on page 1
        int rowsLater = 0;  // rows on every later page
        int pageTotal = 1;
    };
    static Geometry geometry(int W, int H, bool twoPiece, int rows);

    // The smallest text size that a shrinking text goes down to; it is drawn at that size.
    static constexpr int kSmallestTextSize = 4;
    static constexpr int kFirstTableTop = 195;
    static constexpr int kLaterTableTop = 70;
    static constexpr int kRowPitch = 12;

    // The whole print of one layout with its dialogs (page setup under "NOU-A4", printer).
    static bool execOnePiece(int headU_CODE, bool invoice, bool original, bool estimate,
                             const EstimateTerms& terms);
    static bool execA4twoPiece(int headU_CODE, int layoutKind);

    // Loads the slip: the header (a dialog when not exactly one), the delivery
    // customer (likewise) and the lines (false without a message when there are none).
    bool load(int headU_CODE);
    // True when a page of that printable size holds a row on every page; otherwise
    // tells the user so and answers false.
    bool fits(QSizeF page, bool twoPiece) const;
    // Rows to print: one per line, one more per line with a printable memo.
    int rowCount() const { return int(lines_.size()) + memoRows_; }

    void printOnePiece(QUBRAgraphics& g, bool invoice, bool original, bool estimate,
                       const EstimateTerms& terms);
    void printA4twoPiece(QUBRAgraphics& g, int layoutKind);

private:
    void print(QUBRAgraphics& g);
    void pageHeading();
    void ownCompanyAndAddressee();
    void amountLine();
    void continuationHeading();
    void tableFrame();
    void rowStep();
    void productRow(const DMSTmeisai& line, int y);

    // Every text and line of a two-part page goes to both halves, upper first.
    void text(const QString& s, double x, double y);
    void line(double x1, double y1, double x2, double y2);
    // Lowers the text size from `start` until `fitsAt(whole width)` holds or the smallest size is reached.
    template <class Test>
    void shrink(const QString& s, int start, Test fitsAt);
    // Fits a table cell between two column entries (strict: narrower than the span).
    void fitCell(const QString& s, int left, int right);
    int width(const QString& s) const;

    DMSThead head_;
    DMSTcust cust_;
    DMSTdefParm settings_;
    QVector<DMSTmeisai> lines_;
    QVector<QString> memos_;  // printable memo of each line, empty when none
    int memoRows_ = 0;
    QHash<qint32, QString> unitNames_;

    // The state of one drawing pass.
    QUBRAgraphics* g_ = nullptr;
    bool two_ = false;
    bool invoice_ = false, original_ = true, estimate_ = false;
    int kind_ = 0;
    EstimateTerms terms_;
    Geometry geo_;
    QVector<int> offsets_;
    int tableTop_ = 0;
    int pageNo_ = 1;
    int rowIndex_ = 0;
    int rowOnPage_ = 1;
    int lineIndex_ = 0;
    QString pendingMemo_;
    int titleLeft_ = 0;
};
