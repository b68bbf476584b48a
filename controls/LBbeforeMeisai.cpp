/*
 * Shows the slip history that SlipHistoryQuery selects and reads, and turns Return and
 * double-clicks into either a signal to the host or the opening of the slip. Selecting and filling
 * are separate steps, which loadData() simply runs one after the other.
 */
#include "controls/LBbeforeMeisai.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "lib/AppContext.h"
#include "controls/LBheadingSort.h"
#include "controls/SlipHistoryQuery.h"

LBbeforeMeisai::LBbeforeMeisai(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(SlipHistoryQuery::query().columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

QUBRArecordSet LBbeforeMeisai::select(int custU_CODE, const QString& searchText, bool allCustomers,
                                      int windowKind, int excludeSlip) {
    return SlipHistoryQuery::select(custU_CODE, searchText, allCustomers, windowKind, excludeSlip);
}

void LBbeforeMeisai::loadData(int custU_CODE, const QString& searchText, bool allCustomers, int windowKind,
                              int excludeSlip) {
    showRows(select(custU_CODE, searchText, allCustomers, windowKind, excludeSlip), custU_CODE, windowKind);
}

void LBbeforeMeisai::showRows(const QUBRArecordSet& rs, int custU_CODE, int windowKind) {
    if (!SlipHistoryQuery::salesSide(windowKind)) setHeading(6, QStringLiteral(" "));
    // Hiding during the fill applies to a list inside a window only; without a parent the list is
    // itself a window and its visibility is left alone.
    const bool child = parentWidget() != nullptr;
    setEnabled(false);
    if (child) hide();
    showTable(SlipHistoryQuery::read(rs, custU_CODE, windowKind));
    setScrollPosition(0);
    // No row is selected after a fill, so Return does nothing until the user picks one.
    setListIndex(-1);
    sort_->reset();
    setEnabled(true);
    if (child) show();
}

void LBbeforeMeisai::keyPressEvent(QKeyEvent* event) {
    // Noted before the base class handles the key, because KeyDown() receives the key's text
    // without its modifiers.
    shiftOnKey_ = event->modifiers().testFlag(Qt::ShiftModifier);
    QUBRAlistBox::keyPressEvent(event);
}

bool LBbeforeMeisai::KeyDown(const QString& key) {
    if (key == QChar(13) || key == QChar(3)) Event_DoubleClick(shiftOnKey_);
    return false;
}

void LBbeforeMeisai::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base would raise DoubleClick for every double-click; here Shift opens the slip instead.
    QTableView::mouseDoubleClickEvent(event);
    Event_DoubleClick(event->modifiers().testFlag(Qt::ShiftModifier));
}

void LBbeforeMeisai::Event_DoubleClick(bool shift) {
    const int row = ListIndex();
    if (row < 0) return;
    // The slip kind comes from column 4's tag and the slip's U_CODE from column 0's.
    if (shift)
        App().WINdenpyoOpen(CellTag(row, 4).toString().toInt(), CellTag(row, 0).toString().toInt());
    else
        emit DoubleClick();
}
