// A long addressee on every sheet of a stored slip: smaller down to the readable size, then a
// further line, clear of the filled title boxes, of every frame and of every other block's
// text beside it (a date field, the bank text), never refused.
#include "slips/tests/UriagePrintTest.h"

#include <functional>

#include "data/DMSTstaff.h"
#include "data/MSTstaff.h"
#include "slips/SlipSheetPrint.h"
#include "slips/UriageB5Layout.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriageThreePartLayout.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/QtPrinters.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

struct Sheet {
    const char* name;
    double W, H;
    std::function<bool(int slip, int cust)> print;
    // The own block, the bank text and the staff name checked as the customer's words are; the
    // continuous form's own block stands under its page line as close as its room allows.
    bool ownClear = true;
};

// The customer's words, in letters no other text of a sheet uses.
const QString kAdd1(30, QChar(u'甕')), kAdd2(28, QChar(u'甑')), kName(38, QChar(u'鼈'));
const QString kAdd3 = QStringLiteral("甃ビル5F");

bool customers(const Item& t) {
    for (const QChar c : {u'甕', u'甑', u'鼈', u'甃'})
        if (t.text.contains(c)) return true;
    // The honorific on a line of its own.
    return t.text.trimmed() == QStringLiteral("御中") || t.text.trimmed() == QStringLiteral("様");
}

}  // namespace

class UriageLongAddressee : public UriagePrintTest {
protected:
    // Every sheet of the slip: the customer's words, `zip` among them, drawn whole and clear;
    // at a readable size where `zip` is empty.
    void printsEverySheet(int slip, int cust, const QString& zip);
};

// A 58-character address (add1 + add2) and a 38-character name of the customer the slip goes
// to: every piece of them is drawn, at 7 points or more (the order sheet's one line going on
// in a further line above the table), and none comes within 2 points of a filled box, a frame,
// a rule or another block's text, nor past the page; nothing is refused.
TEST_P(UriageLongAddressee, EverySheetKeepsItClearOfTheBoxes) {
    // Also with a postal line typed longer than an address line: the first line of the block,
    // which stands beside the title box and the date fields, drawn clear of them however small.
    const QString longZip(45, QChar(u'甃'));
    // And with lines enough for later pages, whose heads name the customer again.
    const struct {
        bool zipLong;
        int lines;
        const char* name;
    } cases[] = {{false, 1, "a postal code"}, {true, 1, "a long postal line"}, {false, 60, "later pages"}};
    for (const auto& k : cases) {
        const bool zipLong = k.zipLong;
        Customer c;
        if (zipLong) c.zip1 = longZip;
        c.add1 = kAdd1;
        c.add2 = kAdd2;
        c.add3 = kAdd3;
        c.name = kName;
        const int cust = addCustomer(c);
        DMSTstaff staff;
        staff.Name = QStringLiteral("井上");
        const int slip = addSlip({.cust = cust, .staff = insertedKey(app_->MSTstaff->insertRecord(staff))});
        for (int i = 1; i <= k.lines; ++i)
            addLine(slip, {.no = double(i), .name = QStringLiteral("商品%1").arg(i), .last = i == k.lines});
        SCOPED_TRACE(k.name);
        printsEverySheet(slip, cust, zipLong ? longZip : QString());
    }
}

