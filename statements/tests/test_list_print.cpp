#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "statements/MotoKlistPrintLayout.h"
#include "statements/tests/StatementsTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

class ListPrint : public StatementsTest {
protected:
    // `n` customers with a July row holding an amount, and rows the print leaves out: a
    // June row, a July row of zeros (its correction flag set), a supplier's July row.
    void seed(int n) {
        for (int k = 0; k < n; ++k) {
            const int i = seeded_++;
            const int c = addPartner({QStringLiteral("客%1").arg(i, 3, 10, QChar(u'0')),
                                      QStringLiteral("キャク%1").arg(i, 3, 10, QChar(u'0')),
                                      true,
                                      false,
                                      i % 2 == 0 ? 31 : 10,
                                      0,
                                      {}});
            ledgerRow(c, 200907, 1000 * (i + 1), i == 0);
        }
        ledgerRow(addPartner({QStringLiteral("六月"), QStringLiteral("ロク"), true, false, 5, 0, {}}), 200906,
                  99);
        ledgerRow(addPartner({QStringLiteral("ゼロ"), QStringLiteral("ゼロ"), true, false, 5, 0, {}}), 200907,
                  0, true);
        ledgerRow(addPartner({QStringLiteral("仕入先"), QStringLiteral("シ"), false, true, 0, 5, {}}), 200907,
                  77);
    }
    // The row's UD figures: carried 1, received v, balance 1 - v, sold 2v, tax v / 10,
    // final 1 + v + v / 10; a set correction of 5.
    void ledgerRow(int cust, int month, qint64 v, bool corrected = false) {
        DMSTmotoK r;
        r.custU_CODE = cust;
        r.targetYM = month;
        if (v != 0) {
            r.UD01before = QUBRAcurrency::fromWhole(1);
            r.UD03income = QUBRAcurrency::fromWhole(v);
            r.UD04zandaka = QUBRAcurrency::fromWhole(1 - v);
            r.UD05sell = QUBRAcurrency::fromWhole(2 * v);
            r.UD06tax = QUBRAcurrency::fromWhole(v / 10);
            r.UD08finalZANDAKA = QUBRAcurrency::fromWhole(1 + v + v / 10);
        }
        r.UD02FLGbeforeRepair = corrected;
        r.UD02beforeRepair = QUBRAcurrency::fromWhole(corrected && v != 0 ? 5 : 0);
        requireDone(MSTmotoK().insertRecord(r));
    }
    std::shared_ptr<QUBRArecorderGraphics> print() {
        std::shared_ptr<QUBRArecorderGraphics> g;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            g = std::make_shared<QUBRArecorderGraphics>(559, 800);
            return g;
        });
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            EXPECT_TRUE(MotoKlistPrintLayout::exec({true, true}, 200907));
        }
        QUBRAprintJob::setTarget({});
        return g;
    }
    int seeded_ = 0;
    static QVector<Item> lines(const QUBRArecorderGraphics& g, int page) {
        QVector<Item> out;
        for (const Item& i : g.items())
            if (i.page == page && i.kind == Item::Line) out.append(i);
        return out;
    }
    static bool hasLineAt(const QUBRArecorderGraphics& g, int page, double y,
                          const QColor& color = Qt::black) {
        for (const Item& i : lines(g, page))
            if (i.y == y && i.h == y && i.color == color) return true;
        return false;
    }
};

