#include "slips/UriageB5Layout.h"

#include <cmath>

#include "data/TableObjects.h"
#include "data/MSTprinterList.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipPrintData.h"
#include "slips/SlipNumberTexts.h"

namespace {

const QString kSetupKey = QStringLiteral("NOU-B5YOKO");
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(0xDD, 0xDD, 0xDD);
const QColor kSeparator(0xCC, 0xCC, 0xCC);
constexpr double kRowSize = 9;

// Shares of the page width less 20 that each grid position adds to the one before.
constexpr double kShares[] = {0.07, 0.11, 0.47, 0.08, 0.08, 0.04, 0.08, 0.08};
enum { kDate, kNumber, kName, kNameEnd, kUnitPrice, kQuantity, kUnitEnd, kAmount, kTax };

// The balance box: six cells of 80 by 40 from x 20, labels over amounts.
constexpr int kBoxLeft = 20, kBoxTop = 145, kCell = 80, kBoxHeight = 40, kLabelStrip = 20;
// The customer block from the left, the own address box at the right edge beside it, the
// bank text under that box down to the balance box, the greeting at the left.
constexpr int kBlockLeft = 60, kBlockGap = 5;
// The own box's first line's letters stand 5 points below its top.
constexpr int kOwnTop = 42, kOwnHeight = 70, kOwnBaseline = 56, kOwnPadding = 10;
constexpr int kBankBaseline = 125, kBankBottom = kBoxTop - int(QUBRAprintLayout::kFrameApart);
constexpr QUBRAprintLayout::Place kGreeting{30, 140, 8};
const char16_t* const kBoxLabels[] = {u"前回ご請求額", u"ご入金額",   u"繰越金額",
                                      u"今回お買上額", u"今回消費税", u"今回ご請求額"};

QString wholeOrTwo(QUBRAcurrency v) {
    return v.units() % QUBRAcurrency::kScale == 0 ? SlipNumberTexts::wholeText(v)
                                                  : SlipNumberTexts::groupedText(v, 2);
}

}  // namespace

std::array<int, 9> UriageB5Layout::grid(int width) {
    std::array<int, 9> x{};
    x[0] = 10;
    const double d = width - 20;
    for (int i = 1; i < 9; ++i) x[i] = int(x[i - 1] + d * kShares[i - 1]);
    return x;
}

UriageB5Layout::UriageB5Layout(const UriageB5Sheet& data, Sheet sheet) : data_(data), sheet_(sheet) {}

bool UriageB5Layout::exec(qint32 custU_CODE, const QString& billingDate, Sheet sheet,
                          QUBRAprintSession* session) {
    UriageB5Sheet data;
    UriageB5Layout layout(data, sheet);
    const QUBRAprintRun run{
        .setupKey = kSetupKey,
        .store = Tables().MSTprinterList.get(),
        .load = [&] { return data.load(custU_CODE, billingDate, sheet == Sheet::Invoice); },
        .count = {},
        .session = session};
    return run.exec(layout);
}

QUBRAprintLayout::Pages UriageB5Layout::pagesFor(QSizeF page) const {
    const int bottom = int(page.height()) - bottomMargin(sheet_);
    Pages p = paginate(int(data_.lines.size()), rowsBetween(kFirstTop, bottom, kPitch),
                       rowsBetween(kLaterTop, bottom, kPitch));
    // Process rows and a long name's second row take places too: the page total follows the
    // pages as they will break.
    countedWidth_ = int(page.width());
    if (p.holdRows()) {
        int sheets = 1, slot = 1;
        bool breakDue = false;
        const auto held = [&] { return sheets == 1 ? p.rowsFirst : p.rowsLater; };
        for (int row = 0; row < int(data_.lines.size()); ++row) {
            const int places = placesOf(row);
            if (slot > 1 && slot - 1 + places > held()) {
                breakDue = true;
                slot = 1;
            }
            if (breakDue) {
                ++sheets;
                breakDue = false;
            }
            if (places > held()) return {};
            slot += places + (data_.lines[row].hasProcesses ? 1 : 0);
            if (slot > held()) {
                breakDue = true;
                slot = 1;
            }
        }
        p.total = sheets;
    }
    return p;
}

QString UriageB5Layout::nameOf(const UriageB5Sheet::Line& l) {
    const SlipKindTraits& traits = SlipKindTraits::of(SlipKind(l.Dcat));
    return traits.lineEditor == SlipLineEditorKind::Money
               ? QStringLiteral("【") + QString::fromUtf8(traits.word) + QStringLiteral("】") + l.prodName
               : l.prodName;
}

