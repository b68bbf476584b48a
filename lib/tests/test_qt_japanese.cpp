// Qt's own dialogs speak Japanese once the program has put its translations in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTimer>

#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAqtJapanese.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"
#include "testsupport/ForeignWords.h"
#include "testsupport/QtJapaneseScope.h"

namespace {

// Collects button texts first and label texts after them from the whole widget tree, as
// findChildren descends through nested children. Window titles and other kinds of widget, such as
// check boxes, are not in the list, so callers compare the title separately.
QStringList texts(const QWidget& dialog) {
    QStringList out;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) out << b->text();
    for (const QLabel* l : dialog.findChildren<QLabel*>()) out << l->text();
    return out;
}

// None of these dialogs is shown or executed: their child widgets exist once they are built and
// set up, and the texts are read straight from them.
TEST(QtJapanese, PrintPageSetupFolderAndMessageDialogsSpeakJapanese) {
    // Declared ahead of the dialogs and held to the end of the test, because Qt's dialogs look up
    // their texts as they are built; one built earlier would keep its English.
    const QtJapaneseScope japanese;
    ASSERT_TRUE(japanese.installed()) << QtJapaneseScope::kMissing;

    QPrinter printer;
    // PDF output keeps the two dialogs from depending on a print queue being installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), QStringLiteral("印刷"));
    const QStringList printTexts = texts(print);
    for (const QString& t :
         {QStringLiteral("印刷(&P)"), QStringLiteral("キャンセル"), QStringLiteral("印刷部数:")})
        EXPECT_TRUE(printTexts.contains(t))
            << t.toStdString() << " in " << printTexts.join(u'|').toStdString();

    const QPageSetupDialog setup(&printer);
    EXPECT_EQ(setup.windowTitle(), QStringLiteral("ページ設定"));

    QFileDialog folder;
    // A native chooser would have no Qt child widgets, and texts() would then find nothing to
    // compare.
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    EXPECT_TRUE(texts(folder).contains(QStringLiteral("キャンセル")));

    QMessageBox box;
    // The buttons exist only once they are set here; button() returns null for one that was not
    // asked for.
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

// Every word of the print dialogs is Japanese, as the program shows them: the printer
// dialog with its options open and its printer properties, on a queue with a driver, a
// raw queue and a file, and the page setup with every paper it lists. The queues' names
// and what their server calls them ("Local Raw Printer", the driver's "Test Driver") are
// theirs.
TEST(QtJapanese, ThePrintDialogsShowNoEnglishWord) {
    CupsServer& cups = CupsServer::instance();
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addDriverQueue(QStringLiteral("wordsdriver"), QStringLiteral("A4")))
        << cups.error().toStdString();
    ASSERT_TRUE(cups.addKeepingQueue(QStringLiteral("wordsraw"))) << cups.error().toStdString();
    const QtJapaneseScope japanese;
    ASSERT_TRUE(japanese.installed()) << QtJapaneseScope::kMissing;
    // Read after both queues have been added, so that their names are among the words let through.
    const QStringList theirs =
        QPrinterInfo::availablePrinterNames() +
        QStringList{QStringLiteral("Local Raw Printer"), QStringLiteral("Test Driver")};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid() && QDir(folder.path()).mkdir(QStringLiteral("月次")));
    // The empty string stands for printing to a file; the isEmpty() tests below choose that path.
    for (const QString& output : {QStringLiteral("wordsdriver"), QStringLiteral("wordsraw"), QString()}) {
        SCOPED_TRACE(output.isEmpty() ? "a file" : output.toStdString());
        QUBRAprintJob job(QStringLiteral("words"), nullptr);
        job.offerPages(true);
        const RealDialogs real({QUBRAdialogKind::Print});
        // Filled by the timer callbacks while openPrinterDialog() runs and compared after it
        // returns. They start empty on every pass, so a dialog that never came up shows as a
        // missing title; an empty dialogWords alone would not tell.
        QStringList dialogWords, propertiesWords, chooserWords;
        QString folderKind;
        QString shown, chosen;
        // Queued before the dialog opens, since openPrinterDialog() blocks: the callback runs in
        // the dialog's own event loop, where it is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            // The file entry is taken to be the last in the list. A queue that is not listed gives
            // index -1, which selects nothing, and the check of `chosen` then fails.
            if (printers)
                printers->setCurrentIndex(output.isEmpty() ? printers->count() - 1
                                                           : printers->findText(output));
            chosen = printers ? printers->currentText() : QString();
            // The button that unfolds the options is known by the ">>" in its text. It is clicked
            // before the words are gathered, so that the options are open when they are read.
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text().contains(QStringLiteral(">>"))) QTest::mouseClick(b, Qt::LeftButton);
            shown = dialog->windowTitle();
            dialogWords = foreignWords(*dialog, theirs);
            // The click below does not return until the properties dialog closes, so what reads
            // and rejects that dialog has to be queued first.
            QTimer::singleShot(0, [&] {
                if (auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    // With the title in front, a list holding the title alone means the dialog
                    // opened and had no foreign word, while an empty list means it never opened.
                    propertiesWords =
                        QStringList{properties->windowTitle()} + foreignWords(*properties, theirs);
                    properties->reject();
                }
            });
            if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
                QTest::mouseClick(properties, Qt::LeftButton);
            // The chooser of the file, opened in a folder holding a folder.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* browse = dialog->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
            if (output.isEmpty() && name && browse) {
                name->setText(folder.filePath(QStringLiteral("ledger.pdf")));
                // The same order as for the properties: the callback is queued first, then the
                // click blocks until the chooser is rejected.
                QTimer::singleShot(0, [&] {
                    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    if (!chooser) return;
                    // The folder's path is the user's.
                    chooserWords = QStringList{chooser->windowTitle()} +
                                   foreignWords(*chooser, theirs + QStringList{folder.path()});
                    const QAbstractProxyModel* rows = chooser->proxyModel();
                    // Null also when there is no proxy, so the one test of `files` below covers
                    // both pointers that `kind` uses.
                    const auto* files = rows ? qobject_cast<QFileSystemModel*>(rows->sourceModel()) : nullptr;
                    const auto kind = [&] {
                        // The file system model knows the source index; the text comes from the
                        // proxy's row, in column 2, the kind.
                        return rows->mapFromSource(files->index(folder.filePath(QStringLiteral("月次"))))
                            .siblingAtColumn(2)
                            .data()
                            .toString();
                    };
                    // The model reads folders in the background, so the kind may be empty at
                    // first. The result of the wait is dropped: after 5 seconds without a text,
                    // folderKind stays empty and its check below fails.
                    if (files)
                        static_cast<void>(
                            QTest::qWaitFor([&] { return !(folderKind = kind()).isEmpty(); }, 5000));
                    chooser->reject();
                });
                QTest::mouseClick(browse, Qt::LeftButton);
            }
            // Closed last, after the dialogs opened from it; this ends the blocking call, which
            // gives null for a rejected dialog.
            dialog->reject();
        });
        EXPECT_EQ(job.openPrinterDialog(), nullptr);
        EXPECT_EQ(shown, QStringLiteral("印刷"));
        EXPECT_EQ(chosen, output.isEmpty() ? QStringLiteral("PDF ファイルに出力") : output);
        EXPECT_EQ(dialogWords, QStringList());
        EXPECT_EQ(propertiesWords, QStringList{QStringLiteral("プリンタのプロパティ")});
        // Only the pass to a file opens the chooser, so for a queue its two results are still
        // empty.
        if (!output.isEmpty()) continue;
        EXPECT_EQ(chooserWords, QStringList{QStringLiteral("ファイルへ出力")});
        EXPECT_EQ(folderKind, QStringLiteral("フォルダ"));
    }
    QUBRAprintJob setup(QStringLiteral("words"), nullptr,
                        PageSetup::on(QPageSize::JisB5, QPageLayout::Portrait));
    EXPECT_EQ(foreignWordsOfPageSetup(setup), QStringList{QStringLiteral("ページ設定")});
}

