#include "statements/StatementPrintLayout.h"

#include <algorithm>
#include <QColor>
#include <QRect>

#include "lib/QUBRAformat.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QColor kBlack(0, 0, 0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBand(0xDD, 0xDD, 0xDD);
const QColor kSlipRule(0xCC, 0xCC, 0xCC);

// The column widths as shares of the page width less 20; they add up to 1.01, so the
// last edge stands a little past the right margin, as the statements always printed.
constexpr std::array<double, 8> kShares{0.07, 0.11, 0.47, 0.08, 0.08, 0.04, 0.08, 0.08};

// Balance boxes: six boxes 81 wide (neighbours share a point) from x 20, 40 high.
constexpr int kBoxLeft = 20;
constexpr int kBoxPitch = 80;
constexpr int kBoxWidth = 81;
constexpr int kBoxHeight = 40;
constexpr int kFigureRoom = 75;
// A figure starts this far right of its box's left edge: past the point the box shares with
// the one before it, and a point clear of it, so that no digit stands on the rule.
constexpr int kFigureLead = 2;
// Points at least between the title box and the texts beside it.
constexpr int kCaptionApart = 5;

// The seal box on a page `pageWidth` points wide, for a mark `markWidth` wide.
QRect sealRect(int pageWidth, int boxTop, int markWidth) {
    // 60 wide, ending 10 inside the printable width, left of the firm's frame.
    const int right = pageWidth - 10;
    int left = right - 60;
    // On a page narrower than the head was drawn for it narrows from the left rather than
    // cover the sixth balance box (sharing its edge as the boxes share theirs), keeping
    // room for its mark.
    const int sixthRight = kBoxLeft + 5 * kBoxPitch + kBoxWidth;
    left = std::min(std::max(left, sixthRight), right - markWidth - 4);
    return QRect(left, boxTop, right - left, kBoxHeight);
}

}  // namespace

std::array<int, 9> StatementPrintLayout::columnEdges(double width) {
    std::array<int, 9> e{};
    e[0] = 10;
    for (int n = 1; n < 9; ++n) e[n] = e[n - 1] + int((int(width) - 20) * kShares[n - 1]);
    return e;
}

QString StatementPrintLayout::pageLabel(int page, int total) {
    const auto two = [](int n) { return (QStringLiteral("00") + QString::number(n)).right(2); };
    return QStringLiteral("Page ") + two(page) + u'/' + two(total);
}

QUBRAprintLayout::Pages StatementPrintLayout::pagesFor(QSizeF page) const {
    const int bottom = int(page.height()) - kBottomReserve;
    countedWidth_ = page.width();
    const int first = rowsBetween(firstTop(), bottom, kPitch), later = rowsBetween(kLaterTop, bottom, kPitch);
    // A statement without lines takes its one row for its mark.
    if (data_.rows.isEmpty()) return paginate(0, first, later);
    return paginateByPlaces(first, later);
}

int StatementPrintLayout::nameRoom() const {
    const std::array<int, 9> e = columnEdges(countedWidth_);
    return e[3] - e[2] - 3;
}

int StatementPrintLayout::placesOf(int row) const {
    if (data_.rows.isEmpty() || data_.rows[row].memo) return 1;
    return cellRows(data_.lines[data_.rows[row].line].name, QString(), 9, nameRoom(), kPitch);
}

void StatementPrintLayout::beginPrint() {
    edges_ = columnEdges(g().Width());
    repeats_ = StatementRepeats();
    carriedOnly_ = false;
    lastSlot_ = 0;
    g().setForeColor(kBlack);
    g().setBold(false);
    g().setUnderline(false);
}

void StatementPrintLayout::pageHead(int page) {
    drawHead(page);
    g().setTextSize(9);
    g().setForeColor(kBlack);
}

int StatementPrintLayout::drawRow(int row, int slot) {
    const int y = top(pageNo()) + (slot - 1) * kPitch;
    const int places = placesOf(row);
    lastSlot_ = slot + places - 1;
    QUBRAgraphics& gr = g();
    gr.setForeColor(kBlack);
    if (data_.rows.isEmpty()) {
        // A month with balances but no line: its head and this mark make the statement.
        carriedOnly_ = true;
        gr.setTextSize(9);
        text(QStringLiteral("【繰越のみ】"), x(3), y);
        return 1;
    }
    const StatementPrintData::Row& r = data_.rows[row];
    const StatementPrintData::Line& ln = data_.lines[r.line];
    if (r.memo) {
        // Fitted from where it starts to the grid's right edge, so it stays on the page.
        cellAt(QStringLiteral("【") + ln.memo + QStringLiteral("】"), x(3), 9, x(9) - x(3),
               bandDown(y, 9, kPitch), kMemoWhat);
        return 1;
    }
    const StatementRepeats::Cells cells = repeats_.next(ln, slot == 1);
    if (!cells.number.isEmpty() && slot != 1) {
        gr.setForeColor(kSlipRule);
        line(x(2), y - 10, x(9), y - 10);
        gr.setForeColor(kBlack);
    }
    const auto left = [&](const QString& s, int from, int to) {
        fitWithin(s, 9, to - from - 3);
        text(s, from, y);
    };
    const auto right = [&](const QString& s, int from, int to) {
        fitWithin(s, 9, to - from - 3);
        textRight(s, to, y);
    };
    left(cells.date, x(1), x(2));
    left(cells.number, x(2), x(3));
    // The name on the lines its rows hold, clear of the unit price after it.
    cellAt(ln.name, x(3), 9, nameRoom(), bandDown(y, 9, places * kPitch), kProductWhat);
    right(ln.unitPrice, x(4), x(5));
    right(ln.quantity, x(5), x(6));
    left(ln.unit, x(6), x(7));
    right(ln.amount, x(7), x(8));
    right(ln.tax, x(8), x(9));
    return places;
}

