// Figures of 14 digits on every slip layout drawn from a slip in memory: each stands apart
// from what stands beside it on its line, drawn smaller where its column is narrow; and the
// A4 three-part slip's PDF reads each figure as a word of its own. The B5 invoice's balance
// box and the continuous form's totals at 9, 12 and 14 digits of either sign: whole, apart
// and on the paper, drawn and as PDFs read back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include "lib/QUBRArecorderGraphics.h"
#include "controls/PMpaperTypeUS.h"
#include "slips/EstimatePrintLayout.h"
#include "slips/HachuPrintLayout.h"
#include "slips/JyuchuPrintLayout.h"
#include "slips/SlipNumberTexts.h"
#include "slips/SlipPrintData.h"
#include "slips/UriageB5Layout.h"
#include "slips/UriageB5Sheet.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriageLayoutKinds.h"
#include "slips/UriagePrintLayout.h"
#include "slips/UriageThreePartLayout.h"
#include "slips/tests/SlipSwitchScope.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/PdfGraphics.h"
#include "testsupport/TextsApart.h"

namespace {

const QString kAmount = QStringLiteral("12,345,678,901,234");

// Lines whose unit price runs to 13 digits and amount to 14, in a short unit and a long one.
SlipPrintData bigSlip() {
    SlipPrintData s;
    DMSThead& h = s.head;
    h.date1 = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    h.X_Dno = QStringLiteral("26-00001");
    h.price1 = QUBRAcurrency::fromText(QStringLiteral("99999999999999"));
    h.price2 = QUBRAcurrency::fromText(QStringLiteral("9999999999999"));
    h.price3 = QUBRAcurrency::fromText(QStringLiteral("-99999999999999"));
    h.cust1Name = QStringLiteral("請求先商店");
    s.cust.name = QStringLiteral("山田工業");
    s.settings.printGadd = QStringLiteral("株式会社テスト商事\r東京都千代田区1-1");
    s.unitNames.insert(1, QStringLiteral("本"));
    s.unitNames.insert(2, QStringLiteral("ケース"));
    const QString tanka[] = {QStringLiteral("298"), QStringLiteral("1234567"),
                             QStringLiteral("1234567890123.45")};
    for (int i = 0; i < 3; ++i) {
        DMSTmeisai l;
        l.no = i + 1;
        l.prodName = QStringLiteral("商品") + QString::number(i + 1);
        l.prodTanka = QUBRAcurrency::fromText(tanka[i]);
        l.prodCount = QUBRAcurrency::fromText(QStringLiteral("9999999.99"));
        l.prodUnit = i == 1 ? 2 : 1;
        l.prodPrice = QUBRAcurrency::fromText(QStringLiteral("12345678901234"));
        l.prodTax = QUBRAcurrency::fromText(QStringLiteral("1234567890123"));
        s.lines.append(l);
        s.memos.append(QString());
        s.rows.append({i, false});
    }
    s.sry.resize(s.lines.size());
    return s;
}

// bigSlip's first line `count` times, numbered, each with its memo (`memo` of its index), on a row
// of its own after the line where `memoRows`.
SlipPrintData manyLines(int count, const std::function<QString(int)>& memo, bool memoRows) {
    SlipPrintData slip = bigSlip();
    const DMSTmeisai line = slip.lines.first();
    slip.lines.clear();
    slip.memos.clear();
    slip.rows.clear();
    for (int i = 0; i < count; ++i) {
        slip.lines.append(line);
        slip.lines.back().no = i + 1;
        slip.memos.append(memo(i));
        slip.rows.append({i, false});
        if (memoRows) slip.rows.append({i, true});
    }
    slip.sry.resize(slip.lines.size());
    return slip;
}

// A word of a PDF's text layer as pdftotext -bbox reads it, with its page's width.
struct PdfWord {
    double x1, x2, y, pageWidth;
    QString text;
};

QVector<PdfWord> pdfWords(const QString& path) {
    const QString out =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression item(QStringLiteral(
        R"re(<page width="([0-9.]+)"|<word xMin="([-0-9.]+)" yMin="[-0-9.]+" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    QVector<PdfWord> words;
    double pageWidth = 0;
    for (auto m = item.globalMatch(out); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        if (!w.captured(1).isEmpty()) {
            pageWidth = w.captured(1).toDouble();
            continue;
        }
        words.append({w.captured(2).toDouble(), w.captured(3).toDouble(), w.captured(4).toDouble(), pageWidth,
                      w.captured(5)});
    }
    return words;
}

// Where the words of a PDF run together as a reader would misread them: two on one line
// that overlap, a figure that is no grouped number ("298,00372,500,000" is two run into
// one), a word past its page's left or right edge.
QStringList wordsRunTogether(const QVector<PdfWord>& words) {
    static const QRegularExpression run(QStringLiteral("[0-9][0-9,.]*"));
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]+)?$"));
    QStringList faults;
    for (const PdfWord& a : words) {
        for (auto m = run.globalMatch(a.text); m.hasNext();) {
            const QString figure = m.next().captured();
            if (figure.contains(u',') && !grouped.match(figure).hasMatch())
                faults << a.text + QStringLiteral(" ungrouped");
        }
        if (a.x1 < 0 || a.x2 > a.pageWidth) faults << a.text + QStringLiteral(" past the paper");
        for (const PdfWord& b : words)
            if (&a != &b && std::abs(a.y - b.y) < 0.5 && b.x1 >= a.x1 && b.x1 < a.x2 - 0.1)
                faults << a.text + QStringLiteral(" over ") + b.text;
    }
    return faults;
}

// Figures of 9, 12 and 14 digits, either sign.
const qint64 kWidths[] = {123456789,     -123456789,     123456789012,
                          -123456789012, 99999999999999, -99999999999999};

QUBRAcurrency yen(qint64 v) {
    return QUBRAcurrency::fromWhole(v);
}

// The B5 invoice of a month with one line of `v` and a balance box of figures of that
// width beside short ones (a small payment beside large sales).
UriageB5Sheet b5Sheet(qint64 v) {
    UriageB5Sheet s;
    s.period = UriageB5Sheet::periodOf(QStringLiteral("2026-03-20"));
    s.cust.name = QStringLiteral("山田工業");
    s.cust.FLGcompany = true;
    s.cust.URlimitDay = 20;
    s.ownAddress = QStringLiteral("株式会社テスト商事\r東京都千代田区1-1");
    s.bank = QStringLiteral("みずほ銀行 本店");
    s.balance = {true, yen(v), yen(601000), yen(v - 601000), yen(-v), yen(v / 10), yen(-v - v / 10), yen(-v)};
    UriageB5Sheet::Line l;
    l.date1 = QStringLiteral("2026-03-05 00:00:00");
    l.X_Dno = QStringLiteral("26-00001");
    l.prodName = QStringLiteral("商品1");
    l.prodTanka = yen(v);
    l.prodCount = yen(1);
    l.prodPrice = yen(v);
    l.prodTax = yen(v / 10);
    l.Dcat = 4;
    s.lines.append(l);
    return s;
}

// The continuous form's slip of one line of `v` with a memo, its total `v` too.
SlipPrintData gb480Slip(qint64 v) {
    SlipPrintData s = bigSlip();
    s.head.price3 = yen(v);
    s.lines.resize(1);
    s.lines[0].prodPrice = yen(v);
    s.lines[0].prodTanka = yen(v);
    s.lines[0].prodCount = yen(1);
    s.memos = {QStringLiteral("午前中指定・割れ物注意")};
    s.rows = {{0, false}};
    s.sry.resize(1);
    return s;
}

// The balance box's six figures of a sheet, as its cells should hold them.
QStringList boxFigures(const UriageB5Sheet& s) {
    const MSTmotoK::BalanceLine& b = s.balance;
    QStringList out;
    for (const QUBRAcurrency& v : {b.before, b.received, b.carried, b.sold, b.tax, b.finalBalance})
        out << SlipNumberTexts::wholeText(v);
    return out;
}

// A sheet a slip prints, drawn on paper of W by H points from a slip in memory.
struct SlipSheet {
    std::string name;
    double W, H;
    bool fixed;      // lines without memo rows
    double atLeast;  // the size a 60-character name keeps
    bool shortQuantity = false;
    bool memos = true;  // its lines carry their memos
    std::function<std::unique_ptr<QUBRAprintLayout>(const SlipPrintData&)> make;
    bool priced = true;  // it shows the lines' amounts
};

// Every sheet of every layout the sales slip offers, read from its list of layouts, and the
// estimate's, order's and purchase order's own sheets; the B5 sheets drawn from `b5`.
std::vector<SlipSheet> everySlipSheet(const UriageB5Sheet& b5) {
    using Form = UriageLayoutKind::Form;
    std::vector<SlipSheet> out;
    for (const UriageLayoutKind& k : UriageLayoutKind::all()) {
        const std::string code = "layout " + std::to_string(k.code);
        switch (k.form) {
            case Form::OnePiece:
                out.push_back(
                    {code + " one sheet", 550, 781, false, 7, false, true, [k](const SlipPrintData& d) {
                         return std::make_unique<UriagePrintLayout>(
                             d, UriagePrintLayout::onePiece(k.invoice, true, k.estimate));
                     }});
                break;
            case Form::TwoPiece:
                out.push_back(
                    {code + " two halves", 620, 790, false, 7, false, true, [k](const SlipPrintData& d) {
                         return std::make_unique<UriagePrintLayout>(
                             d, UriagePrintLayout::twoPiece(k.twoPieceKind));
                     }});
                break;
            case Form::ThreePart:
                out.push_back(
                    {code + " three parts", 595, 842, true, 4, false, true, [k](const SlipPrintData& d) {
                         return std::make_unique<UriageThreePartLayout>(d, k.member);
                     }});
                break;
            case Form::B5:
                for (const auto sheet :
                     {UriageB5Layout::Sheet::Invoice, UriageB5Layout::Sheet::Acknowledgement}) {
                    if (sheet == UriageB5Layout::Sheet::Acknowledgement && !k.acknowledgement) continue;
                    const bool invoice = sheet == UriageB5Layout::Sheet::Invoice;
                    out.push_back({code + (invoice ? " B5 invoice" : " B5 acknowledgement"), 728, 515, false,
                                   7, false, false,
                                   [&b5, sheet](const SlipPrintData&) {
                                       return std::make_unique<UriageB5Layout>(b5, sheet);
                                   },
                                   invoice});
                }
                break;
            case Form::ContinuousForm:
                // The name has the quantity's room less: two lines at the readable size beside a quantity
                // of two digits, smaller beside one of nine.
                for (const bool shortQuantity : {false, true})
                    out.push_back({code + " continuous form", 576, 288, true, shortQuantity ? 7.0 : 5.0,
                                   shortQuantity, true, [](const SlipPrintData& d) {
                                       return std::make_unique<UriageGB480Layout>(d);
                                   }});
                break;
        }
    }
    out.push_back({"estimate", 575, 802, false, 7, false, true, [](const SlipPrintData& d) {
                       return std::make_unique<EstimatePrintLayout>(d, EstimatePrintLayout::Options{});
                   }});
    out.push_back({"order received", 575, 802, false, 7, false, true,
                   [](const SlipPrintData& d) { return std::make_unique<JyuchuPrintLayout>(d); }});
    out.push_back({"purchase order", 575, 802, false, 7, false, true,
                   [](const SlipPrintData& d) { return std::make_unique<HachuPrintLayout>(d); }});
    return out;
}

}  // namespace

