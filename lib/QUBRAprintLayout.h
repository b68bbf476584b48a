#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

#include "lib/PageSetup.h"
#include "lib/QUBRAgraphics.h"

// The base of a printed layout. A layout says how many rows it prints and how many
// a page holds, and draws a page's head, each row and a page's foot; the base runs
// the pages: the head before the first row of a page, a page break only when another
// row follows (no blank last sheet), nothing at all on a page too short for one row.
// Everything drawn through the base goes to each piece of the sheet (the two halves
// of a two-part sheet, say), one piece offset lower than the one before. Texts are
// fitted by lowering their size, never below the smallest size.
//
// A layout is a subclass: its fixed texts as a table of Place (position, size,
// anchor), pagesFor from paginate and rowsBetween, beginPrint for the text style and
// pieces, pageHead, drawRow and pageFoot for what is its own. Its data is a plain
// object loaded by the run's `load`; QUBRAprintRun prints it with the dialogs.
class QUBRAprintLayout {
public:
    static constexpr int kSmallestTextSize = 4;
    // The smallest size a block of words (an address, a name, a bank account) is drawn at:
    // smaller cannot be read, through a window envelope least of all.
    static constexpr double kReadableTextSize = 7;
    // How far letters stay from the lines of a frame they stand in, or from the line of text
    // above them: more than the 2 points at which a reader sees them touch.
    static constexpr double kFrameApart = 3;
    // How far a cell's lines stay above the letters of the row below them.
    static constexpr double kRowsApart = 2.5;

    // How full the lines of a block broken into further lines are: ended where its words part
    // (at a space, where two kinds of letters meet), filled (a line not ended at a space in its
    // first half), packed (each as full as the rule of line starts and ends allows), or dense
    // (each as full as its room, whatever letter the next line starts with).
    enum class Fill { Natural, Filled, Packed, Dense };

    // How the rows of a run fall on pages. The page total is 1 when every row fits
    // on page 1, and 1 when a page holds no row (the run then prints nothing).
    struct Pages {
        int rowsFirst = 0;  // rows on page 1
        int rowsLater = 0;  // rows on every later page
        int total = 1;
        bool holdRows() const { return rowsFirst >= 1 && rowsLater >= 1; }
    };
    static Pages paginate(int rows, int rowsFirst, int rowsLater);
    // Whole rows of `pitch` points from the baseline `top` down to `bottom`.
    static int rowsBetween(int top, int bottom, int pitch);
    // The piece offsets of the two halves of a sheet of that height: the lower one
    // half the height down.
    static QVector<int> halves(double pageHeight) { return {0, int(pageHeight / 2.0)}; }

    // Where a fixed text stands and at what size, in points. A left-anchored text
    // starts at x; a text anchored at the page's right edge ends x points inside it
    // (at page width − x − the whole-point width of its widest line). On a pre-printed
    // form x and y are millimetres from the paper's left and top edges, whatever
    // margins the printer keeps: the text starts at x (PaperMm) or ends there (PaperMmEnd).
    // A Right text ends at x (a figure in its box): at int(x − its exact width).
    struct Place {
        enum Anchor { Left, PageRight, PaperMm, PaperMmEnd, Right };
        double x = 0;
        double y = 0;
        double size = 10;
        Anchor anchor = Left;
    };

    // How far a line of text reaches above and below its baseline, as the eye sees it: the
    // em square the font draws its letters in, smaller than the font's own line height.
    static double inkAbove(double size) { return 0.88 * size; }
    static double inkBelow(double size) { return 0.12 * size; }
    // A block of lines fitted into its place.
    struct Fitted {
        QString text;     // the lines as they are drawn, CR apart
        double size = 0;  // the text size they are drawn at
        int width = 0;    // the widest line's whole-point width at that size
        int lines = 0;
        bool whole = true;  // false: it did not fit even so, and has been noted (notFitting)
    };
    // The band of a table row a cell's lines may take: its own line's baseline, and how high
    // and how low its letters may reach, clear of the rows and rules above and below it.
    struct RowBand {
        double baseline = 0;
        double top = 0;
        double bottom = 0;
    };
    // What a refusal calls a line's product name and its memo where they do not fit.
    static inline const QString kProductWhat = QStringLiteral("商品名");
    static inline const QString kMemoWhat = QStringLiteral("摘要");
    // fitCell on `g` for what is not a layout (a table printer's cell), down to `floor`, and
    // noted nowhere.
    static Fitted fitCellOn(QUBRAgraphics& g, const QString& s, double start, int room, const RowBand& band,
                            double floor);
    // Where line `line` of a fitted cell stands: one line on the row's own baseline; more with
    // the last there where the band leaves room above them, else from the band's top.
    static double cellBaseline(const Fitted& f, const RowBand& band, int line);