int UriageB5Layout::placesOf(int row) const {
    if (data_.lines.isEmpty()) return 1;
    const std::array<int, 9> x = grid(countedWidth_);
    return cellRows(nameOf(data_.lines[row]), QString(), kRowSize, x[kNameEnd] - x[kName], kPitch);
}

void UriageB5Layout::beginPrint() {
    W_ = int(g().Width());
    H_ = int(g().Height());
    x_ = grid(W_);
    lastSlot_ = 0;
    previousKind_ = 0;
    previousDate_.clear();
    previousNumber_.clear();
    g().setForeColor(kBlack);
    g().setBold(false);
    g().setUnderline(false);
}

QString UriageB5Layout::suffix() const {
    return data_.cust.FLGcompany ? QStringLiteral(" 御中") : QStringLiteral(" 様");
}

void UriageB5Layout::pageHead(int page) {
    frame();
    if (page == 1) {
        firstPageBlock();
        columnHeadings(200);
    } else {
        // On its line before the title box, smaller as it must be.
        const Fitted name = fitDrawn(data_.cust.name + suffix(), 10, int(titleBox_.left()) - kBlockGap - 10,
                                     [](int lines) { return lines == 1; });
        text(name.text, 10, 35);
        columnHeadings(50);
    }
}

void UriageB5Layout::frame() {
    const QString title = this->title();
    g().setTextSize(12);
    const double w = g().StringWidth(title);
    const int tw = int(w);
    titleBox_ = QRectF(350, 10, tw + 20, 25);
    fillRect(titleBox_.x(), titleBox_.y(), titleBox_.width(), titleBox_.height());
    g().setForeColor(kWhite);
    text(title, int(360 + (tw - w) / 2.0), 25);
    g().setForeColor(kBlack);
    g().setTextSize(10);
    const QString pageText = QStringLiteral("Page ") + SlipPrintData::lastTwo(pageNo()) + u'/' +
                             SlipPrintData::lastTwo(pages().total);
    text(pageText, W_ - width(pageText) - 10, 15);
    const QString closing = UriageB5Sheet::closingText(data_.period, data_.cust.URlimitDay);
    text(closing, W_ - width(closing) - 10, 30);
}

void UriageB5Layout::firstPageBlock() {
    const DMSTcust& c = data_.cust;
    const QChar cr(13);
    // The size left by the closing text (10) measures the name; the block is drawn at 11.
    QString name = QStringLiteral("　") + c.name + suffix();
    if (int(W_ / 3.0 * 2.0 - 25) < int(g().StringWidth(name) + 60 + 10))
        // The honorific on a line of its own, as far in as the name.
        name = QStringLiteral("　") + c.name + cr + QStringLiteral("　") + suffix().trimmed();
    QString block =
        (QUBRAisBlank(c.addzip1 + c.addzip2) ? QStringLiteral(" ")
                                             : QStringLiteral("〒") + c.addzip1 + u'-' + c.addzip2) +
        cr + QStringLiteral("　") + c.add1 + c.add2 + cr + QStringLiteral("　") + c.add3 + cr + name;
    QString phone;
    if (!QUBRAtrimAll(c.addTel).isEmpty()) phone = QStringLiteral("TEL ") + QUBRAtrimAll(c.addTel);
    if (!QUBRAtrimAll(c.addFax).isEmpty()) phone += QStringLiteral(" FAX ") + QUBRAtrimAll(c.addFax);
    if (!phone.isEmpty()) block += cr + QStringLiteral("　") + phone;
    const QString own = ownAddress(data_.ownAddress);
    const int room = W_ - 1 - kOwnPadding - kBlockGap - kBlockLeft;
    // The own box keeps the room it needs at the readable size: a long line of the block goes
    // on in a further line rather than take it.
    g().setTextSize(kReadableTextSize);
    const QString claim = brokenBlock(block, room - blockWidth(own));
    // As both stand where they fit side by side: the block at 11, the own box measured at
    // 11 and its text drawn at 10.
    g().setTextSize(11);
    double ownSize = 10;
    QString ownText = own;
    int bw = blockWidth(own) + kOwnPadding;
    const int blockWide = blockWidth(claim);
    g().setTextSize(ownSize);
    const auto ownHigh = [this](int lines) {
        return kOwnBaseline - inkAbove(g().TextSize()) + blockHeight(lines) <= kOwnTop + kOwnHeight - kFrameApart;
    };
    if (kBlockLeft + blockWide + kBlockGap > W_ - bw - 1 || !ownHigh(int(QUBRAgraphics::lines(own).size()))) {
        // Smaller, the own box as wide as its text, rather than one over the other.
        const Beside b =
            beside(claim, 11, own, 10, room, ownHigh, QString(), QStringLiteral("自社の住所つきの会社名"));
        ownText = b.right.text;
        ownSize = b.right.size;
        bw = b.right.width + kOwnPadding;
    }

    // Own address box, its right edge at the page's.
    g().setTextSize(ownSize);
    text(ownText, W_ - bw + 5, kOwnBaseline);
    // Shorter where the bank text needs the room under it.
    const int ownEnd = sheet_ == Sheet::Invoice
                           ? int(boxEnd(int(QUBRAgraphics::lines(ownText).size()), kOwnBaseline,
                                        kOwnTop + kOwnHeight, data_.bank, kBankBottom - kBlockGap, 10))
                           : kOwnTop + kOwnHeight;
    rect(W_ - bw - 1, kOwnTop, bw, ownEnd - kOwnTop);
    // The block keeps clear of the title's filled box, the own box and the bank text beside
    // its lines, and ends above the words under it.
    QVector<QRectF> beside{titleBox_, QRectF(W_ - bw - 1, kOwnTop, bw, ownEnd - kOwnTop)};
    double under = kGreeting.y - inkAbove(12);

    if (sheet_ == Sheet::Invoice) {
        const QString greeting =
            QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。");
        g().setTextSize(8);
        const int greetingEnd = int(kGreeting.x) + width(greeting);
        // Between the own box, clear of its frame, and the balance box, clear of the greeting
        // beside it.
        const Fitted bank = rightBlock(data_.bank, 10, greetingEnd + kBlockGap, W_, ownEnd + kBlockGap, kBankBaseline,
                                       kBankBottom, QStringLiteral("銀行名"));
        beside << QRectF(W_ - bank.width, ownEnd + kBlockGap, bank.width, kBankBottom - ownEnd - kBlockGap);
        under = kGreeting.y - inkAbove(kGreeting.size);
        g().setTextSize(kGreeting.size);
        text(greeting, kGreeting.x, kGreeting.y);
        balanceBox();
        sealBox(175);
    }
    const Fitted fitted =
        fitDrawn(block, 11, roomBeside(kBlockLeft, 30, W_ - 10 - kBlockLeft, beside, kBlockGap),
                 [&](int lines) { return 30 - inkAbove(g().TextSize()) + blockHeight(lines) <= under - 1; });
    text(fitted.text, kBlockLeft, 30);
    if (sheet_ != Sheet::Invoice) {
        declaration();
        sealBox(170);
        g().setTextSize(10);
        text(QStringLiteral("(配達担当者)　　　　　　　　（配達日時）"), 50, H_ - 20);
    }
}

