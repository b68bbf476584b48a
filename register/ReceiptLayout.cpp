#include "register/ReceiptLayout.h"

#include <cmath>

#include "lib/QUBRAdate.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr double kSize = 8;
constexpr double kStep = 10;
constexpr double kTop = 8;  // the first baseline of page 1
// A later page begins a step lower, so that a closing rule at its top is on the paper.
constexpr double kLaterTop = kTop + kStep;
// What of an 8-point line hangs below its baseline: the line fits when that is on the page.
constexpr double kBelowBaseline = 3;

// The lines of a CR-separated message, empty ones included; none for an empty message.
int lineCount(const QString& message) {
    return message.isEmpty() ? 0 : int(message.count(u'\r')) + 1;
}

// The steps whose baselines, from `top` down, stand on a page `height` tall.
int placesBetween(double top, double height) {
    const double room = height - kBelowBaseline - top;
    return room < 0 ? 0 : int(room / kStep) + 1;
}

// A displayed amount read back: full-width folded, "," and "¥" dropped, the leading number.
QUBRAcurrency cleaned(const QString& text) {
    QString t = QUBRAzenToHan(text);
    t.remove(u',');
    t.remove(QChar(0xA5));
    return QUBRAcurrency::fromText(t);
}

QString yen(QUBRAcurrency value) {
    return QString(QChar(0xA5)) + QUBRAformat::number(value, QUBRAformat::kWhole);
}

}  // namespace

PageSetup ReceiptLayout::paper() const {
    PageSetup s;
    s.pageSize = QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("80mm ロール紙"));
    s.margins = QMarginsF(2, 2, 2, 2);
    return s;
}

QUBRAprintLayout::Pages ReceiptLayout::pagesFor(QSizeF page) const {
    countedWidth_ = page.width();
    return paginateByPlaces(placesBetween(firstRowTop(page.width()), page.height()),
                            placesBetween(kLaterTop, page.height()));
}

int ReceiptLayout::placesOf(int row) const {
    return row < int(r_.rows.size()) ? nameSteps(row, countedWidth_) + 1 : tailPlaces();
}

QString ReceiptLayout::nameOf(int row) const {
    const RegisterReceipt::Row& b = r_.rows[row];
    QString name = QUBRAzenToHan(b.name);
    const QUBRAcurrency quantity = QUBRAcurrency::fromText(b.quantity);
    if (quantity > QUBRAcurrency::fromWhole(1))
        name += QStringLiteral("（") + yen(QUBRAcurrency::fromText(b.unitPrice)) + QChar(0xD7) +
                QUBRAformat::number(quantity, QUBRAformat::kWhole) + QStringLiteral("）");
    return name;
}

int ReceiptLayout::nameRoom(double width) const {
    // Whole points up to 10 inside the right edge.
    return int(width - 10 - l_) + 1;
}

int ReceiptLayout::nameSteps(int row, double width) const {
    return cellRows(nameOf(row), r_.printFont, kSize, nameRoom(width), kStep, 3);
}

int ReceiptLayout::tailPlaces() const {
    int tenders = 0;
    for (const RegisterReceipt::Tender& t : r_.tenders)
        if (t.amount != QUBRAcurrency()) ++tenders;
    // The last baseline below the block's first place, as drawTail() steps.
    const double change = 2 + kStep * (1 + tenders);
    const int messageLines = lineCount(r_.message);
    double last = messageLines > 0 ? change + 20 + kStep * (messageLines - 1) : change;
    if (r_.endMark) last = change + 20 + kStep * messageLines + 20;
    return int(std::ceil(last / kStep)) + 1;
}

QSizeF ReceiptLayout::logoSize(double width) const {
    if (r_.logo.isNull()) return {};
    double dw = r_.logo.width(), dh = r_.logo.height();
    if (dw > width - l_) {
        dw = int(width - l_ - 6);
        dh = int(r_.logo.height() * (width - l_ - 6) / r_.logo.width());
    }
    return {dw, dh};
}

double ReceiptLayout::firstRowTop(double width) const {
    double y = kTop;
    if (!r_.logo.isNull()) y += 20 + logoSize(width).height();
    if (const int lines = lineCount(r_.messageU)) y += kStep * (lines + 1);
    if (!r_.slipNumber.isEmpty()) y += kStep;
    return y + 20;
}

