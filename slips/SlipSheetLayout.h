#pragma once

#include <QRectF>

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAprintLayout.h"
#include "slips/SlipPrintData.h"

// What the plain-paper sheets of a stored slip share, the sales slip's and those of the
// earlier-stage slips alike: the ten column stops, the page heading with its title box,
// the own company block, the addressee with its honorific (and the name alone on later
// pages), the table titles with their rules, the row loop of line rows each followed by
// its memo row, the number cells and the "￥…-" amount. A sheet is a subclass that places
// its own blocks and draws its line and memo rows.
class SlipSheetLayout : public QUBRAprintLayout {
public:
    static constexpr int kRowPitch = 12;
    static constexpr double kCellSize = 9;
    // The own company's text size, and how far above the table its column titles stand.
    static constexpr double kOwnCompanySize = 10;
    static constexpr int kTitlesAbove = 15;

    using Stops = std::array<int, 10>;
    // The column stops of a page W points wide: 0, 10, then each stop a fraction of the
    // width between the two margins after the one before (the fractions add up to 1.01).
    static Stops columnStops(int W);

    // A unit price or quantity: "###,###,##0" in 12 characters when whole, else
    // "###,###,##0.00" in 15, blanks in front. A longer text keeps every digit.
    static QString numberCell(QUBRAcurrency value);
    // An amount in whole yen in 12 characters, blanks in front, every digit kept.
    static QString amountCell(QUBRAcurrency value);
    // The amount line's total: "￥1,234-", "￥-5,000-".
    static QString yenText(QUBRAcurrency value);
    static QString yenText(double value) { return yenText(QUBRAcurrency::fromDouble(value)); }
    // The line number " 00": the line's own number, or the index of its row when it has none.
    static QString lineNumber(double no, int row);
    // "2009年3月5日", without leading zeros.
    static QString dateText(const QDate& day);

    // The four terms of an estimate, each after its label between `open` and `close`
    // ("（有効期限）30日"), folded to half-width; a blank term is left out.
    struct Terms {
        QString kigen, nouki, place, payment;
    };
    static QString termsText(const Terms& terms, const QString& open, const QString& close);

    // A title over the line table: starting at its stop, or ending `inset` points before it.
    struct ColumnTitle {
        const char16_t* text;
        int column;
        bool right = false;
        int inset = 0;
    };

protected:
    explicit SlipSheetLayout(const SlipPrintData& slip) : slip_(slip) {}

    int rowCount() const override { return slip_.rowCount(); }
    // The stops of the page, black text neither bold nor underlined, the print font.
    void beginPrint() override { stops_ = beginSheet(); }

    // Rows on page 1 below `firstTop`, on later pages below `laterTop`, down to 10 points
    // above the page's foot, and the pages the run takes, each line row taking its places.
    Pages sheetPages(QSizeF page, int firstTop, int laterTop) const;
    // The pages of `p`'s rows per page as the rows fall, each taking its places and a line's
    // process row one more, on pages `pageWidth` wide.
    Pages placedPages(Pages p, int pageWidth) const;
    // A line row whose product name needs a second line at the readable size takes two places;
    // a memo row one. A page break is tested before a line row's places, never before the
    // process row after them.
    int placesOf(int row) const override;
    // The places the line row of `line` takes, its process row left out.
    int namePlaces(int line) const;

