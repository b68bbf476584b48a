/*
 * Prints one stored sales slip, either as a single sheet or as an A4 page whose lower half repeats
 * the upper one under a copy title. The exec functions load the slip into members first, then run
 * the page setup and printer dialogs, and only then draw. Drawing is one loop in print: it takes a
 * row at a time, opens each page with its heading and table frame, and keeps its position in
 * shared members such as rowIndex_, lineIndex_ and pendingMemo_. The drawing helpers use g_,
 * offsets_ and geo_, so they work only once print has set these. Heading steps also leave
 * positions for later ones: titleLeft_ limits the addressee on later pages, and tableTop_ places
 * the frame and rows.
 */
#include "slips/UriagePrintRun.h"

#include <QRegularExpression>

#include "app/TALVEX.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipPrintJob.h"
#include "slips/UriageRules.h"

namespace {

const QString kSetupKey = QStringLiteral("NOU-A4");
// Column widths as fractions of the usable width, for the steps from column edge 1 up to edge 9.
// The product name cell runs from edge 2 to edge 4, so it takes two of them, 0.11 and 0.47;
// changing either moves every edge to its right.
const double kFractions[8] = {0.07, 0.11, 0.47, 0.08, 0.08, 0.04, 0.08, 0.08};

void errorDialog(const QString& message) {
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("エラー"), message, QStringLiteral("はい"), QString(),
                                        QString());
}

// Blank: nothing left once every half-width and full-width space is gone.
bool blank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty();
}

// Pads to two digits and keeps the last two: 7 gives "007" and then "07", while 123 gives "00123"
// and then "23".
QString lastTwo(int n) {
    return (QStringLiteral("00") + QString::number(n)).right(2);
}

QStringList linesOf(const QString& s) {
    // The pair \r\n must come first in the pattern, or a Windows line end would count as two
    // breaks and add an empty line to the measured blocks. Empty input still gives one empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return s.split(breaks);
}

QString honorific(bool company) {
    return company ? QStringLiteral("　御中") : QStringLiteral("　様");
}

}  // namespace

// Pure arithmetic with no drawing, so fits can test a page before printing and print can repeat
// the same calculation for the same page.
UriagePrintRun::Geometry UriagePrintRun::geometry(int W, int H, bool twoPiece, int rows) {
    Geometry g;
    g.W = W;
    g.H = H;
    // With H = 842 the lower half starts 421 points down and each half is 411 high, which leaves a
    // gap of 10 points between the halves.
    g.halfOffset = int(H / 2.0);
    g.pieceHeight = int(H / 2.0 - 10.0);
    const int P = W - 20;
    g.col[0] = int(P * 0.0);
    g.col[1] = int(P * 0.0 + 10);
    // Each edge is cut to a whole point before the next is added to it, so the edges must be
    // computed from left to right. With W = 595, P is 575, edge 2 is int(40.25 + 10) = 50 and edge
    // 3 is int(63.25 + 50) = 113.
    for (int k = 2; k <= 9; ++k) g.col[k] = int(double(P) * kFractions[k - 2] + double(g.col[k - 1]));
    g.col[10] = twoPiece ? W - 20 : W - 10;
    const int height = twoPiece ? g.pieceHeight : H;
    // The 10 taken off is the bottom margin where tableFrame draws its closing line, and 12 is the
    // height of a row. Both must agree with tableFrame and with the pitch used in rowStep, or rows
    // would run past that line.
    g.rowsFirst = int((height - 10 - kFirstTableTop) / 12.0);
    g.rowsLater = int((height - 10 - kLaterTableTop) / 12.0);
    // The guard keeps a too small page from dividing by zero. With 17 rows on page 1, 27 on later
    // pages and 45 rows in all, (45 - 17) / 27 is rounded up to 2, and page 1 makes it 3. When
    // everything fits on page 1 the quotient is zero or negative, and qMax holds the total at 1.
    if (g.rowsFirst >= 1 && g.rowsLater >= 1)
        g.pageTotal = qMax(1, int(QUBRAnumCeil(double(rows - g.rowsFirst) / double(g.rowsLater)) + 1.0));
    return g;
}