    virtual ~QUBRAprintLayout() = default;

    // The paper and orientation the layout is drawn for: the first page setup of its
    // key on a workstation offers them; a setup the workstation stored wins.
    virtual PageSetup paper() const { return PageSetup::on(QPageSize::A4, QPageLayout::Portrait); }
    // The papers it is drawn for, each in its orientation, its own paper first: the page
    // setup dialog offers them before any other paper, on any printer or file.
    virtual QList<PageSetup> papers() const { return {paper()}; }

    // The document's name: its PDF's title and its job's name on a print queue. Every
    // layout names its own, as it would be asked for in the queue or found among files.
    virtual QString title() const = 0;

    // The sheets a print of this printable size, in points, takes.
    int pageCount(QSizeF page) const { return pagesFor(page).total; }
    // True when a page of this printable size, in points, its top-left corner at
    // `paperOrigin` on the paper (the printer's margins), holds a row on every page and
    // every block of words and every cell of every page fits its place; otherwise the user
    // is told what does not fit and the answer is false.
    bool fits(QSizeF page, QPointF paperOrigin = {}) const;
    // What does not fit its place on any page of that size, each named once: a trial drawing
    // of every page that prints nothing.
    QStringList unfitted(QSizeF page, QPointF paperOrigin = {}) const;
    // Asked with the page in progress (the Shift abort, say): true stops the print
    // there, that page as it now stands its last.
    using StopCheck = std::function<bool(QUBRAgraphics& page)>;
    // When it is asked: before a page is started after the one last drawn, or at the top
    // of every row, the first included, once the row's page has been started and before
    // anything of the row or of its page head is drawn.
    enum class StopAt { PageBreak, EveryRow };
    // Draws every page of the run on `g`; false when `stop` ended it early.
    bool print(QUBRAgraphics& g, const StopCheck& stop = {}, StopAt at = StopAt::PageBreak);

protected:
    virtual Pages pagesFor(QSizeF page) const = 0;
    virtual int rowCount() const = 0;
    // Once, before anything is drawn: text style, pieces, the layout's own geometry.
    virtual void beginPrint() {}
    // Before the first row of each page.
    virtual void pageHead(int page) = 0;
    // Draws row `row` of the run (from 0) at place `slot` of its page (from 1) and
    // answers how many places it took (a row with a second line takes two).
    virtual int drawRow(int row, int slot) = 0;
    // The places a row will take, where a layout knows it before drawing: a row that would
    // pass the places left on a page already begun starts the next page instead. One
    // unless a layout says more, which leaves the break after a row that took more.
    virtual int placesOf(int row) const {
        Q_UNUSED(row)
        return 1;
    }
    // The pages of the run's rows, each taking placesOf, with `first` places on page 1
    // and `later` on every other: a page too short for a row it would begin with holds
    // no row at all (the run prints nothing and the user is told).
    Pages paginateByPlaces(int first, int later) const;
    // After the last row of each page.
    virtual void pageFoot(int page) { Q_UNUSED(page) }

    QUBRAgraphics& g() const { return *g_; }
    const Pages& pages() const { return pages_; }
    int pageNo() const { return page_; }

    // The tops of the pieces below the first; a one-piece sheet has the offset 0 only.
    void setPieces(QVector<int> offsets) { pieces_ = std::move(offsets); }
    int pieceOffset(int piece) const { return pieces_.value(piece); }

    // Drawn on every piece.
    void text(const QString& s, double x, double y);
    // Ends at `right`: drawn at int(right − its measured width).
    void textRight(const QString& s, double right, double y);
    void line(double x1, double y1, double x2, double y2);
    void rect(double x, double y, double w, double h);
    void fillRect(double x, double y, double w, double h);
    // At its place and size; answers the x drawn at.
    int put(const Place& p, const QString& s);
    // At its place, from its size down until it is narrower than `room` (fitWithin).
    int putFitted(const Place& p, const QString& s, int room);
    // A figure ending at `right` in a fixed column that begins at `left` (where what stands
    // before it ends), drawn on every piece: from `size` down, not below the smallest size,
    // until it stands QUBRAtablePrinter::kFigureApart clear of `left`; the spaces that pad
    // it to a column's width are not drawn. Answers the whole-point x drawn at.
    int figureAt(const QString& s, double left, double right, double y, double size);
    // The text size such a figure is drawn at set, the figure as it is drawn (for a layout
    // that draws each piece itself).
    QString fitFigure(const QString& s, double left, double right, double size);
    // A place in millimetres from the paper's edges, in points of the page.
    QPointF paperMm(double xMm, double yMm) const { return g_->fromPaperMm(xMm, yMm); }
    // At its place, from its size down until `fitsAt(width)` holds or the smallest size.
    template <class Test>
    void putShrunk(const Place& p, const QString& s, Test fitsAt) {
        shrink(s, p.size, fitsAt);
        text(s, p.x, p.y);
    }
    // The own company's address as every sheet prints it: the settings' text or, when
    // that is blank, "自社住所が設定されていません" on the third line of where it stands.
    static QString ownAddress(const QString& printGadd);
    // The print-font setting: a blank one keeps the graphics' own font, an installed
    // Japanese one; any other is set as it is.
    void usePrintFont(const QString& setting);

