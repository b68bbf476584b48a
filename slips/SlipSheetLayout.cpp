#include "slips/SlipSheetLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipNumberTexts.h"

namespace {

using Place = QUBRAprintLayout::Place;

// Page heading: page number, date and slip number at the right edge.
constexpr Place kPageLine{10, 15, 10, Place::PageRight};
constexpr Place kDate{10, 28, 10, Place::PageRight};
constexpr Place kSlipNumber{10, 41, 10, Place::PageRight};
// The title, white in a black box 10 points wider than its text on each side.
constexpr Place kTitle{350, 25, 12};
constexpr int kTitleBoxTop = 10, kTitleBoxHeight = 25, kTitlePadding = 10, kTitleGap = 5;
// Own company block at the right edge, framed 5 points beyond its text.
constexpr Place kOwnCompany{10, 61, SlipSheetLayout::kOwnCompanySize, Place::PageRight};
constexpr int kOwnFrameTop = 45, kOwnFrameLine = 12, kOwnFramePadding = 8, kOwnFrameMargin = 5;
// Addressee at the left; its lines shrink to stay 5 points clear of what stands right of them.
constexpr Place kZip{60, 30, 11};
constexpr Place kAddress{60, 42, 11};
constexpr Place kAddress3{60, 54, 11};
constexpr Place kAddresseeName{60, 78, 11};
constexpr int kClearance = 5;
// Later pages: the addressee's name alone.
constexpr Place kLaterName{10, 35, 11};
// Table: titles 15 points above the first row, the top rule 12 above it, rules between the margins.
constexpr int kRuleAbove = 12, kFootMargin = 10, kRuleInset = 10;

const double kFractions[8] = {0.07, 0.11, 0.47, 0.08, 0.08, 0.04, 0.08, 0.08};

bool blank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty();
}

}  // namespace

SlipSheetLayout::Stops SlipSheetLayout::columnStops(int W) {
    Stops s{};
    const int P = W - 20;
    s[0] = int(P * 0.0);
    s[1] = int(P * 0.0 + 10);
    for (int k = 2; k <= 9; ++k) s[k] = int(double(P) * kFractions[k - 2] + double(s[k - 1]));
    return s;
}

QString SlipSheetLayout::numberCell(QUBRAcurrency value) {
    const QString t = SlipNumberTexts::numberText(value);
    return t.rightJustified(t.contains(u'.') ? 15 : 12, u' ');
}

QString SlipSheetLayout::amountCell(QUBRAcurrency value) {
    return SlipNumberTexts::wholeText(value).rightJustified(12, u' ');
}

QString SlipSheetLayout::yenText(QUBRAcurrency value) {
    return QStringLiteral("￥") + SlipNumberTexts::wholeText(value) + u'-';
}

QString SlipSheetLayout::lineNumber(double no, int row) {
    const long long number = no != 0 ? QUBRAdecimalUnits(no, 0, QUBRAroundMode::HalfAwayFromZero) : row;
    return u' ' + QString::number(number).rightJustified(2, u'0');
}

QString SlipSheetLayout::dateText(const QDate& day) {
    return QString::number(day.year()) + QStringLiteral("年") + QString::number(day.month()) +
           QStringLiteral("月") + QString::number(day.day()) + QStringLiteral("日");
}

QString SlipSheetLayout::termsText(const Terms& terms, const QString& open, const QString& close) {
    QString text;
    const std::pair<QString, QString> fields[] = {{QStringLiteral("有効期限"), terms.kigen},
                                                  {QStringLiteral("納期"), terms.nouki},
                                                  {QStringLiteral("納入場所"), terms.place},
                                                  {QStringLiteral("お支払条件"), terms.payment}};
    for (const auto& [label, value] : fields) {
        const QString half = QUBRAzenToHan(value);
        if (!blank(half)) text += open + label + close + half;
    }
    return text;
}

QUBRAprintLayout::Pages SlipSheetLayout::sheetPages(QSizeF page, int firstTop, int laterTop) const {
    const int bottom = int(page.height()) - kFootMargin;
    return placedPages(paginate(rowCount(), rowsBetween(firstTop, bottom, kRowPitch),
                                rowsBetween(laterTop, bottom, kRowPitch)),
                       int(page.width()));
}

