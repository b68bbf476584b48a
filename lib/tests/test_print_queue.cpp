// What a print queue receives: the program's own PDF, with the text layer a file gets.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAprintDialog.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRApageSetupStore.h"
#include "lib/QUBRAprintQueue.h"
#include "lib/QUBRAprintSession.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MemorySetupStore.h"
#include "testsupport/PdfGraphics.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/UserTyping.h"

namespace {

QString textOf(const QString& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(20000)) << pdf.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The CJK and Kangxi radical blocks, which a wrong text layer reads common kanji as.
int radicals(const QString& text) {
    int n = 0;
    for (QChar c : text) n += c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF;
    return n;
}

// A PDF's first page size in whole points ("Page size: 728.5 x 515.91 pts" as "729 x 516").
QString pageSizeOf(const QString& pdf) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    if (!m.hasMatch()) return info;
    return QStringLiteral("%1 x %2")
        .arg(qRound(m.captured(1).toDouble()))
        .arg(qRound(m.captured(2).toDouble()));
}
// The same of a paper.
QString sizeOf(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
    const QRectF r = QPageLayout(QPageSize(paper), orientation, {}).fullRect(QPageLayout::Point);
    return QStringLiteral("%1 x %2").arg(qRound(r.width())).arg(qRound(r.height()));
}

QString titleOfPdf(const QString& pdf) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Title:\\s+([^\\n]*)")).match(info);
    return m.captured(1).trimmed();
}

using MemoryStore = MemorySetupStore;

// One page with one line of text, on the paper it is given (or the first of its papers),
// under its own name.
class NoteLayout : public QUBRAprintLayout {
public:
    NoteLayout(QString text, PageSetup paper, QString title = QStringLiteral("お知らせ"))
        : text_(std::move(text)), papers_{std::move(paper)}, title_(std::move(title)) {}
    NoteLayout(QString text, QList<PageSetup> papers, QString title)
        : text_(std::move(text)), papers_(std::move(papers)), title_(std::move(title)) {}
    PageSetup paper() const override { return papers_.first(); }
    QList<PageSetup> papers() const override { return papers_; }
    QString title() const override { return title_; }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(1, 1, 1); }
    int rowCount() const override { return 1; }
    void pageHead(int) override {}
    int drawRow(int, int) override {
        g().setTextSize(12);
        text(text_, 40, 60);
        return 1;
    }

private:
    QString text_;
    QList<PageSetup> papers_;
    QString title_;
};

// A page a row: "page <n>" on each.
class PagesLayout : public QUBRAprintLayout {
public:
    explicit PagesLayout(int pages) : pages_(pages) {}
    QString title() const override { return QStringLiteral("pages"); }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(pages_, 1, 1); }
    int rowCount() const override { return pages_; }
    void pageHead(int) override {}
    int drawRow(int row, int) override {
        g().setTextSize(12);
        text(QStringLiteral("page %1").arg(row + 1), 40, 60);
        return 1;
    }

private:
    int pages_;
};

// What the real page-setup dialog showed when it opened.
struct SetupShown {
    bool seen = false;
    QString paper;
    QStringList papers;  // the first ones it listed
    bool landscape = false;
    QMarginsF margins;
};

// Runs the real page-setup dialog of `job`: `act` works on it as a user would, then it is accepted.
bool pageSetupAs(QUBRAprintJob& job, SetupShown& shown, int listed,
                 const std::function<void(QPageSetupDialog&)>& act = {}) {
    const RealDialogs real({QUBRAdialogKind::Print});
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        shown.seen = dialog != nullptr;
        if (!dialog) return;
        if (auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
            shown.paper = sizes->currentText();
            for (int i = 0; i < listed && i < sizes->count(); ++i) shown.papers << sizes->itemText(i);
        }
        if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape")))
            shown.landscape = landscape->isChecked();
        const auto box = [&](const char* name) {
            auto* b = dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
            return b ? b->value() : -1.0;
        };
        shown.margins =
            QMarginsF(box("leftMargin"), box("topMargin"), box("rightMargin"), box("bottomMargin"));
        if (act) act(*dialog);
        dialog->accept();
    });
    return job.pageSetupDialog();
}

// A roll 80 mm wide, as a receipt printer takes it.
PageSetup roll() {
    PageSetup s;
    s.pageSize = QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("80mm roll"));
    s.margins = QMarginsF(2, 2, 2, 2);
    return s;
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

