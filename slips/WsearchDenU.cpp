/*
 * Works with two lists: the upper one holds slips, and selecting one loads its lines into the
 * lower one. The answer comes from ticks in the lower list, the slips to close from ticks in the
 * upper.
 */
#include "slips/WsearchDenU.h"

#include <QPushButton>

#include "slips/LBdenSearchU1.h"
#include "slips/LBdenSearchU2.h"
#include "slips/SlipCloser.h"

namespace {
QPointer<WsearchDenU> current;
}

WsearchDenU::WsearchDenU() {
    LBdenpyo = new LBdenSearchU1(this);
    LBdenpyo->setGeometry(20, 14, 710, 141);
    LBmeisai = new LBdenSearchU2(this);
    LBmeisai->setGeometry(20, 167, 710, 117);
    addFooter();
    setTabOrder(LBdenpyo, PBreturn);
    setTabOrder(PBreturn, LBmeisai);
    setTabOrder(LBmeisai, PBcancel);
    connect(LBdenpyo, &QUBRAlistBox::Change, this, &WsearchDenU::LBdenpyo_Change);
}

WsearchDenU& WsearchDenU::instance() {
    if (!current) current = new WsearchDenU;
    return *current;
}

void WsearchDenU::prepare(int targetKind) {
    denCat = targetKind;
    returnU_CODE.clear();
    LBdenpyo->loadData(denCat);
    // Emptied after the upper list is loaded, so no lines from an earlier use remain to be ticked.
    LBmeisai->DeleteAllRows();
}

void WsearchDenU::LBdenpyo_Change() {
    const int row = LBdenpyo->ListIndex();
    // Without a selected row the lines are loaded for slip code 0.
    LBmeisai->loadData(row < 0 ? 0 : LBdenpyo->Cell(row, 0).trimmed().toInt(), denCat);
}

void WsearchDenU::PBreturn_Action() {
    // Line ticks count only for what the lower list holds now, while the loop below goes through
    // every slip of the upper list.
    returnU_CODE = tickedCodes(LBmeisai, 7);
    for (int row = 0; row < LBdenpyo->ListCount(); ++row)
        // The first failure has been told; the slips after it stay open as well.
        if (LBdenpyo->CellCheck(row, 6) && SlipCloser::close(LBdenpyo->CellTag(row, 0).toString().toInt(),
                                                             LBdenpyo->Cell(row, 0).trimmed().toInt())
                                               .failed())
            break;
    hide();
}