void UriageB5Layout::balanceBox() {
    const MSTmotoK::BalanceLine& b = data_.balance;
    const QUBRAcurrency amounts[] = {b.before, b.received, b.carried, b.sold, b.tax, b.finalBalance};
    g().setForeColor(kLightGrey);
    fillRect(kBoxLeft, kBoxTop, kCell * 6, kLabelStrip);
    g().setForeColor(kBlack);
    for (int i = 0; i < 6; ++i) rect(kBoxLeft + kCell * i, kBoxTop, kCell, kBoxHeight);
    for (int i = 0; i < 6; ++i) {
        const int left = kBoxLeft + kCell * i, right = left + kCell - 5;
        // The box subtracts the whole-point width, unlike the rows.
        g().setTextSize(10);
        const QString label = QString::fromUtf16(kBoxLabels[i]);
        text(label, right - width(label), 160);
        // A figure too wide for its cell is drawn smaller, clear of the cell's left line,
        // rather than over it and the figure before.
        const QString amount = fitFigure(SlipNumberTexts::wholeText(amounts[i]), left, right, 10);
        text(amount, right - width(amount), 180);
    }
    rect(kBoxLeft, kBoxTop + kLabelStrip, kCell * 6, 1);
}

void UriageB5Layout::declaration() {
    g().setTextSize(12);
    text(QStringLiteral("以下の通り，受領いたしましたので記名捺印をもってこれを証します。"), 30, 140);
    const QString date = QStringLiteral("日付：　　　　　　　　");
    text(date, 60, 170);
    line(60, 172, 60 + width(date), 172);
}

void UriageB5Layout::sealBox(int y) {
    rect(510, 145, 60, 40);
    g().setTextSize(20);
    g().setForeColor(kLightGrey);
    text(QStringLiteral("印"), 510 + int((60 - width(QStringLiteral("印"))) / 2.0), y);
    g().setForeColor(kBlack);
}