// The page head, one line per row of exactly the month with an amount (the June row, the
// row of zeros and the supplier's row left out), the totals once after the last row,
// 58 rows a page with the closing rule at 773, grey rules every five slots.
TEST_P(ListPrint, PagesOfFiftyEightRows) {
    const struct {
        int rows;
        int pages;
        double totalsRule, totalsY;
        QString label;
    } cases[] = {
        {1, 1, 80, 92, QStringLiteral("Page 01/01")},
        {57, 1, 752, 764, QStringLiteral("Page 01/01")},
        {58, 2, 68, 80, QStringLiteral("Page 01/01")},
        {59, 2, 80, 92, QStringLiteral("Page 01/02")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        seed(c.rows - seeded_);
        const QUBRAresultTable rows = MotoKlistPrintLayout::rows({true, true}, 200907);
        ASSERT_EQ(rows.rowCount(), c.rows);
        const auto g = print();
        ASSERT_TRUE(g);
        ASSERT_EQ(g->pageCount(), c.pages);
        const int last = c.pages;
        EXPECT_TRUE(g->findText(1, QStringLiteral("売上台帳一覧")));
        EXPECT_TRUE(g->findText(1, c.label));
        EXPECT_TRUE(g->findText(1, QStringLiteral("2009年7月20日")));
        EXPECT_TRUE(g->findText(1, QStringLiteral("2009 年 7 月分")));
        for (int p = 1; p <= last; ++p) EXPECT_TRUE(hasLineAt(*g, p, 773)) << "closing rule, page " << p;
        if (c.rows >= 5) {
            EXPECT_TRUE(hasLineAt(*g, 1, 65 + 12 * 5 + 2, QColor(204, 204, 204)));
        }
        EXPECT_TRUE(hasLineAt(*g, last, c.totalsRule));
        // The first row on its baseline; a page of only totals has no head.
        const Item* first = g->findText(1, QStringLiteral("客0"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->y, 77);
        if (c.rows == 58) {
            EXPECT_FALSE(g->findText(2, QStringLiteral("売上台帳一覧")));
            int drawn = 0;
            for (const Item& i : g->texts(2)) drawn += i.text.isEmpty() ? 0 : 1;
            EXPECT_EQ(drawn, 6);
        }
        // Totals: the six sums, the corrected carried-over balance of the first row (5)
        // counted in place of its carried 1.
        qint64 v = 0;
        for (int i = 1; i <= c.rows; ++i) v += 1000 * i;
        const qint64 tax = v / 10;
        const QStringList want = {
            QString::number(5 + c.rows - 1), QString::number(v),   QString::number(c.rows - v),
            QString::number(2 * v),          QString::number(tax), QString::number(c.rows + v + tax)};
        QStringList totals;
        for (const Item& i : g->texts(last))
            if (i.y == c.totalsY) totals << QString(i.text).remove(u',');
        EXPECT_EQ(totals, want);
        EXPECT_FALSE(g->findText(1, QStringLiteral("六月")));
        EXPECT_FALSE(g->findText(1, QStringLiteral("ゼロ")));
        EXPECT_FALSE(g->findText(1, QStringLiteral("仕入先")));
    }
}

// Closing days print "末" from 28 on and sort before the name; an empty month prints nothing, with no dialog.
TEST_P(ListPrint, ClosingDaysAndAnEmptyMonth) {
    seed(3);
    const QUBRAresultTable rows = MotoKlistPrintLayout::rows({true, true}, 200907);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(0, MotoKlistPrintLayout::Closing), QStringLiteral("10"));
    EXPECT_EQ(rows.text(1, MotoKlistPrintLayout::Closing), QStringLiteral("末"));
    EXPECT_EQ(rows.text(1, MotoKlistPrintLayout::Name), QStringLiteral("客000"));
    DialogScript none;
    EXPECT_FALSE(MotoKlistPrintLayout::exec({true, true}, 200908));
    EXPECT_FALSE(MotoKlistPrintLayout::exec({false, false}, 200907));
}

// One real PDF: the print renders and its texts are there.
TEST_P(ListPrint, RendersToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    seed(60);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QUBRAprintJob::setTarget([&path](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(MotoKlistPrintLayout::exec({true, true}, 200907));
    }
    QUBRAprintJob::setTarget({});
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Compatibility ideographs compare in one form, without the spaces the text layout puts between words.
    const auto folded = [](QString t) {
        t = t.normalized(QString::NormalizationForm_KC);
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        return t;
    };
    const QString text = folded(QString::fromUtf8(p.readAllStandardOutput()));
    for (const QString& s :
         {QStringLiteral("売上台帳一覧"), QStringLiteral("Page 02/02"), QStringLiteral("客059"),
          QStringLiteral("当月請求"), QStringLiteral("1,830,000")})
        EXPECT_TRUE(text.contains(folded(s))) << s.toStdString();
}

TALVEX_BOTH_ENGINES(ListPrint);

}  // namespace