// A print server slow to take the job: the keys typed meanwhile into the window in front (a
// register's next scans) reach it once the job is taken, in order, none refused.
TEST_F(PrintQueue, KeysTypedWhileASlowServerTakesTheJobReachTheWindowAfter) {
    const std::shared_ptr<QPrinter> printer = printerOn(QStringLiteral("slowkeeper"));
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    ASSERT_FALSE(lp.isEmpty());
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile slow(bin.filePath(QStringLiteral("lp")));
    ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
    const QString started = bin.filePath(QStringLiteral("started"));
    slow.write(QStringLiteral("#!/bin/sh\ntouch %2\nsleep 0.8\nexec %1 \"$@\"\n").arg(lp, started).toUtf8());
    slow.close();
    slow.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    const auto putBack = qScopeGuard([&] { qputenv("PATH", path); });
    QLineEdit field;
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    // Past the moment the job is just waited for, while the window system is answered.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &field, [&] {
        if (!QFile::exists(started)) return;
        look.stop();
        // As the window system hands them in: posted, not sent from within what the wait ran.
        QTimer::singleShot(400, &field, [&] {
            for (const QChar c : QStringLiteral("SB-01")) {
                QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
                QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
            }
        });
    });
    look.start(10);
    ASSERT_TRUE(print(printer));
    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("SB-01"));
    EXPECT_FALSE(CupsServer::instance().nextJob(QStringLiteral("slowkeeper")).isEmpty());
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

// A range of pages chosen for a queue: the queue gets just those pages as the program drew
// them, and none of the queue's own page selection, which would choose among them again.
TEST_F(PrintQueue, APageRangeReachesTheQueueDrawn) {
    const std::shared_ptr<QPrinter> queue = printerOn(QStringLiteral("ranges"));
    const auto key = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    queue->printEngine()->setProperty(key, QStringList{QStringLiteral("page-ranges"), QStringLiteral("2-3"),
                                                       QStringLiteral("number-up"), QStringLiteral("1")});
    EXPECT_EQ(QUBRAprintQueue::takeOption(*queue, QStringLiteral("page-ranges")), QStringLiteral("2-3"));
    EXPECT_EQ(QUBRAprintQueue::takeOption(*queue, QStringLiteral("page-ranges")), QString());
    const QString args =
        QUBRAprintQueue::arguments(*queue, queue->pageLayout(), QStringLiteral("/tmp/x.pdf")).join(u' ');
    EXPECT_FALSE(args.contains(QStringLiteral("page-ranges"))) << args.toStdString();
    EXPECT_TRUE(args.contains(QStringLiteral("number-up=1"))) << args.toStdString();

    PagesLayout five(5);
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true)
        .printPages(QStringLiteral("印刷"), QStringLiteral("2-3"), QStringLiteral("ranges"));
    const QUBRAprintBatch batch{.setupKey = QStringLiteral("RANGES"), .documents = 1, .layout = [&](int) {
                                    return std::shared_ptr<QUBRAprintLayout>(&five, [](auto*) {});
                                }};
    ASSERT_EQ(batch.exec(), 1);
    const QString job = CupsServer::instance().nextJob(QStringLiteral("ranges"));
    ASSERT_FALSE(job.isEmpty()) << "the queue kept no job";
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {job})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_EQ(textOf(job).simplified(), QStringLiteral("page 2 page 3"));
    EXPECT_FALSE(CupsServer::optionsOf(job).contains(QStringLiteral("page-ranges")));
}

// The real printer dialog: the print of one document offers a range of its pages and prints
// the pages chosen there, with their own numbers; a job of a session offers none, its range
// greyed, and prints every page.
TEST_F(PrintQueue, TheRealDialogOffersARangeWhereItCanBeHonoured) {
    std::shared_ptr<QUBRArecorderGraphics> out;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        out = std::make_shared<QUBRArecorderGraphics>(400, 400);
        return out;
    });
    for (const bool inSession : {false, true}) {
        SCOPED_TRACE(inSession ? "a session's job" : "one document");
        PagesLayout five(5);
        QUBRAprintSession session;
        bool setup = true;
        const QUBRAprintBatch batch{
            .setupKey = QStringLiteral("RANGES"),
            .documents = 1,
            .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&five, [](auto*) {}); },
            .setupAccepted = &setup,
            .session = inSession ? &session : nullptr};
        const RealDialogs real({QUBRAdialogKind::Print});
        bool seen = false, offered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog) return;
            auto* range = dialog->findChild<QWidget*>(QStringLiteral("gbPrintRange"));
            auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            offered = range && range->isEnabled() && pages && pages->isEnabled();
            if (offered && from && to) {
                pages->setChecked(true);
                to->setValue(4);
                from->setValue(2);
            }
            dialog->accept();
        });
        ASSERT_EQ(batch.exec(), 1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(offered, !inSession);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->pageCount(), inSession ? 5 : 3);
        for (int page = 1; page <= out->pageCount(); ++page)
            EXPECT_TRUE(out->findText(page, QStringLiteral("page %1").arg(inSession ? page : page + 1)));
        EXPECT_TRUE(session.finish());
    }
    QUBRAprintJob::setTarget({});
}

