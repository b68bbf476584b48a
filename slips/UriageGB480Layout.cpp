#include "slips/UriageGB480Layout.h"

#include <algorithm>

#include "slips/SlipNumberTexts.h"

namespace {

const QString kSetupKey = QStringLiteral("NOU-GB480");

constexpr double kDataSize = 10;

// Places on the form (8 by 4 inches) in millimetres from the paper's left and top edges.
constexpr double kSlipNumberX = 178.8, kSlipNumberY = 8.1;
constexpr double kYearEnd = 119.9, kMonthEnd = 132.1, kDayEnd = 142.2, kDateY = 15.2;
constexpr double kPageX = 148.3;
constexpr double kRecipientX = 16.3, kRecipientY = 15.2;
constexpr double kIssuerX = 142.2, kIssuerY = 18.3;
constexpr double kStaffX = 152.4, kStaffY = 40.6;
constexpr double kFormWidth = 203.2;
constexpr double kApart = 5;  // points between blocks, and inside the form's right edge

}  // namespace

const UriageGB480Layout::Columns UriageGB480Layout::kColumns{};

bool UriageGB480Layout::exec(int headU_CODE) {
    SlipPrintData slip;
    UriageGB480Layout layout(slip);
    return slip.print(layout, headU_CODE, kSetupKey, SlipPrintData::fixedForm());
}

QUBRAprintLayout::Pages UriageGB480Layout::pagesFor(QSizeF page) const {
    Q_UNUSED(page)
    // The form fixes every place; the printer's page only carries it.
    return paginate(rowCount(), kRowsPerPage, kRowsPerPage);
}

void UriageGB480Layout::beginPrint() {
    g().setBold(false);
    g().setUnderline(false);
    usePrintFont(slip_.settings.printerFont);
}

