/*
 * Builds the page texts and sheet settings of a printed list, works out how many rows a page
 * holds, and draws each page's head, rows, totals and closing rule. One measuring routine serves
 * both the page count taken beforehand on a scratch page and the print itself, so the two agree on
 * rows per page. The print starts by storing the geometry, the page count to show and one table
 * printer per column band. The page head, row and foot hooks read that state, so they depend on
 * beginPrint having run. Totals are treated as one more row after the table's last.
 */
#include "lib/QUBRAlistPrintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAdialog.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRArecorderGraphics.h"

namespace {

// Two zeros are put in front and the last two characters kept: 7 gives "007" and then "07", while
// 123 gives "23", so from 100 on the leading digits are dropped.
QString lastTwoDigits(int n) {
    return (QStringLiteral("00") + QString::number(n)).right(2);
}

QString grouped(int n, QStringView pattern) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(n), pattern);
}

}  // namespace

QString QUBRAlistPrintLayout::twoDigitPages(int page, int pages) {
    return QStringLiteral("Page ") + lastTwoDigits(page) + u'/' + lastTwoDigits(pages);
}

QString QUBRAlistPrintLayout::groupedPages(int page, int pages) {
    return QStringLiteral("Page:") + grouped(page, u"#,##0") + u'/' + grouped(pages, u"#,##0");
}

QString QUBRAlistPrintLayout::plainPages(int page, int pages) {
    return QStringLiteral("Page ") + QString::number(page) + u'/' + QString::number(pages);
}

QString QUBRAlistPrintLayout::plainDate(QDate d) {
    return QString::number(d.year()) + u'年' + QString::number(d.month()) + u'月' + QString::number(d.day()) +
           u'日';
}

QString QUBRAlistPrintLayout::printedOn(QDate d) {
    return QStringLiteral("印刷日：") + QString::number(d.year()) + QStringLiteral(" 年 ") +
           grouped(d.month(), u"00") + QStringLiteral(" 月 ") + grouped(d.day(), u"00") +
           QStringLiteral(" 日");
}

// The month key is split by division and remainder: 200803 / 100 is 2008 and 200803 % 100 is 3,
// printed without a leading zero.
QUBRAlistPrintLayout::Sheet QUBRAlistPrintLayout::lista4Month(const QString& title, int monthKey,
                                                              QDate printDate, bool countTotalsPage) {
    return {.frame = Frame::Lista4,
            .title = title,
            .period = QString::number(monthKey / 100) + QStringLiteral(" 年 ") +
                      QString::number(monthKey % 100) + QStringLiteral(" 月分"),
            .printDate = plainDate(printDate),
            .pageText = twoDigitPages,
            .headHeight = 0,
            .countTotalsPage = countTotalsPage};
}

// The fields left out, bodyGap and ruleGap, keep the defaults of Sheet, 15 and 3. Designated
// initializers must follow the order in which Sheet declares its fields.
QUBRAlistPrintLayout::Sheet QUBRAlistPrintLayout::statisticsSheet(const QString& title, QDate printDate) {
    return {.frame = Frame::Centred,
            .title = title,
            .period = {},
            .printDate = printedOn(printDate),
            .pageText = groupedPages,
            .headHeight = 0,
            .countTotalsPage = true};
}

// The line height of 12 equals the row pitch that measure gives the Lista4 frame; change one and
// the other has to be looked at too.
QUBRAtablePrinter::Style QUBRAlistPrintLayout::lista4Style() {
    QUBRAtablePrinter::Style style;
    style.textSize = 10;
    style.lineHeight = 12;
    style.padding = 0;
    style.smallestSize = kSmallestTextSize;
    style.boldHeadings = false;
    style.totalsCaption = QString();
    return style;
}

// Only addresses are kept, of the declaration as well as of the table, so both must outlive the
// layout and its copies.
QUBRAlistPrintLayout::QUBRAlistPrintLayout(const QUBRAlistSheet& declared, const QUBRAresultTable& table,
                                           Sheet sheet)
    : declared_(&declared), table_(&table), sheet_(std::move(sheet)) {}

// owned_ has to be declared before table_, because members are initialised in declaration order
// and table_ takes its address from owned_. A copy of the layout copies both pointers, and its
// share in owned_ keeps that address valid.
QUBRAlistPrintLayout::QUBRAlistPrintLayout(const QUBRAlistSheet& declared, QUBRAresultTable&& table,
                                           Sheet sheet)
    : declared_(&declared),
      owned_(std::make_shared<const QUBRAresultTable>(std::move(table))),
      table_(owned_.get()),
      sheet_(std::move(sheet)) {}

