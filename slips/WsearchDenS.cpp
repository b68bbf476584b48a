/*
 * Shows all lines in one list with two tick columns: column 8 picks the codes to answer, column 9
 * the slips to close. The codes are collected before the first slip is closed, so a failed close
 * does not change the answer.
 */
#include "slips/WsearchDenS.h"

#include <QPushButton>

#include "slips/LBdenSearchS1.h"
#include "slips/SlipCloser.h"

namespace {
QPointer<WsearchDenS> current;
}

WsearchDenS::WsearchDenS() : WsearchDenBase(1000) {
    LBmeisai = new LBdenSearchS1(this);
    LBmeisai->setGeometry(20, 14, 960, 270);
    addFooter();
    setTabOrder(PBreturn, LBmeisai);
    setTabOrder(LBmeisai, PBcancel);
}

WsearchDenS& WsearchDenS::instance() {
    // The QPointer turns null once the closed window is deleted, and the next call then makes a
    // new one.
    if (!current) current = new WsearchDenS;
    return *current;
}

void WsearchDenS::prepare(int targetKind) {
    denCat = targetKind;
    returnU_CODE.clear();
    LBmeisai->loadData(denCat);
}

void WsearchDenS::PBreturn_Action() {
    returnU_CODE = tickedCodes(LBmeisai, 8);
    for (int row = 0; row < LBmeisai->ListCount(); ++row)
        // The first failure has been told; the slips after it stay open as well.
        if (LBmeisai->CellCheck(row, 9) && SlipCloser::close(LBmeisai->CellTag(row, 2).toString().toInt(),
                                                             LBmeisai->CellTag(row, 0).toString().toInt())
                                               .failed())
            break;
    hide();
}