// Both real dialogs name the document they are for in their window titles.
TEST_F(PrintQueue, TheRealDialogsNameTheirDocument) {
    QUBRAprintJob::setTarget([](const PageSetup&) { return std::make_shared<QUBRArecorderGraphics>(400, 400); });
    PagesLayout one(1);
    const QUBRAprintBatch batch{
        .setupKey = QStringLiteral("NAMED"),
        .documents = 1,
        .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&one, [](auto*) {}); }};
    const RealDialogs real({QUBRAdialogKind::Print});
    QStringList titles;
    QTimer::singleShot(0, [&] {
        auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        titles << setup->windowTitle();
        setup->accept();
        QTimer::singleShot(0, [&] {
            auto* printer = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(printer, nullptr);
            titles << printer->windowTitle();
            printer->reject();
        });
    });
    EXPECT_EQ(batch.exec(), 0);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("「pages」のページ設定"), QStringLiteral("「pages」の印刷")}));
    QUBRAprintJob::setTarget({});
}

// A queue with a driver that offers only Letter or A4 gets the paper the setup chose:
// drawn on it, sent as its media, in landscape where chosen; the job is named by its
// document, as is its PDF, and an emoji reads in its text layer.
TEST_F(PrintQueue, ADriverQueueGetsThePaperChosen) {
    ASSERT_TRUE(CupsServer::instance().addDriverQueue(QStringLiteral("letterq"), QStringLiteral("Letter")))
        << CupsServer::instance().error().toStdString();
    ASSERT_TRUE(CupsServer::instance().addDriverQueue(QStringLiteral("a4q"), QStringLiteral("A4")))
        << CupsServer::instance().error().toStdString();
    const struct {
        QString queue;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QString media;
    } cases[] = {
        {"letterq", QPageSize::JisB5, QPageLayout::Landscape, "media=B5"},
        {"a4q", QPageSize::JisB5, QPageLayout::Landscape, "media=B5"},
        {"letterq", QPageSize::A4, QPageLayout::Portrait, "media=A4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.toStdString() + " " + c.media.toStdString());
        PageSetup setup = PageSetup::on(c.paper, c.orientation);
        setup.printerName = c.queue;
        NoteLayout note(QStringLiteral("納品 🍎 ¥1,200"), setup, QStringLiteral("納品／請求書"));
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), c.queue);
        const QUBRAprintBatch batch{.setupKey = QStringLiteral("B5"), .documents = 1, .layout = [&](int) {
                                        return std::shared_ptr<QUBRAprintLayout>(&note, [](auto*) {});
                                    }};
        ASSERT_EQ(batch.exec(), 1);
        const QString job = CupsServer::instance().nextJob(c.queue);
        ASSERT_FALSE(job.isEmpty()) << "the queue kept no job";
        EXPECT_EQ(pageSizeOf(job), sizeOf(c.paper, c.orientation));
        const QString options = CupsServer::optionsOf(job);
        EXPECT_TRUE(options.contains(c.media)) << options.toStdString();
        EXPECT_EQ(options.contains(QStringLiteral("landscape")), c.orientation == QPageLayout::Landscape)
            << options.toStdString();
        EXPECT_EQ(CupsServer::titleOf(job), QStringLiteral("納品／請求書"));
        EXPECT_EQ(titleOfPdf(job), QStringLiteral("納品／請求書"));
        const QString text = textOf(job);
        EXPECT_TRUE(text.contains(QStringLiteral("納品 🍎 ¥1,200"))) << text.toStdString();
    }
}

// The page-setup dialog shows the setup's paper and orientation though its printer is a
// queue whose driver lacks that paper: accepted as shown, the stored setup keeps paper and
// printer; a file chosen then in the printer dialog is written on that paper.
TEST_F(PrintQueue, APageSetupOnADriverQueueKeepsItsPaper) {
    ASSERT_TRUE(CupsServer::instance().addDriverQueue(QStringLiteral("letters"), QStringLiteral("Letter")))
        << CupsServer::instance().error().toStdString();
    for (const auto& [paper, orientation] : {std::pair{QPageSize::JisB5, QPageLayout::Landscape},
                                             std::pair{QPageSize::A4, QPageLayout::Portrait}}) {
        SCOPED_TRACE(QPageSize(paper).key().toStdString());
        PageSetup setup = PageSetup::on(paper, orientation);
        setup.printerName = QStringLiteral("letters");
        MemoryStore store;
        store.kept.insert(QStringLiteral("sheet"), setup.toText());
        QUBRAprintJob job(QStringLiteral("sheet"), &store);
        {
            const RealDialogs real({QUBRAdialogKind::Print});
            bool seen = false;
            QString paperShown;
            bool landscapeShown = false;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
                seen = dialog != nullptr;
                if (!dialog) return;
                if (auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
                    paperShown = sizes->currentText();
                if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape")))
                    landscapeShown = landscape->isChecked();
                dialog->accept();
            });
            ASSERT_TRUE(job.pageSetupDialog());
            EXPECT_TRUE(seen);
            EXPECT_EQ(paperShown, QPageSize(paper).name());
            EXPECT_EQ(landscapeShown, orientation == QPageLayout::Landscape);
        }
        EXPECT_EQ(PageSetup::fromText(store.kept.value(QStringLiteral("sheet"))), setup);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        DialogScript dialogs;
        dialogs.printTo(QStringLiteral("印刷"), file);
        QUBRAgraphics* g = job.openPrinterDialog();
        ASSERT_NE(g, nullptr);
        g->DrawString(QStringLiteral("sheet"), 40, 40);
        ASSERT_TRUE(job.finish());
        EXPECT_EQ(pageSizeOf(file), sizeOf(paper, orientation));
    }
}

