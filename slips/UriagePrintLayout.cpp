#include "slips/UriagePrintLayout.h"

#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipNumberTexts.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kSetupKey = QStringLiteral("NOU-A4");

// ---------------------------------------------------------------- places and sizes

// Page heading: page number, date and slip number at the right edge.
constexpr Place kPageLine{10, 15, 10, Place::PageRight};
constexpr Place kDate{10, 28, 10, Place::PageRight};
constexpr Place kSlipNumber{10, 41, 10, Place::PageRight};
// The title, white in a black box 10 points wider than its text on each side: the box
// stands at 350, or ends 5 points before the slip number where that would reach it.
constexpr Place kTitle{350, 25, 12};
constexpr int kTitleBoxTop = 10, kTitleBoxHeight = 25, kTitlePadding = 10, kTitleGap = 5;
// Own company block at the right edge, framed 5 points beyond its text; the bank text under it.
constexpr Place kOwnCompany{10, 61, 10, Place::PageRight};
constexpr int kOwnFrameTop = 45, kOwnFrameLine = 12, kOwnFramePadding = 8;
constexpr Place kBank{10, 136, 9, Place::PageRight};
// Addressee at the left; its lines shrink to stay 5 points clear of the company frame.
constexpr Place kZip{60, 30, 11};
constexpr Place kAddress{60, 42, 11};
constexpr Place kAddress3{60, 54, 11};
constexpr Place kAddresseeName{60, 78, 11};
constexpr Place kPhone{60, 102, 10};
constexpr int kFrameClearance = 5;
// Greeting or estimate terms, then the amount line, underlined.
constexpr Place kGreeting{30, 140, 8};
constexpr Place kTotal{60, 160, 12};
constexpr int kUnderline = 165;
// Later pages: the addressee's name, shrunk to end 5 points before the title box.
constexpr Place kContinuationName{10, 35, 11};
constexpr int kTitleClearance = 5;
// Table: column titles 15 points above the first row, the top rule 12 above it, the
// bottom rule 10 above the foot of the page (of the half); rows and titles at size 9.
constexpr int kTitlesAbove = 15, kRuleAbove = 12, kFootMargin = 10, kRuleInset = 10;
constexpr double kCellSize = 9;

// Column table: entry 1 at 10, entries 2 to 9 each a fraction of the printable width
// after the one before; entry 10, the right limit of a memo row, is in the sheet table.
const double kFractions[8] = {0.07, 0.11, 0.47, 0.08, 0.08, 0.04, 0.08, 0.08};
struct ColumnTitle {
    const char16_t* text;
    int column;
    bool right;  // ends at its column rather than starting there
};
const ColumnTitle kColumnTitles[] = {{u"No", 1, false},  {u"品名", 2, false}, {u"単価", 5, true},
                                     {u"数量", 6, true}, {u"金額", 8, true},  {u"消費税", 9, true}};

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
QString wholeText(double value) {
    return SlipNumberTexts::wholeText(value);
}
QString numberText(QUBRAcurrency value) {
    return SlipNumberTexts::numberText(value);
}

// Blank: nothing left once every half-width and full-width space is gone.
bool blank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty();
}

