#include "statements/BillingFormLayout.h"

#include <QColor>

#include <algorithm>

#include "lib/QUBRAformat.h"
#include "statements/StatementPrintLayout.h"

namespace {

using Place = QUBRAprintLayout::Place;

// The head, in millimetres from the paper's edges.
const Place kCopyMark{175, 12, 10, Place::PaperMm};
const Place kPageNo{183, 20, 10, Place::PaperMm};
const Place kYear{125, 20, 10, Place::PaperMmEnd};
const Place kMonth{138, 20, 10, Place::PaperMmEnd};
const Place kDay{152, 20, 10, Place::PaperMmEnd};
const Place kAddressee{18, 25, 11, Place::PaperMm};
constexpr double kIssuerMm = 25;  // the issuer's first baseline; it ends 5 points inside the paper
const Place kBank{70, 65, 10, Place::PaperMm};
const Place kCarriedOnly{52, 99, 10, Place::PaperMm};
constexpr int kApart = 5;  // points at least between the addressee and the own company

// The balance box: each figure fitted into its width (mm) and ending at its place.
struct Fitted {
    Place place;
    double widthMm;
};
const Place kSalesLabel{118, 77, 10, Place::PaperMmEnd};
const std::array<Fitted, 6> kFigures{{{{41, 85, 10, Place::PaperMmEnd}, 25},
                                      {{67, 85, 10, Place::PaperMmEnd}, 25},
                                      {{92, 85, 10, Place::PaperMmEnd}, 25},
                                      {{118, 85, 10, Place::PaperMmEnd}, 25},
                                      {{143, 85, 10, Place::PaperMmEnd}, 25},
                                      {{198, 85, 10, Place::PaperMmEnd}, 28}}};

// The cells of a line row: where each starts, or ends 2 points before, and its width.
struct Cell {
    double xMm;
    double widthMm;
    bool ends;
};
constexpr Cell kDate{19, 18, false};
constexpr Cell kNumber{36, 15, false};
constexpr Cell kName{52, 48, false};
constexpr Cell kUnitPrice{150, 25, true};
constexpr Cell kQuantity{115, 15, true};
constexpr Cell kUnit{116, 10, false};
constexpr Cell kAmount{175, 25, true};
constexpr Cell kTax{177, 25, false};
constexpr double kMemoMm = 55;

int points(double mm) {
    return int(QUBRAgraphics::mmToPoints(mm));
}

// The room of a line's name, clear of the quantity ending a column after it, and the rows' pitch.
int nameRoom() {
    return points(kName.widthMm) - 2 - int(QUBRAprintLayout::kRowsApart);
}

double rowPitch() {
    return QUBRAgraphics::mmToPoints(BillingFormLayout::rowMm(2) - BillingFormLayout::rowMm(1));
}

}  // namespace

QUBRAprintLayout::Pages BillingFormLayout::pagesFor(QSizeF page) const {
    Q_UNUSED(page)
    if (data_.rows.isEmpty()) return paginate(0, kRowsPerSheet, kRowsPerSheet);
    return paginateByPlaces(kRowsPerSheet, kRowsPerSheet);
}

int BillingFormLayout::placesOf(int row) const {
    if (data_.rows.isEmpty() || data_.rows[row].memo) return 1;
    return cellRows(data_.lines[data_.rows[row].line].name, QString(), 10, nameRoom(), rowPitch());
}

void BillingFormLayout::beginPrint() {
    edges_ = StatementPrintLayout::columnEdges(g().Width());
    repeats_ = StatementRepeats();
    g().setForeColor(Qt::black);
    g().setBold(false);
    g().setUnderline(false);
}

