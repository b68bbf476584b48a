#include "lib/QUBRAprintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAfont.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtablePrinter.h"
#include "lib/QUBRAtext.h"

QUBRAprintLayout::Pages QUBRAprintLayout::paginate(int rows, int rowsFirst, int rowsLater) {
    Pages p;
    p.rowsFirst = rowsFirst;
    p.rowsLater = rowsLater;
    // No page total is divided out of a page that holds no row.
    if (p.holdRows())
        p.total = qMax(1, int(QUBRAnumCeil(double(rows - rowsFirst) / double(rowsLater)) + 1.0));
    return p;
}

QUBRAprintLayout::Pages QUBRAprintLayout::paginateByPlaces(int first, int later) const {
    Pages p;
    p.rowsFirst = first;
    p.rowsLater = later;
    int slot = 1;
    for (int row = 0, n = rowCount(); row < n; ++row) {
        const int places = placesOf(row);
        // As print() breaks: after a page is full, or before a row that would pass its end.
        if (slot > 1 && slot - 1 + places > (p.total == 1 ? first : later)) {
            ++p.total;
            slot = 1;
        }
        if (places > (p.total == 1 ? first : later)) return {};
        slot += places;
    }
    return p;
}

int QUBRAprintLayout::rowsBetween(int top, int bottom, int pitch) {
    return int((bottom - top) / double(pitch));
}

bool QUBRAprintLayout::fits(QSizeF page, QPointF paperOrigin) const {
    if (!pagesFor(page).holdRows()) {
        QUBRAprintJob::errorNotice(
            QStringLiteral("用紙が小さすぎるため，明細を印刷できません。\n"
                           "ページ設定で用紙の大きさと余白を確認してください。"));
        return false;
    }
    const QStringList unfit = unfitted(page, paperOrigin);
    if (unfit.isEmpty()) return true;
    QUBRAprintJob::errorNotice(
        QStringLiteral("次の文字が長すぎて印刷する場所に収まらないため，印刷できません。\n") +
        QStringLiteral("・") + unfit.join(QStringLiteral("\n・")) +
        QStringLiteral("\n文字を短くするか，行を分けてから印刷してください。"));
    return false;
}

QStringList QUBRAprintLayout::unfitted(QSizeF page, QPointF paperOrigin) const {
    unfit_.clear();
    if (pagesFor(page).holdRows()) {
        // Every page drawn where nothing comes out: the blocks and cells note what they cannot
        // hold, a line's memo on the last page as much as the addresses at the top of the first.
        // On the paper where the print will be: a form's places are the paper's, not the area's.
        QUBRArecorderGraphics trial(page.width(), page.height());
        trial.setPaperOrigin(paperOrigin);
        const_cast<QUBRAprintLayout*>(this)->print(trial);
    }
    QStringList out = std::exchange(unfit_, {});
    out.removeDuplicates();
    return out;
}

namespace {

// What kind of letters a character is of, for where a Japanese line may break: a word of one
// kind (a katakana name with its ー, a run of figures and Latin letters such as 1-9-2 or
// 03-1234) is kept whole where a break between kinds or at a space is near enough.
enum class Kind { Space, Han, Hiragana, Katakana, Latin, Other };

Kind kindOf(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\u3000') return Kind::Space;
    if (u == u'ー' || (u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F)) return Kind::Katakana;
    if (u >= 0x3040 && u <= 0x309F) return Kind::Hiragana;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == u'々' || u == u'〆' ||
        c.isSurrogate())
        return Kind::Han;
    if (c.isLetterOrNumber() || u == u'-' || u == u'－' || u == u'.' || u == u'@' || u == u'_' || u == u'/' ||
        u == u'#' || u == u'&')
        return Kind::Latin;
    return Kind::Other;
}

// A line may not begin with a closing mark, a small kana or a sound mark, nor end with an
// opening mark (the Japanese rule of line starts and ends).
bool mayBreakBefore(const QString& s, qsizetype i) {
    static const QString noStart = QStringLiteral(
        "ー・、。，．,.)）」』】〕〉》ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ!?！？:：;；%"
        "％ｰ･");
    static const QString noEnd = QStringLiteral("(（「『【〔〈《");
    if (i <= 0 || i >= s.size()) return true;
    if (s.at(i).isLowSurrogate()) return false;
    return !noStart.contains(s.at(i)) && !noEnd.contains(s.at(i - 1));
}