// A session of separate files: after the one dialog every job prints at once where it
// chose, a file's jobs each in a file of their own beside it, never over one that
// stands there; a queue's jobs each a job of the queue.
TEST_F(PrintQueue, SeparateFilesEachJobWhereTheDialogChose) {
    ASSERT_TRUE(CupsServer::instance().addKeepingQueue(QStringLiteral("till")))
        << CupsServer::instance().error().toStdString();
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("receipt.pdf"));
    {
        QFile taken(dir.filePath(QStringLiteral("receipt-3.pdf")));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("earlier");
    }
    for (const QString& output : {chosen, QStringLiteral("till")}) {
        SCOPED_TRACE(output.toStdString());
        QUBRAprintSession session(QUBRAprintSession::Files::Separate);
        bool setup = false, printer = false;
        for (int n = 1; n <= 3; ++n) {
            NoteLayout note(QStringLiteral("RECEIPT %1").arg(n),
                            PageSetup::on(QPageSize::A6, QPageLayout::Portrait));
            DialogScript dialogs;
            if (n == 1)
                dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
            const QUBRAprintBatch batch{
                .setupKey = QStringLiteral("R"),
                .documents = 1,
                .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&note, [](auto*) {}); },
                .setupAccepted = &setup,
                .printerAccepted = &printer,
                .session = &session};
            ASSERT_EQ(batch.exec(), 1);
        }
    }
    const QStringList files = {chosen, dir.filePath(QStringLiteral("receipt-2.pdf")),
                               dir.filePath(QStringLiteral("receipt-4.pdf"))};
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(textOf(files[n]).contains(QStringLiteral("RECEIPT %1").arg(n + 1)))
            << files[n].toStdString();
        EXPECT_EQ(titleOfPdf(files[n]), QStringLiteral("お知らせ"));
        const QString job = CupsServer::instance().nextJob(QStringLiteral("till"));
        EXPECT_TRUE(textOf(job).contains(QStringLiteral("RECEIPT %1").arg(n + 1))) << job.toStdString();
        EXPECT_EQ(pageSizeOf(job), sizeOf(QPageSize::A6, QPageLayout::Portrait));
    }
    QFile taken(dir.filePath(QStringLiteral("receipt-3.pdf")));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// A command that passed its printer dialog with no output kept asks again rather than
// print on a default printer.
TEST_F(PrintQueue, NoKeptOutputAsksAgain) {
    NoteLayout note(QStringLiteral("x"), PageSetup());
    bool setup = true, printer = true;
    QTemporaryDir dir;
    DialogScript dialogs;
    dialogs.printTo(QStringLiteral("印刷"), dir.filePath(QStringLiteral("again.pdf")));
    const QUBRAprintBatch batch{
        .setupKey = QStringLiteral("X"),
        .documents = 1,
        .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&note, [](auto*) {}); },
        .setupAccepted = &setup,
        .printerAccepted = &printer};
    EXPECT_EQ(batch.exec(), 1);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("again.pdf"))));
}

}  // namespace

namespace {

// The first page setup of a layout offers and selects the layout's own paper on any printer,
// a roll of its own width included, with the layout's margins; accepted as shown, that is
// what is stored, drawn and sent (the queue is told the roll's size).
TEST_F(PrintQueue, AFirstPageSetupSelectsTheLayoutsOwnPaper) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.addKeepingQueue(QStringLiteral("rollraw"))) << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("rollletter"), QStringLiteral("Letter")))
        << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("rolla4"), QStringLiteral("A4")))
        << cups.error().toStdString();
    QTemporaryDir dir;
    for (const QString& printer :
         {QString(), QStringLiteral("rollraw"), QStringLiteral("rollletter"), QStringLiteral("rolla4")}) {
        SCOPED_TRACE(printer.toStdString());
        PageSetup paper = roll();
        paper.printerName = printer;
        NoteLayout receipt(QStringLiteral("RECEIPT ¥1,200"), paper, QStringLiteral("レシート"));
        MemoryStore store;
        QUBRAprintJob job(QStringLiteral("roll"), &store, receipt.paper());
        job.setPapers(receipt.papers());
        SetupShown shown;
        ASSERT_TRUE(pageSetupAs(job, shown, 1));
        EXPECT_TRUE(shown.seen);
        EXPECT_EQ(shown.paper, QStringLiteral("80mm roll"));
        EXPECT_EQ(shown.papers, QStringList{QStringLiteral("80mm roll")});
        EXPECT_EQ(shown.margins, QMarginsF(2, 2, 2, 2));
        EXPECT_EQ(PageSetup::fromText(store.kept.value(QStringLiteral("roll"))), paper);

        const QString output = printer.isEmpty() ? dir.filePath(QStringLiteral("receipt.pdf")) : printer;
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
        const QUBRAprintBatch batch{
            .setupKey = QStringLiteral("roll"), .store = &store, .documents = 1, .layout = [&](int) {
                return std::shared_ptr<QUBRAprintLayout>(&receipt, [](auto*) {});
            }};
        ASSERT_EQ(batch.exec(), 1);
        const QString file = printer.isEmpty() ? output : cups.nextJob(printer);
        ASSERT_FALSE(file.isEmpty()) << "the queue kept no job";
        EXPECT_EQ(pageSizeOf(file), QStringLiteral("227 x 842"));
        if (!printer.isEmpty()) {
            const QString options = CupsServer::optionsOf(file);
            EXPECT_TRUE(options.contains(QStringLiteral("media=Custom.80x297mm"))) << options.toStdString();
        }
        EXPECT_TRUE(textOf(file).contains(QStringLiteral("RECEIPT ¥1,200")));
    }
}

