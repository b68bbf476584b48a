/*
 * Replaces a lookup list's rows while the list is disabled and, if it has a parent, hidden; a
 * subclass must have set sort_ first, and focus comes last because a disabled widget takes none.
 */
#include "masters/LBlookupList.h"

#include "masters/LBheadingSort.h"

LBlookupList::LBlookupList(QWidget* parent) : QUBRAlistBox(parent) {}

void LBlookupList::showFound(const QVector<QStringList>& rows, const QVector<int>& alignments) {
    const bool child = parentWidget() != nullptr;
    if (child) hide();
    setEnabled(false);
    DeleteAllRows();
    AddRows(rows);
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < alignments.size(); ++c) setCellAlignment(i, c, alignments[c]);
    setScrollPosition(0);
    setScrollPositionX(0);
    setListIndex(-1);
    sort_->reset();
    setEnabled(true);
    if (child) show();
    setFocus();
}