void UriageB5Layout::columnHeadings(int y) {
    g().setTextSize(9);
    text(QStringLiteral("日付"), x_[kDate], y);
    text(QStringLiteral("No"), x_[kNumber], y);
    text(QStringLiteral("品名"), x_[kName], y);
    if (sheet_ == Sheet::Invoice) textRight(QStringLiteral("単価"), x_[kUnitPrice], y);
    textRight(QStringLiteral("数量"), x_[kQuantity], y);
    if (sheet_ == Sheet::Invoice) {
        textRight(QStringLiteral("金額"), x_[kAmount], y);
        textRight(QStringLiteral("消費税"), x_[kTax], y);
    }
    line(x_[kDate], y + 3, x_[kTax], y + 3);
}

void UriageB5Layout::fitted(const QString& s, int room, double x, double y, bool right) {
    if (right) {
        figureAt(s, x - room, x, y, kRowSize);
        return;
    }
    cellAt(s, x, kRowSize, room, bandDown(y, kRowSize, kPitch), QString());
}

int UriageB5Layout::drawRow(int row, int slot) {
    lastSlot_ = slot;
    const int y = top() + (slot - 1) * kPitch;
    g().setTextSize(kRowSize);
    g().setForeColor(kBlack);
    if (data_.lines.isEmpty()) {
        text(QStringLiteral("【繰越のみ】"), x_[kName], y);
        return 1;
    }
    const UriageB5Sheet::Line& l = data_.lines[row];
    if (l.Dcat != previousKind_ && slot != 1) {
        previousDate_.clear();
        previousNumber_.clear();
    }
    previousKind_ = l.Dcat;
    const QString date = l.date1.mid(5, 5);
    text(date == previousDate_ ? QString() : date, x_[kDate], y);
    previousDate_ = date;
    const QString number = QUBRAisBlank(l.DnoFree) ? l.X_Dno : l.DnoFree;
    const bool newNumber = number != previousNumber_;
    previousNumber_ = number;
    if (newNumber) {
        text(number, x_[kNumber], y);
        if (slot != 1) {
            g().setForeColor(kSeparator);
            line(x_[kNumber], y - 10, x_[kTax], y - 10);
            g().setForeColor(kBlack);
        }
    }
    const SlipKindTraits& traits = SlipKindTraits::of(SlipKind(l.Dcat));
    const bool receipt = traits.lineEditor == SlipLineEditorKind::Money;
    const int places = placesOf(row);
    lastSlot_ = slot + places - 1;
    cellAt(nameOf(l), x_[kName], kRowSize, x_[kNameEnd] - x_[kName], bandDown(y, kRowSize, places * kPitch),
           kProductWhat);
    g().setTextSize(kRowSize);
    if (sheet_ == Sheet::Invoice)
        fitted(receipt ? QStringLiteral("--------") : wholeOrTwo(l.prodTanka), x_[kUnitPrice] - x_[kNameEnd],
               x_[kUnitPrice], y, true);
    fitted(receipt ? QStringLiteral("--------") : wholeOrTwo(l.prodCount), x_[kQuantity] - x_[kUnitPrice],
           x_[kQuantity], y, true);
    // The unit keeps the size the quantity ended at.
    const QString unit = data_.unitNames.value(l.prodUnit);
    if (receipt)
        text(QStringLiteral("---"), x_[kQuantity], y);
    else if (!unit.isEmpty())
        text(sheet_ == Sheet::Invoice ? unit : QStringLiteral("　") + unit, x_[kQuantity], y);
    if (sheet_ == Sheet::Acknowledgement) return places;
    fitted(SlipNumberTexts::wholeText(l.prodPrice), x_[kAmount] - x_[kUnitEnd], x_[kAmount], y, true);
    QString tax;
    if (SlipKindTraits::of(SlipKind(l.Dcat)).taxed) {
        if (l.taxRise == 0)
            tax = SlipNumberTexts::wholeText(l.prodTax);
        else if (l.taxRise == 1 && l.FLGlastMeisai)
            tax = SlipNumberTexts::wholeText(l.price2);
    }
    if (!tax.isEmpty()) fitted(tax, x_[kTax] - x_[kAmount], x_[kTax], y, true);
    // The process row takes the next row at the size left, without a page test of its own.
    if (l.hasProcesses) {
        text(QStringLiteral("→ ") + l.processes, x_[kName], y + places * kPitch);
        lastSlot_ = slot + places;
        return places + 1;
    }
    return places;
}

void UriageB5Layout::pageFoot(int page) {
    Q_UNUSED(page)
    // The carry-over-only sheet ends without a closing line.
    if (data_.lines.isEmpty()) return;
    g().setForeColor(kBlack);
    // A full page closes one pitch under its last row; a shorter one at its last row's place.
    const int rows = lastSlot_ >= capacity() ? lastSlot_ : capacity() - 1;
    const int y = top() + rows * kPitch;
    line(10, y, W_ - 10, y);
}