// A layout drawn for several papers: its page setup offers them first on any printer, the
// stored one selected with the stored margins; one of them chosen brings its orientation,
// and is stored with the margins kept and the printer left as it was.
TEST_F(PrintQueue, APageSetupOffersTheLayoutsPapersWithTheStoredMargins) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("slipa4"), QStringLiteral("A4")))
        << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("slipletter"), QStringLiteral("Letter")))
        << cups.error().toStdString();
    ASSERT_TRUE(cups.addKeepingQueue(QStringLiteral("slipraw"))) << cups.error().toStdString();
    const QList<PageSetup> papers = {PageSetup::on(QPageSize::A4, QPageLayout::Portrait),
                                     PageSetup::on(QPageSize::JisB5, QPageLayout::Portrait),
                                     PageSetup::on(QPageSize::A5, QPageLayout::Landscape)};
    const QStringList names = {QPageSize(QPageSize::A4).name(), QPageSize(QPageSize::JisB5).name(),
                               QPageSize(QPageSize::A5).name()};
    const struct {
        QString printer;
        int down;  // presses of the down key on the paper list
        PageSetup chosen;
    } cases[] = {
        {"slipa4", 2, papers[2]},
        {"slipletter", 1, papers[1]},
        {"slipraw", 0, papers[0]},
        {"", 2, papers[2]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer.toStdString());
        PageSetup stored = papers[0];
        stored.printerName = c.printer;
        MemoryStore store;
        store.kept.insert(QStringLiteral("slip"), stored.toText());
        QUBRAprintJob job(QStringLiteral("slip"), &store, papers[0]);
        job.setPapers(papers);
        SetupShown shown;
        ASSERT_TRUE(pageSetupAs(job, shown, 3, [&](QPageSetupDialog& dialog) {
            auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            ASSERT_NE(sizes, nullptr);
            for (int i = 0; i < c.down; ++i) QTest::keyClick(sizes, Qt::Key_Down);
        }));
        EXPECT_EQ(shown.paper, names[0]);
        EXPECT_EQ(shown.papers, names);
        EXPECT_FALSE(shown.landscape);
        EXPECT_EQ(shown.margins, QMarginsF(10, 10, 10, 10));
        PageSetup expected = c.chosen;
        expected.printerName = c.printer;
        EXPECT_EQ(PageSetup::fromText(store.kept.value(QStringLiteral("slip"))), expected);
    }
}

}  // namespace

namespace {

// A document's name reads back unchanged as its PDF's title, its job's name and its job's
// document name, in a file and on queues raw, with a driver and with a driver whose filter
// rewrites the PDF: its UTF-16 holds the bytes of CR (納), LF (上), "(", ")" and "\" (小).
TEST_F(PrintQueue, TheDocumentsNameReadsBackUnchanged) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.addKeepingQueue(QStringLiteral("nameraw"))) << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("namedriver"), QStringLiteral("A4")))
        << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("namefilter"), QStringLiteral("A4"), true))
        << cups.error().toStdString();
    const QString title = QStringLiteral("納品／請求書 (上) 小𠮷 \u4E28\u4E29");
    QTemporaryDir dir;
    for (const QString& output : {dir.filePath(QStringLiteral("named.pdf")), QStringLiteral("nameraw"),
                                  QStringLiteral("namedriver"), QStringLiteral("namefilter")}) {
        SCOPED_TRACE(output.toStdString());
        NoteLayout note(QStringLiteral("納品 ¥1,200"), PageSetup::on(QPageSize::A4, QPageLayout::Portrait),
                        title);
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).printTo(QStringLiteral("印刷"), output);
        const QUBRAprintBatch batch{.setupKey = QStringLiteral("named"), .documents = 1, .layout = [&](int) {
                                        return std::shared_ptr<QUBRAprintLayout>(&note, [](auto*) {});
                                    }};
        ASSERT_EQ(batch.exec(), 1);
        const bool queue = !QDir::isAbsolutePath(output);
        const QString file = queue ? cups.nextJob(output) : output;
        ASSERT_FALSE(file.isEmpty()) << "the queue kept no job";
        EXPECT_EQ(titleOfPdf(file), title);
        EXPECT_TRUE(textOf(file).contains(QStringLiteral("納品 ¥1,200")));
        if (!queue) continue;
        EXPECT_EQ(CupsServer::titleOf(file), title);
        EXPECT_EQ(cups.documentNameOf(file), title);
    }
}

}  // namespace