bool QUBRAlistPrintLayout::totals() const {
    for (const QUBRAcolumn& c : table_->columns())
        if (c.total) return true;
    return false;
}

// The totals take a row of their own: 58 table rows with a totalled column make 59, one more than
// a Lista4 page holds.
int QUBRAlistPrintLayout::rowCount() const {
    // A list without rows still prints its head once.
    return qMax(1, table_->rowCount() + (totals() ? 1 : 0));
}

// May leave another text size set on g, so callers set their own before drawing. Bold is switched
// off first because the text heights read below should be those of the plain face.
QUBRAlistPrintLayout::Geometry QUBRAlistPrintLayout::measure(QUBRAgraphics& g) const {
    Geometry geo;
    const double head = sheet_.headHeight;
    g.setBold(false);
    switch (sheet_.frame) {
        case Frame::Lista4:
            // The capacity is the sheet's, whatever the paper.
            geo.headY = head > 0 ? head : 60;
            geo.pitch = 12;
            geo.firstY = geo.headY + 5 + geo.pitch;
            geo.rows = 58;
            break;
        // The head height follows from the font and is cut to a whole point. With a page height of
        // 800 and headY at 50, the rows are (800 - 10 - 55) / 13 = 56.5, rounded down to 56.
        case Frame::Centred: {
            g.setTextSize(12);
            const double h12 = g.TextHeight();
            g.setTextSize(9);
            const double h9 = g.TextHeight();
            geo.headY = head > 0 ? head : int(10 + 2 * h12 + h9);
            geo.pitch = 13;
            geo.firstY = geo.headY + sheet_.bodyGap;
            geo.rows = int(std::floor((g.Height() - 10 - (geo.headY + 5)) / geo.pitch));
            break;
        }
        case Frame::TitleLeft:
            geo.headY = head > 0 ? head : 60;
            geo.pitch = 14;
            geo.firstY = geo.headY + geo.pitch;
            geo.rows = rowsBetween(int(geo.headY), int(g.Height()) - 10, int(geo.pitch));
            break;
        // There is no fallback for the head height here: a sheet that leaves it at 0 gets its rule
        // at the top edge. With a height of 800 and a head at 100, firstY is 113, room is 687 / 13
        // = 52 and the page takes 51 rows; a room of 1 still gives 1.
        case Frame::Lista4Block: {
            geo.headY = head;
            geo.pitch = 13;
            geo.firstY = geo.headY + geo.pitch;
            // A page too short for one row holds none, and the print says so.
            const int room = int(std::floor((g.Height() - geo.firstY) / geo.pitch));
            geo.rows = room >= 1 ? qMax(room - 1, 1) : 0;
            break;
        }
    }
    return geo;
}

// Measures on a recorder of the page's size, so the geometry can be asked for before any print has
// begun and geo_ stays untouched.
QUBRAlistPrintLayout::Geometry QUBRAlistPrintLayout::geometry(QSizeF page) const {
    QUBRArecorderGraphics scratch(page.width(), page.height());
    return measure(scratch);
}

QUBRAprintLayout::Pages QUBRAlistPrintLayout::pagesFor(QSizeF page) const {
    const Geometry geo = geometry(page);
    return paginate(rowCount(), geo.rows, geo.rows);
}

bool QUBRAlistPrintLayout::printConfirmed(const QString& setupKey, QUBRApageSetupStore* store) {
    const QUBRAprintRun run{
        .setupKey = setupKey,
        .store = store,
        .load = {},
        .confirm = [this](QSizeF page, const QUBRApageChoice& chosen) { return confirmPages(page, chosen); },
        .count = {}};
    return run.exec(*this);
}

// Six pages pass without a question and seven ask. Only a result of 2 lets the print go on; every
// other result declines.
bool QUBRAlistPrintLayout::confirmPages(QSizeF page, const QUBRApageChoice& chosen) const {
    const int n = chosen.chosen(pageCount(page));
    if (n <= 6) return true;
    return QUBRAdialog::shared().mainLoop(
               QStringLiteral("確認"),
               grouped(n, u"###,##0") + QStringLiteral(" ページ必要です。続行しますか？"),
               QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()) == 2;
}