void StatementPrintLayout::pageFoot(int page) {
    if (carriedOnly_) return;
    g().setForeColor(kBlack);
    const int y = top(page) + (lastSlot_ - 1) * kPitch + 5;
    line(10, y, x(9), y);
}

void StatementPrintLayout::titleBox(const QString& title, const QString& widest) {
    QUBRAgraphics& gr = g();
    gr.setTextSize(12);
    const int wt = width(widest);
    gr.setForeColor(kBlack);
    fillRect(350, 10, wt + 20, 25);
    gr.setForeColor(kWhite);
    text(title, int(360 + (wt - gr.StringWidth(title)) / 2), 25);
    gr.setForeColor(kBlack);
    const QString label = pageLabel(pageNo(), pages().total);
    const int at = put(Place{10, 15, 10, Place::PageRight}, label);
    heading_ = {QRectF(350, 10, wt + 20, 25), QRectF(at, 15 - inkAbove(10), width(label), 10)};
}

QRectF StatementPrintLayout::caption(const QString& s) {
    const int right = int(g().Width()) - 10;
    const int room = right - int(heading_.value(0).right()) - kCaptionApart;
    const int at = putFitted(Place{10, 30, 10, Place::PageRight}, s, room);
    const double size = g().TextSize();
    return QRectF(at, 30 - inkAbove(size), width(s), size);
}

void StatementPrintLayout::nameBeforeTitle(const QString& s, double x, double y, double size) {
    const int room = int(heading_.value(0).left()) - kCaptionApart - int(x) - 1;
    const Fitted f = fitDrawn(s, size, room, [](int lines) { return lines == 1; });
    text(f.text, x, y);
}

void StatementPrintLayout::balanceBoxes(int boxTop, const QStringList& labels) {
    QUBRAgraphics& gr = g();
    gr.setForeColor(kBand);
    fillRect(kBoxLeft, boxTop, 480, 20);
    gr.setForeColor(kBlack);
    const QVector<QUBRAcurrency> figures = data_.boxFigures();
    for (int i = 0; i < 6; ++i) {
        const int left = kBoxLeft + i * kBoxPitch;
        rect(left, boxTop, kBoxWidth, kBoxHeight);
        const int end = left + kFigureRoom;
        put(Place{double(end), double(boxTop + 15), 10, Place::Right}, labels.value(i));
        putFitted(Place{double(end), double(boxTop + 35), 10, Place::Right},
                  QUBRAformat::number(figures[i], u"###,###,###,##0;-###,###,###,##0"),
                  kFigureRoom - kFigureLead);
    }
    line(kBoxLeft, boxTop + 20, kBoxLeft + 480, boxTop + 20);
}

void StatementPrintLayout::sealBox(int boxTop, int markBaseline) {
    QUBRAgraphics& gr = g();
    const QString seal = QStringLiteral("印");
    gr.setTextSize(20);
    const int mark = width(seal);
    const QRect box = sealRect(int(gr.Width()), boxTop, mark);
    gr.setForeColor(kBlack);
    rect(box.x(), box.y(), box.width(), box.height());
    gr.setForeColor(kBand);
    text(seal, box.x() + (box.width() - mark) / 2, markBaseline);
    gr.setForeColor(kBlack);
}

void StatementPrintLayout::headings(int h) {
    QUBRAgraphics& gr = g();
    gr.setTextSize(9);
    gr.setForeColor(kBlack);
    text(QStringLiteral("日付"), x(1), h);
    text(QStringLiteral("No"), x(2), h);
    text(QStringLiteral("品名"), x(3), h);
    textRight(QStringLiteral("単価"), x(5), h);
    textRight(QStringLiteral("数量"), x(6), h);
    textRight(QStringLiteral("金額"), x(8), h);
    textRight(QStringLiteral("消費税"), x(9), h);
    line(x(1), h + 3, x(9), h + 3);
}