// The line in pieces each at most `room` wide. A piece ends, in this order of choice, after the
// last space that leaves words before it (where filled, no earlier than half the piece);
// where two kinds of letters meet (a line start the rule allows) no earlier than half the
// piece; where the rule allows a line to start and not inside a Latin word; else after the
// last character that fits (one at least, a pair of surrogates whole). Packed, only the last
// two choices are made: each piece as full as the rule allows; dense, only the last.
// With `most` above 0, only that many pieces are made, what is left after them the last.
QStringList broken(const QString& line, int room, const std::function<int(const QString&)>& width,
                   QUBRAprintLayout::Fill fill, qsizetype most = 0) {
    const bool filled = fill != QUBRAprintLayout::Fill::Natural;
    const bool dense = fill == QUBRAprintLayout::Fill::Dense;
    const bool packed = fill == QUBRAprintLayout::Fill::Packed || dense;
    QStringList out;
    QString rest = line;
    while (rest.size() > 1 && (most <= 0 || out.size() < most) && width(rest) > room) {
        // The longest start that fits, found by halves: a longer start is never narrower.
        qsizetype fit = 1, over = rest.size();  // fit holds (or is the one letter), over does not
        while (over - fit > 1) {
            const qsizetype mid = (fit + over) / 2;
            (width(rest.left(mid)) <= room ? fit : over) = mid;
        }
        if (fit < rest.size() && rest.at(fit).isLowSurrogate()) fit = fit > 1 ? fit - 1 : fit + 1;
        qsizetype cut = 0;
        for (qsizetype i = fit; !packed && i > (filled ? std::max<qsizetype>(1, fit / 2) : 1) && cut == 0;
             --i)
            if (kindOf(rest[i - 1]) == Kind::Space && !QUBRAtrimAll(rest.left(i)).isEmpty()) cut = i;
        for (qsizetype i = std::min(fit, rest.size() - 1); !packed && i > fit / 2 && cut == 0; --i) {
            const Kind before = kindOf(rest[i - 1]), after = kindOf(rest[i]);
            if (before != after && !(before == Kind::Han && after == Kind::Hiragana) &&
                mayBreakBefore(rest, i))
                cut = i;
        }
        for (qsizetype i = std::min(fit, rest.size() - 1); !dense && i >= 1 && cut == 0; --i)
            if (mayBreakBefore(rest, i) &&
                !(kindOf(rest[i - 1]) == Kind::Latin && kindOf(rest[i]) == Kind::Latin))
                cut = i;
        if (cut == 0) cut = fit;
        if (cut >= rest.size()) break;
        out << rest.left(cut);
        rest = rest.mid(cut);
    }
    out << rest;
    return out;
}

}  // namespace