// Reads the width from the page graphics of the running print. For a width of 575.6 the result is
// 575.6 on Lista4, 565 on Centred and 565.6 on the other two.
double QUBRAlistPrintLayout::right() const {
    // The A4 list's rules run to the page's edge; the other sheets keep the margin, the
    // statistics sheet in whole points as all its stops.
    switch (sheet_.frame) {
        case Frame::Lista4:
            return g().Width();
        case Frame::Centred:
            return int(g().Width()) - kMargin;
        case Frame::TitleLeft:
        case Frame::Lista4Block:
            break;
    }
    return g().Width() - kMargin;
}

// The order matters: geo_ is set before columns() is called, since a subclass may place its stops
// by geo().
void QUBRAlistPrintLayout::beginPrint() {
    QUBRAgraphics& gr = g();
    gr.setForeColor(Qt::black);
    gr.setBold(false);
    gr.setUnderline(false);
    geo_ = measure(gr);
    // Rounds up: 117 rows at 58 a page give (117 + 57) / 58 = 3 pages, 116 give 2. The test on
    // geo_.rows prevents a division by zero on a page too short for a row.
    const int detailPages = geo_.rows >= 1 ? qMax(1, (table_->rowCount() + geo_.rows - 1) / geo_.rows) : 1;
    shownPages_ = sheet_.countTotalsPage ? pages().total : detailPages;
    // Printers of an earlier print are dropped, so the index in printers_ is again the band number
    // that bandOf returns.
    printers_.clear();
    const QUBRAtablePrinter::Style s = style();
    for (int band = 0, n = bandCount(gr); band < n; ++band) {
        printers_.emplace_back(*table_, columns(gr, band), s);
        // The callback holds this layout's address, so the layout must stay where it is while
        // these printers are in use.
        printers_.back().noteCuts([this](const QString& what) { notFitting(what); });
    }
}

QVector<QUBRAtablePrinter::Placed> QUBRAlistPrintLayout::columnsOn(QSizeF page, int band) const {
    QUBRArecorderGraphics scratch(page.width(), page.height());
    return QUBRAtablePrinter(*table_, columns(scratch, band), style()).placed();
}

void QUBRAlistPrintLayout::frameHead(int page) {
    QUBRAgraphics& gr = g();
    const double W = gr.Width();
    const QString pageText = sheet_.pageText(page, shownPages_);
    gr.setForeColor(Qt::black);
    switch (sheet_.frame) {
        case Frame::Lista4:
        case Frame::Lista4Block: {
            const bool block = sheet_.frame == Frame::Lista4Block;
            // The size is set before the title is measured, as width() depends on it. For W = 595
            // and a title 120 wide, the box starts at 227.5 and is 140 wide, and the text starts
            // at 237.5, leaving 10 points on either side.
            gr.setTextSize(12);
            const int tw = width(sheet_.title);
            fillRect((W - tw - 20) / 2, 10, tw + 20, 25);
            gr.setForeColor(Qt::white);
            text(sheet_.title, (W - tw) / 2, 26);
            gr.setForeColor(Qt::black);
            gr.setTextSize(10);
            textRight(pageText, W - kMargin, block ? 20 : 22);
            textRight(sheet_.printDate, W - kMargin, 35);
            if (!sheet_.period.isEmpty()) text(sheet_.period, 20, 35);
            break;
        }
        case Frame::Centred: {
            const QString t = sheet_.title + sheet_.period;
            // The title ends short of the page number: centred where it can be, else moved
            // left, and drawn smaller when even the whole room beside the number cannot hold it.
            gr.setBold(false);
            // The page number is measured in the plain 9-point face it is drawn in, before the
            // title's bold 12 is set; the last 9 points are the gap between the two.
            gr.setTextSize(9);
            const double titleEnd = right() - width(pageText) - 9;
            gr.setBold(true);
            gr.setTextSize(12);
            // Taken before the title may shrink, so the baselines of the whole head stay the same
            // whatever size the title ends at.
            const int tH = int(gr.TextHeight());
            while (width(t) > titleEnd - kMargin && gr.TextSize() > kSmallestTextSize)
                gr.setTextSize(gr.TextSize() - 1);
            // With W = 595 and titleEnd = 526, a title 500 wide would start at 47 and end at 547,
            // so it moves left to 26. One still too wide at the smallest size starts at the
            // margin.
            int titleX = int((W - width(t)) / 2);
            if (titleX + width(t) > titleEnd) titleX = std::max(int(kMargin), int(titleEnd - width(t)));
            text(t, titleX, tH + 10);
            gr.setBold(false);
            gr.setTextSize(9);
            // A date 150 wide ends at 160; if the title starts at 147, the date goes 13 points
            // lower.
            text(sheet_.printDate, kMargin, kMargin + width(sheet_.printDate) > titleX ? tH + 23 : tH + 10);
            textRight(pageText, right(), tH + 10);
            break;
        }
        case Frame::TitleLeft:
            gr.setBold(true);
            gr.setTextSize(16);
            text(sheet_.title, kMargin, 30);
            gr.setBold(false);
            gr.setTextSize(9);
            textRight(sheet_.printDate, right(), 18);
            textRight(pageText, right(), 31);
            break;
    }
}