// Every layout the slip window's layout popup offers is one the sales slip prints.
TEST(SlipFigures, EveryOfferedLayoutIsListed) {
    const bool offered = PMpaperTypeUS::continuousFormOffered();
    PMpaperTypeUS::setContinuousFormOffered(true);
    PMpaperTypeUS popup;
    PMpaperTypeUS::setContinuousFormOffered(offered);
    int layouts = 0;
    for (int i = 0; i < popup.count(); ++i) {
        popup.setCurrentIndex(i);
        if (popup.getValue() < 0) continue;
        ++layouts;
        EXPECT_NE(UriageLayoutKind::of(popup.getValue()), nullptr) << popup.getValue();
    }
    EXPECT_EQ(layouts, UriageLayoutKind::all().size());
}

// On every slip layout, figures of 13 and 14 digits beside a short unit and a long one: no two
// texts of a line closer than the columns keep apart, and every figure whole at a readable size.
TEST(SlipFigures, FourteenDigitFiguresStandApartOnEveryLayout) {
    // The long unit before the widest unit price too, negative.
    SlipPrintData longUnits = bigSlip();
    longUnits.lines[2].prodUnit = 2;
    longUnits.lines[2].prodTanka = QUBRAcurrency::fromText(QStringLiteral("-1234567890123.45"));
    const UriageB5Sheet b5 = b5Sheet(12345678901234);
    const std::vector<SlipSheet> layouts = everySlipSheet(b5);
    const std::pair<const char*, SlipPrintData> slips[] = {{"", bigSlip()}, {" long unit", longUnits}};
    for (const auto& [which, slip] : slips)
        for (const bool switched : {false, true}) {
            SlipSwitches switches;
            switches.receiptPieceUnits = switched;
            switches.threePartTotalBox = switched;
            const SlipSwitchScope scope(switches);
            for (const SlipSheet& l : layouts) {
                SCOPED_TRACE(::testing::Message() << l.name << (switched ? " (switched)" : "") << which);
                QUBRArecorderGraphics g(l.W, l.H);
                ASSERT_TRUE(l.make(slip)->print(g));
                ASSERT_GE(g.pageCount(), 1);
                // Whole, every digit kept.
                if (l.priced) {
                    EXPECT_NE(g.findText(1, kAmount), nullptr);
                }
                EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
                // And readable.
                for (const auto& t : g.texts(1))
                    if (std::any_of(t.text.begin(), t.text.end(), [](QChar c) { return c.isDigit(); })) {
                        EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize) << t.text.toStdString();
                    }
            }
        }
}

