/*
 * Offers the installed font families in a combo box, setting and reading the choice by each row's
 * data.
 */
#include "lib/QUBRAfontList.h"

#include <QFontDatabase>

#include "lib/QUBRAtext.h"

QUBRAfontList::QUBRAfontList(QWidget* parent) : QComboBox(parent) {
    Event_Open();
}

void QUBRAfontList::Event_Open() {
    clear();
    addItem(QStringLiteral("(指定なし)"));
    for (const QString& family : QFontDatabase::families()) addItem(family, family);
    setCurrentIndex(0);
}

void QUBRAfontList::setValue(const QString& fontName) {
    if (!QUBRAisBlank(fontName)) {
        // Row 0 carries no data, so the search starts behind it.
        for (int row = 1; row < count(); ++row) {
            if (itemData(row).toString() == fontName) {
                setCurrentIndex(row);
                return;
            }
        }
    }
    setCurrentIndex(0);
}

QString QUBRAfontList::getValue() const {
    // This also covers an index of -1, when no row is selected.
    if (currentIndex() <= 0) return QString();
    return itemData(currentIndex()).toString();
}
