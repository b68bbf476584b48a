// What a print queue receives: the program's own PDF, with the text layer a file gets.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintSession.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"

namespace {

QString textOf(const QString& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The CJK and Kangxi radical blocks, which a wrong text layer reads common kanji as.
int radicals(const QString& text) {
    int n = 0;
    for (QChar c : text) n += c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF;
    return n;
}

class PrintQueue : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        CupsServer& cups = CupsServer::instance();
        ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    }

    // A printer of the printer dialog on a new keeping queue, as a session's first dialog chose it.
    std::shared_ptr<QPrinter> printerOn(const QString& queue) {
        EXPECT_TRUE(CupsServer::instance().addKeepingQueue(queue))
            << CupsServer::instance().error().toStdString();
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(queue);
        EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(printer->printerName(), queue);
        return printer;
    }

    // Prints two pages of text through a print job on `printer`; whether the job finished.
    static bool print(const std::shared_ptr<QPrinter>& printer) {
        QUBRAprintSession session;
        session.usePrinter(printer);
        bool done = false;
        {
            QUBRAprintJob job(QStringLiteral("queue"), nullptr, PageSetup(), &session);
            QUBRAgraphics* g = job.openPrinter();
            if (!g) return false;
            g->setTextSize(12);
            g->DrawString(QStringLiteral("𠮷田 日大月石 様"), 60, 80);
            g->NextPage();
            g->setBold(true);
            g->DrawString(QStringLiteral("一月 請求書 ¥12,345"), 60, 80);
            done = job.finish();
        }
        return session.finish() && done;
    }
};

TEST_F(PrintQueue, TheQueuesPdfReadsAsDrawn) {
    const std::shared_ptr<QPrinter> printer = printerOn(QStringLiteral("keeper"));
    printer->setDocName(QStringLiteral("請求書"));
    printer->setCopyCount(2);
    ASSERT_TRUE(print(printer));
    const QString job = CupsServer::instance().nextJob(QStringLiteral("keeper"));
    ASSERT_FALSE(job.isEmpty()) << "the queue kept no job";
    const QString text = textOf(job);
    EXPECT_TRUE(text.contains(QStringLiteral("𠮷田 日大月石 様"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("一月 請求書 ¥12,345"))) << text.toStdString();
    EXPECT_EQ(radicals(text), 0) << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 2);
    // The dialog's choices go with the job: two copies, one-sided, on its paper.
    const QString options = CupsServer::optionsOf(job);
    EXPECT_TRUE(options.startsWith(QStringLiteral("2 "))) << options.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("sides=one-sided"))) << options.toStdString();
}

TEST_F(PrintQueue, AQueueThatRefusesTheJobIsToldOfAndNothingIsCounted) {
    const std::shared_ptr<QPrinter> printer = printerOn(QStringLiteral("refuser"));
    ASSERT_TRUE(CupsServer::instance().rejectJobs(QStringLiteral("refuser")));
    DialogScript dialogs;
    dialogs.button(QStringLiteral("印刷を完了できませんでした。"), 1);
    EXPECT_FALSE(print(printer));
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(CupsServer::instance().nextJob(QStringLiteral("refuser"), 500).isEmpty());
}

// The dialog of a command's second print (a statement's copy, a form's second sheet)
// starts from what its first dialog chose, though it lists printers to start on.
TEST_F(PrintQueue, ALaterDialogStartsFromTheFirstOnesChoice) {
    printerOn(QStringLiteral("listed"));
    const std::shared_ptr<QPrinter> queue = printerOn(QStringLiteral("chosen"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statement.pdf"));
    QPrinter toFile(QPrinter::HighResolution);
    toFile.setOutputFormat(QPrinter::PdfFormat);
    toFile.setOutputFileName(file);
    for (const QString& given : {QString(), dir.filePath(QStringLiteral("session.pdf"))}) {
        QPrinter next(QPrinter::HighResolution);
        const std::unique_ptr<QPrintDialog> dialog = QUBRAprintJob::dialogFor(next, &toFile, given);
        dialog->show();
        dialog->accept();
        EXPECT_EQ(next.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(next.outputFileName(), given.isEmpty() ? file : given);
    }
    QPrinter next(QPrinter::HighResolution);
    const std::unique_ptr<QPrintDialog> dialog = QUBRAprintJob::dialogFor(next, queue.get());
    dialog->show();
    dialog->accept();
    EXPECT_EQ(next.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(next.printerName(), QStringLiteral("chosen"));
}

}  // namespace