// The three-part slip's unit and the unit price after it, on both members (the receipt
// member's units behind their build switch), for short and long units and unit prices of
// either sign: the unit price whole at a readable size and the columns apart; the unit inside
// the grid, whole, or cut with the mark and told before printing; a short unit beside an
// ordinary price where and as large as ever.
TEST(SlipFigures, TheThreePartUnitStandsApartFromItsUnitPrice) {
    using Member = UriageThreePartLayout::Member;
    SlipSwitches switches;
    switches.receiptPieceUnits = true;
    const SlipSwitchScope scope(switches);
    for (const Member member : {Member::Invoice, Member::Receipt})
        for (const QString& unit : {QStringLiteral("本"), QStringLiteral("ケース"), QStringLiteral("kg"),
                                    QStringLiteral("ダース（十二個入り）化粧箱")})
            for (const QString& price : {QStringLiteral("1234567890123.45"),
                                         QStringLiteral("-1234567890123.45"), QStringLiteral("298")}) {
                SCOPED_TRACE(::testing::Message() << (member == Member::Invoice ? "invoice " : "receipt ")
                                                  << unit.toStdString() << " " << price.toStdString());
                SlipPrintData slip = bigSlip();
                slip.unitNames.insert(1, unit);
                slip.lines.resize(1);
                slip.lines[0].prodUnit = 1;
                slip.lines[0].prodTanka = QUBRAcurrency::fromText(price);
                slip.memos.resize(1);
                slip.rows = {{0, false}};
                slip.sry.resize(1);
                UriageThreePartLayout layout(slip, member);
                QUBRArecorderGraphics g(595, 842);
                ASSERT_TRUE(layout.print(g));
                EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
                const QString priceText = SlipNumberTexts::numberText(slip.lines[0].prodTanka);
                // The row's lines on each piece: from its name's baseline up to the band's top.
                QVector<double> rows;
                for (const auto& t : g.texts(1))
                    if (t.text == slip.lines[0].prodName) rows << t.y;
                ASSERT_EQ(rows.size(), 3);
                const auto inRow = [&rows](const QUBRArecorderGraphics::Item& t) {
                    return std::any_of(rows.begin(), rows.end(),
                                       [&t](double y) { return t.y <= y + 0.5 && t.y >= y - 12; });
                };
                const auto ofUnit = [&](const QUBRArecorderGraphics::Item& t) {
                    return inRow(t) && t.x > 350 && t.x < 410 && !t.text.trimmed().isEmpty() &&
                           !t.text.front().isDigit() && t.text.front() != u'-';
                };
                // Inside the grid, clear of its rules and of the other columns.
                EXPECT_EQ(cellTooClose(g, 1, ofUnit).join(u'\n').toStdString(), "");
                int prices = 0;
                QString unitDrawn;
                bool cut = false;
                for (const auto& t : g.texts(1)) {
                    if (t.text == priceText) {
                        ++prices;
                        EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize);
                    }
                    if (ofUnit(t)) {
                        unitDrawn += t.text;
                        cut = cut || t.text.endsWith(u'…');
                        if (price == QStringLiteral("298") && unit.size() <= 3) {
                            EXPECT_EQ(t.size, 10) << t.text.toStdString();
                        }
                    }
                }
                EXPECT_EQ(prices, member == Member::Invoice ? 3 : 2);
                const QStringList told = layout.unfitted({595, 842});
                if (cut) {
                    EXPECT_TRUE(told.contains(QStringLiteral("単位"))) << told.join(u',').toStdString();
                } else {
                    EXPECT_EQ(unitDrawn, unit.repeated(3));
                    EXPECT_EQ(told, QStringList());
                }
            }
}