void ReceiptLayout::beginPrint() {
    usePrintFont(r_.printFont);
    g().setForeColor(Qt::black);
    g().setBold(false);
    g().setUnderline(false);
    g().setPenWidth(1);
    w_ = g().Width();
    y_ = kTop;
}

void ReceiptLayout::centredLines(const QString& lines) {
    // The shop's own words: not below the readable size; past that they are told of before printing.
    for (const QString& s : lines.split(u'\r')) {
        fitBlock(
            s, kSize, int(w_ - 10 - l_), [](int n) { return n == 1; },
            QStringLiteral("レシートのメッセージ"));
        text(s, int((w_ - l_ - width(s)) / 2 + l_), y_);
        y_ += kStep;
    }
}

void ReceiptLayout::amount(const QString& s, const QString& caption) {
    g().setTextSize(kSize);
    if (!caption.isEmpty()) text(caption, l_, y_);
    // Clear of its caption: drawn smaller rather than run into it.
    figureAt(s, l_ + (caption.isEmpty() ? 0 : g().StringWidth(caption)), w_, y_, kSize);
    g().setTextSize(kSize);
}

void ReceiptLayout::pageHead(int page) {
    // A later page goes on with the rows; the head is the receipt's, printed once.
    if (page > 1) {
        y_ = kLaterTop;
        return;
    }
    if (!r_.logo.isNull()) {
        const QSizeF drawn = logoSize(w_);
        g().DrawPicture(r_.logo, int((w_ - l_ - drawn.width()) / 2 + l_), y_, drawn.width(), drawn.height());
        y_ += 20 + drawn.height();
    }
    if (!r_.messageU.isEmpty()) {
        centredLines(r_.messageU);
        y_ += kStep;
    }
    const QDateTime& t = r_.printed;
    const QString date = QUBRAformat::date(t.date(), u"yyyy年MM月dd日") + u'(' +
                         QUBRAgetJapaneseDayName(t.date().dayOfWeek() % 7 + 1, false) + QStringLiteral(") ") +
                         QUBRAformat::dateTime(t, u"HH:mm");
    g().setTextSize(kSize);
    text(date, int((w_ - int(g().StringWidth(date)) - l_) / 2 + l_), y_);
    // The slip number, when the receipt has one, stands between the date and the rule.
    if (!r_.slipNumber.isEmpty()) {
        text(r_.slipNumber, int((w_ - int(g().StringWidth(r_.slipNumber)) - l_) / 2 + l_), y_ + kStep);
        y_ += kStep;
    }
    y_ += 20;
    line(l_, y_ - 10, w_, y_ - 10);
}

int ReceiptLayout::drawRow(int row, int slot) {
    Q_UNUSED(slot)
    if (row == int(r_.rows.size())) {
        drawTail();
        return placesOf(row);
    }
    const RegisterReceipt::Row& b = r_.rows[row];
    // The name on the lines its steps hold, the amount on the step after them.
    const int steps = nameSteps(row, w_);
    cellAt(nameOf(row), l_, kSize, nameRoom(w_), bandDown(y_, kSize, steps * kStep), kProductWhat);
    y_ += steps * kStep;
    amount(yen(cleaned(b.amount)));
    y_ += kStep;
    return placesOf(row);
}

void ReceiptLayout::drawTail() {
    y_ -= 8;
    line(l_, y_, w_, y_);
    y_ += kStep;
    g().setTextSize(kSize);
    amount(yen(cleaned(r_.totalText)), QStringLiteral("合計金額"));
    y_ += kStep;
    for (const RegisterReceipt::Tender& t : r_.tenders) {
        if (t.amount == QUBRAcurrency()) continue;
        g().setTextSize(kSize);
        amount(yen(t.amount), u'(' + t.label + u')');
        y_ += kStep;
    }
    g().setTextSize(kSize);
    amount(yen(cleaned(r_.changeText)), QStringLiteral("　おつり"));
    y_ += 20;
    if (!r_.message.isEmpty()) centredLines(r_.message);
    if (r_.endMark) {
        // White on white: the mark only tells the roll printer where the receipt ends.
        g().setForeColor(Qt::white);
        text(QStringLiteral("終わり"), 0, y_ + 20);
        g().setForeColor(Qt::black);
    }
}
