#include "slips/UriageGB480Layout.h"

#if TALVEX_CONTINUOUS_FORM

#include "slips/SlipNumberTexts.h"

namespace {

const QString kSetupKey = QStringLiteral("NOU-GB480");

constexpr double kDataSize = 10;

// Fractions of the page: header positions, then the columns and rows.
constexpr double kSlipNumberX = 0.88, kSlipNumberY = 0.08;
constexpr double kYearEnd = 0.59, kMonthEnd = 0.65, kDayEnd = 0.70, kDateY = 0.15;
constexpr double kPageX = 0.73;
constexpr double kRecipientX = 0.08, kRecipientY = 0.15;
constexpr double kIssuerX = 0.70, kIssuerY = 0.18;
constexpr double kStaffX = 0.75, kStaffY = 0.40;
constexpr double kC0 = 0.08, kC2 = 0.52, kC4 = 0.70, kC5 = 0.86;
constexpr double kFirstRowY = 0.57, kRowPitch = 0.07, kTotalsY = 0.95;

}  // namespace

UriageGB480Layout::Geometry UriageGB480Layout::geometry(int W, int H) {
    Geometry g;
    g.c0 = int(kC0 * W);
    g.c2 = int(kC2 * W);
    g.c4 = int(kC4 * W);
    g.c5 = int(kC5 * W);
    g.firstRowY = int(kFirstRowY * H);
    g.rowPitch = H * kRowPitch;
    g.totalsY = int(H * kTotalsY);
    return g;
}

bool UriageGB480Layout::exec(int headU_CODE) {
    UriagePrintSlip slip;
    UriageGB480Layout layout(slip);
    return slip.print(layout, headU_CODE, kSetupKey, UriagePrintSlip::fixedForm());
}

QUBRAprintLayout::Pages UriageGB480Layout::pagesFor(QSizeF page) const {
    // Rows closer than their text size would print over each other.
    if (geometry(int(page.width()), int(page.height())).rowPitch < kDataSize) return {};
    return paginate(rowCount(), kRowsPerPage, kRowsPerPage);
}

void UriageGB480Layout::beginPrint() {
    W_ = int(g().Width());
    H_ = int(g().Height());
    geo_ = geometry(W_, H_);
    g().setBold(false);
    g().setUnderline(false);
    usePrintFont(slip_.settings.printerFont);
}

void UriageGB480Layout::pageHead(int page) {
    QUBRAgraphics& g = this->g();
    subtotal_ = 0;
    g.setTextSize(kDataSize);
    g.setForeColor(QColor(0, 0, 0));
    text(slip_.slipNumber(), int(kSlipNumberX * W_), int(kSlipNumberY * H_));
    // Year, month and day end at their places on the form's date boxes.
    const QDate d = slip_.head.date1.date();
    const int dateY = int(kDateY * H_);
    const auto dateField = [&](int value, int digits, double end) {
        const QString s = QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
        text(s, int(end * W_ - g.StringWidth(s)), dateY);
    };
    dateField(d.year(), 4, kYearEnd);
    dateField(d.month(), 2, kMonthEnd);
    dateField(d.day(), 2, kDayEnd);
    text(QStringLiteral("Page ") + UriagePrintSlip::lastTwo(page) + u'/' +
             UriagePrintSlip::lastTwo(pages().total),
         int(kPageX * W_), dateY);
    text(slip_.recipientText(), int(kRecipientX * W_), int(kRecipientY * H_));
    text(slip_.settings.printGadd, int(kIssuerX * W_), int(kIssuerY * H_));
    text(slip_.staffName, int(kStaffX * W_), int(kStaffY * H_));
}

int UriageGB480Layout::drawRow(int row, int slot) {
    const int line = slip_.rows[row].line;
    const DMSTmeisai& l = slip_.lines[line];
    const int y = int(geo_.firstRowY + geo_.rowPitch * (slot - 1));
    const auto right = [&](const QString& s, int edge) { text(s, edge - width(s), y); };
    text(l.prodName, geo_.c0, y);
    right(SlipNumberTexts::numberText(l.prodCount), geo_.c2);
    text(slip_.unitNames.value(l.prodUnit), geo_.c2, y);
    right(SlipNumberTexts::numberText(l.prodTanka), geo_.c4);
    right(SlipNumberTexts::wholeText(l.prodPrice), geo_.c5);
    subtotal_ += l.prodPrice;
    text(slip_.memos[line], geo_.c5, y);
    return 1;
}

void UriageGB480Layout::pageFoot(int page) {
    Q_UNUSED(page)
    // The slip total is the stored one; the subtotal is this form's amounts.
    const QString total = SlipNumberTexts::wholeText(slip_.head.price3);
    text(total, geo_.c5 - width(total), geo_.totalsY);
    text(QStringLiteral("(P小計 ") + SlipNumberTexts::wholeText(subtotal_) + QStringLiteral(") "), geo_.c5,
         geo_.totalsY);
}

#endif