QUBRAprintLayout::Pages SlipSheetLayout::placedPages(Pages p, int pageWidth) const {
    countedWidth_ = pageWidth;
    // A process row takes a place of its own under its line, and a long name its second
    // place: the pages are counted as the rows will fall, so the page total printed is the
    // pages printed.
    if (p.holdRows()) {
        int pageNo = 1, slot = 1;
        const auto held = [&] { return pageNo == 1 ? p.rowsFirst : p.rowsLater; };
        for (int row = 0; row < rowCount(); ++row) {
            const SlipPrintData::Row& r = slip_.rows[row];
            const int places = placesOf(row);
            if (places > held() && slot == 1) return {};
            if (slot > 1 && slot - 1 + places > held()) {
                ++pageNo;
                slot = 1;
            }
            slot += places + (!r.memo && slip_.sry.value(r.line).hasProcesses ? 1 : 0);
            if (slot > held() && row + 1 < rowCount()) {
                ++pageNo;
                slot = 1;
            }
        }
        p.total = pageNo;
    }
    return p;
}

int SlipSheetLayout::namePlaces(int line) const {
    const Stops c = columnStops(countedWidth_);
    return cellRows(productName(line), slip_.settings.printerFont, kCellSize, c[4] - c[2], kRowPitch);
}

int SlipSheetLayout::placesOf(int row) const {
    const SlipPrintData::Row& r = slip_.rows[row];
    return r.memo ? 1 : namePlaces(r.line);
}

void SlipSheetLayout::pageHeading(const QString& date, const QString& number, const QStringList& titles,
                                  const QString& measuring) {
    put(kPageLine, QStringLiteral("Page ") + SlipPrintData::lastTwo(pageNo()) + u'/' +
                       SlipPrintData::lastTwo(pages().total));
    put(kDate, date);
    const int S = put(kSlipNumber, QStringLiteral("伝票番号：") + number);
    g().setTextSize(kTitle.size);
    const int boxWidth = width(measuring) + 2 * kTitlePadding;
    titleBox(S > int(kTitle.x) + boxWidth ? int(kTitle.x) : S - boxWidth - kTitleGap, titles, measuring);
}

void SlipSheetLayout::titleBox(int left, const QStringList& titles, const QString& measuring) {
    QUBRAgraphics& g = this->g();
    g.setTextSize(kTitle.size);
    const int m = width(measuring);
    titleLeft_ = left;
    titleBox_ = QRectF(titleLeft_, kTitleBoxTop, m + 2 * kTitlePadding, kTitleBoxHeight);
    fillRect(titleLeft_, kTitleBoxTop, m + 2 * kTitlePadding, kTitleBoxHeight);
    g.setForeColor(QColor(255, 255, 255));
    // Each piece its own title, centred on the box.
    for (int i = 0; i < titles.size(); ++i)
        g.DrawString(titles[i], int(titleLeft_ + kTitlePadding + (m - g.StringWidth(titles[i])) / 2),
                     kTitle.y + pieceOffset(i));
    g.setForeColor(QColor(0, 0, 0));
}

