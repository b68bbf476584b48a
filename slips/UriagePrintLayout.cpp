#include "slips/UriagePrintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipNumberTexts.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kSetupKey = QStringLiteral("NOU-A4");

// ---------------------------------------------------------------- places and sizes

// The bank text under the own company block.
constexpr Place kBank{10, 136, 9, Place::PageRight};
// The one-off address's telephone under the addressee, clear of the company frame as the addressee is.
constexpr Place kPhone{60, 102, 10};
constexpr int kFrameClearance = 5;
// Greeting or estimate terms, then the amount line, underlined.
constexpr Place kGreeting{30, 140, 8};
constexpr Place kTotal{60, 160, 12};
constexpr int kUnderline = 165;
// The bottom rule 10 above the foot of the page (of the half).
constexpr int kFootMargin = 10;

// Column table: the sheets' ten stops; entry 10, the right limit of a memo row, is in the sheet table.
constexpr SlipSheetLayout::ColumnTitle kColumnTitles[] = {{u"No", 1},         {u"品名", 2},
                                                          {u"単価", 5, true}, {u"数量", 6, true},
                                                          {u"金額", 8, true}, {u"消費税", 9, true}};

// What differs between one sheet and the two halves of an A4 sheet.
struct Sheet {
    int memoRightInset;  // column entry 10: the page width less this
    const char16_t* totalPrefix;
    double breakdownSize;  // the text after the total
    bool trimName;         // the product name without its surrounding blanks
    bool fitUnit;          // the unit fitted in its cell, else drawn at the size the quantity left
    const char16_t* tel;
    const char16_t* telEnd;
    const char16_t* fax;
};
constexpr Sheet kOneSheet{10, u"￥", 9, true, true, u"TEL:", u" ", u"FAX:"};
constexpr Sheet kTwoHalves{20, u"金額：￥", 10, false, false, u"（TEL）", u"", u"（FAX）"};

const Sheet& sheetOf(bool twoPiece) {
    return twoPiece ? kTwoHalves : kOneSheet;
}

const QString kDeliveryGreeting =
    QStringLiteral("以下の通り納品させていただきますので，よろしくご査収くださいませ。");
const QString kBothGreeting =
    QStringLiteral("以下の通り納品・請求させていただきますので，よろしくご査収くださいませ。");
const QString kBillingGreeting =
    QStringLiteral("以下の通り請求させていただきますので，よろしくご査収くださいませ。");
const QString kCopyMark = QStringLiteral("(控)");

// Every amount and quantity the layout prints is formatted here.
QString wholeText(QUBRAcurrency value) {
    return SlipNumberTexts::wholeText(value);
}
// A measure that is not money (an edition's blade size).
[[maybe_unused]] QString wholeText(double value) {
    return SlipNumberTexts::wholeText(value);
}
QString numberText(QUBRAcurrency value) {
    return SlipNumberTexts::numberText(value);
}

// Blank: nothing left once every half-width and full-width space is gone.
bool blank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty();
}

}  // namespace

UriagePrintLayout::Form UriagePrintLayout::onePiece(bool invoice, bool original, bool estimate,
                                                    const EstimateTerms& terms) {
    Form f;
    f.invoice = invoice;
    f.original = original;
    f.estimate = estimate;
    f.terms = terms;
    return f;
}

UriagePrintLayout::Form UriagePrintLayout::twoPiece(int kind) {
    Form f;
    f.twoPiece = true;
    f.original = false;
    f.kind = kind;
    return f;
}

UriagePrintLayout::UriagePrintLayout(const SlipPrintData& slip, const Form& form)
    : SlipSheetLayout(slip), form_(form) {
    if (form.twoPiece) {
        const QString title = form.kind == 1   ? QStringLiteral("請求書")
                              : form.kind == 2 ? QStringLiteral("納品書")
                                               : QStringLiteral("納品請求書");
        titles_ = {title, title + kCopyMark};
        measuring_ = title + kCopyMark;
        bank_ = form.kind < 2;
        greeting_ = form.kind == 0 ? kBothGreeting : form.kind == 1 ? kBillingGreeting : kDeliveryGreeting;
    } else if (form.estimate) {
        titles_ = {QStringLiteral("お見積書")};
        measuring_ = titles_[0];
        bank_ = form.invoice;
    } else {
        const QString base = form.invoice ? QStringLiteral("納品請求書") : QStringLiteral("納品書");
        measuring_ = base + kCopyMark;
        titles_ = {form.original ? base : measuring_};
        bank_ = form.invoice;
        greeting_ = form.invoice ? kBothGreeting : kDeliveryGreeting;
    }
}

QList<PageSetup> UriagePrintLayout::papers() const {
    if (form_.twoPiece) return {paper()};
    return {PageSetup::on(QPageSize::A4, QPageLayout::Portrait),
            PageSetup::on(QPageSize::JisB5, QPageLayout::Portrait),
            PageSetup::on(QPageSize::A5, QPageLayout::Landscape)};
}