    // How high `lines` lines drawn at the current size (one line height apart) reach.
    double blockHeight(int lines) const;

    // The block from `start` down, half a point at a time, not below the readable size, until
    // every line is at most `room` wide and `high(lines)` holds at the size then set; where
    // the readable size is still too wide, a line too long goes on in a further line (after
    // a space where one falls). Otherwise the block is noted as not fitting under `what`.
    // The text size is left at the block's.
    Fitted fitBlock(const QString& text, double start, int room, const std::function<bool(int lines)>& high,
                    const QString& what);
    // How wide line `line` (from 0) of a block may be at the current text size.
    using LineRoom = std::function<int(int line)>;
    // The same where each line has a room of its own (roomBeside): a line too long at the
    // readable size goes on in a further line with the room of the place that one takes.
    Fitted fitBlock(const QString& text, double start, const LineRoom& room,
                    const std::function<bool(int lines)>& high, const QString& what);
    // A block of the customer's or supplier's words, which is always drawn: as fitBlock, then at
    // the readable size with its lines filled (a line not ended at a space in its first half),
    // and where even that does not hold, smaller, at each size broken
    // where its place needs it, down to the smallest size, where it is drawn as it then stands.
    // Nothing is noted: the person cannot change such a text on the sheet.
    Fitted fitDrawn(const QString& text, double start, const LineRoom& room,
                    const std::function<bool(int lines)>& high);
    Fitted fitDrawn(const QString& text, double start, int room, const std::function<bool(int lines)>& high);
    // The band of a row of rows `pitch` apart, its own line at `size`: from that line's letters'
    // top down to more than 2 points above the next row's letters.
    static RowBand bandDown(double baseline, double size, double pitch) {
        return {baseline, baseline - inkAbove(size), baseline + pitch - inkAbove(size) - kRowsApart};
    }
    // A cell's words (a product name, a memo) in a column narrower than `room` points: on the
    // row's own line from `start` down to the readable size; then on the further lines the
    // band holds at the readable size, a point apart, broken where the words part, then
    // filled, then packed; smaller only where even those do not hold it, at each size on the
    // lines the band then holds in the same order, down to the smallest size, where at last its
    // lines are dense rather than lose a letter. Where even that does not hold it, it stands on
    // the lines the band holds at the smallest size, the last cut at the column's end with "…",
    // and is noted as not fitting under `what`. The text size is left at the lines'.
    Fitted fitCell(const QString& s, double start, int room, const RowBand& band, const QString& what);
    // fitCell drawn from `x` on every piece; answers the lines as drawn.
    Fitted cellAt(const QString& s, double x, double start, int room, const RowBand& band,
                  const QString& what);
    // How many rows `pitch` points apart a cell's words take in a column narrower than `room`,
    // in the print font `font` (as usePrintFont takes it), on rows whose own line is `start`:
    // one where they fit it on one line at the readable size, else the rows (at most
    // `most`) their lines broken at the readable size take (bandDown). Measured as the page will
    // draw them, before any page is, so that the pages are counted as they will be drawn.
    static int cellRows(const QString& s, const QString& font, double start, int room, double pitch,
                        int most = 2);
    // How far apart a cell's lines stand at `size`: a point between their letters.
    static double cellPitch(double size) { return size + 1; }
    // The room of each line of a block drawn from `x`, its first baseline at `baseline` and its
    // lines `pitch` apart (one line height where 0): `room`, and where a line's letters reach
    // within `apart` of the height of one of `boxes` (a filled title box, a frame, another
    // block) that stands to its right, up to `apart` before it.
    LineRoom roomBeside(double x, double baseline, int room, const QVector<QRectF>& boxes, double apart,
                        double pitch = 0) const;
    // The lines of `s` (CR, LF or CRLF apart), each in pieces at most `room` wide at the
    // current size, as fitBlock breaks them.
    QString brokenBlock(const QString& s, int room) const;
    // The least width, at most `room`, at which `s` broken as brokenBlock breaks it takes at
    // most `lines` lines at the current size; 0 where it takes more even at `room`.
    int leastWidth(const QString& s, int lines, int room) const;
    // The sizes two blocks that share one band are drawn at: from their starts down, the
    // larger first, not below the readable size, until their widest lines together are
    // at most `room`.
    std::pair<double, double> shareWidth(const QString& left, double leftStart, const QString& right,
                                         double rightStart, int room);
    // Two blocks on one band, `left` at `leftStart` and `right` at `rightStart`, whose widest
    // lines may take `room` together: the sizes shared (shareWidth), then the right one fitted
    // (fitBlock, `high` its height test) into what the left leaves. Where the left one is
    // still too wide at the readable size it is noted as not fitting under `leftWhat`.
    struct Beside {
        double leftSize = 0;
        int leftWidth = 0;
        Fitted right;
    };
    Beside beside(const QString& left, double leftStart, const QString& right, double rightStart, int room,
                  const std::function<bool(int lines)>& high, const QString& leftWhat,
                  const QString& rightWhat);
    // The own company's block `own` (from `ownStart`, `high` its height test) on the right of a
    // band `room` wide that a customer's block (from `customerStart`) shares at its left: the own
    // block keeps the width its lines take at the readable size, its words whole (unless that
    // would leave the customer less than a third of the band), and the customer's block is
    // measured as broken into further lines to leave it that; then the two share the band
    // (beside). Answers the own block as fitted; the customer's block is fitted after, clear of
    // what has been drawn beside it (fitDrawn, roomBeside). An own block that cannot fit is
    // noted as "自社の住所つきの会社名".
    Fitted ownBeside(const QString& customer, double customerStart, const QString& own, double ownStart,
                     int room, const std::function<bool(int lines)>& high);
    // A block of lines ending at `right` and starting after `left`, from `size` down (fitBlock),
    // between `top` and `bottom`: its first baseline at `baseline`, or higher where the lines
    // below would pass `bottom`; its widest line ends at `right`, never a fraction of a point
    // past it, or where `whole` is false at `right` less its width in whole points. Answers
    // the block as drawn.
    Fitted rightBlock(const QString& s, double size, int left, int right, double top, double baseline,
                      double bottom, const QString& what, bool whole = true);
    // Where a box holding `lines` lines from `baseline` at the current size ends, kFrameApart
    // under their letters at least, so that `under` fits beneath it down to `bottom` at
    // `underSize`: at `usual` where that leaves room enough, else higher, but never above its
    // own last line (`under` then goes smaller).
    double boxEnd(int lines, double baseline, double usual, const QString& under, double bottom,
                  double underSize);
    // A block that does not fit its place: the print is refused before it starts, naming it
    // (a block without a name is left to its caller).
    void notFitting(const QString& what) const;