bool UriagePrintRun::execOnePiece(int headU_CODE, bool invoice, bool original, bool estimate,
                                  const EstimateTerms& terms) {
    UriagePrintRun run;
    // Loading comes before the dialogs, so a slip that can't be printed ends here without asking
    // for paper or printer. The row count that fits needs is also known only after this.
    if (!run.load(headU_CODE)) return false;
    SlipPrintJob job(kSetupKey);
    if (!job.pageSetupDialog()) return false;
    QUBRAgraphics* g = job.openPrinterDialog([&run](QSizeF page) { return run.fits(page, false); });
    if (!g) return false;
    run.printOnePiece(*g, invoice, original, estimate, terms);
    return true;
}

bool UriagePrintRun::execA4twoPiece(int headU_CODE, int layoutKind) {
    UriagePrintRun run;
    if (!run.load(headU_CODE)) return false;
    SlipPrintJob job(kSetupKey);
    if (!job.pageSetupDialog()) return false;
    QUBRAgraphics* g = job.openPrinterDialog([&run](QSizeF page) { return run.fits(page, true); });
    if (!g) return false;
    run.printA4twoPiece(*g, layoutKind);
    return true;
}

// Fills every member that drawing reads from the slip, and stops at the first check that fails.
// The slip heading must be found first because it names the customer to look up.
bool UriagePrintRun::load(int headU_CODE) {
    TALVEX& app = App();
    app.MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=? order by U_CODE"), {headU_CODE});
    if (app.MSThead->recordCount != 1) {
        errorDialog(QStringLiteral("伝票見出しデータが不正です"));
        return false;
    }
    head_ = app.MSThead->dat[0];
    app.MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {head_.cust2U_CODE});
    if (app.MSTcust->recordCount != 1) {
        errorDialog(QStringLiteral("顧客データが不正です"));
        return false;
    }
    cust_ = app.MSTcust->dat[0];
    // The order by no and then U_CODE is the order of printing; U_CODE settles lines that share a
    // number.
    app.MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no,U_CODE"),
                               {headU_CODE});
    // A slip without lines ends here, so the exec functions print only slips with at least one
    // line.
    if (app.MSTmeisai->recordCount < 1) return false;
    lines_ = app.MSTmeisai->dat.mid(0, app.MSTmeisai->recordCount);
    // The memos are decided once, so the rows counted are the rows printed.
    memos_.clear();
    memoRows_ = 0;
    for (const DMSTmeisai& l : lines_) {
        memos_.append(app.makeMemoString(l.prodMemo));
        if (!memos_.last().isEmpty()) ++memoRows_;
    }
    // With no settings table, or an empty one, this falls back to default settings instead of
    // reading a missing entry.
    settings_ = app.MSTdefParam ? app.MSTdefParam->dat.value(0) : DMSTdefParm{};
    // The unit names of every row, read once rather than per row.
    unitNames_.clear();
    app.MSTunit->searchData(QStringLiteral("U_CODE,name"), QString());
    for (int i = 0; i < app.MSTunit->recordCount; ++i)
        unitNames_.insert(app.MSTunit->dat[i].U_CODE, app.MSTunit->dat[i].Name);
    return true;
}

// Accepts a page only if at least one row fits on the first page and on a later one, even when the
// slip needs just one page. It cuts the page size to whole points as print does, so both reach the
// same geometry.
bool UriagePrintRun::fits(QSizeF page, bool twoPiece) const {
    const Geometry g = geometry(int(page.width()), int(page.height()), twoPiece, rowCount());
    if (g.rowsFirst >= 1 && g.rowsLater >= 1) return true;
    errorDialog(
        QStringLiteral("用紙が小さすぎるため，明細を印刷できません。\n"
                       "ページ設定で用紙の大きさと余白を確認してください。"));
    return false;
}