// The program's file choosers write a file's kind and date in Japanese, whatever time
// locale the system started in (Qt's own chooser writes "Folder" and, under a "C" one,
// "18 Dec 2026").
TEST(QtJapanese, FileChooserKindsAndDatesAreJapanese) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("BKUP.DAT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog chooser;
    QUBRAjapaneseFileChooser(chooser);
    EXPECT_TRUE(chooser.testOption(QFileDialog::DontUseNativeDialog));
    chooser.setDirectory(folder.path());
    QAbstractProxyModel* shown = chooser.proxyModel();
    ASSERT_NE(shown, nullptr);
    const auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
    ASSERT_NE(files, nullptr);
    QModelIndex date;
    // A QTRY check that runs out of time fails no GoogleTest test; this wait is asserted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up afresh on each try, because the model fills in the background and an index
            // taken earlier may be invalid by then. file.fileName() is the full path the file was
            // built with; column 3 is the date.
            date = shown->mapFromSource(files->index(file.fileName())).siblingAtColumn(3);
            return !date.data().toString().isEmpty();
        },
        5000));
    const QString text = date.data().toString();
    // Any Latin letter fails the date, such as the "Dec" of an English month. The kind is left out
    // of this test, as "DAT ファイル" rightly holds letters.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    EXPECT_EQ(date.siblingAtColumn(2).data().toString(), QStringLiteral("DAT ファイル"));
    const QModelIndex up = shown->mapFromSource(files->index(folder.path()));
    EXPECT_EQ(up.siblingAtColumn(2).data().toString(), QStringLiteral("フォルダ"));
    // The exact text is worked out from the file's own time on disk with a fixed Japanese locale,
    // so the system's locale has no part in what is expected.
    EXPECT_EQ(text, QLocale(QLocale::Japanese, QLocale::Japan)
                        .toString(QFileInfo(file.fileName()).lastModified(), QLocale::ShortFormat));
    // Shown, a file's size, kind and date stand whole in their columns.
    chooser.show();
    auto* rows = chooser.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(rows, nullptr);
    const QModelIndex row = shown->mapFromSource(files->index(file.fileName()));
    // Columns 1 to 3 are size, kind and date; the name in column 0 is not held to this.
    for (int column = 1; column <= 3; ++column) {
        const QString shownText = row.siblingAtColumn(column).data().toString();
        const int needed = rows->fontMetrics().horizontalAdvance(shownText);
        // Widths may settle only after the view is shown, so each column gets up to 2 seconds to
        // reach the width of its text in the view's font.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows->columnWidth(column) >= needed; }, 2000))
            << shownText.toStdString() << ": " << rows->columnWidth(column) << " < " << needed;
    }
}

}  // namespace