UriagePrintLayout::Geometry UriagePrintLayout::geometry(int W, int H, bool twoPiece, int rows) {
    Geometry g;
    g.W = W;
    g.H = H;
    g.halfOffset = halves(H).value(1);
    g.pieceHeight = int(H / 2.0 - 10.0);
    const Stops stops = columnStops(W);
    std::copy(stops.begin(), stops.end(), g.col.begin());
    g.col[10] = W - sheetOf(twoPiece).memoRightInset;
    const int bottom = (twoPiece ? g.pieceHeight : H) - kFootMargin;
    const Pages pages = paginate(rows, rowsBetween(kFirstTableTop, bottom, kRowPitch),
                                 rowsBetween(kLaterTableTop, bottom, kRowPitch));
    g.rowsFirst = pages.rowsFirst;
    g.rowsLater = pages.rowsLater;
    g.pageTotal = pages.total;
    return g;
}

bool UriagePrintLayout::exec(int headU_CODE, const Form& form) {
    SlipPrintData slip;
    UriagePrintLayout layout(slip, form);
    return slip.print(layout, headU_CODE, kSetupKey, {});
}

QUBRAprintLayout::Pages UriagePrintLayout::pagesFor(QSizeF page) const {
    const Geometry g = geometry(int(page.width()), int(page.height()), form_.twoPiece, rowCount());
    Pages p;
    p.rowsFirst = g.rowsFirst;
    p.rowsLater = g.rowsLater;
    p.total = g.pageTotal;
    return placedPages(p, g.W);
}

void UriagePrintLayout::beginPrint() {
    geo_ = geometry(int(g().Width()), int(g().Height()), form_.twoPiece, rowCount());
    if (form_.twoPiece) setPieces({0, geo_.halfOffset});
    tableTop_ = 0;
    g().setForeColor(Qt::black);
    g().setBold(false);
    g().setUnderline(false);
    usePrintFont(slip_.settings.printerFont);
}

void UriagePrintLayout::pageHead(int page) {
    const QDate d = slip_.head.date1.date();
    pageHeading(dateText(d), slip_.slipNumber(), titles_, measuring_);
    if (page == 1) {
        ownCompanyAndAddressee();
        const auto [greetingEnd, amountEnd] = amountLine();
        if (bank_) bankText(greetingEnd, amountEnd);
    } else {
        tableTop_ = kLaterTableTop;
        laterAddressee();
    }
    tableFrame(kColumnTitles, geo_.col, (form_.twoPiece ? geo_.pieceHeight : geo_.H) - kFootMargin);
}

// ---------------------------------------------------------------- own company block and addressee

void UriagePrintLayout::ownCompanyAndAddressee() {
    const DMSTdefParm& settings = slip_.settings;
    const DMSThead& head = slip_.head;
    QString phone;
    if (head.printTmpFLGuseInfo) {
        const Sheet& sheet = sheetOf(form_.twoPiece);
        if (!blank(head.printTmpTel))
            phone += QString::fromUtf16(sheet.tel) + head.printTmpTel + QString::fromUtf16(sheet.telEnd);
        if (!blank(head.printTmpFax)) phone += QString::fromUtf16(sheet.fax) + head.printTmpFax;
    }
    g().setTextSize(kGreeting.size);
    // A name on further lines ends above the telephone line under it.
    const int frameLeft =
        ownAndAddressee(settings.printGadd, slip_.addressee(), false,
                        {int(kGreeting.y - kGreeting.size), int(kGreeting.x) + width(greetingText()),
                         int(kTotal.y - kTotal.size), blank(phone) ? 0 : int(kPhone.y - kPhone.size)});
    if (!blank(phone)) lineBefore(kPhone, QStringLiteral("　") + phone, frameLeft - kFrameClearance);
}

void UriagePrintLayout::bankText(int greetingEnd, int amountEnd) {
    QUBRAgraphics& g = this->g();
    const QString& bank = slip_.settings.printGbank;
    const int W = geo_.W;
    // Placed by its width at the company block's size, drawn smaller, above the amount line
    // where it fits there.
    g.setTextSize(kOwnCompanySize);
    const int Wb = blockWidth(bank);
    g.setTextSize(kBank.size);
    const int lines = int(QUBRAgraphics::lines(bank).size());
    const int left = W - int(kBank.x) - Wb;
    const double bottom = kFirstTableTop - kTitlesAbove - kCellSize;
    const double amountTop = kTotal.y - kTotal.size;
    const double below = (lines - 1) * g.TextHeight() + inkBelow(kBank.size);
    const auto standsAt = [&](double y) {
        const double end = y + below;
        return left > greetingEnd + kFrameClearance && y - inkAbove(kBank.size) > ownBottom_ + kFrameApart &&
               end < bottom && (end < amountTop || left > amountEnd + kFrameClearance);
    };
    // At its place; where an amount line of long figures reaches under it, as much higher as
    // ends it above that line, still under the company block's frame.
    for (const double y : {kBank.y, std::min(kBank.y, std::floor(amountTop - below) - 1)}) {
        if (!standsAt(y)) continue;
        text(bank, left, y);
        return;
    }
    // Otherwise beside both, clear under the company block's frame, down to the column titles;
    // where an amount line of long figures leaves it no room there, above that line beside the
    // greeting, smaller as it must be.
    const double top = ownBottom_ + kFrameClearance;
    const int right = W - int(kBank.x);
    const int besideBoth = std::max(greetingEnd, amountEnd) + kFrameClearance;
    const int besideGreeting = greetingEnd + kFrameClearance;
    const double aboveAmount = amountTop - 1;
    const auto holds = [&](int from, double to) {
        return fitBlock(bank, kBank.size, right - from, [&](int n) { return blockHeight(n) <= to - top; }, {})
            .whole;
    };
    if (!holds(besideBoth, bottom) && holds(besideGreeting, aboveAmount)) {
        rightBlock(bank, kBank.size, besideGreeting, right, top, kBank.y, aboveAmount,
                   QStringLiteral("銀行名"));
        return;
    }
    rightBlock(bank, kBank.size, besideBoth, right, top, top, bottom, QStringLiteral("銀行名"));
}

