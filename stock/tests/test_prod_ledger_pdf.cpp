/*
 * Seeds one branch and three products with a ledger row and a slip each for May 2024, then prints
 * their ledgers in one batch call. The print target is swapped for a factory that draws to a
 * temporary PDF, and scripted dialogs answer the prompts. Poppler's command-line tools then read
 * the file back, page by page.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "lib/QUBRAprintJob.h"
#include "stock/ProdLedgerPrintLayout.h"
#include "stock/tests/StockTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

class ProdLedgerPdf : public StockTest {
protected:
    void TearDown() override {
        // The target's lambda holds references to the test's locals, so it must not outlive the
        // test, even one that ends early.
        QUBRAprintJob::setTarget({});
        StockTest::TearDown();
    }
};

// The batch of three products' ledgers into a PDF file is one file: the dialogs once,
// each product from a page of its own with its own page numbers, in the order asked,
// the odd name kept whole in the text layer.
TEST_P(ProdLedgerPdf, BatchIntoOneFile) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const int branch = addBranch(1, QStringLiteral("本店"));
    // The second name mixes quotes, a backslash and a character that takes a surrogate pair in
    // UTF-16.
    const QStringList names = {QStringLiteral("ボルト"), QStringLiteral("O'Brien 'x \\ 𠮷"),
                               QStringLiteral("ナット")};
    QVector<qint32> prods;
    for (int i = 0; i < names.size(); ++i) {
        prods.append(addProd(names[i], 0, i + 1, 10));
        ledgerRow(prods.back(), branch, 202405, 10 * (i + 1), false, 0, 0, 0, 10 * (i + 1));
        // Slip and partner numbers follow the product: i = 1 gives 24-00002 and 取引先2, looked for
        // on page 2 alone.
        slipAt(4, branch, QDateTime(QDate(2024, 5, 10), QTime(10, 0)), prods.back(), {1},
               QStringLiteral("24-0000%1").arg(i + 1), QStringLiteral("取引先%1").arg(i + 1));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledgers.pdf"));
    int opened = 0;
    QUBRAprintJob::setTarget([&](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        ++opened;
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("PRODLEDGER"), true).print(QStringLiteral("印刷"), true);
        EXPECT_EQ(ProdLedgerPrintLayout::printAll(branch, prods, 202405), 3);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(opened, 1);
    // The newline after the 3 keeps a count such as 30 from matching.
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString n = QString::number(p);
        const QString text =
            folded(poppler(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, QStringLiteral("-")}));
        // Page:1/1 is expected on all three pages; numbering through the batch would give Page:2/3
        // on the second.
        for (const QString& t : {QStringLiteral("品名：") + names[p - 1], QStringLiteral("Page:1/1"),
                                 QStringLiteral("24-0000") + n, QStringLiteral("取引先") + n})
            EXPECT_TRUE(text.contains(folded(t))) << t.toStdString() << "\n" << text.toStdString();
    }
}

TALVEX_BOTH_ENGINES(ProdLedgerPdf);

}  // namespace