void UriagePrintRun::printOnePiece(QUBRAgraphics& g, bool invoice, bool original, bool estimate,
                                   const EstimateTerms& terms) {
    // kind_ needs no value here, since it is read only where two_ is set.
    two_ = false;
    invoice_ = invoice;
    original_ = original;
    estimate_ = estimate;
    terms_ = terms;
    print(g);
}

void UriagePrintRun::printA4twoPiece(QUBRAgraphics& g, int layoutKind) {
    two_ = true;
    // Kind 1 prints an invoice, 2 a delivery slip and any other value the combined
    // delivery-invoice title. The flags of the single sheet are cleared, as the kind alone decides
    // the form here.
    kind_ = layoutKind;
    invoice_ = original_ = estimate_ = false;
    print(g);
}

void UriagePrintRun::print(QUBRAgraphics& g) {
    g_ = &g;
    const int n = rowCount();
    geo_ = geometry(int(g.Width()), int(g.Height()), two_, n);
    // Shared drawing goes through these offsets: one pass at 0 for a single sheet, a second at
    // halfOffset for the copy.
    offsets_ = two_ ? QVector<int>{0, geo_.halfOffset} : QVector<int>{0};
    // All progress is reset here, so an earlier print with the same object leaves nothing behind.
    // rowOnPage_ counts from 1, while rowIndex_ and lineIndex_ count from 0.
    pageNo_ = 1;
    rowIndex_ = 0;
    rowOnPage_ = 1;
    lineIndex_ = 0;
    pendingMemo_.clear();
    tableTop_ = 0;
    g.setForeColor(Qt::black);
    g.setBold(false);
    g.setUnderline(false);
    // A blank setting keeps the graphics' own font, an installed Japanese one.
    if (!QUBRAcheckExistFont(settings_.printerFont).isEmpty()) g.setTextFont(settings_.printerFont);
    if (geo_.rowsFirst < 1 || geo_.rowsLater < 1) return;
    bool breakDue = false;
    while (rowIndex_ <= n - 1 && lineIndex_ < lines_.size()) {
        // The page is broken only when another row follows, so no blank sheet ends the job.
        if (breakDue) {
            g.NextPage();
            breakDue = false;
        }
        // The order matters: pageHeading sets titleLeft_, which continuationHeading needs, and
        // amountLine or continuationHeading sets tableTop_, which tableFrame and the rows need.
        if (rowOnPage_ == 1) {
            pageHeading();
            if (pageNo_ == 1) {
                ownCompanyAndAddressee();
                amountLine();
            } else {
                continuationHeading();
            }
            tableFrame();
        }
        rowStep();
        ++rowIndex_;
        ++rowOnPage_;
        // pageNo_ still names the page just filled, so the right row limit applies. It then moves
        // on at once, and the next heading finds the new number once the break has been made.
        if (rowOnPage_ > (pageNo_ == 1 ? geo_.rowsFirst : geo_.rowsLater)) {
            ++pageNo_;
            breakDue = true;
            rowOnPage_ = 1;
        }
    }
    g_ = nullptr;
}

// ---------------------------------------------------------------- drawing helpers

void UriagePrintRun::text(const QString& s, double x, double y) {
    for (int off : offsets_) g_->DrawString(s, x, y + off);
}

void UriagePrintRun::line(double x1, double y1, double x2, double y2) {
    for (int off : offsets_) g_->DrawLine(x1, y1 + off, x2, y2 + off);
}

int UriagePrintRun::width(const QString& s) const {
    return int(g_->StringWidth(s));
}

// Steps the text size down from start until the width passes the test or the smallest size is
// reached; at that size the text is drawn even if it is still too wide. The size found stays set
// on the graphics, so the caller must draw before anything else changes it.
template <class Test>
void UriagePrintRun::shrink(const QString& s, int start, Test fitsAt) {
    g_->setTextSize(start);
    while (!fitsAt(width(s)) && g_->TextSize() > kSmallestTextSize) g_->setTextSize(g_->TextSize() - 1);
}