    // The page line, the date line and the slip-number line at the top right, then the
    // title box at 350, or ending 5 points before the slip number where it would reach
    // it. Each piece gets its own title; the box is as wide as `measuring` and 10 more
    // on each side. The box's left edge is kept for the later pages' addressee.
    void pageHeading(const QString& date, const QString& number, const QStringList& titles,
                     const QString& measuring);
    // The black title box at `left`, its titles white and centred on it.
    void titleBox(int left, const QStringList& titles, const QString& measuring);
    // The own company text at the right edge, framed 5 points beyond it, and beside it the
    // addressee from (60, 30): its postal line when the code is not blank (folded to
    // half-width without blanks where `foldZip`), the two address lines and the name with
    // its honorific, these three each ending 5 points before the frame. Where the two do
    // not fit side by side both are drawn smaller, the larger first, down to the readable
    // size; then an own line too long goes on in a further line. The frame ends above the
    // text beneath it where it would reach over that, else above the floor. Answers the
    // frame's left edge.
    struct Beneath {
        int top = 0;    // the top of the text beneath, from the left margin
        int end = 0;    // where that text ends
        int floor = 0;  // the top of what spans the page further down
        int under = 0;  // the top of a line drawn under the addressee's name, from its left (0: none)
    };
    int ownAndAddressee(const QString& printGadd, const SlipPrintData::Addressee& a, bool foldZip,
                        const Beneath& beneath);
    // How far down the addressee's name and the own company's frame reach on page 1.
    double addresseeBottom() const;
    // One line of the customer's words from `at` on, from its size down until it ends before
    // `limit`: below the readable size where it must, on a further line only at the smallest.
    void lineBefore(const Place& at, const QString& s, int limit);
    // The addressee's name from `at` on, each line ending before `limit`: on its own line from its
    // size down to the readable size; where that does not hold it, on the further lines its place
    // holds, its letters between `top` and `bottom`, before it goes smaller (fitted as a cell's
    // words are, the lines as high as that place lets them). Answers where its letters end below.
    double nameBefore(const Place& at, const QString& s, int limit, double top, double bottom);
    // Later pages: the addressee's name with its honorific at (10, 35), ending 5 points before the
    // title box, on further lines clear above the table's titles where one line would go below the
    // readable size.
    void laterAddressee();
    // A page of a sheet with a first-page header: the heading with `title`, then on page 1
    // `firstPage` over the table from `firstTop`, on later pages the addressee's name over
    // the table from `laterTop`, then the table's titles and rules.
    void headedPage(int page, const QString& date, const QString& title, int firstTop, int laterTop,
                    std::span<const ColumnTitle> titles, const std::function<void()>& firstPage);
    // The column titles 15 points above the table top, a rule 12 above it and one at
    // `bottom`, between the margins.
    void tableFrame(std::span<const ColumnTitle> titles, std::span<const int> stops, int bottom);

    // Once per run: the stops of the page, black text neither bold nor underlined, the
    // settings' print font.
    Stops beginSheet();
    // The line's product name; in the SRY edition with the conditions and the blade
    // diameter of its price decision.
    QString productName(int line) const;
    // A row's words (the product name, a memo) from `x` in a column to `end`: on the row's
    // line, from the cell size down, on the lines its `places` hold (fitCell); the size is set
    // back after.
    // `what` names it where it does not fit.
    void wordsCell(const QString& s, const QString& what, int x, int end, int y, int places = 1);
    // The unit price and the quantity ending at stops 5 and 6, the unit's name after
    // them, the amount ending at stop 8.
    void numberCells(const DMSTmeisai& l, const Stops& c, int y);
    // The line's tax ending at stop 9 where the line is taxed inside its amount, else nothing.
    void taxCell(const DMSTmeisai& l, const Stops& c, int y);
    // The SRY edition's process row one place below the line's places; answers the places the
    // line took, its process row's among them.
    int processRow(int line, const Stops& c, int y);

    // One row of the loop at place `slot`: the line's row, or the memo row after it.
    int drawRow(int row, int slot) override;
    // Draws the line row at baseline y; answers the places it took (a process row below it takes one more).
    virtual int lineRow(int line, int row, int y) = 0;
    virtual void memoRow(const QString& memo, int y) = 0;
    // After the row `row` (from 0), whose last place has its baseline at y.
    virtual void afterRow(int row, int y) {
        Q_UNUSED(row)
        Q_UNUSED(y)
    }

    const SlipPrintData& slip_;
    Stops stops_{};
    int tableTop_ = 0;
    int titleLeft_ = 0;
    QRectF titleBox_;               // the filled box of the title
    int ownBottom_ = 0;             // where the own company frame ends on page 1
    double nameBottom_ = 0;         // where the addressee's name's letters end on page 1
    mutable int countedWidth_ = 0;  // the page width the places were last counted for
};