void UriageGB480Layout::pageHead(int page) {
    QUBRAgraphics& g = this->g();
    subtotal_ = {};
    g.setForeColor(QColor(0, 0, 0));
    const auto at = [](double x, double y, Place::Anchor anchor = Place::PaperMm) {
        return Place{x, y, kDataSize, anchor};
    };
    // Inside the form's right edge and the printer's printable area, whichever ends first: what
    // passes the area is lost on the paper.
    const double formEnd = std::min(paperMm(kFormWidth, 0).x() - kApart, g.Width());
    // A free number may be long: smaller from its place, on its own line, never past the end.
    const QPointF numberAt = paperMm(kSlipNumberX, kSlipNumberY);
    cellAt(slip_.slipNumber(), numberAt.x(), kDataSize, int(formEnd - numberAt.x()),
           RowBand{numberAt.y(), numberAt.y() - inkAbove(kDataSize), numberAt.y() + inkBelow(kDataSize)},
           QStringLiteral("伝票番号"));
    // Year, month and day end at their places on the form's date boxes.
    const QDate d = slip_.head.date1.date();
    const auto dateField = [&](int value, int digits, double end) {
        return put(at(end, kDateY, Place::PaperMmEnd),
                   QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')));
    };
    const int dateLeft = dateField(d.year(), 4, kYearEnd);
    dateField(d.month(), 2, kMonthEnd);
    dateField(d.day(), 2, kDayEnd);
    put(at(kPageX, kDateY), QStringLiteral("Page ") + SlipPrintData::lastTwo(page) + u'/' +
                                SlipPrintData::lastTwo(pages().total));
    // The addressee ends before the own company, above the first row; the own company ends
    // inside the form above the staff name, its first line under the page line beside it.
    const QPointF to = paperMm(kRecipientX, kRecipientY), from = paperMm(kIssuerX, kIssuerY);
    const double rows = paperMm(0, kColumns.firstRowY).y(), staff = paperMm(0, kStaffY).y();
    const auto above = [&](double top, double bottom) {
        return [&g, this, top, bottom](int lines) {
            return top - inkAbove(g.TextSize()) + blockHeight(lines) <= bottom - kDataSize - 1;
        };
    };
    // Its first line stands on the date's line, left of the date.
    const QPointF dateAt = paperMm(kDayEnd, kDateY);
    const QRectF date(dateLeft, dateAt.y() - inkAbove(kDataSize), dateAt.x() - dateLeft,
                      inkAbove(kDataSize) + inkBelow(kDataSize));
    const Fitted addressee = fitDrawn(
        slip_.recipientText(), kDataSize,
        roomBeside(to.x(), to.y(), int(from.x() - kApart - to.x()), {date}, kApart), above(to.y(), rows));
    text(addressee.text, to.x(), to.y());
    const double pageLine = paperMm(0, kDateY).y();
    const auto issuerTop = [&] {
        return std::max(from.y(), pageLine + inkBelow(kDataSize) + inkAbove(g.TextSize()) + 0.5);
    };
    const Fitted own = fitBlock(
        ownAddress(slip_.settings.printGadd), kDataSize, int(formEnd - from.x()),
        [&](int lines) { return above(issuerTop(), staff)(lines); },
        QStringLiteral("自社の住所つきの会社名"));
    text(own.text, from.x(), issuerTop());
    put(at(kStaffX, kStaffY), slip_.staffName);
}

int UriageGB480Layout::drawRow(int row, int slot) {
    const int line = slip_.rows[row].line;
    const DMSTmeisai& l = slip_.lines[line];
    const double y = kColumns.firstRowY + kColumns.rowPitch * (slot - 1);
    // Where what was drawn before on the row ends, in points: a figure is drawn smaller
    // rather than run into it.
    double before = 0;
    const auto cell = [&](const QString& s, double x) {
        before = put(Place{x, y, kDataSize, Place::PaperMm}, s) + g().StringWidth(s);
    };
    const auto figure = [&](const QString& s, double endMm) {
        const QPointF end = paperMm(endMm, y);
        const QString shown = fitFigure(s, before, end.x(), kDataSize);
        text(shown, end.x() - g().StringWidth(shown), end.y());
        before = end.x();
    };
    // The name clear of the quantity after it, which stays whole: smaller, then in a second
    // line the row's height holds at the readable size.
    const QString quantity = SlipNumberTexts::numberText(l.prodCount);
    g().setTextSize(kDataSize);
    const QPointF nameAt = paperMm(kColumns.name, y);
    const double pitch = paperMm(0, kColumns.rowPitch).y() - paperMm(0, 0).y();
    const RowBand band = bandDown(nameAt.y(), kDataSize, pitch);
    const Fitted name =
        cellAt(l.prodName, nameAt.x(), kDataSize,
               int(paperMm(kColumns.quantityEnd, y).x() - width(quantity) - kApart - nameAt.x()), band,
               kProductWhat);
    before = nameAt.x() + name.width + 1;
    g().setTextSize(kDataSize);
    figure(quantity, kColumns.quantityEnd);
    // The unit follows its quantity as it is written.
    cell(slip_.unitNames.value(l.prodUnit), kColumns.quantityEnd);
    figure(SlipNumberTexts::numberText(l.prodTanka), kColumns.priceEnd);
    figure(SlipNumberTexts::wholeText(l.prodPrice), kColumns.amountEnd);
    subtotal_ += l.prodPrice;
    afterAmount(slip_.memos[line], y, true);
    return 1;
}

void UriageGB480Layout::pageFoot(int page) {
    Q_UNUSED(page)
    // The slip total is the stored one; the subtotal is this form's amounts.
    put(Place{kColumns.amountEnd, kColumns.totalsY, kDataSize, Place::PaperMmEnd},
        SlipNumberTexts::wholeText(slip_.head.price3));
    const QString label = QStringLiteral("(P小計");
    const QString figure = SlipNumberTexts::wholeText(subtotal_) + QStringLiteral(") ");
    if (!subtotalOnTwoLines(label, figure)) afterAmount(label + u' ' + figure, kColumns.totalsY, false);
}

bool UriageGB480Layout::subtotalOnTwoLines(const QString& label, const QString& figure) {
    const Room r = memoRoom(kColumns.totalsY);
    const RowBand own{r.baseline, r.baseline - inkAbove(kDataSize), r.baseline + inkBelow(kDataSize)};
    // On the total's line alone, as its band holds it without breaking the figure.
    const Fitted one = fitCellOn(g(), label + u' ' + figure, kDataSize, r.width, own, kSmallestTextSize);
    const QStringList lines = QUBRAgraphics::lines(one.text);
    if (one.whole && (lines.size() == 1 || lines.last().trimmed() == figure.trimmed())) return false;
    // Otherwise (a printer keeping wide margins) the figure whole on the total's line and its
    // label on the form's blank line above it, below the last row's letters, as large as both
    // allow: a figure is never broken across lines.
    const double lastRow = kColumns.firstRowY + kColumns.rowPitch * (kRowsPerPage - 1);
    const double pitch = paperMm(0, kColumns.rowPitch).y() - paperMm(0, 0).y();
    const double top = bandDown(paperMm(0, lastRow).y(), kDataSize, pitch).bottom + kRowsApart;
    for (double size = kDataSize; size >= kSmallestTextSize - 1e-9; size -= 0.5) {
        g().setTextSize(size);
        const double above = r.baseline - cellPitch(size);
        if (width(figure) >= r.width || width(label) >= r.width || above - inkAbove(size) < top) continue;
        text(figure, r.x, r.baseline);
        text(label, r.x, above);
        return true;
    }
    return false;
}

UriageGB480Layout::Room UriageGB480Layout::memoRoom(double yMm) {
    // A blank after the amount column's end, so that no figure runs into what follows it, up to
    // the form's right edge or the printable area's.
    const QPointF end = paperMm(kColumns.amountEnd, yMm);
    g().setTextSize(kDataSize);
    const double x = end.x() + g().StringWidth(QStringLiteral(" "));
    const double edge = qMin(paperMm(kFormWidth, yMm).x(), g().Width());
    return {x, end.y(), int(edge - x)};
}

void UriageGB480Layout::afterAmount(const QString& s, double yMm, bool furtherLines) {
    // Drawn smaller rather than past the form's right edge or the printable area's; a memo on
    // the further lines a row's height holds before it goes smaller still.
    const Room r = memoRoom(yMm);
    const double pitch = paperMm(0, kColumns.rowPitch).y() - paperMm(0, 0).y();
    const RowBand own{r.baseline, r.baseline - inkAbove(kDataSize), r.baseline + inkBelow(kDataSize)};
    cellAt(s, r.x, kDataSize, r.width, furtherLines ? bandDown(r.baseline, kDataSize, pitch) : own,
           furtherLines ? kMemoWhat : QStringLiteral("小計"));
}