// A product name of 60 characters with a long memo, and one of 80 with a memo of 40 whose
// spaces would break it into more lines than its row holds, on lines of 14-digit figures, on every slip
// layout: each line of the name and of the memo stands 2 points clear of every other column's text and of the
// rules, boxes and the paper's edge, the name whole and the shorter memo whole; where its row has room for
// two lines (the continuous form), or may take a second place (the plain-paper sheets), the 60-character name
// takes them at the readable size or larger; a memo cut with the mark is told before printing.
TEST(SlipFigures, ALongNameAndMemoStandClearOfEveryColumn) {
    const struct {
        QString name, memo;
        bool memoWhole;
    } texts[] = {
        {longProductName(),
         QStringLiteral(
             "午前中必着・割れ物注意、搬入口は北側通用門、納品時は資材部担当者へ事前にご連絡ください。"),
         false},
        {longProductName() + QStringLiteral("（替刃別売・在庫限り）限定品番・受注生産"),
         QStringLiteral("四月十日支払予定分 担当者へ連絡済み北側通用門より搬入のこと 急ぎ対応願います。"),
         true},
        // Longer than the fixed rows hold even at the smallest size: cut with the mark, and told.
        {longProductName(),
         QStringLiteral(
             "午前中必着・割れ物注意、搬入口は北側通用門、納品時は資材部担当者へ事前にご連絡ください。")
             .repeated(3),
         false},
    };
    int cut = 0;
    for (const auto& text : texts) {
        const QString& name = text.name;
        const QString& memo = text.memo;
        const bool longest = name.size() > longProductName().size();
        const auto slipOf = [&](bool memoRows, bool shortQuantity) {
            SlipPrintData s = bigSlip();
            s.rows.clear();
            for (int i = 0; i < s.lines.size(); ++i) {
                s.lines[i].prodName = name;
                if (shortQuantity) s.lines[i].prodCount = QUBRAcurrency::fromWhole(12);
                s.memos[i] = memo;
                s.rows.append({i, false});
                if (memoRows) s.rows.append({i, true});
            }
            return s;
        };
        UriageB5Sheet b5 = b5Sheet(99999999999999);
        b5.lines[0].prodName = name;
        const std::vector<SlipSheet> layouts = everySlipSheet(b5);
        const auto ofName = partOf({name});
        const auto ofWholeMemo = partOf({QStringLiteral("（") + memo + QStringLiteral("）"),
                                         QStringLiteral("【") + memo + QStringLiteral("】")});
        const auto ofMemo = [&ofWholeMemo](QUBRArecorderGraphics::Item t) {
            if (t.text.endsWith(u'…')) t.text.chop(1);
            return ofWholeMemo(t);
        };
        QString without = name;
        without.remove(u' ');
        // The build switches that add to the three-part slip (each line's unit where the receipt
        // piece's memo starts, the boxed totals) on and off, whatever this build's own are.
        for (const bool switched : {false, true})
            for (const auto& l : layouts) {
                SlipSwitches switches;
                switches.receiptPieceUnits = switched;
                switches.threePartTotalBox = switched;
                const SlipSwitchScope scope(switches);
                SCOPED_TRACE(::testing::Message()
                             << l.name << (switched ? " (switched)" : "") << " " << name.size());
                const SlipPrintData slip = slipOf(!l.fixed, l.shortQuantity);
                QUBRArecorderGraphics g(l.W, l.H);
                const auto layout = l.make(slip);
                ASSERT_TRUE(layout->print(g));
                ASSERT_GE(g.pageCount(), 1);
                const QStringList told = layout->unfitted({l.W, l.H});
                EXPECT_EQ(cellTooClose(g, 1, ofName).join(u'\n').toStdString(), "");
                EXPECT_EQ(cellTooClose(g, 1, ofMemo).join(u'\n').toStdString(), "");
                // Whole: its lines one after another make the name, once for each place it stands.
                QString drawn;
                int starts = 0;
                for (const auto& t : cellLines(g, 1, ofName)) {
                    EXPECT_GE(t.size, longest ? QUBRAprintLayout::kSmallestTextSize : l.atLeast)
                        << t.text.toStdString();
                    drawn += t.text;
                    starts += t.text.startsWith(name.left(5));
                }
                drawn.remove(u' ');
                ASSERT_GE(starts, 1);
                EXPECT_EQ(drawn, without.repeated(starts));
                // The memo whole where it is short enough, else cut only with the mark, in each place.
                QString memoDrawn;
                for (const auto& t : cellLines(g, 1, ofMemo)) memoDrawn += t.text;
                QString bare = memo;
                bare.remove(u' ');
                memoDrawn.remove(u' ');
                // The B5 sheets' lines carry no memo.
                if (text.memoWhole && l.memos) {
                    EXPECT_TRUE(memoDrawn.contains(bare)) << memoDrawn.toStdString();
                }
                // A cut memo is told before anything prints, as a too-long bank name is.
                for (const auto& t : g.texts(1)) {
                    if (t.text.endsWith(u'…')) {
                        EXPECT_FALSE(text.memoWhole) << t.text.toStdString();
                        EXPECT_TRUE(told.contains(QUBRAprintLayout::kMemoWhat)) << t.text.toStdString();
                        ++cut;
                    }
                }
            }
    }
    EXPECT_GT(cut, 0);
}