void BillingFormLayout::pageHead(int page) {
    QUBRAgraphics& gr = g();
    gr.setForeColor(Qt::black);
    // What stands at the top right, kept clear by the addressee.
    QVector<QRectF> beside;
    const auto placed = [&](const Place& p, const QString& s) {
        const int x = put(p, s);
        const double size = gr.TextSize(), y = paperMm(p.x, p.y).y();
        beside << QRectF(x, y - inkAbove(size), width(s), size);
    };
    if (!original_) placed(kCopyMark, QStringLiteral("（控）"));
    const auto two = [](int n) { return (QStringLiteral("00") + QString::number(n)).right(2); };
    placed(kPageNo, two(page) + u'/' + two(pages().total));
    placed(kYear, QString::number(data_.year()));
    placed(kMonth, QString::number(data_.month()));
    placed(kDay, QString::number(data_.closingDay()));

    gr.setTextSize(kAddressee.size);
    const int limit = int(gr.Width() / 3.0 * 2.0 - 25);
    const QString addressee = data_.addresseeText(
        limit, [this](const QString& s) { return width(s); }, QStringLiteral("　"));
    // The form's right edge, or the printable area's where the printer keeps a margin there:
    // what passes it is cut.
    const int right = int(std::min(paperMm(kFormWidthMm, 0).x(), gr.Width())) - 5;
    const QPointF to = paperMm(kAddressee.x, kAddressee.y), bankAt = paperMm(kBank.x, kBank.y);
    const double issuerY = paperMm(0, kIssuerMm).y();
    // The own company ends above the bank text, which ends clear above the balance box's caption.
    const auto above = [&gr, this](double top, double bottom) {
        return [&gr, this, top, bottom](int lines) {
            return top - inkAbove(gr.TextSize()) + blockHeight(lines) <= bottom - 1;
        };
    };
    // The own company's words stay whole; the addressee goes on in further lines beside it.
    const Fitted own =
        ownBeside(addressee, kAddressee.size, ownAddress(firmAddress_), 10,
                  right - kApart - int(to.x()), above(issuerY, bankAt.y() - inkAbove(10)));
    const double ownLeft = right - own.width;
    put(Place{ownLeft, issuerY, own.size}, own.text);
    beside << QRectF(ownLeft, issuerY - inkAbove(own.size), own.width, blockHeight(own.lines));
    const double caption = paperMm(0, kSalesLabel.y).y() - inkAbove(kSalesLabel.size);
    const Fitted bank = fitBlock(bank_, kBank.size, right - int(bankAt.x()),
                                 above(bankAt.y(), caption - kFrameApart), QStringLiteral("銀行名"));
    put(Place{kBank.x, kBank.y, bank.size, Place::PaperMm}, bank.text);
    if (!bank_.isEmpty())
        beside << QRectF(bankAt.x(), bankAt.y() - inkAbove(bank.size), bank.width, blockHeight(bank.lines));
    // The addressee, clear of all of them, ends above the balance box's caption.
    const Fitted addressTo = fitDrawn(
        addressee, kAddressee.size,
        roomBeside(to.x(), to.y(), right - int(to.x()), beside, kApart), [&](int lines) {
            return to.y() + (lines - 1) * gr.TextHeight() + inkBelow(gr.TextSize()) <= caption - kApart;
        });
    text(addressTo.text, to.x(), to.y());

    putFitted(kSalesLabel, QStringLiteral("今回お買上額"), points(25));
    const QVector<QUBRAcurrency> figures = data_.boxFigures();
    for (int i = 0; i < 6; ++i)
        putFitted(kFigures[i].place, QUBRAformat::number(figures[i], u"###,###,###,##0;-###,###,###,##0"),
                  points(kFigures[i].widthMm));
    gr.setTextSize(10);
    gr.setForeColor(Qt::black);
}

int BillingFormLayout::drawRow(int row, int slot) {
    QUBRAgraphics& gr = g();
    gr.setForeColor(Qt::black);
    gr.setTextSize(10);
    if (data_.rows.isEmpty()) {
        put(kCarriedOnly, QStringLiteral("【繰越のみ】"));
        return 1;
    }
    const double y = paperMm(0, rowMm(slot)).y();
    const int places = placesOf(row);
    const auto rowBand = [&](double at, double size) { return bandDown(at, size, places * rowPitch()); };
    const StatementPrintData::Row& r = data_.rows[row];
    const StatementPrintData::Line& ln = data_.lines[r.line];
    if (r.memo) {
        // Fitted from where it starts to the grid's right edge, so it stays on the sheet.
        const int from = int(paperMm(kMemoMm, 0).x());
        cellAt(QStringLiteral("【") + ln.memo + QStringLiteral("】"), from, 9, edges_[8] - from,
               rowBand(y, 9), kMemoWhat);
        return 1;
    }
    const StatementRepeats::Cells cells = repeats_.next(ln, slot == 1);
    const auto cell = [&](const Cell& c, const QString& s) {
        fitWithin(s, 10, points(c.widthMm));
        const double at = paperMm(c.xMm, 0).x();
        text(s, c.ends ? int(at - gr.StringWidth(s) - 2) : int(at), y);
    };
    cell(kDate, cells.date);
    cell(kNumber, cells.number);
    // The name on the lines its row holds, clear of the quantity ending a column after it.
    cellAt(ln.name, paperMm(kName.xMm, 0).x(), 10, nameRoom(), rowBand(y, 10), kProductWhat);
    cell(kUnitPrice, ln.unitPrice);
    cell(kQuantity, ln.quantity);
    cell(kUnit, ln.unit);
    cell(kAmount, ln.amount);
    cell(kTax, ln.tax);
    return places;
}