    // Width in whole points at the current size.
    int width(const QString& s) const;
    // Width of the widest of its lines (CR, LF or CRLF apart).
    int blockWidth(const QString& s) const;
    // Lowers the text size from `start` until `fitsAt(width)` holds or the smallest size is reached.
    template <class Test>
    void shrink(const QString& s, double start, Test fitsAt) {
        g_->setTextSize(start);
        while (!fitsAt(width(s)) && g_->TextSize() > kSmallestTextSize) g_->setTextSize(g_->TextSize() - 1);
    }
    // Shrinks from `start` until the text is narrower than `room`.
    void fitWithin(const QString& s, double start, int room) {
        shrink(s, start, [room](int w) { return w < room; });
    }

private:
    // From `start` down to the readable size, then broken into further lines there; whole is
    // false where even that does not hold (nothing noted).
    Fitted fitDown(const QString& text, double start, const LineRoom& room,
                   const std::function<bool(int lines)>& high);
    // The lines as they stand at the current size, whole where each is inside its room and
    // `high` holds.
    Fitted laidOut(const QStringList& lines, const LineRoom& room,
                   const std::function<bool(int lines)>& high) const;
    // Each line in pieces, each piece at most the room of the place it goes to, as full as `fill`.
    QStringList brokenByRoom(const QStringList& lines, const LineRoom& room, Fill fill = Fill::Natural) const;
    // fitCell down to `floor`, nothing noted.
    Fitted fitCellDown(const QString& s, double start, int room, const RowBand& band, double floor);
    // At its place at the current text size.
    int placeAtSize(const Place& p, const QString& s);

    QUBRAgraphics* g_ = nullptr;
    Pages pages_;
    QVector<int> pieces_{0};
    int page_ = 1;
    mutable QStringList unfit_;
};
