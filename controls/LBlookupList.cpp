/*
 * Fills a look-up list in one sweep. sort_ starts null and showFound uses it unchecked, so a
 * derived constructor must set it before the first fill.
 */
#include "controls/LBlookupList.h"

#include "controls/LBheadingSort.h"

LBlookupList::LBlookupList(QWidget* parent) : QUBRAlistBox(parent) {}

void LBlookupList::showFound(const QUBRAresultTable& rows) {
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    showTable(rows);
    setScrollPosition(0);
    setScrollPositionX(0);
    setListIndex(-1);
    sort_->reset();
    setEnabled(true);
    if (child) show();
    // Focus comes last because a disabled widget does not accept it.
    setFocus();
}
