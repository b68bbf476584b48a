#include "slips/UriageThreePartLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAtablePrinter.h"
#include "slips/SlipNumberTexts.h"
#include "slips/SlipSwitches.h"

namespace {

const QString kSetupKey = QStringLiteral("NOU-A4TP");

constexpr double kTitleSize = 12;
constexpr double kDataSize = 10;
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// ---------------------------------------------------------------- places, in points below a piece's top

// Title box, as wide as the longest title plus its padding, from the middle of the page.
constexpr int kTitleBoxTop = -10, kTitleBoxHeight = 25, kTitlePadding = 10, kTitleY = 7;
// Slip number and date with page, ending 10 points inside the right edge.
constexpr int kRightInset = 10, kSlipNumberY = 5, kDateY = 17;
// Addressee at the left, own company two thirds across, staff name at the right edge.
constexpr int kRecipientX = 20, kRecipientY = 17, kIssuerInset = 25, kIssuerY = 27, kStaffY = 95, kApart = 5;
// Column headings, clear under the staff name, which stands over them on a narrow printable
// width; then the grid of five bands.
constexpr int kHeadingY = 110, kGridLeft = 10, kGridTop = 115, kBand = 15;
// The receipt piece's short grid leaves room for its seal box.
constexpr int kGridRightInset = 5, kGridShortInset = 60;
// Seal box of the receipt piece, its caption under a rule.
constexpr int kSealInset = 55, kSealWidth = 40, kSealHeight = 60, kSealRuleY = 135, kSealCaptionInset = 50,
              kSealCaptionY = 130;
// Rows, one per band. The receipt member's units (behind a build switch) stand on its
// receipt piece where that piece's memo starts.
constexpr int kRowY = 127, kNameX = 15, kUnitX = 360;
constexpr std::array<int, 3> kReceiptUnitX = {kUnitX, 400, kUnitX};
// Memo line with its fixed underline, and the totals ending 15 points inside the right edge.
constexpr int kMemoX = 15, kMemoY = 205, kUnderlineFrom = 50, kUnderlineTo = 350, kUnderlineY = 207;
constexpr int kTotalsInset = 15, kTotalsY = 203;
// The totals boxed on the first and third piece (behind a build switch): the page
// subtotal and the slip total side by side in a box divided in two, each part as wide as
// its text and its padding, the box ending 10 points inside the right edge.
constexpr int kTotalBoxY = 192, kTotalBoxHeight = 15, kTotalBoxPadding = 5;
// The page holds its rows when the third piece's memo line still lies on it.
constexpr int kPieceFoot = kUnderlineY;

// A column's heading and its x on the first, middle and third piece of each member; -1
// where that piece leaves it out. The rows draw their values at the same x.
struct Column {
    const char16_t* heading;
    bool right;  // ends at x rather than starting there
    std::array<int, 3> receipt;
    std::array<int, 3> invoice;
};
enum { kName, kQuantity, kUnitPrice, kAmount, kMemo };
constexpr Column kColumns[] = {
    {u"品名", false, {20, 20, 20}, {20, 20, 20}},       {u"数量", true, {350, 390, 350}, {350, 350, 350}},
    {u"単価", true, {410, -1, 410}, {410, 410, 410}},   {u"金額", true, {460, -1, 460}, {460, 460, 460}},
    {u"備考", false, {470, 400, 470}, {470, 470, 470}},
};

const char16_t* const kReceiptTitles[] = {u"納品書", u"受領書", u"納品書(控)"};
const char16_t* const kInvoiceTitles[] = {u"納品書", u"請求書", u"納品書(控)"};
const QString kWidestTitle = QStringLiteral("納品書(控)");
// What a refusal calls a line's unit where it does not fit before its unit price.
const QString kUnitWhat = QStringLiteral("単位");

}  // namespace

std::array<int, 3> UriageThreePartLayout::pieceTops(int H) {
    return {10, int(H / 3.0 + 20.0), int((H / 3.0) * 2.0 + 30.0)};
}

