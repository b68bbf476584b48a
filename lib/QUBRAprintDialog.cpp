#include "lib/QUBRAprintDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

#include "lib/QUBRAqtJapanese.h"
#include "lib/QUBRAseam.h"

QUBRAprintDialog::QUBRAprintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
    if (auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton")))
        pages->setText(QStringLiteral("ページ指定"));
    // Qt greys the field for a file each time one is chosen, as it leaves the field to a queue.
    if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
        connect(printers, &QComboBox::currentIndexChanged, this, &QUBRAprintDialog::offerPagesField);
    // Qt's own chooser of the file names kinds of file in English ("Folder").
    if (auto* browse = findChild<QAbstractButton*>(QStringLiteral("fileBrowser"))) {
        disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        connect(browse, &QAbstractButton::clicked, this, &QUBRAprintDialog::chooseFile);
    }
}

void QUBRAprintDialog::chooseFile() {
    auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
    if (!name || !printers) return;
    QFileDialog chooser(this, QStringLiteral("ファイルへ出力"), name->text());
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // The printer dialog itself asks about a file that stands there, when it is accepted.
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    QUBRAjapaneseFileChooser(chooser);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    name->setText(chooser.selectedFiles().constFirst());
    printers->setCurrentIndex(printers->count() - 1);  // writing a file
}

void QUBRAprintDialog::setVisible(bool visible) {
    QPrintDialog::setVisible(visible);
    if (visible) offerPagesField();
}

void QUBRAprintDialog::offerPagesField() {
    if (!testOption(QAbstractPrintDialog::PrintPageRange)) return;
    if (auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"))) pages->setEnabled(true);
    // Qt greys the page set for a file, as it leaves it to a queue.
    if (auto* set = findChild<QComboBox*>(QStringLiteral("pageSetCombo"))) set->setEnabled(true);
}

QString QUBRAprintDialog::pagesRefusal(const QString& typed) {
    if (typed.trimmed().isEmpty())
        return QStringLiteral(
            "ページ指定に印刷するページを入力してください。\n例：1-3,5（1 から 3 ページと 5 ページ）");
    return QStringLiteral("ページ指定「") + typed +
           QStringLiteral(
               "」が読み取れません。\n"
               "ページは「,」で区切り、続くページは小さい方から「-」でつないでください。\n"
               "例：1-3,5（1 から 3 ページと 5 ページ）");
}

void QUBRAprintDialog::accept() {
    typed_ = {};
    // Read as shown: Qt hands the queue the other set where the first page boxes start on an
    // even page, as the queue would number the pages it is sent from 1.
    auto* set = findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
    set_ = set && set->isEnabled() && testOption(QAbstractPrintDialog::PrintPageRange)
               ? QUBRApageChoice::Set(std::clamp(set->currentIndex(), 0, 2))
               : QUBRApageChoice::Set::All;
    auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* field = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    auto* all = findChild<QRadioButton*>(QStringLiteral("printAll"));
    const bool chosen = pages && pages->isChecked() && field && all;
    const QPageRanges ranges = chosen ? QPageRanges::fromString(field->text().remove(u' ')) : QPageRanges();
    if (chosen && ranges.isEmpty()) {
        // Refused before Qt's own check, whose word has no Japanese in Qt's catalogue: the
        // dialog stays open with the text as typed.
        QUBRAmsgBox(pagesRefusal(field->text()), this);
        field->setFocus();
        return;
    }
    if (ranges.isEmpty()) {
        QPrintDialog::accept();
        return;
    }
    // The dialog goes on as a print of every page; the pages are the print's to choose.
    all->setChecked(true);
    QPrintDialog::accept();
    if (result() == QDialog::Accepted)
        typed_ = ranges;
    else
        pages->setChecked(true);  // still open (a conflict asked about): as the user left it
}