void UriagePrintRun::fitCell(const QString& s, int left, int right) {
    shrink(s, 9, [&](int w) { return w < right - left; });
}

// ---------------------------------------------------------------- page heading

void UriagePrintRun::pageHeading() {
    QUBRAgraphics& g = *g_;
    const int W = geo_.W;
    g.setTextSize(10);
    const QString pageLine = QStringLiteral("Page ") + lastTwo(pageNo_) + u'/' + lastTwo(geo_.pageTotal);
    text(pageLine, W - width(pageLine) - 10, 15);
    const QDate d = head_.date1.date();
    const QString dateLine = QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month()) +
                             QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日");
    text(dateLine, W - width(dateLine) - 10, 28);
    // The free slip number wins when it holds more than spaces, full-width ones included;
    // otherwise the regular number is printed.
    const QString dno = QStringLiteral("伝票番号：") +
                        (QUBRAtrimAll(QUBRAzenToHan(head_.DnoFree)).isEmpty() ? head_.X_Dno : head_.DnoFree);
    // Left end of the slip number, which the title box must not touch.
    const int S = W - width(dno) - 10;
    text(dno, S, 41);

    QString title, measuring;
    if (two_) {
        title = kind_ == 1   ? QStringLiteral("請求書")
                : kind_ == 2 ? QStringLiteral("納品書")
                             : QStringLiteral("納品請求書");
        // The box is measured on the longer copy title, so original and copy get the same box and
        // the shorter title is centred in it.
        measuring = title + QStringLiteral("(控)");
    } else if (estimate_) {
        title = measuring = QStringLiteral("お見積書");
    } else {
        const QString base = invoice_ ? QStringLiteral("納品請求書") : QStringLiteral("納品書");
        measuring = base + QStringLiteral("(控)");
        title = original_ ? base : measuring;
    }
    g.setTextSize(12);
    const int m = width(measuring);
    // The box is m + 20 wide and normally starts at 350. With m = 80 it ends at 450, which is kept
    // for S = 460. For S = 440 it moves left to 440 - 80 - 25 = 335 and ends at 435, 5 points
    // before the slip number.
    titleLeft_ = S > m + 370 ? 350 : S - m - 25;
    for (int off : offsets_) g.FillRect(titleLeft_, 10 + off, m + 20, 25);
    g.setForeColor(QColor(255, 255, 255));
    // The titles are drawn directly rather than through text, because the two halves carry
    // different wording.
    g.DrawString(title, int(titleLeft_ + 10 + (m - g.StringWidth(title)) / 2), 25);
    if (two_) {
        const QString copy = title + QStringLiteral("(控)");
        g.DrawString(copy, int(titleLeft_ + 10 + (m - g.StringWidth(copy)) / 2), 25 + geo_.halfOffset);
    }
    // Back to black, or what follows would be white on white paper, and the next page's title box
    // would be filled in white.
    g.setForeColor(QColor(0, 0, 0));
}

// ---------------------------------------------------------------- own company block and addressee