UriageThreePartLayout::UriageThreePartLayout(const SlipPrintData& slip, Member member)
    : slip_(slip), member_(member) {}

bool UriageThreePartLayout::exec(int headU_CODE, Member member) {
    SlipPrintData slip;
    UriageThreePartLayout layout(slip, member);
    return slip.print(layout, headU_CODE, kSetupKey, SlipPrintData::fixedForm());
}

QUBRAprintLayout::Pages UriageThreePartLayout::pagesFor(QSizeF page) const {
    const int H = int(page.height());
    if (pieceTops(H)[2] + kPieceFoot > H) return {};
    return paginate(rowCount(), kRowsPerPage, kRowsPerPage);
}

void UriageThreePartLayout::beginPrint() {
    W_ = int(g().Width());
    const auto tops = pieceTops(int(g().Height()));
    setPieces({tops[0], tops[1], tops[2]});
    g().setBold(false);
    g().setUnderline(false);
    g().setTextSize(kTitleSize);
    usePrintFont(slip_.settings.printerFont);
}

void UriageThreePartLayout::pageHead(int page) {
    Q_UNUSED(page)
    subtotal_ = {};
    pieceHeads();
    addresseeAndIssuer();
    tableFrame();
}

void UriageThreePartLayout::at(int piece, const QString& s, double x, double y) {
    g().DrawString(s, x, y + pieceOffset(piece));
}

void UriageThreePartLayout::atRight(int piece, const QString& s, int right, int y) {
    at(piece, s, right - width(s), y);
}

// ---------------------------------------------------------------- piece heads

void UriageThreePartLayout::pieceHeads() {
    QUBRAgraphics& g = this->g();
    g.setTextSize(kTitleSize);
    const int B = width(kWidestTitle);
    const int boxX = int(W_ / 2.0);
    titleBox_ = QRectF(boxX, kTitleBoxTop, B + 2 * kTitlePadding, kTitleBoxHeight);
    const auto& titles = member_ == Member::Receipt ? kReceiptTitles : kInvoiceTitles;
    for (int piece = 0; piece < 3; ++piece) {
        const QString title = QString::fromUtf16(titles[piece]);
        g.setForeColor(kBlack);
        // The middle piece's box is open; the others are filled, their titles white.
        const int boxY = kTitleBoxTop + pieceOffset(piece);
        if (piece == 1) {
            g.DrawRect(boxX, boxY, B + 2 * kTitlePadding, kTitleBoxHeight);
        } else {
            g.FillRect(boxX, boxY, B + 2 * kTitlePadding, kTitleBoxHeight);
            g.setForeColor(kWhite);
        }
        // Centred on the box from the exact half of the page.
        at(piece, title, int(W_ / 2.0 + kTitlePadding + (B - g.StringWidth(title)) / 2.0), kTitleY);
    }

    g.setTextSize(kDataSize);
    g.setForeColor(kBlack);
    const QString number = QStringLiteral("伝票No ") + slip_.slipNumber();
    for (int piece = 0; piece < 3; ++piece) atRight(piece, number, W_ - kRightInset, kSlipNumberY);
    const QDate d = slip_.head.date1.date();
    const QString date = QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month()) +
                         QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日 ") +
                         QStringLiteral("Page ") + SlipPrintData::lastTwo(pageNo()) + u'/' +
                         SlipPrintData::lastTwo(pages().total);
    for (int piece = 0; piece < 3; ++piece) atRight(piece, date, W_ - kRightInset, kDateY);
    dateLine_ = QRectF(W_ - kRightInset - width(date), kDateY - inkAbove(kDataSize), width(date), kDataSize);
}

// ---------------------------------------------------------------- addressee, own company, staff

