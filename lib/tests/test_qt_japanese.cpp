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

#include "lib/QUBRAqtJapanese.h"

namespace {

QStringList texts(const QWidget& dialog) {
    QStringList out;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) out << b->text();
    for (const QLabel* l : dialog.findChildren<QLabel*>()) out << l->text();
    return out;
}

TEST(QtJapanese, PrintPageSetupFolderAndMessageDialogsSpeakJapanese) {
    QTranslator* installed = QUBRAinstallQtJapanese();
    ASSERT_NE(installed, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";

    QPrinter printer;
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
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    EXPECT_TRUE(texts(folder).contains(QStringLiteral("キャンセル")));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

    // The other tests see Qt's texts as they were.
    QCoreApplication::removeTranslator(installed);
    delete installed;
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
    QTRY_VERIFY((date = shown->mapFromSource(files->index(file.fileName())).siblingAtColumn(3),
                 !date.data().toString().isEmpty()));
    const QString text = date.data().toString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    EXPECT_EQ(date.siblingAtColumn(2).data().toString(), QStringLiteral("DAT ファイル"));
    const QModelIndex up = shown->mapFromSource(files->index(folder.path()));
    EXPECT_EQ(up.siblingAtColumn(2).data().toString(), QStringLiteral("フォルダ"));
    EXPECT_EQ(text, QLocale(QLocale::Japanese, QLocale::Japan)
                        .toString(QFileInfo(file.fileName()).lastModified(), QLocale::ShortFormat));
}

}  // namespace
