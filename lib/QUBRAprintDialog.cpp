#include "lib/QUBRAprintDialog.h"

#include <QLineEdit>
#include <QRadioButton>

void QUBRAprintDialog::accept() {
    typed_ = {};
    auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* field = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    auto* all = findChild<QRadioButton*>(QStringLiteral("printAll"));
    const QPageRanges ranges = pages && pages->isChecked() && field && all
                                   ? QPageRanges::fromString(field->text().remove(u' '))
                                   : QPageRanges();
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