void UriageThreePartLayout::addresseeAndIssuer() {
    QUBRAgraphics& g = this->g();
    g.setForeColor(kBlack);
    // The addressee ends before the own company, which ends inside the right margin above
    // the staff name; both above the column headings.
    const int issuerX = int(W_ / 3.0 * 2.0 - kIssuerInset);
    const auto above = [&](int top, int bottom) {
        return [&g, this, top, bottom](int lines) {
            return top - inkAbove(g.TextSize()) + blockHeight(lines) <= bottom - kDataSize - 1;
        };
    };
    // Its first lines stand beside the title box, filled or drawn.
    const Fitted to =
        fitDrawn(slip_.recipientText(), kDataSize,
                 roomBeside(kRecipientX, kRecipientY, issuerX - kApart - kRecipientX, {titleBox_}, kApart),
                 above(kRecipientY, kHeadingY));
    text(to.text, kRecipientX, kRecipientY);
    // Under the date line where a narrow printable width brings the two together.
    const auto ownAt = [&](int top) {
        return fitBlock(ownAddress(slip_.settings.printGadd), kDataSize, W_ - kRightInset - issuerX,
                        above(top, kStaffY), QStringLiteral("自社の住所つきの会社名"));
    };
    int ownTop = kIssuerY;
    Fitted own = ownAt(ownTop);
    if (issuerX + own.width > dateLine_.left() - kApart &&
        ownTop - inkAbove(own.size) < dateLine_.bottom() + kFrameApart) {
        ownTop = int(std::ceil(dateLine_.bottom() + kFrameApart + inkAbove(kDataSize)));
        own = ownAt(ownTop);
    }
    text(own.text, issuerX, ownTop);
    g.setTextSize(kDataSize);
    for (int piece = 0; piece < 3; ++piece) atRight(piece, slip_.staffName, W_ - kRightInset, kStaffY);
}

// ---------------------------------------------------------------- table frame

void UriageThreePartLayout::tableFrame() {
    QUBRAgraphics& g = this->g();
    g.setForeColor(kBlack);
    g.setTextSize(kDataSize);
    for (const Column& c : kColumns) {
        const QString heading = QString::fromUtf16(c.heading);
        const auto& xs = member_ == Member::Receipt ? c.receipt : c.invoice;
        for (int piece = 0; piece < 3; ++piece) {
            if (xs[piece] < 0) continue;
            if (c.right)
                atRight(piece, heading, xs[piece], kHeadingY);
            else
                at(piece, heading, xs[piece], kHeadingY);
        }
    }
    for (int piece = 0; piece < 3; ++piece)
        g.DrawRect(kGridLeft, kGridTop + pieceOffset(piece), gridEnd(piece) - kGridLeft,
                   kRowsPerPage * kBand);
    for (int i = 1; i < kRowsPerPage; ++i)
        for (int piece = 0; piece < 3; ++piece) {
            const int y = kGridTop + kBand * i + pieceOffset(piece);
            g.DrawLine(kGridLeft, y, gridEnd(piece), y);
        }
    if (member_ == Member::Receipt) {
        const int top = pieceOffset(1);
        g.DrawRect(W_ - kSealInset, kGridTop + top, kSealWidth, kSealHeight);
        g.DrawRect(W_ - kSealInset, kSealRuleY + top, kSealWidth, 1);
        g.setTextSize(kDataSize);
        at(1, QStringLiteral("受領印"), W_ - kSealCaptionInset, kSealCaptionY);
    }
}

int UriageThreePartLayout::gridEnd(int piece) const {
    return member_ == Member::Receipt && piece == 1 ? W_ - kGridShortInset : W_ - kGridRightInset;
}

// ---------------------------------------------------------------- rows