// The real printer dialog's Pages field (ページ指定), typed on a queue and on a file as a user types
// it: the pages it names are printed with their own numbers, a list of ranges among them; a
// text that names no pages is refused in the program's own word, the dialog staying open
// with the text as typed, and nothing is printed.
TEST_F(PrintQueue, TheRealDialogsPagesFieldChoosesThePagesTyped) {
    printerOn(QStringLiteral("paged"));
    QTemporaryDir dir;
    std::shared_ptr<QUBRArecorderGraphics> out;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        out = std::make_shared<QUBRArecorderGraphics>(400, 400);
        return out;
    });
    const struct {
        QString typed;
        QVector<int> printed;  // empty: refused
    } cases[] = {{QStringLiteral("1-2"), {1, 2}}, {QStringLiteral("2"), {2}},
                 {QStringLiteral("1"), {1}},      {QStringLiteral("2-3,5"), {2, 3, 5}},
                 {QStringLiteral("4-9"), {4, 5}}, {QStringLiteral("3-1"), {}},
                 {QStringLiteral("a"), {}},       {QString(), {}},
                 {QStringLiteral("abc"), {}},     {QStringLiteral("0"), {}},
                 {QStringLiteral("1-"), {}},      {QStringLiteral("２-３"), {}},
                 {QStringLiteral("２"), {}}};
    for (const bool toFile : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE((toFile ? "a file: " : "a queue: ") + c.typed.toStdString());
            out.reset();
            PagesLayout five(5);
            bool setup = true;
            const QUBRAprintBatch batch{
                .setupKey = QStringLiteral("RANGES"),
                .documents = 1,
                .layout = [&](int) { return std::shared_ptr<QUBRAprintLayout>(&five, [](auto*) {}); },
                .setupAccepted = &setup};
            const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::MessageBox});
            bool enabled = false;
            QString refusal, kept, label;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
                    printers->setCurrentIndex(toFile ? printers->count() - 1
                                                     : printers->findText(QStringLiteral("paged")));
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")); name && toFile)
                    name->setText(dir.filePath(QStringLiteral("paged.pdf")));
                auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                enabled = pages && field && pages->isEnabled();
                if (!enabled) return dialog->reject();
                label = pages->text();
                QTest::mouseClick(pages, Qt::LeftButton);
                typeText(field, c.typed);
                // The notice of a text refused, read and closed; then the dialog, still open, is cancelled.
                QTimer::singleShot(0, [&, dialog, field] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box) return;
                    refusal = box->text();
                    box->accept();
                    kept = field->text();
                    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
                });
                dialog->accept();
            });
            const int printed = batch.exec();
            ASSERT_TRUE(enabled);
            EXPECT_EQ(label, QStringLiteral("ページ指定"));
            if (c.printed.isEmpty()) {
                EXPECT_EQ(printed, 0);
                EXPECT_EQ(refusal, QUBRAprintDialog::pagesRefusal(c.typed));
                EXPECT_EQ(kept, c.typed);
                EXPECT_FALSE(out && out->pageCount() > 0 && !out->items().isEmpty());
                continue;
            }
            EXPECT_EQ(printed, 1);
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            ASSERT_TRUE(out);
            ASSERT_EQ(out->pageCount(), c.printed.size());
            for (int sheet = 1; sheet <= out->pageCount(); ++sheet)
                EXPECT_TRUE(out->findText(sheet, QStringLiteral("page %1").arg(c.printed[sheet - 1])));
        }
    QUBRAprintJob::setTarget({});
}

namespace {

// Runs `act` on the modal dialog of kind T once it is shown (within about two seconds),
// while `scope` lives; another modal dialog meanwhile is cancelled, so that nothing waits.
template <typename T>
void whenShown(const QObject& scope, std::function<void(T*)> act, int tries = 200) {
    QTimer::singleShot(10, &scope, [&scope, act = std::move(act), tries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) return act(dialog);
        if (tries > 0 && !modal) return whenShown<T>(scope, std::move(act), tries - 1);
        if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
    });
}

// One document printed through the printer dialog, its page setup passed already, counted
// once it came out.
struct CountedPrint {
    explicit CountedPrint(QUBRAprintLayout& layout)
        : batch{.setupKey = QStringLiteral("COUNTED"),
                .documents = 1,
                .layout = [&layout](int) { return std::shared_ptr<QUBRAprintLayout>(&layout, [](auto*) {}); },
                .count =
                    [this](int) {
                        ++counted;
                        return QUBRAresult();
                    },
                .setupAccepted = &setup} {}
    CountedPrint(const CountedPrint&) = delete;
    CountedPrint& operator=(const CountedPrint&) = delete;

    bool setup = true;
    int counted = 0;
    const QUBRAprintBatch batch;
};