// A slip of many lines whose memo too long for any row is on its last line, past the first page:
// on every layout that prints the lines' memos, the cut memo stands on a later page only, and is
// told before printing all the same.
TEST(SlipFigures, ATooLongMemoOnALaterPageIsToldBeforePrinting) {
    const QString tooLong =
        QStringLiteral(
            "午前中必着・割れ物注意、搬入口は北側通用門、納品時は資材部担当者へ事前にご連絡ください。")
            .repeated(8);
    for (const SlipSheet& l : everySlipSheet(b5Sheet(1))) {
        if (!l.memos) continue;
        SCOPED_TRACE(l.name);
        const SlipPrintData slip = manyLines(
            30, [&tooLong](int i) { return i == 29 ? tooLong : QStringLiteral("午前中"); }, !l.fixed);
        const auto layout = l.make(slip);
        QUBRArecorderGraphics g(l.W, l.H);
        ASSERT_TRUE(layout->print(g));
        ASSERT_GE(g.pageCount(), 2);
        int cutOn = 0;
        for (int page = 1; page <= g.pageCount(); ++page)
            for (const auto& t : g.texts(page))
                if (t.text.endsWith(u'…')) cutOn = page;
        EXPECT_GT(cutOn, 1);
        EXPECT_EQ(layout->unfitted({l.W, l.H}), QStringList{QUBRAprintLayout::kMemoWhat});
    }
}

