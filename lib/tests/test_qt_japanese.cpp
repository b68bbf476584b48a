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

}  // namespace