int SlipSheetLayout::ownAndAddressee(const QString& printGadd, const SlipPrintData::Addressee& a,
                                     bool foldZip, const Beneath& beneath) {
    const QString own = ownAddress(printGadd);
    const QString lines3[] = {QStringLiteral("　") + a.add1 + a.add2, QStringLiteral("　") + a.add3,
                              QStringLiteral("　") + a.name + SlipPrintData::honorific(a.company)};
    const QChar cr(13);
    const int W = int(g().Width());
    // The addressee ends before the frame by the clearance, the frame 5 points outside the text.
    const int room = W - int(kOwnCompany.x) - kOwnFrameMargin - kClearance - int(kAddress.x) - 1;
    // The own company keeps the room it needs at the readable size: a long address goes on in
    // a further line, in the free place above the name, rather than take it. An own text too
    // long for that room itself leaves the addressee what it needs in those lines.
    const double apart = kAddress3.y - kAddress.y;
    const int freeLines = int(std::ceil((kAddresseeName.y - kAddress.y) / apart));
    g().setTextSize(kReadableTextSize);
    const int addressLeast = leastWidth(lines3[0] + cr + lines3[1], freeLines, room);
    // A name too long for any room left goes smaller on its own line rather than squeeze the
    // own company past a third of the band.
    const int ownNeed =
        addressLeast == 0
            ? blockWidth(own)
            : std::max(std::min(blockWidth(own), room / 3),
                       std::min(blockWidth(own), room - std::max(addressLeast, width(lines3[2]))));
    const QString besideBlock = brokenBlock(lines3[0] + cr + lines3[1] + cr + lines3[2], room - ownNeed);
    // The lines step as far as the frame reserves for each, so that however many there
    // are they stay inside it (the font's own line height is larger); smaller lines step less.
    const auto step = [this] { return std::min(double(kOwnFrameLine), g().TextSize() * 1.2); };
    const auto fitted = [&](int below) {
        const auto high = [&](int lines) {
            return kOwnCompany.y + (lines - 1) * step() + inkBelow(g().TextSize()) + 2 < below;
        };
        return beside(besideBlock, kAddress.size, own, kOwnCompany.size, room, high, QString(),
                      QStringLiteral("自社の住所つきの会社名"))
            .right;
    };
    const auto bottomOf = [&](const Fitted& f, int below) {
        return std::min(kOwnFrameTop + int((f.lines + 1) * step()) + kOwnFramePadding, below - 1);
    };
    int below = beneath.floor;
    Fitted f = fitted(below);
    // Over the text beneath it, it is fitted again to end above that.
    if (W - int(kOwnCompany.x) - f.width - kOwnFrameMargin < beneath.end + kClearance &&
        bottomOf(f, below) > beneath.top) {
        below = beneath.top;
        f = fitted(below);
    }
    const QStringList lines = QUBRAgraphics::lines(f.text);
    const int textLeft = W - int(kOwnCompany.x) - f.width;
    const int frameLeft = textLeft - kOwnFrameMargin;
    const double pitch = step();
    ownBottom_ = bottomOf(f, below);
    rect(frameLeft, kOwnFrameTop, f.width + 2 * kOwnFrameMargin, ownBottom_ - kOwnFrameTop);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) text(lines[i], textLeft, kOwnCompany.y + i * pitch);

    if (!QUBRAisBlank(a.zip1 + a.zip2)) {
        const QString zip = QStringLiteral("〒") + a.zip1 + u'-' + a.zip2;
        // Clear of the title box beside it, however long the code was typed.
        lineBefore(kZip, foldZip ? QUBRAtrimAll(QUBRAzenToHan(zip)) : zip,
                   int(titleBox_.left()) - kClearance);
    }
    // The address lines, a further one in the free place above the name where one is needed,
    // keep clear of the title's filled box and the own company's frame beside them.
    const QVector<QRectF> boxes{
        titleBox_, QRectF(frameLeft, kOwnFrameTop, f.width + 2 * kOwnFrameMargin, ownBottom_ - kOwnFrameTop)};
    const Fitted address =
        fitDrawn(lines3[0] + cr + lines3[1], kAddress.size,
                 roomBeside(kAddress.x, kAddress.y, W - int(kOwnCompany.x) - int(kAddress.x), boxes,
                            kClearance, apart),
                 [&](int lines) { return kAddress.y + (lines - 1) * apart < kAddresseeName.y; });
    const QStringList addressLines = QUBRAgraphics::lines(address.text);
    for (qsizetype i = 0; i < addressLines.size(); ++i)
        if (!addressLines[i].isEmpty()) text(addressLines[i], kAddress.x, kAddress.y + i * apart);
    // The name's further lines keep clear of the address above them and of what stands beneath.
    const double addressBottom =
        kAddress.y + (address.lines - 1) * apart + inkBelow(address.size) + kFrameApart;
    const int under = beneath.under > 0 ? std::min(beneath.under, beneath.top) : beneath.top;
    nameBottom_ = nameBefore(kAddresseeName, lines3[2], frameLeft - kClearance,
                             std::max(kAddresseeName.y - inkAbove(kAddresseeName.size), addressBottom),
                             under - kFrameApart);
    return frameLeft;
}

double SlipSheetLayout::addresseeBottom() const {
    return std::max(nameBottom_, double(ownBottom_));
}

void SlipSheetLayout::lineBefore(const Place& at, const QString& s, int limit) {
    const Fitted f = fitDrawn(s, at.size, limit - int(at.x) - 1, [](int lines) { return lines == 1; });
    text(f.text, at.x, at.y);
}

double SlipSheetLayout::nameBefore(const Place& at, const QString& s, int limit, double top, double bottom) {
    const RowBand band{at.y, top, bottom};
    const Fitted f = fitCellOn(g(), s, at.size, limit - int(at.x), band, kSmallestTextSize);
    g().setTextSize(f.size);
    const QStringList lines = QUBRAgraphics::lines(f.text);
    double last = at.y;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        last = cellBaseline(f, band, int(i));
        text(lines[i], at.x, last);
    }
    return last + inkBelow(f.size);
}

void SlipSheetLayout::laterAddressee() {
    const SlipPrintData::Addressee a = slip_.addressee();
    // Beside the title box, clear above the table's titles.
    g().setTextSize(kCellSize);
    const double titlesTop = tableTop_ - kTitlesAbove - inkAbove(kCellSize);
    nameBefore(kLaterName, a.name + SlipPrintData::honorific(a.company), titleLeft_ - kClearance,
               kLaterName.y - inkAbove(kLaterName.size), titlesTop - kFrameApart);
}