// The three-part slip as a file: on each line of the PDF's text layer no two words overlap,
// and every figure reads as one grouped number ("298,00372,500,000" would not).
TEST(SlipFigures, TheThreePartSlipsPdfReadsEachFigureApart) {
    const QString pdftotext = QStringLiteral("pdftotext");
    if (QStandardPaths::findExecutable(pdftotext).isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three-part.pdf"));
    const SlipPrintData slip = bigSlip();
    {
        PdfGraphics g(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        UriageThreePartLayout(slip, UriageThreePartLayout::Member::Invoice).print(g);
    }
    const QVector<PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(wordsRunTogether(words).join(u'\n').toStdString(), "");
    int amounts = 0;
    for (const PdfWord& a : words) amounts += a.text == kAmount;
    // Three lines on each of the pieces that show prices: the receipt piece of the invoice member too.
    EXPECT_EQ(amounts, 9);
}

// The B5 invoice's balance box: each of its six figures whole inside its own cell of 80
// points (clear of the cell's left line, ending at a whole point 5 inside its right one),
// none running into another, nothing past the paper.
TEST(SlipFigures, TheB5BalanceBoxHoldsEachFigureInItsCell) {
    // A B5 sheet across, 257 by 182 mm.
    constexpr double W = 728.5, H = 515.9;
    for (const qint64 v : kWidths) {
        SCOPED_TRACE(v);
        const UriageB5Sheet sheet = b5Sheet(v);
        QUBRArecorderGraphics g(W, H);
        UriageB5Layout(sheet, UriageB5Layout::Sheet::Invoice).print(g);
        ASSERT_EQ(g.pageCount(), 1);
        EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
        const QVector<QUBRArecorderGraphics::Item> texts = g.texts(1);
        for (const auto& t : texts) EXPECT_LE(t.x + t.w, W) << t.text.toStdString();
        const QStringList figures = boxFigures(sheet);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(figures[i].toStdString());
            const QUBRArecorderGraphics::Item* found = nullptr;
            for (const auto& t : texts)
                if (t.text == figures[i] && int(t.y) == 180 && t.x >= 20 + 80 * i && t.x < 20 + 80 * (i + 1))
                    found = &t;
            ASSERT_NE(found, nullptr);
            EXPECT_GE(found->x, 20 + 80 * i + 1);
            EXPECT_LE(found->x + found->w, 20 + 80 * (i + 1) - 4);
        }
    }
}

// The continuous form (8 by 4 inches) on printers without a margin and with 4.2 mm: the
// slip total ends at its column, the form's subtotal and a line's memo follow it after a
// blank, and all stand whole on the paper, smaller where they must.
TEST(SlipFigures, TheContinuousFormsTotalsStayApartOnThePaper) {
    const auto& columns = UriageGB480Layout::kColumns;
    for (const double margin : {0.0, 4.2})
        for (const qint64 v : kWidths) {
            SCOPED_TRACE(v);
            SCOPED_TRACE(margin);
            const SlipPrintData slip = gb480Slip(v);
            const double inset = QUBRAgraphics::mmToPoints(margin);
            QUBRArecorderGraphics g(576 - 2 * inset, 288 - 2 * inset);
            g.setPaperOrigin({inset, inset});
            UriageGB480Layout(slip).print(g);
            ASSERT_EQ(g.pageCount(), 1);
            EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
            const QVector<QUBRArecorderGraphics::Item> texts = g.texts(1);
            for (const auto& t : texts) {
                EXPECT_GE(t.x, 0) << t.text.toStdString();
                EXPECT_LE(t.x + t.w, g.Width()) << t.text.toStdString();
            }
            const QString figure = SlipNumberTexts::wholeText(yen(v));
            const QPointF end = g.fromPaperMm(columns.amountEnd, columns.totalsY);
            const QUBRArecorderGraphics::Item* total = nullptr;
            for (const auto& t : texts)
                if (t.text == figure && std::abs(t.y - end.y()) < 0.5) total = &t;
            const auto* subtotal = g.findText(1, QStringLiteral("(P小計 ") + figure + QStringLiteral(") "));
            ASSERT_NE(total, nullptr);
            ASSERT_NE(subtotal, nullptr);
            EXPECT_NEAR(total->x + total->w, end.x(), 1);
            EXPECT_GE(subtotal->x - (total->x + total->w), 2);
            // The memo whole after the amount, on the lines it takes.
            QString memo;
            for (const auto& t : cellLines(g, 1, partOf({slip.memos[0]}))) {
                EXPECT_GE(t.x, end.x() + 2);
                memo += t.text;
            }
            EXPECT_EQ(memo, slip.memos[0]);
        }
}

// On printers keeping 10 and 12.5 mm at the sides the widest subtotals cannot stand on the
// total's line as one: the print is not refused, the figure stands whole on a line of its own
// on the total's line, never broken, its label above it, clear of the last row's band, the foot
// inside the printable area and apart.
TEST(SlipFigures, TheContinuousFormsWideSubtotalKeepsItsFigureWholeOnANarrowPrinter) {
    const auto& columns = UriageGB480Layout::kColumns;
    for (const double margin : {10.0, 12.5})
        for (const qint64 v : kWidths) {
            SCOPED_TRACE(v);
            SCOPED_TRACE(margin);
            const double inset = QUBRAgraphics::mmToPoints(margin);
            const SlipPrintData slip = gb480Slip(v);
            const QSizeF area(576 - 2 * inset, 288);
            EXPECT_EQ(UriageGB480Layout(slip).unfitted(area, {inset, 0}), QStringList());
            QUBRArecorderGraphics g(area.width(), area.height());
            g.setPaperOrigin({inset, 0});
            UriageGB480Layout(slip).print(g);
            EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
            // The last row's band ends 2.5 points above the letters of a row below it.
            const double lastRow = g.fromPaperMm(0, columns.firstRowY + columns.rowPitch * 4).y();
            const double rowsEnd = lastRow + QUBRAgraphics::mmToPoints(columns.rowPitch) - 0.88 * 10 - 2.5;
            const QString figure = SlipNumberTexts::wholeText(yen(v));
            const QUBRArecorderGraphics::Item *alone = nullptr, *label = nullptr, *one = nullptr;
            // Kept past the loop: the items found are read after it.
            const auto texts = g.texts(1);
            for (const auto& t : texts) {
                if (t.y - 0.88 * t.size < rowsEnd) continue;  // the head and the rows
                EXPECT_GE(t.y - 0.88 * t.size, rowsEnd + 2) << t.text.toStdString();
                EXPECT_LE(t.x + t.w, g.Width()) << t.text.toStdString();
                EXPECT_FALSE(t.text.contains(u'…')) << t.text.toStdString();
                if (t.text.trimmed() == QStringLiteral("(P小計 ") + figure + u')') one = &t;
                if (t.text.trimmed() == figure + u')') alone = &t;
                if (t.text.trimmed() == QStringLiteral("(P小計")) label = &t;
            }
            // A short subtotal keeps its one line where the room holds it.
            if (one) continue;
            EXPECT_FALSE(margin == 10 && figure.size() < 12);
            ASSERT_NE(alone, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_NEAR(alone->y, g.fromPaperMm(columns.amountEnd, columns.totalsY).y(), 1);
            EXPECT_LT(label->y, alone->y - label->size);
        }
}

// The continuous form's slip number on printers keeping 0 to 12.5 mm at the sides, the given one
// and typed free ones: it stands on its own line's band from its place on the form, ends inside the
// printable area and 5 points inside the form's edge, whole where the smallest size holds it and
// else cut with the mark and told before printing; nothing else of the page passes the area.
TEST(SlipFigures, TheContinuousFormsSlipNumberStandsInsideANarrowPrinter) {
    const struct {
        const char* name;
        QString free;
        double cutFrom;  // the margin from which even two lines of the smallest size do not hold it
    } numbers[] = {
        {"given", QString(), 99},
        {"free, half-width", QStringLiteral("A-2026-0412-001"), 99},
        {"free, full-width", QStringLiteral("２０２６年４月分　第０００１２３号の２"), 10},
    };
    for (const double margin : {0.0, 5.0, 10.0, 12.5})
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.name);
            SCOPED_TRACE(margin);
            const double inset = QUBRAgraphics::mmToPoints(margin);
            SlipPrintData slip = gb480Slip(99999999999999);
            slip.head.DnoFree = n.free;
            const QString number = slip.slipNumber();
            const QSizeF area(576 - 2 * inset, 288);
            const bool whole = margin < n.cutFrom;
            EXPECT_EQ(UriageGB480Layout(slip).unfitted(area, {inset, 0}),
                      whole ? QStringList() : QStringList{QStringLiteral("伝票番号")});
            QUBRArecorderGraphics g(area.width(), area.height());
            g.setPaperOrigin({inset, 0});
            UriageGB480Layout(slip).print(g);
            const QPointF at = g.fromPaperMm(178.8, 8.1);
            const double end = std::min(g.Width(), g.fromPaperMm(203.2, 0).x() - 5);
            QString drawn;
            for (const auto& t : g.texts(1)) {
                EXPECT_LE(t.x + t.w, g.Width()) << t.text.toStdString();
                // The number's lines, in the band of its line at its own size.
                if (t.y < at.y() - 0.88 * 10 || t.y > at.y() + 0.12 * 10) continue;
                EXPECT_GE(t.y - 0.88 * t.size, at.y() - 0.88 * 10 - 0.01) << t.text.toStdString();
                EXPECT_LE(t.y + 0.12 * t.size, at.y() + 0.12 * 10 + 0.01) << t.text.toStdString();
                EXPECT_GE(t.x, at.x() - 0.5) << t.text.toStdString();
                EXPECT_LE(t.x + t.w, end) << t.text.toStdString();
                EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize) << t.text.toStdString();
                drawn += t.text;
            }
            if (whole) {
                EXPECT_EQ(drawn, number);
            } else {
                EXPECT_TRUE(drawn.endsWith(u'…') && number.startsWith(drawn.chopped(1)))
                    << drawn.toStdString();
            }
        }
}