void UriagePrintRun::ownCompanyAndAddressee() {
    QUBRAgraphics& g = *g_;
    const int W = geo_.W;
    g.setTextSize(10);
    const QStringList own = linesOf(settings_.printGadd);
    int Wc = 0;
    for (const QString& l : own) Wc = qMax(Wc, width(l));
    // The frame leaves 5 points on either side of the widest line and grows by 12 per line: three
    // lines give (3 + 1) * 12 + 8 = 56.
    for (int off : offsets_) g.DrawRect(W - 15 - Wc, 45 + off, Wc + 10, (int(own.size()) + 1) * 12 + 8);
    text(settings_.printGadd, W - 10 - Wc, 61);
    // Bank details appear only on forms that ask for payment: kinds 0 and 1 of the two halves, or
    // a single sheet with the invoice flag.
    const bool bills = two_ ? kind_ < 2 : invoice_;
    if (bills) {
        int Wb = 0;
        for (const QString& l : linesOf(settings_.printGbank)) Wb = qMax(Wb, width(l));
        g.setTextSize(9);
        text(settings_.printGbank, W - 10 - Wb, 136);
    }
    const int frameLeft = W - 15 - Wc;

    // One flag switches the whole addressee between the details stored on the slip and the
    // customer record, so the two sources aren't mixed.
    const bool oneOff = head_.printTmpFLGuseInfo;
    const QString zip1 = oneOff ? head_.printTmpZip1 : cust_.addzip1;
    const QString zip2 = oneOff ? head_.printTmpZip2 : cust_.addzip2;
    const QString add1 = oneOff ? head_.printTmpAdd1 : cust_.add1;
    const QString add2 = oneOff ? head_.printTmpAdd2 : cust_.add2;
    const QString add3 = oneOff ? head_.printTmpAdd3 : cust_.add3;
    const QString name = oneOff ? head_.cust1Name : cust_.name;
    const bool company = oneOff ? head_.printTmpFLGcompany : cust_.FLGcompany;

    g.setTextSize(11);
    if (!QUBRAtrimAll(QUBRAzenToHan(zip1 + zip2)).isEmpty())
        text(QStringLiteral("〒") + zip1 + u'-' + zip2, 60, 30);
    // Keeps the addressee, which starts at 60, more than 5 points away from the company frame.
    // With W = 595 and Wc = 150 the frame starts at 430, so a text must be narrower than 365.
    const auto clearOfFrame = [frameLeft](int w) { return 60 + w < frameLeft - 5; };
    // Each call starts again from its own size, so a long address doesn't make the name below it
    // smaller.
    const auto fitted = [&](const QString& s, int start, int y) {
        shrink(s, start, clearOfFrame);
        text(s, 60, y);
    };
    fitted(QStringLiteral("　") + add1 + add2, 11, 42);
    fitted(QStringLiteral("　") + add3, 11, 54);
    fitted(QStringLiteral("　") + name + honorific(company), 11, 78);
    // Telephone and fax are printed only for details stored on the slip; a blank number is dropped
    // together with its label.
    if (oneOff) {
        QString phone;
        if (two_) {
            if (!blank(head_.printTmpTel)) phone += QStringLiteral("（TEL）") + head_.printTmpTel;
            if (!blank(head_.printTmpFax)) phone += QStringLiteral("（FAX）") + head_.printTmpFax;
        } else {
            if (!blank(head_.printTmpTel)) phone += QStringLiteral("TEL:") + head_.printTmpTel + u' ';
            if (!blank(head_.printTmpFax)) phone += QStringLiteral("FAX:") + head_.printTmpFax;
        }
        if (!blank(phone)) fitted(QStringLiteral("　") + phone, 10, 102);
    }
}

// ---------------------------------------------------------------- estimate terms, greeting and amount line

