/*
 * Runs the slip layouts through exec() and checks both ends of a print. The first test sends the
 * print job to a PDF file, answers the dialogs from a script and reads page count, title and text
 * back with poppler's tools; it is skipped where these are not installed. The second opens the
 * real page setup dialog on a CUPS queue, works it from a timer and checks the papers offered and
 * the setup stored afterwards; it fails if no CUPS server runs.
 */
#include "slips/tests/UriagePrintTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "slips/UriageB5Layout.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriageThreePartLayout.h"
#include "testsupport/CupsServer.h"

// One real PDF per layout family, read back with poppler: the texts are there, digits
// after Latin letters too, a name with a combining mark whole, the pages are as many as
// the rows need, with no blank sheet after a full page, and the PDF is titled by its document.
class UriagePrintPdf : public UriagePrintTest {};

// A customer's name with a combining mark (e and U+0301).
const QString kMarked = QStringLiteral("Cafe\u0301山田工業");

TEST_P(UriagePrintPdf, LayoutsRenderToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path;
    // The path is captured by reference and read when a job asks for its graphics, so setting it
    // before each exec() sends that print to its own file without a new target.
    QUBRAprintJob::setTarget([&path](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    // Row counts come from the printable area of the default page setup, so the cases follow its
    // paper and margins: one.rowsFirst lines fill page one exactly and must give one sheet,
    // two.rowsFirst + 1 must give two.
    const QRectF paint = PageSetup().pageLayout().paintRect(QPageLayout::Point);
    const auto one = UriagePrintLayout::geometry(int(paint.width()), int(paint.height()), false, 1);
    const auto two = UriagePrintLayout::geometry(int(paint.width()), int(paint.height()), true, 1);

    const struct {
        const char* file;
        int layout;  // 0 delivery slip, 1 estimate, 2 A4 two-part delivery-invoice, 3 and 4 A4 three-part
                     // receipt and invoice, 5 continuous form, 6 and 7 B5 invoice and acknowledgement
        int lines;
        // Six lines on the three-part receipt break after five, which shows in the page subtotals:
        // 15,000, then 3,000 for the one line left. The slip total stays 13,579 on both pages and
        // is not the sum of the lines.
        int pages;
        QString title;
        QStringList texts;
    } cases[] = {
        {"delivery.pdf",
         0,
         one.rowsFirst,
         1,
         QStringLiteral("納品書"),
         {QStringLiteral("納品書"), QStringLiteral("大阪府大阪市北区梅田1-2-3"), QStringLiteral("￥13,579-"),
          QStringLiteral("商品") + QString::number(one.rowsFirst), QStringLiteral("Page 01/01")}},
        {"estimate.pdf",
         1,
         3,
         1,
         QStringLiteral("お見積書"),
         {QStringLiteral("お見積書"), QStringLiteral("【納期】2週間"), QStringLiteral("商品3")}},
        {"twopart.pdf",
         2,
         two.rowsFirst + 1,
         2,
         QStringLiteral("納品請求書"),
         {QStringLiteral("納品請求書(控)"), QStringLiteral("金額:￥13,579-"), QStringLiteral("みずほ銀行"),
          QStringLiteral("2009年3月5日"), QStringLiteral("商品") + QString::number(two.rowsFirst + 1),
          QStringLiteral("Page 01/02"), QStringLiteral("Page 02/02")}},
        {"threepart-receipt.pdf",
         3,
         6,
         2,
         QStringLiteral("納品書／受領書"),
         {QStringLiteral("受領書"), QStringLiteral("受領印"), QStringLiteral("納品書(控)"),
          QStringLiteral("伝票No 09-00012"), QStringLiteral("2009年3月5日 Page 02/02"),
          QStringLiteral("商品6"), QStringLiteral("(P小計 15,000) 伝票計 13,579"),
          QStringLiteral("(P小計 3,000) 伝票計 13,579")}},
        {"threepart-invoice.pdf",
         4,
         5,
         1,
         QStringLiteral("納品書／請求書"),
         {QStringLiteral("請求書"), QStringLiteral("〒530-0001"), QStringLiteral("山田工業　御中"),
          QStringLiteral("株式会社テスト商事"), QStringLiteral("商品5"), QStringLiteral("Page 01/01")}},
        {"b5-invoice.pdf",
         6,
         3,
         1,
         QStringLiteral("納品／請求書"),
         {QStringLiteral("請求書"), QStringLiteral("今回ご請求額"), QStringLiteral("山田工業 御中"),
          QStringLiteral("商品3"), QStringLiteral("Page 01/01")}},
        {"b5-acknowledgement.pdf",
         7,
         3,
         1,
         QStringLiteral("受領書"),
         {QStringLiteral("受領書"), QStringLiteral("記名捺印をもってこれを証します"), QStringLiteral("商品3"),
          QStringLiteral("(配達担当者)")}},
        {"gb480.pdf",
         5,
         6,
         2,
         QStringLiteral("納品書"),
         {QStringLiteral("09-00012"), QStringLiteral("山田工業　御中"), QStringLiteral("商品6"),
          QStringLiteral("Page 02/02"), QStringLiteral("(P小計 3,000)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        path = dir.filePath(QString::fromLatin1(c.file));
        // The B5 sheets are asked for by customer and date and get no slip key, so a new customer
        // for each case keeps the slips of earlier cases off them.
        const int cust = addCustomer({.name = kMarked});
        const int slip = slipWithLines(c.lines, {.cust = cust});
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            // The last else below serves layout 5, so a new number without a branch of its own
            // would print the continuous form.
            bool done = false;
            if (c.layout == 0)
                done = UriagePrintLayout::exec(slip, UriagePrintLayout::onePiece(false, true, false));
            else if (c.layout == 1)
                done = UriagePrintLayout::exec(
                    slip,
                    UriagePrintLayout::onePiece(false, true, true,
                                                {QString(), QStringLiteral("２週間"), QString(), QString()}));
            else if (c.layout == 2)
                done = UriagePrintLayout::exec(slip, UriagePrintLayout::twoPiece(0));
            else if (c.layout == 3)
                done = UriageThreePartLayout::exec(slip, UriageThreePartLayout::Member::Receipt);
            else if (c.layout == 4)
                done = UriageThreePartLayout::exec(slip, UriageThreePartLayout::Member::Invoice);
            else if (c.layout == 6 || c.layout == 7)
                done = UriageB5Layout::exec(
                    cust, QStringLiteral("2009-03-05"),
                    c.layout == 6 ? UriageB5Layout::Sheet::Invoice : UriageB5Layout::Sheet::Acknowledgement);
            else
                done = UriageGB480Layout::exec(slip);
            EXPECT_TRUE(done);
        }
        const QString info = poppler(QStringLiteral("pdfinfo"), {path});
        // The newline after the number makes the count exact; without it, 1 would also accept 12
        // pages.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+") + QString::number(c.pages) +
                                                     QStringLiteral("\\n"))))
            << info.toStdString();
        // Both sides are folded before comparing: the estimate is given a full-width ２週間 and
        // looked for with a plain 2.
        const QString text = folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(folded(t))) << t.toStdString() << "\n" << text.toStdString();
        // As one word with its letter composed, which a search for the name finds.
        const QString words = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // Searched in the unfolded text, so a name split by a space or left with a separate accent
        // fails here.
        EXPECT_TRUE(words.contains(QStringLiteral("Café山田工業"))) << words.toStdString();
        const QRegularExpressionMatch title =
            QRegularExpression(QStringLiteral("Title:\\s+([^\\n]*)")).match(info);
        // Without a Title line captured(1) is empty, which fails because every case expects a
        // title.
        EXPECT_EQ(title.captured(1).trimmed(), c.title);
    }
}