// 「2-3,5」 in ページ指定 for a file: the file holds pages 2, 3 and 5 of 9, as drawn, and the print counts
// once.
TEST_F(PrintQueue, ThePagesFieldChoosesThePagesOfAFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ledger.pdf"));
    PagesLayout nine(9);
    CountedPrint print(nine);
    const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::MessageBox});
    const QObject scope;
    bool enabled = false;
    QString refusal;
    whenShown<QPrintDialog>(scope, [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        if (!printers || !name || !pages || !field) return dialog->reject();
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(file);
        enabled = pages->isEnabled();
        QTest::mouseClick(pages, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("2-3,5"));
        // A refusal, read and closed, leaves the dialog open: it is cancelled.
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            }
        });
        dialog->accept();
    });
    ASSERT_EQ(print.batch.exec(), 1) << refusal.toStdString();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(print.counted, 1);
    EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {file})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    EXPECT_EQ(textOf(file).simplified(), QStringLiteral("page 2 page 3 page 5"));
}

// With the print server stopped the printer dialog can list no printer: the user is told so
// before it, and may still print to a file. Only what came out counts: a dialog then
// cancelled counts nothing.
TEST_F(PrintQueue, AStoppedPrintServerIsToldOfBeforeTheDialog) {
    CupsServer::stopIfRunning();
    const auto restart = qScopeGuard([] { CupsServer::instance(); });
    QTemporaryDir dir;
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "printed to a file" : "cancelled");
        const QString file = dir.filePath(toFile ? QStringLiteral("note.pdf") : QStringLiteral("none.pdf"));
        NoteLayout note(QStringLiteral("NOTE 1"), PageSetup());
        CountedPrint print(note);
        const RealDialogs real({QUBRAdialogKind::Print, QUBRAdialogKind::MessageBox});
        const QObject scope;
        QStringList seen;
        int listed = -1;
        whenShown<QDialog>(scope, [&](QDialog* first) {
            auto* notice = qobject_cast<QMessageBox*>(first);
            seen << (notice ? notice->text() : QString::fromLatin1(first->metaObject()->className()));
            first->reject();
            whenShown<QPrintDialog>(scope, [&](QPrintDialog* dialog) {
                seen << QStringLiteral("printer dialog");
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                listed = printers ? printers->count() : -1;
                if (!toFile || !name) return dialog->reject();
                name->setText(file);
                dialog->accept();
            });
        });
        EXPECT_EQ(print.batch.exec(), toFile ? 1 : 0);
        ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
        EXPECT_EQ(seen[0], QStringLiteral("印刷サーバーに接続できないため、プリンタに印刷できません。\n"
                                          "PDF ファイルへの出力はできます。"));
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(print.counted, toFile ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(file), toFile);
        EXPECT_EQ(textOf(file).simplified(), toFile ? QStringLiteral("NOTE 1") : QString());
    }
}

// The page set of the real printer dialog (奇数ページ / 偶数ページ) chooses among the pages named in
// ページ指定, or among every page, by their real numbers, drawn by the program on a file as on a
// queue; the queue is not given the set to choose again. The print counts once.
TEST_F(PrintQueue, ThePageSetChoosesAmongThePagesNamedOnAFileAndAQueue) {
    printerOn(QStringLiteral("sets"));
    QTemporaryDir dir;
    const struct {
        QString typed;  // ページ指定; empty: every page
        int set;        // the dialog's page set: 0 all, 1 odd, 2 even
        QString pages;
    } cases[] = {{QString(), 1, QStringLiteral("page 1 page 3 page 5 page 7 page 9")},
                 {QString(), 2, QStringLiteral("page 2 page 4 page 6 page 8")},
                 {QStringLiteral("2-3,5"), 1, QStringLiteral("page 3 page 5")},
                 {QStringLiteral("2-3,5"), 2, QStringLiteral("page 2")},
                 {QStringLiteral("2-3,5"), 0, QStringLiteral("page 2 page 3 page 5")}};
    for (const bool toFile : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE((toFile ? "a file: " : "a queue: ") + c.typed.toStdString() + " set " +
                         std::to_string(c.set));
            const QString file = dir.filePath(QStringLiteral("set.pdf"));
            QFile::remove(file);
            PagesLayout nine(9);
            CountedPrint print(nine);
            const RealDialogs real({QUBRAdialogKind::Print});
            const QObject scope;
            bool offered = false;
            whenShown<QPrintDialog>(scope, [&](QPrintDialog* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                auto* set = dialog->findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
                if (!printers || !name || !pages || !field || !set) return dialog->reject();
                printers->setCurrentIndex(toFile ? printers->count() - 1
                                                 : printers->findText(QStringLiteral("sets")));
                if (toFile) name->setText(file);
                offered = set->isEnabled();
                set->setCurrentIndex(c.set);
                if (!c.typed.isEmpty()) {
                    QTest::mouseClick(pages, Qt::LeftButton);
                    QTest::keyClicks(field, c.typed);
                }
                dialog->accept();
            });
            ASSERT_EQ(print.batch.exec(), 1);
            EXPECT_TRUE(offered);
            EXPECT_EQ(print.counted, 1);
            const QString out = toFile ? file : CupsServer::instance().nextJob(QStringLiteral("sets"));
            ASSERT_FALSE(out.isEmpty()) << "the queue kept no job";
            EXPECT_EQ(textOf(out).simplified(), c.pages);
            if (!toFile) {
                EXPECT_FALSE(CupsServer::optionsOf(out).contains(QStringLiteral("page-set")));
            }
        }
}