void SlipSheetLayout::headedPage(int page, const QString& date, const QString& title, int firstTop,
                                 int laterTop, std::span<const ColumnTitle> titles,
                                 const std::function<void()>& firstPage) {
    pageHeading(date, slip_.head.X_Dno, {title}, title);
    if (page == 1) {
        firstPage();
        tableTop_ = firstTop;
    } else {
        tableTop_ = laterTop;
        laterAddressee();
    }
    tableFrame(titles, stops_, int(g().Height()) - kFootMargin);
}

void SlipSheetLayout::tableFrame(std::span<const ColumnTitle> titles, std::span<const int> stops,
                                 int bottom) {
    QUBRAgraphics& g = this->g();
    g.setTextSize(kCellSize);
    g.setForeColor(QColor(0, 0, 0));
    const int y = tableTop_ - kTitlesAbove;
    for (const ColumnTitle& t : titles) {
        const QString title = QString::fromUtf16(t.text);
        if (t.right)
            textRight(title, stops[t.column] - t.inset, y);
        else
            text(title, stops[t.column], y);
    }
    const int W = int(g.Width());
    line(kRuleInset, tableTop_ - kRuleAbove, W - kRuleInset, tableTop_ - kRuleAbove);
    line(kRuleInset, bottom, W - kRuleInset, bottom);
}

int SlipSheetLayout::drawRow(int row, int slot) {
    QUBRAgraphics& g = this->g();
    g.setForeColor(QColor(0, 0, 0));
    g.setTextSize(kCellSize);
    const int y = tableTop_ + (slot - 1) * kRowPitch;
    const SlipPrintData::Row& r = slip_.rows[row];
    int taken = 1;
    if (r.memo)
        memoRow(slip_.memos[r.line], y);
    else
        taken = lineRow(r.line, row, y);
    afterRow(row, y + (taken - 1) * kRowPitch);
    return taken;
}

SlipSheetLayout::Stops SlipSheetLayout::beginSheet() {
    QUBRAgraphics& g = this->g();
    g.setForeColor(QColor(0, 0, 0));
    g.setBold(false);
    g.setUnderline(false);
    usePrintFont(slip_.settings.printerFont);
    return columnStops(int(g.Width()));
}

QString SlipSheetLayout::productName(int line) const {
    QString name = slip_.lines[line].prodName;
    const SlipPrintData::SryLine sry = slip_.sry.value(line);
    if (sry.decided)
        name += sry.conditions + QStringLiteral("（刃径：") + SlipNumberTexts::wholeText(sry.hakei) +
                QStringLiteral("）");
    return name;
}

void SlipSheetLayout::wordsCell(const QString& s, const QString& what, int x, int end, int y, int places) {
    cellAt(s, x, kCellSize, end - x, bandDown(y, kCellSize, places * kRowPitch), what);
    g().setTextSize(kCellSize);
}

void SlipSheetLayout::numberCells(const DMSTmeisai& l, const Stops& c, int y) {
    const double size = g().TextSize();
    figureAt(numberCell(l.prodTanka), c[4], c[5], y, size);
    figureAt(numberCell(l.prodCount), c[5], c[6], y, size);
    g().setTextSize(size);
    // The amount keeps clear of the unit, however long its name.
    double unitEnd = c[7];
    if (slip_.unitNames.contains(l.prodUnit)) {
        const QString unit = QStringLiteral("　") + slip_.unitName(l.prodUnit);
        fitWithin(unit, size, c[7] - c[6]);
        text(unit, c[6], y);
        unitEnd = std::max(unitEnd, c[6] + g().StringWidth(unit));
    }
    figureAt(amountCell(l.prodPrice), unitEnd, c[8], y, size);
    g().setTextSize(size);
}

void SlipSheetLayout::taxCell(const DMSTmeisai& l, const Stops& c, int y) {
    const double size = g().TextSize();
    if (l.prodTaxU == 0) figureAt(amountCell(l.prodTax), c[8], c[9], y, size);
    g().setTextSize(size);
}

int SlipSheetLayout::processRow(int line, const Stops& c, int y) {
    const SlipPrintData::SryLine sry = slip_.sry.value(line);
    const int places = namePlaces(line);
    if (sry.hasProcesses) {
        text(QStringLiteral("→ ") + sry.processes, c[2], y + places * kRowPitch);
        return places + 1;
    }
    return places;
}