int UriageThreePartLayout::drawRow(int row, int slot) {
    const DMSTmeisai& l = slip_.lines[slip_.rows[row].line];
    const int y = kRowY + kBand * (slot - 1);
    const auto xsOf = [&](int col) {
        const Column& c = kColumns[col];
        return member_ == Member::Receipt ? c.receipt : c.invoice;
    };
    // Where what stands before a figure ends, on each piece: the figure is drawn smaller
    // rather than run into it.
    std::array<double, 3> before{};
    const auto figure = [&](int col, const QString& s) {
        const auto xs = xsOf(col);
        for (int piece = 0; piece < 3; ++piece) {
            if (xs[piece] < 0) continue;
            const QString shown = fitFigure(s, before[piece], xs[piece], kDataSize);
            at(piece, shown, xs[piece] - width(shown), y);
            before[piece] = xs[piece];
        }
        g().setTextSize(kDataSize);
    };
    const auto after = [&](int piece, const QString& s, double x) {
        at(piece, s, x, y);
        before[piece] = std::max(before[piece], x + g().StringWidth(s));
    };
    // The name smaller rather than run into the quantity after it, which stays whole. The
    // band between the row's grid lines holds one line of the row's size: further lines only
    // of what is smaller still, under the line above and no lower than the row's own letters.
    const QString quantity = SlipNumberTexts::numberText(l.prodCount);
    g().setTextSize(kDataSize);
    const int quantityWidth = width(quantity);
    const int rowTop = kGridTop + kBand * (slot - 1);
    const RowBand band{double(y), rowTop + kRowsApart, y + inkBelow(kDataSize)};
    const auto drawCell = [&](int piece, const Fitted& f, double x) {
        const QStringList lines = QUBRAgraphics::lines(f.text);
        for (qsizetype i = 0; i < lines.size(); ++i) at(piece, lines[i], x, cellBaseline(f, band, int(i)));
        before[piece] = std::max(before[piece], x + f.width + 1);
        g().setTextSize(kDataSize);
    };
    const auto cell = [&](int piece, const QString& s, const QString& what, double x, int room) {
        drawCell(piece, fitCell(s, kDataSize, room, band, what), x);
    };
    for (int piece = 0; piece < 3; ++piece) {
        const int quantityX = xsOf(kQuantity)[piece];
        if (quantityX >= 0)
            cell(piece, l.prodName, kProductWhat, kNameX, quantityX - quantityWidth - kApart - kNameX);
    }
    figure(kQuantity, quantity);
    // The unit price stays whole, smaller first. Where even its smallest size leaves the unit
    // too little room at its place, the unit takes the room between the quantity and the unit
    // price, the columns apart: it moves left only as far as it must, and is drawn smaller only
    // where that room does not hold it.
    const QString unit = slip_.unitNames.value(l.prodUnit);
    const QString unitPrice = SlipNumberTexts::numberText(l.prodTanka);
    const auto unitAt = [&](int piece, int x) {
        const int priceEnd = xsOf(kUnitPrice)[piece];
        g().setTextSize(kDataSize);
        const double unitWidth = g().StringWidth(unit);
        // Where the unit ends at the latest: before the unit price, or where no price follows
        // (the receipt piece) inside the grid.
        double end = gridEnd(piece) - kFrameApart;
        if (priceEnd >= 0) {
            const QString shown = fitFigure(unitPrice, x + unitWidth, priceEnd, kDataSize);
            end = priceEnd - width(shown) - QUBRAtablePrinter::kFigureApart;
            g().setTextSize(kDataSize);
        }
        if (unit.isEmpty() || x + unitWidth <= end) {
            after(piece, unit, x);
            return;
        }
        // The quantity ends within a point of its edge, drawn from a whole point.
        const double from = xsOf(kQuantity)[piece] + 1 + QUBRAtablePrinter::kFigureApart;
        const Fitted f = fitCell(unit, kDataSize, int(std::floor(end - from)), band, kUnitWhat);
        drawCell(piece, f, std::max(from, std::min<double>(x, std::floor(end - f.width - 1))));
    };
    if (member_ == Member::Invoice)
        for (int piece = 0; piece < 3; ++piece) unitAt(piece, kUnitX);
    else if (slipSwitches().receiptPieceUnits)
        for (int piece = 0; piece < 3; ++piece) unitAt(piece, kReceiptUnitX[piece]);
    figure(kUnitPrice, unitPrice);
    figure(kAmount, SlipNumberTexts::wholeText(l.prodPrice));
    subtotal_ += l.prodPrice;
    // The memo ends inside the grid, before its right edge, and starts after a unit that
    // stands where it would start.
    const auto memoXs = xsOf(kMemo);
    const QString& memo = slip_.memos[slip_.rows[row].line];
    for (int piece = 0; piece < 3; ++piece) {
        if (memoXs[piece] < 0) continue;
        const double x = std::max<double>(memoXs[piece], std::ceil(before[piece]) + kApart);
        cell(piece, memo, kMemoWhat, x, int(gridEnd(piece) - kFrameApart - x));
    }
    return 1;
}