QUBRAprintLayout::Fitted QUBRAprintLayout::fitBlock(const QString& text, double start, int room,
                                                    const std::function<bool(int lines)>& high,
                                                    const QString& what) {
    return fitBlock(
        text, start, [room](int) { return room; }, high, what);
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitBlock(const QString& text, double start, const LineRoom& room,
                                                    const std::function<bool(int lines)>& high,
                                                    const QString& what) {
    const Fitted f = fitDown(text, start, room, high);
    if (!f.whole) notFitting(what);
    return f;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitDrawn(const QString& text, double start, const LineRoom& room,
                                                    const std::function<bool(int lines)>& high) {
    Fitted f = fitDown(text, start, room, high);
    // At the readable size its lines filled before a space that would end one early, where
    // that saves the lines its place lacks.
    if (!f.whole) {
        const Fitted filled =
            laidOut(brokenByRoom(QUBRAgraphics::lines(text), room, Fill::Filled), room, high);
        if (filled.whole) return filled;
    }
    // Smaller than can be read well rather than not at all: at each size broken where its
    // place needs it, down to the smallest size, where it is drawn as it then stands.
    for (double size = f.size - 0.5; !f.whole && size >= kSmallestTextSize; size -= 0.5) {
        g_->setTextSize(size);
        f = laidOut(brokenByRoom(QUBRAgraphics::lines(text), room), room, high);
        f.size = size;
    }
    return f;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitDrawn(const QString& text, double start, int room,
                                                    const std::function<bool(int lines)>& high) {
    return fitDrawn(
        text, start, [room](int) { return room; }, high);
}

namespace {

// A layout that only measures: the cells of a table printer fitted as a layout's are.
class CellMeasure final : public QUBRAprintLayout {
public:
    QString title() const override { return {}; }

protected:
    Pages pagesFor(QSizeF) const override { return {}; }
    int rowCount() const override { return 0; }
    void pageHead(int) override {}
    int drawRow(int, int) override { return 1; }
};

// Drawn where a cell's words are cut at its column's end: they go on.
const QString kGoesOn = QStringLiteral("…");

}  // namespace

QUBRAprintLayout::Fitted QUBRAprintLayout::fitCell(const QString& s, double start, int room,
                                                   const RowBand& band, const QString& what) {
    const Fitted f = fitCellDown(s, start, room, band, kSmallestTextSize);
    if (!f.whole) notFitting(what);
    return f;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitCellOn(QUBRAgraphics& g, const QString& s, double start,
                                                     int room, const RowBand& band, double floor) {
    CellMeasure measure;
    QUBRAprintLayout& layout = measure;
    layout.g_ = &g;
    return layout.fitCellDown(s, start, room, band, floor);
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitCellDown(const QString& s, double start, int room,
                                                       const RowBand& band, double floor) {
    // Measured in whole points: a line that measures `room` less one ends before the column's end.
    const auto high = [this, &band](int lines) {
        return lines == 1 ||
               (lines - 1) * cellPitch(g_->TextSize()) + g_->TextSize() <= band.bottom - band.top + 1e-6;
    };
    // Nothing to draw fits in any room, however little the cells before it leave.
    if (QUBRAtrimAll(s).isEmpty()) {
        g_->setTextSize(start);
        Fitted none;
        none.size = start;
        none.lines = 1;
        return none;
    }
    const int r = room - 1;
    const LineRoom each = [r](int) { return r; };
    const QStringList one{QUBRAgraphics::lines(s).join(u' ')};
    Fitted f = fitDown(one.first(), start, each, high);
    if (f.whole) return f;
    // At each size its lines broken where its words part, then filled, then as full as the
    // rule of line starts allows, before the next smaller size.
    const double least = std::min(start, kReadableTextSize);
    // Where the lines the band holds, each full to its end, are narrower than the words, no way
    // of breaking them holds them at that size (each line measured in whole points, less than one
    // point short of its letters, and a point more for what kerning may take).
    const auto tooLong = [&] {
        int most = 1;
        while (high(most + 1)) ++most;
        return g_->StringWidth(one.first()) > most * (r + 1.0) + 1;
    };
    for (double size = least; size >= floor - 1e-9; size -= 0.5) {
        g_->setTextSize(size);
        if (tooLong()) continue;
        for (const Fill fill : {Fill::Natural, Fill::Filled, Fill::Packed}) {
            if (size == least && fill == Fill::Natural) continue;  // fitDown's last try
            f = laidOut(brokenByRoom(one, each, fill), each, high);
            if (f.whole) return f;
        }
    }
    // At the floor every letter rather than a line that starts as the rule would have it.
    g_->setTextSize(floor);
    if (!tooLong()) {
        f = laidOut(brokenByRoom(one, each, Fill::Dense), each, high);
        if (f.whole) return f;
    }
    // Even so too long: at the floor on the lines the band holds, the last cut at the column's
    // end with a mark that it goes on, never past its room.
    QStringList lines = brokenByRoom(one, each, Fill::Packed);
    int held = 1;
    while (held < lines.size() && high(held + 1)) ++held;
    QString last = lines.mid(held - 1).join(QString());
    lines = lines.mid(0, held - 1);
    while (!last.isEmpty() && width(last + kGoesOn) > r) {
        last.chop(1);
        if (!last.isEmpty() && last.back().isHighSurrogate()) last.chop(1);
    }
    lines << last + kGoesOn;
    f = laidOut(lines, each, high);
    f.whole = false;
    return f;
}

int QUBRAprintLayout::cellRows(const QString& s, const QString& font, double start, int room, double pitch,
                               int most) {
    QUBRArecorderGraphics measure(1, 1);
    if (!QUBRAcheckExistFont(font).isEmpty()) measure.setTextFont(font);
    const double size = std::min(start, kReadableTextSize);
    measure.setTextSize(size);
    const auto wide = [&measure](const QString& t) { return int(measure.StringWidth(t)); };
    const QString one = QUBRAgraphics::lines(s).join(u' ');
    if (wide(one) <= room - 1) return 1;
    const auto lines = double(broken(one, room - 1, wide, Fill::Natural).size());
    for (int rows = 1; rows < most; ++rows)
        if ((lines - 1) * cellPitch(size) + size <= rows * pitch - kRowsApart) return rows;
    return most;
}

double QUBRAprintLayout::cellBaseline(const Fitted& f, const RowBand& band, int line) {
    if (f.lines <= 1) return band.baseline;
    const double pitch = cellPitch(f.size);
    const double first = std::max(band.baseline - (f.lines - 1) * pitch, band.top + inkAbove(f.size));
    return first + line * pitch;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::cellAt(const QString& s, double x, double start, int room,
                                                  const RowBand& band, const QString& what) {
    const Fitted f = fitCell(s, start, room, band, what);
    const QStringList lines = QUBRAgraphics::lines(f.text);
    for (qsizetype i = 0; i < lines.size(); ++i) text(lines[i], x, cellBaseline(f, band, int(i)));
    return f;
}

QStringList QUBRAprintLayout::brokenByRoom(const QStringList& lines, const LineRoom& room,
                                           Fill filled) const {
    // Each piece takes the room of the place it goes to; a piece that goes on from a line
    // indented by spaces stands as far in as that line's words.
    QStringList further;
    for (const QString& l : lines) {
        qsizetype spaces = 0;
        while (spaces < l.size() && (l[spaces] == u' ' || l[spaces] == u'\u3000')) ++spaces;
        const QString indent = spaces < l.size() ? l.left(spaces) : QString();
        QString rest = l;
        for (;;) {
            // Only the first piece is made here: the rest goes to the next place's room.
            const QStringList pieces = broken(
                rest, room(int(further.size())), [this](const QString& s) { return width(s); }, filled, 1);
            further << pieces.first();
            if (pieces.size() < 2) break;
            rest = pieces.at(1);
            if (indent.isEmpty()) continue;
            // Not where the indent would leave the next place no room for a word.
            const QString indented = indent + rest;
            const QStringList next = broken(
                indented, room(int(further.size())), [this](const QString& s) { return width(s); }, filled,
                1);
            if (!QUBRAtrimAll(next.first()).isEmpty()) rest = indented;
        }
    }
    return further;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::laidOut(const QStringList& lines, const LineRoom& room,
                                                   const std::function<bool(int lines)>& high) const {
    Fitted f;
    f.whole = high(int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int w = width(lines[i]);
        f.width = qMax(f.width, w);
        if (w > room(int(i))) f.whole = false;
    }
    f.text = lines.join(QChar(13));
    f.size = g_->TextSize();
    f.lines = int(lines.size());
    return f;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::fitDown(const QString& text, double start, const LineRoom& room,
                                                   const std::function<bool(int lines)>& high) {
    const QStringList lines = QUBRAgraphics::lines(text);
    const double least = qMin(start, kReadableTextSize);
    double size = start;
    g_->setTextSize(size);
    Fitted f = laidOut(lines, room, high);
    while (!f.whole && size - 0.5 >= least) {
        g_->setTextSize(size -= 0.5);
        f = laidOut(lines, room, high);
    }
    if (!f.whole) f = laidOut(brokenByRoom(lines, room), room, high);
    return f;
}

QUBRAprintLayout::LineRoom QUBRAprintLayout::roomBeside(double x, double baseline, int room,
                                                        const QVector<QRectF>& boxes, double apart,
                                                        double pitch) const {
    return [this, x, baseline, room, boxes, apart, pitch](int line) {
        const double size = g_->TextSize();
        const double at = baseline + line * (pitch > 0 ? pitch : g_->TextHeight());
        const double top = at - inkAbove(size), bottom = at + inkBelow(size);
        int r = room;
        for (const QRectF& b : boxes)
            if (b.right() > x && top < b.bottom() + apart && bottom > b.top() - apart)
                r = qMin(r, int(b.left() - apart - x));
        return r;
    };
}

QString QUBRAprintLayout::brokenBlock(const QString& s, int room) const {
    return brokenByRoom(QUBRAgraphics::lines(s), [room](int) { return room; }).join(QChar(13));
}

int QUBRAprintLayout::leastWidth(const QString& s, int lines, int room) const {
    const auto holds = [&](int w) { return QUBRAgraphics::lines(brokenBlock(s, w)).size() <= lines; };
    if (!holds(room)) return 0;
    int low = 0, high = room;  // low does not hold, high does
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (holds(mid) ? high : low) = mid;
    }
    return high;
}

std::pair<double, double> QUBRAprintLayout::shareWidth(const QString& left, double leftStart,
                                                       const QString& right, double rightStart, int room) {
    const auto wide = [this](const QString& s, double size) {
        g_->setTextSize(size);
        return blockWidth(s);
    };
    double a = leftStart, b = rightStart;
    while (wide(left, a) + wide(right, b) > room) {
        const bool canA = a - 0.5 >= kReadableTextSize, canB = b - 0.5 >= kReadableTextSize;
        if (canB && (b >= a || !canA))
            b -= 0.5;
        else if (canA)
            a -= 0.5;
        else
            break;
    }
    return {a, b};
}

QUBRAprintLayout::Beside QUBRAprintLayout::beside(const QString& left, double leftStart, const QString& right,
                                                  double rightStart, int room,
                                                  const std::function<bool(int lines)>& high,
                                                  const QString& leftWhat, const QString& rightWhat) {
    Beside b;
    const auto [leftSize, rightSize] = shareWidth(left, leftStart, right, rightStart, room);
    g_->setTextSize(leftSize);
    b.leftSize = leftSize;
    b.leftWidth = blockWidth(left);
    if (b.leftWidth > room) notFitting(leftWhat);
    b.right = fitBlock(right, rightSize, room - b.leftWidth, high, rightWhat);
    return b;
}

QUBRAprintLayout::Fitted QUBRAprintLayout::ownBeside(const QString& customer, double customerStart,
                                                     const QString& own, double ownStart, int room,
                                                     const std::function<bool(int lines)>& high) {
    g_->setTextSize(kReadableTextSize);
    const int need = std::min(blockWidth(own), room * 2 / 3);
    const QString measured = brokenBlock(customer, room - need);
    return beside(measured, customerStart, own, ownStart, room, high, QString(),
                  QStringLiteral("自社の住所つきの会社名"))
        .right;
}

double QUBRAprintLayout::blockHeight(int lines) const {
    return (lines - 1) * g_->TextHeight() + g_->TextSize();
}

QUBRAprintLayout::Fitted QUBRAprintLayout::rightBlock(const QString& s, double size, int left, int right,
                                                      double top, double baseline, double bottom,
                                                      const QString& what, bool whole) {
    const Fitted f = fitBlock(
        s, size, right - left, [&](int lines) { return blockHeight(lines) <= bottom - top; }, what);
    const double h = g_->TextHeight(), at = g_->TextSize();
    const double y = qMax(top + inkAbove(at), qMin(baseline, bottom - (f.lines - 1) * h - inkBelow(at)));
    int wide = 0;
    for (const QString& l : QUBRAgraphics::lines(f.text))
        wide = qMax(wide, whole ? int(std::ceil(g_->StringWidth(l))) : width(l));
    text(f.text, right - wide, y);
    return f;
}

double QUBRAprintLayout::boxEnd(int lines, double baseline, double usual, const QString& under, double bottom,
                                double underSize) {
    const double own = baseline + (lines - 1) * g_->TextHeight() + inkBelow(g_->TextSize()) + kFrameApart;
    const double size = g_->TextSize();
    g_->setTextSize(underSize);
    const double need = blockHeight(int(QUBRAgraphics::lines(under).size())) + 1;
    g_->setTextSize(size);
    return qMax(own, qMin(usual, bottom - need));
}

void QUBRAprintLayout::notFitting(const QString& what) const {
    if (!what.isEmpty()) unfit_ << what;
}

bool QUBRAprintLayout::print(QUBRAgraphics& g, const StopCheck& stop, StopAt at) {
    g_ = &g;
    pages_ = pagesFor(QSizeF(g.Width(), g.Height()));
    pieces_ = {0};
    page_ = 1;
    beginPrint();
    const int n = rowCount();
    int slot = 1;
    bool breakDue = false;
    for (int row = 0; row < n && pages_.holdRows(); ++row) {
        // A row that would pass the page's end starts the next page whole.
        if (slot > 1 && slot - 1 + placesOf(row) > (page_ == 1 ? pages_.rowsFirst : pages_.rowsLater)) {
            pageFoot(page_);
            ++page_;
            breakDue = true;
            slot = 1;
        }
        // The page is broken only when another row follows, so no blank sheet ends the job.
        if (breakDue) {
            if (at == StopAt::PageBreak && stop && stop(g)) {
                g_ = nullptr;
                return false;
            }
            g.NextPage();
            breakDue = false;
        }
        if (at == StopAt::EveryRow && stop && stop(g)) {
            g_ = nullptr;
            return false;
        }
        if (slot == 1) pageHead(page_);
        slot += drawRow(row, slot);
        if (slot > (page_ == 1 ? pages_.rowsFirst : pages_.rowsLater)) {
            pageFoot(page_);
            ++page_;
            breakDue = true;
            slot = 1;
        }
    }
    if (slot > 1) pageFoot(page_);
    g_ = nullptr;
    return true;
}

void QUBRAprintLayout::text(const QString& s, double x, double y) {
    for (int off : pieces_) g_->DrawString(s, x, y + off);
}

void QUBRAprintLayout::textRight(const QString& s, double right, double y) {
    for (int off : pieces_) g_->DrawString(s, int(right - g_->StringWidth(s)), y + off);
}

void QUBRAprintLayout::line(double x1, double y1, double x2, double y2) {
    for (int off : pieces_) g_->DrawLine(x1, y1 + off, x2, y2 + off);
}

void QUBRAprintLayout::rect(double x, double y, double w, double h) {
    for (int off : pieces_) g_->DrawRect(x, y + off, w, h);
}

void QUBRAprintLayout::fillRect(double x, double y, double w, double h) {
    for (int off : pieces_) g_->FillRect(x, y + off, w, h);
}

int QUBRAprintLayout::put(const Place& p, const QString& s) {
    g_->setTextSize(p.size);
    return placeAtSize(p, s);
}

int QUBRAprintLayout::putFitted(const Place& p, const QString& s, int room) {
    fitWithin(s, p.size, room);
    return placeAtSize(p, s);
}

int QUBRAprintLayout::placeAtSize(const Place& p, const QString& s) {
    if (p.anchor == Place::Right) {
        const int x = int(p.x - g_->StringWidth(s));
        text(s, x, p.y);
        return x;
    }
    if (p.anchor == Place::PaperMm || p.anchor == Place::PaperMmEnd) {
        const QPointF at = paperMm(p.x, p.y);
        const double x = p.anchor == Place::PaperMm ? at.x() : at.x() - g_->StringWidth(s);
        text(s, x, at.y());
        return int(x);
    }
    const int x = p.anchor == Place::PageRight ? int(g_->Width()) - int(p.x) - blockWidth(s) : int(p.x);
    text(s, x, p.y);
    return x;
}

QString QUBRAprintLayout::fitFigure(const QString& s, double left, double right, double size) {
    const QString figure = s.trimmed();
    QUBRAtablePrinter::Style style;
    style.textSize = size;
    style.smallestSize = kSmallestTextSize;
    // Less a point, as it is drawn from a whole point.
    g_->setTextSize(QUBRAtablePrinter::fittedSize(*g_, figure,
                                                  right - left - QUBRAtablePrinter::kFigureApart - 1, style));
    return figure;
}

int QUBRAprintLayout::figureAt(const QString& s, double left, double right, double y, double size) {
    const QString figure = fitFigure(s, left, right, size);
    const int x = int(right - g_->StringWidth(figure));
    text(figure, x, y);
    return x;
}

QString QUBRAprintLayout::ownAddress(const QString& printGadd) {
    if (!QUBRAtrimAll(printGadd).isEmpty()) return printGadd;
    return QStringLiteral("\r\r自社住所が設定されていません");
}

void QUBRAprintLayout::usePrintFont(const QString& setting) {
    if (!QUBRAcheckExistFont(setting).isEmpty()) g_->setTextFont(setting);
}

int QUBRAprintLayout::width(const QString& s) const {
    return int(g_->StringWidth(s));
}

int QUBRAprintLayout::blockWidth(const QString& s) const {
    int widest = 0;
    for (const QString& line : QUBRAgraphics::lines(s)) widest = qMax(widest, width(line));
    return widest;
}