// Both forms as files: on each page of the PDF no two words of a line overlap, every
// figure reads as one grouped number, none stands past the paper, and the figures are there.
TEST(SlipFigures, TheB5AndContinuousFormsPdfsReadEachFigureApart) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QPageLayout b5(QPageSize(QPageSize::JisB5), QPageLayout::Landscape, {});
    const QPageLayout form(QPageSize(QSizeF(203.2, 101.6), QPageSize::Millimeter), QPageLayout::Portrait, {});
    for (const qint64 v : kWidths) {
        SCOPED_TRACE(v);
        const QString figure = SlipNumberTexts::wholeText(yen(v));
        const UriageB5Sheet sheet = b5Sheet(v);
        const QString b5Path = dir.filePath(QStringLiteral("b5-%1.pdf").arg(v));
        {
            PdfGraphics g(b5Path, b5);
            UriageB5Layout(sheet, UriageB5Layout::Sheet::Invoice).print(g);
        }
        const SlipPrintData slip = gb480Slip(v);
        const QString formPath = dir.filePath(QStringLiteral("gb480-%1.pdf").arg(v));
        {
            PdfGraphics g(formPath, form);
            UriageGB480Layout(slip).print(g);
        }
        const struct {
            QString path;
            QStringList figures;
        } files[] = {{b5Path, boxFigures(sheet)}, {formPath, {figure, figure + u')'}}};
        for (const auto& f : files) {
            SCOPED_TRACE(f.path.toStdString());
            const QVector<PdfWord> words = pdfWords(f.path);
            ASSERT_FALSE(words.isEmpty());
            EXPECT_EQ(wordsRunTogether(words).join(u'\n').toStdString(), "");
            QStringList read;
            for (const PdfWord& w : words) read << w.text;
            for (const QString& want : f.figures) EXPECT_TRUE(read.contains(want)) << want.toStdString();
        }
    }
}