void UriagePrintRun::amountLine() {
    QUBRAgraphics& g = *g_;
    g.setTextSize(8);
    if (!two_ && estimate_) {
        QString terms;
        const std::pair<QString, QString> fields[] = {{QStringLiteral("【有効期限】"), terms_.kigen},
                                                      {QStringLiteral("【納期】"), terms_.nouki},
                                                      {QStringLiteral("【納入場所】"), terms_.place},
                                                      {QStringLiteral("【お支払条件】"), terms_.payment}};
        for (const auto& [label, value] : fields) {
            // Terms are converted to half-width before the test, and a term that is then blank
            // loses its label too.
            const QString half = QUBRAzenToHan(value);
            if (!QUBRAtrimAll(half).isEmpty()) terms += label + half;
        }
        text(terms, 30, 140);
    } else {
        const bool billing = two_ ? kind_ == 0 : invoice_;
        QString greeting;
        if (billing)
            greeting =
                QStringLiteral("以下の通り納品・請求させていただきますので，よろしくご査収くださいませ。");
        else if (two_ && kind_ == 1)
            greeting = QStringLiteral("以下の通り請求させていただきますので，よろしくご査収くださいませ。");
        else
            greeting = QStringLiteral("以下の通り納品させていただきますので，よろしくご査収くださいませ。");
        text(greeting, 30, 140);
    }
    g.setTextSize(12);
    const QString total = (two_ ? QStringLiteral("金額：￥") : QStringLiteral("￥")) +
                          UriageRules::wholeText(head_.price3) + u'-';
    text(total, 60, 160);
    // The tax text starts where the total ends, so the total must be measured before the text size
    // changes.
    const int x1 = 60 + width(total);
    g.setTextSize(two_ ? 10 : 9);
    QString trailing;
    // Values 0 and 1 show the goods amount and the tax, and 2 says that tax is charged at billing.
    // Any other value leaves the text empty, and the underline then ends with the total.
    if (head_.taxRise == 0 || head_.taxRise == 1)
        trailing = QStringLiteral("（商品代金：￥") + UriageRules::wholeText(head_.price1) +
                   QStringLiteral("-／") + QStringLiteral("消費税：￥") +
                   UriageRules::wholeText(head_.price2) + QStringLiteral("-）");
    else if (head_.taxRise == 2)
        trailing = QStringLiteral("（ご請求時に別途消費税を申し受けます）");
    text(trailing, x1, 160);
    const int x2 = x1 + width(trailing);
    line(60, 165, x2, 165);
    tableTop_ = kFirstTableTop;
}

// ---------------------------------------------------------------- continuation heading and table frame

void UriagePrintRun::continuationHeading() {
    const bool oneOff = head_.printTmpFLGuseInfo;
    const QString name = (oneOff ? head_.cust1Name : cust_.name) +
                         honorific(oneOff ? head_.printTmpFLGcompany : cust_.FLGcompany);
    // The name shares its height with the title box, so it must end before titleLeft_; with the
    // box at 350 it must be narrower than 335.
    const int limit = titleLeft_ - 5;
    shrink(name, 11, [limit](int w) { return w + 10 < limit; });
    text(name, 10, 35);
    tableTop_ = kLaterTableTop;
}

void UriagePrintRun::tableFrame() {
    QUBRAgraphics& g = *g_;
    const auto& c = geo_.col;
    g.setTextSize(9);
    g.setForeColor(QColor(0, 0, 0));
    const int y = tableTop_ - 15;
    text(QStringLiteral("No"), c[1], y);
    text(QStringLiteral("品名"), c[2], y);
    // These right edges are the ones productRow aligns its figures to, so headings and figures
    // must be changed together.
    for (const auto& [title, right] :
         {std::pair{QStringLiteral("単価"), c[5]}, std::pair{QStringLiteral("数量"), c[6]},
          std::pair{QStringLiteral("金額"), c[8]}, std::pair{QStringLiteral("消費税"), c[9]}})
        text(title, int(right - g.StringWidth(title)), y);
    line(10, tableTop_ - 12, geo_.W - 10, tableTop_ - 12);
    const int bottom = (two_ ? geo_.pieceHeight : geo_.H) - 10;
    line(10, bottom, geo_.W - 10, bottom);
}

// ---------------------------------------------------------------- rows

void UriagePrintRun::rowStep() {
    QUBRAgraphics& g = *g_;
    g.setForeColor(QColor(0, 0, 0));
    g.setTextSize(9);
    const int y = tableTop_ + (rowOnPage_ - 1) * kRowPitch;
    // A line with a memo takes two calls: the first prints the product and keeps the memo, the
    // second prints the memo and only then advances lineIndex_. For line A with a memo and B
    // without, the rows are A, memo of A, B. As the memo waits in a member, it can also open the
    // next page.
    if (!pendingMemo_.isEmpty()) {
        const QString memo = QStringLiteral("【") + pendingMemo_ + QStringLiteral("】");
        fitCell(memo, geo_.col[2], geo_.col[10]);
        text(memo, geo_.col[2], y);
        pendingMemo_.clear();
        ++lineIndex_;
        return;
    }
    productRow(lines_[lineIndex_], y);
    pendingMemo_ = memos_[lineIndex_];
    if (pendingMemo_.isEmpty()) ++lineIndex_;
}

