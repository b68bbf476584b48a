// The printed receipts and payments of a month, on the recorder.
#include <gtest/gtest.h>

#include <memory>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRArecorderGraphics.h"
#include "stats/MoneySummaryPrintLayout.h"
#include "stats/tests/MoneyStatsTest.h"
#include "testsupport/DialogScript.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

class MoneyPrint : public MoneyStatsTest {
protected:
    // Categories up to `n` in all, each received 100 × its number and paid 1 in March 2008.
    void seed(int n) {
        if (!cust_) cust_ = addPartner(QStringLiteral("得意先"));
        for (; seeded_ < n; ++seeded_) {
            const int cat = addCategory(seeded_ == 0 ? oddName() : QStringLiteral("種別%1").arg(seeded_ + 1));
            slip(5, at(2008, 3, 10), cust_, {{cat, 100 * (seeded_ + 1)}});
            slip(7, at(2008, 3, 11), cust_, {{cat, 1}});
        }
    }
    std::shared_ptr<QUBRArecorderGraphics> print(int ym, double height = 842) {
        std::shared_ptr<QUBRArecorderGraphics> g;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            g = std::make_shared<QUBRArecorderGraphics>(559, height);
            return g;
        });
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            EXPECT_TRUE(MoneySummaryPrintLayout::exec(ym));
        }
        QUBRAprintJob::setTarget({});
        return g;
    }
    static bool hasLineAt(const QUBRArecorderGraphics& g, int page, double y,
                          const QColor& color = Qt::black) {
        for (const Item& i : g.items())
            if (i.page == page && i.kind == Item::Line && i.y == y && i.h == y && i.color == color)
                return true;
        return false;
    }
    int cust_ = 0;
    int seeded_ = 0;
};

// 57 categories fit one page with the totals; 58 put the totals alone on a second page
// without a head, counted in the page text; 59 put the 59th on a headed second page.
// Every page has the closing rule at 773 and a grey rule after every fifth row.
TEST_P(MoneyPrint, PagesAtFiftySevenFiftyEightAndFiftyNine) {
    const struct {
        int categories, pages;
        double totalsRule, totalsY;
        QString label;
        bool secondHead;
    } cases[] = {
        {57, 1, 752, 764, QStringLiteral("Page 01/01"), false},
        {58, 2, 68, 80, QStringLiteral("Page 01/02"), false},
        {59, 2, 80, 92, QStringLiteral("Page 01/02"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categories);
        seed(c.categories);
        const auto g = print(200803);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->pageCount(), c.pages);
        EXPECT_TRUE(g->findText(1, QStringLiteral("入出金一覧表")));
        EXPECT_TRUE(g->findText(1, c.label));
        EXPECT_TRUE(g->findText(1, QStringLiteral("2008 年 3 月分")));
        EXPECT_TRUE(g->findText(1, QStringLiteral("2008年3月15日")));
        for (const char* heading : {"名称", "入金", "出金"})
            EXPECT_TRUE(g->findText(1, QString::fromUtf8(heading)));
        for (int p = 1; p <= c.pages; ++p) EXPECT_TRUE(hasLineAt(*g, p, 773)) << "closing rule, page " << p;
        EXPECT_TRUE(hasLineAt(*g, 1, 65 + 12 * 5 + 2, QColor(204, 204, 204)));
        EXPECT_TRUE(hasLineAt(*g, c.pages, c.totalsRule));
        const Item* first = g->findText(1, oddName());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->y, 77);
        EXPECT_EQ(bool(g->findText(2, QStringLiteral("入出金一覧表"))), c.secondHead);
        if (c.secondHead) {
            EXPECT_TRUE(g->findText(2, QStringLiteral("Page 02/02")));
        }
        // The totals: 100 + 200 + … received, 1 paid per category.
        const qint64 in = 100LL * c.categories * (c.categories + 1) / 2;
        const QString inText = QUBRAformat::number(QUBRAcurrency::fromWhole(in), QUBRAformat::kWhole);
        const Item* total = g->findText(c.pages, inText);
        ASSERT_TRUE(total) << inText.toStdString();
        EXPECT_EQ(total->y, c.totalsY);
        const Item* paid = nullptr;
        for (const Item& i : g->texts(c.pages))
            if (i.text == QString::number(c.categories) && i.y == c.totalsY) paid = &i;
        EXPECT_TRUE(paid);
    }
}

// Without a money category nothing prints and no dialog opens.
TEST_P(MoneyPrint, NoCategoryNoDialog) {
    DialogScript dialogs;
    EXPECT_FALSE(MoneySummaryPrintLayout::exec(200803));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A page shorter than the sheet's closing rule is refused with the too-short message.
TEST_P(MoneyPrint, APageShorterThanTheSheetIsRefused) {
    seed(3);
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(559, 700);
        return g;
    });
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true)
        .print(QStringLiteral("印刷"), true)
        .acknowledgeNotices();
    EXPECT_FALSE(MoneySummaryPrintLayout::exec(200803));
    QUBRAprintJob::setTarget({});
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("用紙が小さすぎる")));
    EXPECT_TRUE(!g || g->texts(1).isEmpty());
}

TALVEX_BOTH_ENGINES(MoneyPrint);

}  // namespace