// Addressees of 60 and 80 characters, full-width, mixed and half-width, as the customer's own
// (under a long address) and as a one-off with a telephone line under the name and a long
// direct-delivery address below, on a slip of
// two pages, on every slip sheet: on each page the name stands whole, 2 points clear of every
// other text, rule, frame and the paper's edge, never below the smallest size; where one line
// would take it below the readable size it takes further lines instead, at a size no smaller
// than one line gives.
TEST(SlipFigures, ALongAddresseeFillsItsLinesBeforeGoingSmaller) {
    const QString fullWidth = QStringLiteral(
        "東日本精密機械工業株式会社関東第二営業本部資材調達部購買課第三係設備保全グループ御担当者各位様方"
        "北関東物流センター内仮設事務所気付　第三倉庫棟二階受付窓口経由便");
    const QString mixed = QStringLiteral(
        "ＴＡＫＥＤＡ Precision 機工株式会社 Kanto Sales 第二営業本部 資材調達部 購買課 "
        "Maintenance Group 北関東物流センター");
    const QString halfWidth = QStringLiteral(
        "ABC Precision Machinery Co., Ltd. Kanto Second Sales Division Purchasing Dept. Section 3 "
        "Maintenance Group");
    const UriageB5Sheet b5 = b5Sheet(1);
    const std::vector<SlipSheet> sheets = everySlipSheet(b5);
    const QString address =
        QStringLiteral("東京都千代田区神田須田町二丁目十五番地 神田須田町第一ビルディング十二階");
    for (const int length : {60, 80})
        for (const QString& base : {fullWidth, mixed, halfWidth})
            for (const bool oneOff : {false, true}) {
                const QString name = base.left(length);
                ASSERT_EQ(name.size(), length);
                SlipPrintData slip = manyLines(
                    40, [](int) { return QString(); }, false);
                slip.cust.name = name;
                slip.cust.FLGcompany = true;
                slip.cust.addzip1 = QStringLiteral("101");
                slip.cust.addzip2 = QStringLiteral("0041");
                slip.cust.add1 = address;
                slip.cust.add3 = address;
                if (oneOff) {
                    DMSThead& h = slip.head;
                    h.printTmpFLGuseInfo = true;
                    h.printTmpFLGcompany = true;
                    h.cust1Name = name;
                    h.printTmpAdd1 = QStringLiteral("大阪府大阪市北区梅田1-1");
                    h.printTmpTel = QStringLiteral("06-1234-5678");
                    h.printTmpFax = QStringLiteral("06-1234-5679");
                    // A direct-delivery address long enough to rise under the name.
                    h.printSendFLGuseInfo = true;
                    h.printSendZip1 = QStringLiteral("530");
                    h.printSendZip2 = QStringLiteral("0001");
                    h.printSendAdd1 = address.repeated(4);
                    h.printSendName = QStringLiteral("梅田倉庫");
                }
                const QString named = name + SlipPrintData::honorific(true);
                // Its lines, the first where a sheet runs it on after the address.
                const auto ofName = [part = partOf({named}), start = name.left(6)](const auto& t) {
                    return part(t) || t.text.contains(start);
                };
                // The honorific after it where the sheet prints one.
                QString bare = name;
                bare.remove(u' ').remove(u'\u3000');
                for (const SlipSheet& l : sheets) {
                    SCOPED_TRACE(::testing::Message()
                                 << l.name << " " << length << " " << base.left(4).toStdString()
                                 << (oneOff ? " one-off" : ""));
                    QUBRArecorderGraphics g(l.W, l.H);
                    ASSERT_TRUE(l.make(slip)->print(g));
                    for (int page = 1; page <= g.pageCount(); ++page) {
                        SCOPED_TRACE(page);
                        const QVector<QUBRArecorderGraphics::Item> lines = cellLines(g, page, ofName);
                        if (lines.isEmpty()) continue;  // a sheet that names no addressee on this page
                        QString drawn;
                        double least = lines.first().size;
                        for (const auto& t : lines) {
                            drawn += t.text;
                            least = std::min(least, t.size);
                        }
                        drawn.remove(u' ').remove(u'\u3000');
                        EXPECT_TRUE(drawn.contains(bare)) << drawn.toStdString();
                        EXPECT_EQ(blockTooClose(g, page, ofName).join(u'\n').toStdString(), "");
                        EXPECT_GE(least, QUBRAprintLayout::kSmallestTextSize);
                        // A name with its honorific has lines of its own; one run on after the
                        // address, without it, shares its block's lines.
                        const bool own = drawn.endsWith(QStringLiteral("御中"));
                        if (own && least < QUBRAprintLayout::kReadableTextSize) {
                            EXPECT_GT(lines.size(), 1) << "one line at " << least;
                        }
                    }
                }
            }
}