void UriageLongAddressee::printsEverySheet(int slip, int cust, const QString& zip) {
    const DMSTdefParm& settings = app_->MSTdefParam->dat[0];
    const QStringList own = QUBRAgraphics::lines(settings.printGadd);
    const QStringList bank = QUBRAgraphics::lines(settings.printGbank);
    const QStringList staff{QStringLiteral("井上")};
    const auto sheetOf = [](SlipSheet kind) {
        return [kind](int s, int) { return SlipSheetPrint::print(kind, s); };
    };
    const Sheet sheets[] = {
        {"B5 invoice", 730, 515,
         [](int, int cu) {
             return UriageB5Layout::exec(cu, QStringLiteral("2009-03-20"), UriageB5Layout::Sheet::Invoice);
         }},
        {"B5 acknowledgement", 730, 515,
         [](int, int cu) {
             return UriageB5Layout::exec(cu, QStringLiteral("2009-03-20"),
                                         UriageB5Layout::Sheet::Acknowledgement);
         }},
        {"plain sheet", 550, 781,
         [](int s, int) {
             return UriagePrintLayout::exec(s, UriagePrintLayout::onePiece(false, true, false));
         }},
        {"plain delivery-invoice", 550, 781,
         [](int s, int) {
             return UriagePrintLayout::exec(s, UriagePrintLayout::onePiece(true, true, false));
         }},
        {"slip as estimate", 550, 781,
         [](int s, int) {
             return UriagePrintLayout::exec(s, UriagePrintLayout::onePiece(true, true, true));
         }},
        {"A4 two halves", 550, 781,
         [](int s, int) { return UriagePrintLayout::exec(s, UriagePrintLayout::twoPiece(0)); }},
        {"A4 two-part invoice", 550, 781,
         [](int s, int) { return UriagePrintLayout::exec(s, UriagePrintLayout::twoPiece(1)); }},
        {"A4 three pieces", 595, 842,
         [](int s, int) { return UriageThreePartLayout::exec(s, UriageThreePartLayout::Member::Invoice); }},
        {"A4 three-part receipt", 595, 842,
         [](int s, int) { return UriageThreePartLayout::exec(s, UriageThreePartLayout::Member::Receipt); }},
        // A printer keeping 15 mm margins: the staff name stands over the column headings.
        {"A4 three pieces, 15 mm margins", 510, 757,
         [](int s, int) { return UriageThreePartLayout::exec(s, UriageThreePartLayout::Member::Invoice); }},
        {"A4 three-part receipt, 15 mm margins", 510, 757,
         [](int s, int) { return UriageThreePartLayout::exec(s, UriageThreePartLayout::Member::Receipt); }},
        {"GB-480", 576, 288, [](int s, int) { return UriageGB480Layout::exec(s); }, false},
        {"estimate", 575, 822, sheetOf(SlipSheet::Estimate)},
        {"purchase order", 575, 822, sheetOf(SlipSheet::PurchaseOrder)},
        {"order sheet", 575, 822, sheetOf(SlipSheet::Order)},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        recordOn(sheet.W, sheet.H);
        recorder.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .print(QStringLiteral("印刷"), true)
            .acknowledgeNotices();
        EXPECT_TRUE(sheet.print(slip, cust));
        for (const QUBRAdialogRequest& r : dialogs.shown())
            EXPECT_FALSE(r.text.contains(QStringLiteral("収まらない"))) << r.text.toStdString();
        ASSERT_TRUE(recorder);
        QString drawn;
        for (int page = 1; page <= recorder->pageCount(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(blockTooClose(*recorder, page, customers), QStringList());
            EXPECT_EQ(linesStartLeft(*recorder, page, customers), QStringList());
            // The own company's block, the bank text and the staff name as clear of everything.
            for (const QStringList& block : {own, bank, staff}) {
                if (sheet.ownClear) {
                    EXPECT_EQ(blockTooClose(*recorder, page, partOf(block)), QStringList());
                }
            }
            for (const Item& t : recorder->texts(page)) {
                if (!customers(t)) continue;
                drawn += t.text;
                if (zip.isEmpty()) {
                    EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize) << t.text.toStdString();
                }
            }
        }
        drawn.remove(u'　').remove(u' ');
        EXPECT_TRUE(drawn.contains(kAdd1 + kAdd2)) << drawn.toStdString();
        EXPECT_TRUE(drawn.contains(kName)) << drawn.toStdString();
        EXPECT_TRUE(drawn.contains(zip)) << drawn.toStdString();
    }
}

// The B5 invoice on a narrower paper, a bank text of seven lines that ends the own box early
// and a customer's building line and name long enough to go on beside it: the block keeps
// clear of the bank text, a text and not a box, as it keeps clear of the frame above it.
TEST_P(UriageLongAddressee, TheB5BlockKeepsClearOfTheBankText) {
    Customer c;
    c.add1 = QString(10, QChar(u'甕'));
    c.add2.clear();
    c.add3 = QString(130, QChar(u'甃'));
    c.name = QString(70, QChar(u'鼈'));
    const int cust = addCustomer(c);
    ASSERT_TRUE(
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLcust set addTel=?,addFax=? where U_CODE=?"),
                                {QStringLiteral("042-123-4567"), QStringLiteral("042-123-4568"), cust})
            .ok());
    DMSTdefParm& s = app_->MSTdefParam->dat[0];
    s.printGadd = QStringLiteral("株式会社テスト商事");
    s.printGbank = QStringLiteral(
        "みずほ銀行 本店\r普通 1234567\r三井住友銀行 本店\r当座 7654321\rりそな銀行 本店\r普通 "
        "1111111\r口座名義 カ）テストショウジ");
    recordOn(560, 400);
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true)
        .print(QStringLiteral("印刷"), true)
        .acknowledgeNotices();
    ASSERT_TRUE(UriageB5Layout::exec(cust, QStringLiteral("2009-03-20"), UriageB5Layout::Sheet::Invoice));
    ASSERT_TRUE(recorder);
    ASSERT_NE(recorder->findText(1, QStringLiteral("口座名義")), nullptr);
    EXPECT_EQ(blockTooClose(*recorder, 1, customers), QStringList());
    // The bank text under the own box clear of its frame, the own box's lines clear of it too.
    EXPECT_EQ(blockTooClose(*recorder, 1, partOf(QUBRAgraphics::lines(s.printGbank))), QStringList());
    EXPECT_EQ(blockTooClose(*recorder, 1, partOf(QUBRAgraphics::lines(s.printGadd))), QStringList());
    QString drawn;
    for (const Item& t : recorder->texts(1))
        if (customers(t)) drawn += t.text;
    drawn.remove(u'　').remove(u' ');
    EXPECT_TRUE(drawn.contains(c.add3 + c.name)) << drawn.toStdString();
}

TALVEX_BOTH_ENGINES(UriageLongAddressee);
