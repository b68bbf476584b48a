// Figures of 14 digits on every slip layout drawn from a slip in memory: each stands apart
// from what stands beside it on its line, drawn smaller where its column is narrow; and the
// A4 three-part slip's PDF reads each figure as a word of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "lib/QUBRArecorderGraphics.h"
#include "slips/EstimatePrintLayout.h"
#include "slips/HachuPrintLayout.h"
#include "slips/JyuchuPrintLayout.h"
#include "slips/SlipPrintData.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriagePrintLayout.h"
#include "slips/UriageThreePartLayout.h"
#include "slips/tests/SlipSwitchScope.h"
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

struct Layout {
    const char* name;
    double W, H;
    std::function<void(const SlipPrintData&, QUBRAgraphics&)> print;
};

}  // namespace

TEST(SlipFigures, FourteenDigitFiguresStandApartOnEveryLayout) {
    using Member = UriageThreePartLayout::Member;
    const SlipPrintData slip = bigSlip();
    const Layout layouts[] = {
        {"three-part receipt", 595, 842,
         [](auto& d, auto& g) { UriageThreePartLayout(d, Member::Receipt).print(g); }},
        {"three-part invoice", 595, 842,
         [](auto& d, auto& g) { UriageThreePartLayout(d, Member::Invoice).print(g); }},
        {"continuous form", 680, 400, [](auto& d, auto& g) { UriageGB480Layout(d).print(g); }},
        {"sales slip", 550, 781,
         [](auto& d, auto& g) {
             UriagePrintLayout(d, UriagePrintLayout::onePiece(true, true, false)).print(g);
         }},
        {"two-part sales slip", 620, 790,
         [](auto& d, auto& g) { UriagePrintLayout(d, UriagePrintLayout::twoPiece(2)).print(g); }},
        {"estimate", 575, 802, [](auto& d, auto& g) { EstimatePrintLayout(d, {}).print(g); }},
        {"order received", 575, 802, [](auto& d, auto& g) { JyuchuPrintLayout(d).print(g); }},
        {"purchase order", 575, 802, [](auto& d, auto& g) { HachuPrintLayout(d).print(g); }},
    };
    for (const bool switched : {false, true}) {
        SlipSwitches switches;
        switches.receiptPieceUnits = switched;
        switches.threePartTotalBox = switched;
        const SlipSwitchScope scope(switches);
        for (const Layout& l : layouts) {
            SCOPED_TRACE(::testing::Message() << l.name << (switched ? " (switched)" : ""));
            QUBRArecorderGraphics g(l.W, l.H);
            l.print(slip, g);
            ASSERT_GE(g.pageCount(), 1);
            // Whole, every digit kept.
            EXPECT_NE(g.findText(1, kAmount), nullptr);
            EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
        }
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
    const QString out = poppler(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_FALSE(out.isEmpty());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="[-0-9.]+" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    static const QRegularExpression run(QStringLiteral("[0-9][0-9,.]*"));
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]+)?$"));
    struct Word {
        double x1, x2, y;
        QString text;
    };
    QVector<Word> words;
    for (auto m = word.globalMatch(out); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        words.append(
            {w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(), w.captured(4)});
    }
    int amounts = 0;
    for (const Word& a : words) {
        amounts += a.text == kAmount;
        for (auto m = run.globalMatch(a.text); m.hasNext();) {
            const QString figure = m.next().captured();
            if (figure.contains(u',')) {
                EXPECT_TRUE(grouped.match(figure).hasMatch()) << a.text.toStdString();
            }
        }
        for (const Word& b : words)
            if (&a != &b && std::abs(a.y - b.y) < 0.5 && b.x1 >= a.x1 && b.x1 < a.x2 - 0.1)
                ADD_FAILURE() << a.text.toStdString() << " over " << b.text.toStdString();
    }
    // Three lines on each of the pieces that show prices: the receipt piece of the invoice member too.
    EXPECT_EQ(amounts, 9);
}