// ---------------------------------------------------------------- estimate terms, greeting and amount line

QString UriagePrintLayout::greetingText() const {
    return greeting_.isEmpty() ? termsText(form_.terms, QStringLiteral("【"), QStringLiteral("】"))
                               : greeting_;
}

std::pair<int, int> UriagePrintLayout::amountLine() {
    QUBRAgraphics& g = this->g();
    const DMSThead& head = slip_.head;
    const Sheet& sheet = sheetOf(form_.twoPiece);
    const QString greeting = greetingText();
    const int greetingEnd = put(kGreeting, greeting) + width(greeting);
    const QString total = QString::fromUtf16(sheet.totalPrefix) + wholeText(head.price3) + u'-';
    put(kTotal, total);
    const int x1 = int(kTotal.x) + width(total);
    g.setTextSize(sheet.breakdownSize);
    QString trailing;
    if (head.taxRise == 0 || head.taxRise == 1)
        trailing = QStringLiteral("（商品代金：￥") + wholeText(head.price1) + QStringLiteral("-／") +
                   QStringLiteral("消費税：￥") + wholeText(head.price2) + QStringLiteral("-）");
    else if (head.taxRise == 2)
        trailing = QStringLiteral("（ご請求時に別途消費税を申し受けます）");
    // Ends where the table's rules end: figures long enough to pass it are drawn smaller.
    fitWithin(trailing, sheet.breakdownSize, geo_.W - int(kBank.x) - x1);
    text(trailing, x1, kTotal.y);
    line(kTotal.x, kUnderline, x1 + width(trailing), kUnderline);
    tableTop_ = kFirstTableTop;
    return {greetingEnd, x1 + width(trailing)};
}

// ---------------------------------------------------------------- rows

void UriagePrintLayout::memoRow(const QString& memo, int y) {
    wordsCell(QStringLiteral("【") + memo + QStringLiteral("】"), kMemoWhat, geo_.col[2], geo_.col[10], y);
}

int UriagePrintLayout::lineRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    const Sheet& sheet = sheetOf(form_.twoPiece);
    const auto& c = geo_.col;
    const auto right = [&](const QString& s, int left, int edge) { figureAt(s, left, edge, y, kCellSize); };

    // An unnumbered line shows the index of its row.
    text(lineNumber(l.no, row), c[1], y);

    QString name = sheet.trimName ? l.prodName.trimmed() : l.prodName;
    const SlipPrintData::SryLine sry = slip_.sry.value(line);
    if (sry.decided)
        name += sry.conditions + QStringLiteral("（刃径：") + wholeText(sry.hakei) + QStringLiteral("）");
    const int places = namePlaces(line);
    wordsCell(name, kProductWhat, c[2], c[4], y, places);
    right(numberText(l.prodTanka), c[4], c[5]);
    right(numberText(l.prodCount), c[5], c[6]);

    const QString unit = slip_.unitNames.value(l.prodUnit);
    if (sheet.fitUnit) fitWithin(unit, kCellSize, c[7] - c[6]);
    text(unit, c[6], y);
    // The amount keeps clear of the unit, however long its name.
    const int unitEnd = unit.isEmpty() ? c[7] : std::max(c[7], int(std::ceil(c[6] + g().StringWidth(unit))));

    right(wholeText(l.prodPrice), unitEnd, c[8]);
    // A line's stored tax is part of the slip's tax only where the slip posts tax per
    // line; a slip taxed once, or not at all, shows no tax on its lines.
    right(slip_.head.taxRise == 0 ? wholeText(l.prodTax) : QString(), c[8], c[9]);

    // The process row takes the place after the name's, at the size the last cell left.
    if (sry.hasProcesses) {
        text(QStringLiteral("→ ") + sry.processes, c[2], y + places * kRowPitch);
        return places + 1;
    }
    return places;
}