// The page setup of the plain-paper slip offers its papers (A4 and B5 upright, A5 on its
// side) first though its printer is a queue whose driver has A4 only, and shows the stored
// margins; A5 chosen turns the page and is stored with them. The A4 sheet in two halves
// offers A4 first.
TEST_P(UriagePrintPdf, ThePageSetupOffersTheSlipsPapers) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("slipsa4"), QStringLiteral("A4")))
        << cups.error().toStdString();
    const int slip = slipWithLines(2);
    const QString key = QStringLiteral("NOU-A4");
    const QStringList names = {QPageSize(QPageSize::A4).name(), QPageSize(QPageSize::JisB5).name(),
                               QPageSize(QPageSize::A5).name()};
    for (const bool twoPiece : {false, true}) {
        SCOPED_TRACE(twoPiece ? "two halves" : "one sheet");
        // Both layouts are checked under the same key, so each round writes its starting setup
        // anew; otherwise the second would open on the A5 left by the first.
        PageSetup stored = PageSetup::on(QPageSize::A4, QPageLayout::Portrait);
        stored.printerName = QStringLiteral("slipsa4");
        ASSERT_DONE(app_->MSTprinterList->LIBsetSetupString(key, stored.toText()));
        QStringList offered;
        QList<double> margins;
        {
            const RealDialogs real({QUBRAdialogKind::Print});
            // Has to be queued before exec(), which blocks while the dialog is open. The timer
            // fires inside the dialog's event loop, when the dialog is the active modal widget and
            // the captured locals are still alive.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                ASSERT_NE(sizes, nullptr);
                for (int i = 0; i < 3; ++i) offered << sizes->itemText(i);
                for (const char* box : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"})
                    margins << dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(box))->value();
                if (!twoPiece) {
                    // Two steps down from A4 pass B5 and land on A5, which relies on A4 being
                    // selected and on the order in names.
                    QTest::keyClick(sizes, Qt::Key_Down);
                    QTest::keyClick(sizes, Qt::Key_Down);
                }
                // Accepting lets exec() go on to the printer dialog, whose event loop then runs
                // the second timer.
                dialog->accept();
                // The printer dialog that follows is cancelled.
                QTimer::singleShot(0, [] {
                    if (auto* next = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        next->reject();
                });
            });
            // False because the printer dialog is cancelled. The page setup is still expected in
            // the store below, so accepting it must save it whether or not anything is printed.
            EXPECT_FALSE(
                twoPiece ? UriagePrintLayout::exec(slip, UriagePrintLayout::twoPiece(0))
                         : UriagePrintLayout::exec(slip, UriagePrintLayout::onePiece(false, true, false)));
        }
        EXPECT_EQ(offered.mid(0, twoPiece ? 1 : 3), names.mid(0, twoPiece ? 1 : 3));
        EXPECT_EQ(margins, (QList<double>{10, 10, 10, 10}));
        // Only the paper was picked in the dialog, yet landscape is expected with A5. The printer
        // name is carried over, since a change of paper must keep the queue.
        PageSetup expected = twoPiece ? stored : PageSetup::on(QPageSize::A5, QPageLayout::Landscape);
        expected.printerName = stored.printerName;
        EXPECT_EQ(PageSetup::fromText(app_->MSTprinterList->LIBgetSetupString(key)), expected);
    }
}

TALVEX_BOTH_ENGINES(UriagePrintPdf);