// A page set or range that leaves no page of the print is refused with a word before
// anything is drawn, and counts nothing: 偶数ページ of a one-page slip, 奇数ページ of page 4.
TEST_F(PrintQueue, APageSetThatLeavesNoPageIsRefusedAndCountsNothing) {
    std::shared_ptr<QUBRArecorderGraphics> out;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        out = std::make_shared<QUBRArecorderGraphics>(400, 400);
        return out;
    });
    const auto restore = qScopeGuard([] { QUBRAprintJob::setTarget({}); });
    const struct {
        int pages;
        QString typed;
        int set;
        QString refusal;
    } cases[] = {{1, QString(), 2, QStringLiteral("偶数ページはありません。\n全部で 1 ページです。")},
                 {9, QStringLiteral("4"), 1,
                  QStringLiteral("ページ指定「4」に奇数ページはありません。\n全部で 9 ページです。")},
                 {9, QStringLiteral("10-12"), 2,
                  QStringLiteral("ページ指定「10-12」に偶数ページはありません。\n全部で 9 ページです。")},
                 {3, QStringLiteral("4-5"), 0,
                  QStringLiteral("指定されたページはありません。\n全部で 3 ページです。")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        out.reset();
        PagesLayout layout(c.pages);
        CountedPrint print(layout);
        QUBRAdialogAnswer chosen;
        chosen.pages = QPageRanges::fromString(c.typed);
        chosen.pageSet = c.set;
        DialogScript dialogs;
        dialogs.printAs(QStringLiteral("印刷"), chosen).button(c.refusal, 1);
        EXPECT_EQ(print.batch.exec(), 0);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(print.counted, 0);
        EXPECT_FALSE(out && !out->items().isEmpty());
    }
}

// The copies asked for a file are all in it, collated or each page its copies together, and
// the last page first where asked; a queue is sent the pages once, in the order chosen, and
// makes the copies itself. The print counts once.
TEST_F(PrintQueue, AFileHoldsTheCopiesAskedForInTheOrderChosen) {
    printerOn(QStringLiteral("copies"));
    QTemporaryDir dir;
    const struct {
        int copies;
        bool collate, lastFirst;
        QString file;   // what the file holds
        QString queue;  // what the queue is sent
    } cases[] = {
        {2, true, false, QStringLiteral("page 1 page 2 page 3 page 1 page 2 page 3"),
         QStringLiteral("page 1 page 2 page 3")},
        {2, false, false, QStringLiteral("page 1 page 1 page 2 page 2 page 3 page 3"),
         QStringLiteral("page 1 page 2 page 3")},
        {3, true, true, QStringLiteral("page 3 page 2 page 1 page 3 page 2 page 1 page 3 page 2 page 1"),
         QStringLiteral("page 3 page 2 page 1")},
        {1, true, true, QStringLiteral("page 3 page 2 page 1"), QStringLiteral("page 3 page 2 page 1")}};
    for (const bool toFile : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (toFile ? "a file: " : "a queue: ") << c.copies << " copies"
                         << (c.collate ? " collated" : "") << (c.lastFirst ? " last first" : ""));
            const QString file = dir.filePath(QStringLiteral("copies.pdf"));
            QFile::remove(file);
            PagesLayout three(3);
            CountedPrint print(three);
            const RealDialogs real({QUBRAdialogKind::Print});
            const QObject scope;
            whenShown<QPrintDialog>(scope, [&](QPrintDialog* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
                auto* collate = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
                auto* reverse = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"));
                if (!printers || !name || !copies || !collate || !reverse) return dialog->reject();
                printers->setCurrentIndex(toFile ? printers->count() - 1
                                                 : printers->findText(QStringLiteral("copies")));
                if (toFile) name->setText(file);
                copies->setValue(c.copies);
                collate->setChecked(c.collate);
                reverse->setChecked(c.lastFirst);
                dialog->accept();
            });
            ASSERT_EQ(print.batch.exec(), 1);
            EXPECT_EQ(print.counted, 1);
            if (toFile) {
                EXPECT_EQ(textOf(file).simplified(), c.file);
                continue;
            }
            const QString job = CupsServer::instance().nextJob(QStringLiteral("copies"));
            ASSERT_FALSE(job.isEmpty()) << "the queue kept no job";
            EXPECT_EQ(textOf(job).simplified(), c.queue);
            const QString options = CupsServer::optionsOf(job);
            EXPECT_TRUE(options.startsWith(QString::number(c.copies) + u' ')) << options.toStdString();
        }
}

}  // namespace