QString lastTwo(int n) {
    return UriagePrintSlip::lastTwo(n);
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

UriagePrintLayout::UriagePrintLayout(const UriagePrintSlip& slip, const Form& form)
    : slip_(slip), form_(form) {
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

UriagePrintLayout::Geometry UriagePrintLayout::geometry(int W, int H, bool twoPiece, int rows) {
    Geometry g;
    g.W = W;
    g.H = H;
    g.halfOffset = halves(H).value(1);
    g.pieceHeight = int(H / 2.0 - 10.0);
    const int P = W - 20;
    g.col[0] = int(P * 0.0);
    g.col[1] = int(P * 0.0 + 10);
    for (int k = 2; k <= 9; ++k) g.col[k] = int(double(P) * kFractions[k - 2] + double(g.col[k - 1]));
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
    UriagePrintSlip slip;
    UriagePrintLayout layout(slip, form);
    return slip.print(layout, headU_CODE, kSetupKey, {});
}

QUBRAprintLayout::Pages UriagePrintLayout::pagesFor(QSizeF page) const {
    const Geometry g = geometry(int(page.width()), int(page.height()), form_.twoPiece, rowCount());
    Pages p;
    p.rowsFirst = g.rowsFirst;
    p.rowsLater = g.rowsLater;
    p.total = g.pageTotal;
    return p;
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
    pageHeading();
    if (page == 1) {
        ownCompanyAndAddressee();
        amountLine();
    } else {
        continuationHeading();
    }
    tableFrame();
}

// ---------------------------------------------------------------- page heading

void UriagePrintLayout::pageHeading() {
    QUBRAgraphics& g = this->g();
    const DMSThead& head = slip_.head;
    put(kPageLine, QStringLiteral("Page ") + lastTwo(pageNo()) + u'/' + lastTwo(pages().total));
    const QDate d = head.date1.date();
    put(kDate, QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month()) +
                   QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日"));
    const int S = put(kSlipNumber, QStringLiteral("伝票番号：") + slip_.slipNumber());

    g.setTextSize(kTitle.size);
    const int m = width(measuring_);
    const int boxWidth = m + 2 * kTitlePadding;
    titleLeft_ = S > int(kTitle.x) + boxWidth ? int(kTitle.x) : S - boxWidth - kTitleGap;
    fillRect(titleLeft_, kTitleBoxTop, boxWidth, kTitleBoxHeight);
    g.setForeColor(QColor(255, 255, 255));
    // Each piece its own title, centred on the box.
    for (int i = 0; i < titles_.size(); ++i)
        g.DrawString(titles_[i], int(titleLeft_ + kTitlePadding + (m - g.StringWidth(titles_[i])) / 2),
                     kTitle.y + pieceOffset(i));
    g.setForeColor(QColor(0, 0, 0));
}

// ---------------------------------------------------------------- own company block and addressee

void UriagePrintLayout::ownCompanyAndAddressee() {
    QUBRAgraphics& g = this->g();
    const DMSTdefParm& settings = slip_.settings;
    const int W = geo_.W;
    g.setTextSize(kOwnCompany.size);
    const int Wc = blockWidth(settings.printGadd);
    const int frameLeft = W - int(kOwnCompany.x) - 5 - Wc;
    rect(frameLeft, kOwnFrameTop, Wc + 10,
         (int(QUBRAgraphics::lines(settings.printGadd).size()) + 1) * kOwnFrameLine + kOwnFramePadding);
    put(kOwnCompany, settings.printGadd);
    if (bank_) {
        // Placed by its width at the company block's size, drawn smaller.
        const int Wb = blockWidth(settings.printGbank);
        g.setTextSize(kBank.size);
        text(settings.printGbank, W - int(kBank.x) - Wb, kBank.y);
    }

    const DMSThead& head = slip_.head;
    const UriagePrintSlip::Addressee a = slip_.addressee();
    if (!QUBRAisBlank(a.zip1 + a.zip2)) put(kZip, QStringLiteral("〒") + a.zip1 + u'-' + a.zip2);
    const auto clearOfFrame = [frameLeft](int w) {
        return int(kAddress.x) + w < frameLeft - kFrameClearance;
    };
    putShrunk(kAddress, QStringLiteral("　") + a.add1 + a.add2, clearOfFrame);
    putShrunk(kAddress3, QStringLiteral("　") + a.add3, clearOfFrame);
    putShrunk(kAddresseeName, QStringLiteral("　") + a.name + UriagePrintSlip::honorific(a.company),
              clearOfFrame);
    if (head.printTmpFLGuseInfo) {
        const Sheet& sheet = sheetOf(form_.twoPiece);
        QString phone;
        if (!blank(head.printTmpTel))
            phone += QString::fromUtf16(sheet.tel) + head.printTmpTel + QString::fromUtf16(sheet.telEnd);
        if (!blank(head.printTmpFax)) phone += QString::fromUtf16(sheet.fax) + head.printTmpFax;
        if (!blank(phone)) putShrunk(kPhone, QStringLiteral("　") + phone, clearOfFrame);
    }
}

// ---------------------------------------------------------------- estimate terms, greeting and amount line

void UriagePrintLayout::amountLine() {
    QUBRAgraphics& g = this->g();
    const DMSThead& head = slip_.head;
    const Sheet& sheet = sheetOf(form_.twoPiece);
    if (greeting_.isEmpty()) {
        QString terms;
        const std::pair<QString, QString> fields[] = {
            {QStringLiteral("【有効期限】"), form_.terms.kigen},
            {QStringLiteral("【納期】"), form_.terms.nouki},
            {QStringLiteral("【納入場所】"), form_.terms.place},
            {QStringLiteral("【お支払条件】"), form_.terms.payment}};
        for (const auto& [label, value] : fields) {
            const QString half = QUBRAzenToHan(value);
            if (!blank(half)) terms += label + half;
        }
        put(kGreeting, terms);
    } else {
        put(kGreeting, greeting_);
    }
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
    text(trailing, x1, kTotal.y);
    line(kTotal.x, kUnderline, x1 + width(trailing), kUnderline);
    tableTop_ = kFirstTableTop;
}

// ---------------------------------------------------------------- continuation heading and table frame

void UriagePrintLayout::continuationHeading() {
    const UriagePrintSlip::Addressee a = slip_.addressee();
    const QString name = a.name + UriagePrintSlip::honorific(a.company);
    const int limit = titleLeft_ - kTitleClearance;
    putShrunk(kContinuationName, name, [limit](int w) { return w + int(kContinuationName.x) < limit; });
    tableTop_ = kLaterTableTop;
}

void UriagePrintLayout::tableFrame() {
    QUBRAgraphics& g = this->g();
    const auto& c = geo_.col;
    g.setTextSize(kCellSize);
    g.setForeColor(QColor(0, 0, 0));
    const int y = tableTop_ - kTitlesAbove;
    for (const ColumnTitle& t : kColumnTitles) {
        const QString title = QString::fromUtf16(t.text);
        if (t.right)
            textRight(title, c[t.column], y);
        else
            text(title, c[t.column], y);
    }
    line(kRuleInset, tableTop_ - kRuleAbove, geo_.W - kRuleInset, tableTop_ - kRuleAbove);
    const int bottom = (form_.twoPiece ? geo_.pieceHeight : geo_.H) - kFootMargin;
    line(kRuleInset, bottom, geo_.W - kRuleInset, bottom);
}

// ---------------------------------------------------------------- rows

int UriagePrintLayout::drawRow(int row, int slot) {
    QUBRAgraphics& g = this->g();
    g.setForeColor(QColor(0, 0, 0));
    g.setTextSize(kCellSize);
    const int y = tableTop_ + (slot - 1) * kRowPitch;
    const UriagePrintSlip::Row& r = slip_.rows[row];
    if (!r.memo) return productRow(r.line, row, y);
    const QString memo = QStringLiteral("【") + slip_.memos[r.line] + QStringLiteral("】");
    fitWithin(memo, kCellSize, geo_.col[10] - geo_.col[2]);
    text(memo, geo_.col[2], y);
    return 1;
}

int UriagePrintLayout::productRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    const Sheet& sheet = sheetOf(form_.twoPiece);
    const auto& c = geo_.col;
    const auto right = [&](const QString& s, int left, int edge) {
        fitWithin(s, kCellSize, edge - left);
        textRight(s, edge, y);
    };

    // An unnumbered line shows the index of its row.
    const long long number = l.no != 0 ? QUBRAdecimalUnits(l.no, 0, QUBRAroundMode::HalfAwayFromZero) : row;
    text(u' ' + QString::number(number).rightJustified(2, u'0'), c[1], y);

    QString name = sheet.trimName ? l.prodName.trimmed() : l.prodName;
#if TALVEX_SRY
    const UriagePrintSlip::SryLine& sry = slip_.sry[line];
    if (sry.decided)
        name += sry.conditions + QStringLiteral("（刃径：") + wholeText(sry.hakei) + QStringLiteral("）");
#endif
    fitWithin(name, kCellSize, c[4] - c[2]);
    text(name, c[2], y);
    right(numberText(l.prodTanka), c[4], c[5]);
    right(numberText(l.prodCount), c[5], c[6]);

    const QString unit = slip_.unitNames.value(l.prodUnit);
    if (sheet.fitUnit) fitWithin(unit, kCellSize, c[7] - c[6]);
    text(unit, c[6], y);

    right(wholeText(l.prodPrice), c[7], c[8]);
    // A line's stored tax is part of the slip's tax only where the slip posts tax per
    // line; a slip taxed once, or not at all, shows no tax on its lines.
    right(slip_.head.taxRise == 0 ? wholeText(l.prodTax) : QString(), c[8], c[9]);

#if TALVEX_SRY
    // The process row takes the next place, at the size the last cell left.
    if (sry.hasProcesses) {
        text(QStringLiteral("→ ") + sry.processes, c[2], y + kRowPitch);
        return 2;
    }
#endif
    return 1;
}