void UriagePrintRun::productRow(const DMSTmeisai& l, int y) {
    QUBRAgraphics& g = *g_;
    const auto& c = geo_.col;
    // The text is fitted before it is measured for alignment, since its width depends on the size
    // fitCell leaves set.
    const auto right = [&](const QString& s, int left, int edge) {
        fitCell(s, left, edge);
        for (int off : offsets_) g.DrawString(s, int(edge - g.StringWidth(s)), y + off);
    };

    const long long number =
        l.no != 0 ? QUBRAdecimalUnits(l.no, 0, QUBRAroundMode::HalfAwayFromZero) : rowIndex_;
    // Padding only fills up to two digits and cuts nothing: 7 prints as 07 and 123 stays 123.
    text(u' ' + QString::number(number).rightJustified(2, u'0'), c[1], y);

    QString name = two_ ? l.prodName : l.prodName.trimmed();
#if TALVEX_SRY
    TALVEX& app = App();
    app.MSTsryPriceMEISAI->searchDataP(QString(), QStringLiteral("where U_U_CODE=?"), {l.U_CODE});
    if (app.MSTsryPriceMEISAI->recordCount == 1) {
        const DMSTsryPriceMEISAI decision = app.MSTsryPriceMEISAI->dat[0];
        for (qint32 code :
             {decision.condition1U_CODE, decision.condition2U_CODE, decision.condition3U_CODE}) {
            app.MSTsryCondition->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {code});
            if (app.MSTsryCondition->recordCount == 1) name += u' ' + app.MSTsryCondition->dat[0].name;
        }
        // The conditions and this measure join the name before it is fitted, so the whole text
        // shrinks together to its cell.
        name += QStringLiteral("（刃径：") + UriageRules::wholeText(decision.hakei) + QStringLiteral("）");
    }
#endif
    fitCell(name, c[2], c[4]);
    text(name, c[2], y);
    right(UriageRules::numberText(l.prodTanka), c[4], c[5]);
    right(UriageRules::numberText(l.prodCount), c[5], c[6]);

    // A unit code that isn't in the table gives an empty name, and the cell stays blank.
    const QString unit = unitNames_.value(l.prodUnit);
    // On the two-part sheet the unit keeps the size the quantity was drawn at.
    if (!two_) fitCell(unit, c[6], c[7]);
    text(unit, c[6], y);

    right(UriageRules::wholeText(l.prodPrice), c[7], c[8]);
    // A line's stored tax is part of the slip's tax only where the slip posts tax per
    // line; a slip taxed once, or not at all, shows no tax on its lines.
    right(head_.taxRise == 0 ? UriageRules::wholeText(l.prodTax) : QString(), c[8], c[9]);

#if TALVEX_SRY
    app.MSTsryPriceMEISAIreal->searchDataP(
        QString(), QStringLiteral("where U_U_CODE=? order by processU_CODE"), {l.U_CODE});
    if (app.MSTsryPriceMEISAIreal->recordCount >= 1) {
        const QVector<DMSTsryPriceMEISAIreal> prices =
            app.MSTsryPriceMEISAIreal->dat.mid(0, app.MSTsryPriceMEISAIreal->recordCount);
        QString processes;
        for (const DMSTsryPriceMEISAIreal& p : prices) {
            app.MSTsryProcessName->searchDataP(QString(), QStringLiteral("where U_CODE=?"),
                                               {p.processU_CODE});
            if (app.MSTsryProcessName->recordCount == 1)
                processes += u' ' + app.MSTsryProcessName->dat[0].name;
        }
        ++rowOnPage_;
        text(QStringLiteral("→ ") + processes, c[2], tableTop_ + (rowOnPage_ - 1) * kRowPitch);
    }
#endif
}