void QUBRAlistPrintLayout::pageHead(int page) {
    const bool lista4 = sheet_.frame == Frame::Lista4;
    // With 58 table rows and totals, page 2 gives 1 * 58 >= 58 and is left without head and
    // headings.
    if (lista4 && (page - 1) * geo_.rows >= table_->rowCount()) return;
    frameHead(page);
    ownHead(page);
    if (sheet_.frame == Frame::Lista4Block) {
        line(kMargin, geo_.headY, right(), geo_.headY);
        return;
    }
    printers_[size_t(bandOf(page))].drawHeadings(g(), geo_.headY);
    const double y = geo_.headY + (lista4 ? 4 : sheet_.ruleGap);
    line(kMargin, y, right(), y);
}

// Slots count from 1 on each page, so slot 1 stands at firstY. A row past the table is the totals
// line; without totals it draws nothing, which covers the single row that rowCount reports for an
// empty table.
void QUBRAlistPrintLayout::drawLine(int row, int slot) {
    QUBRAgraphics& gr = g();
    const QUBRAtablePrinter& printer = printers_[size_t(bandOf(pageNo()))];
    const double y = geo_.firstY + geo_.pitch * (slot - 1);
    const bool detail = row < table_->rowCount();
    if (!detail && !totals()) return;
    // Puts the colour back to black, so that text and rules drawn afterwards do not come out grey.
    const auto greyRule = [&](const QColor& grey, double at) {
        gr.setForeColor(grey);
        line(kMargin, at, right(), at);
        gr.setForeColor(Qt::black);
    };
    switch (sheet_.frame) {
        case Frame::Lista4:
            if (!detail) {
                // The rule goes 3 points under the baseline of the slot before: for slot 11, y is
                // 197, the rule is at 188 and the totals at 200.
                line(kMargin, y - geo_.pitch + 3, right(), y - geo_.pitch + 3);
                printer.drawTotals(gr, y + 3);
            } else {
                printer.drawRow(gr, row, y, figureSizeOf(row));
                if (slot % 5 == 0) greyRule(QColor(204, 204, 204), y + 2);
            }
            break;
        case Frame::Centred: {
            // A text may take the lines of its block that are empty in its column.
            const int block = blockRows(), at = (slot - 1) % block;
            const QUBRAtablePrinter::Block lines{at, block - 1 - at, geo_.pitch};
            detail ? printer.drawRow(gr, row, y, figureSizeOf(row), lines) : printer.drawTotals(gr, y);
            if (slot % blockRows() == 0) greyRule(QColor(0xAA, 0xAA, 0xAA), y + sheet_.ruleGap);
            break;
        }
        case Frame::TitleLeft:
        case Frame::Lista4Block:
            detail ? printer.drawRow(gr, row, y, figureSizeOf(row)) : printer.drawTotals(gr, y);
            break;
    }
}

int QUBRAlistPrintLayout::drawRow(int row, int slot) {
    drawLine(row, slot);
    return 1;
}

void QUBRAlistPrintLayout::pageFoot(int) {
    if (sheet_.frame != Frame::Lista4) return;
    g().setForeColor(Qt::black);
    // Placed by the page's capacity, 77 + 12 * 58 = 773, and not by the rows drawn, so a
    // part-filled page closes at the same height.
    const double y = geo_.firstY + geo_.pitch * geo_.rows;
    line(kMargin, y, right(), y);
}