// ---------------------------------------------------------------- memo line and totals

void UriageThreePartLayout::pageFoot(int page) {
    Q_UNUSED(page)
    const DMSThead& head = slip_.head;
    // The slip total is the stored one, tax included; the subtotal is this page's amounts.
    const QString subtotal = QStringLiteral("(P小計 ") + SlipNumberTexts::wholeText(subtotal_) + u')';
    const QString total = QStringLiteral("伝票計 ") + SlipNumberTexts::wholeText(head.price3);
    const bool boxed = slipSwitches().threePartTotalBox;
    g().setTextSize(kDataSize);
    const int right = W_ - kRightInset;
    const int divider = right - width(total) - 2 * kTotalBoxPadding;
    const int left = divider - width(subtotal) - 2 * kTotalBoxPadding;
    // The memo line ends before the totals beside it; too long for that at the readable size,
    // it goes on in a second line under its underline, below the totals and as far as they
    // reach, where each piece has that room free above the next piece's title box or the
    // page's end; smaller only where even that does not hold.
    const QString label = QStringLiteral("適用：");
    const QString memo = label + head.kenmei + u' ' + head.memo;
    const int memoEnd = (boxed ? left : W_ - kTotalsInset - width(subtotal + u' ' + total)) - kApart;
    const double below = std::min({double(pieceOffset(1) - pieceOffset(0) + kTitleBoxTop - kFrameApart),
                                   double(pieceOffset(2) - pieceOffset(1) + kTitleBoxTop - kFrameApart),
                                   g().Height() - pieceOffset(2)});
    const auto secondY = [this] { return kUnderlineY + kFrameApart + inkAbove(g().TextSize()); };
    const Fitted fitted = fitDrawn(
        memo, kDataSize,
        [&](int line) { return line == 0 ? memoEnd - kMemoX : W_ - kTotalsInset - kMemoX - width(label); },
        [&](int lines) {
            return lines == 1 || (lines == 2 && secondY() + inkBelow(g().TextSize()) <= below);
        });
    const QStringList lines = QUBRAgraphics::lines(fitted.text);
    text(lines.value(0), kMemoX, kMemoY);
    if (lines.size() > 1) text(lines.mid(1).join(u' '), kMemoX + width(label), secondY());
    g().setTextSize(kDataSize);
    line(kUnderlineFrom, kUnderlineY, kUnderlineTo, kUnderlineY);
    for (int piece = 0; piece < 3; ++piece)
        if (priced(piece) && !(boxed && boxedPiece(piece)))
            atRight(piece, subtotal + u' ' + total, W_ - kTotalsInset, kTotalsY);
    if (!boxed) return;
    for (int piece = 0; piece < 3; ++piece) {
        if (!boxedPiece(piece)) continue;
        atRight(piece, subtotal, divider - kTotalBoxPadding, kTotalsY);
        atRight(piece, total, right - kTotalBoxPadding, kTotalsY);
        const int top = pieceOffset(piece);
        g().DrawRect(left, kTotalBoxY + top, right - left, kTotalBoxHeight);
        g().DrawRect(divider, kTotalBoxY + top, 1, kTotalBoxHeight);
    }
}
