#include "slips/WsearchDenU.h"

#include <QLabel>
#include <QPushButton>

#include "app/MmainMenuBar.h"
#include "slips/LBdenSearchU1.h"
#include "slips/LBdenSearchU2.h"
#include "slips/SlipCloser.h"

namespace {
QPointer<WsearchDenU> current;
}

WsearchDenU::WsearchDenU()
    : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("伝票一覧"));
    setFixedSize(750, 336);
    LBdenpyo = new LBdenSearchU1(this);
    LBdenpyo->setGeometry(20, 14, 710, 141);
    LBmeisai = new LBdenSearchU2(this);
    LBmeisai->setGeometry(20, 167, 710, 117);
    STdenName = new QLabel(QStringLiteral("-"), this);
    STdenName->setGeometry(20, 296, 576, 20);
    STdenName->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PBcancel = new QPushButton(QStringLiteral("中止"), this);
    PBcancel->setGeometry(608, 291, 55, 25);
    PBreturn = new QPushButton(QStringLiteral("決定"), this);
    PBreturn->setGeometry(675, 291, 55, 25);
    for (QPushButton* b : {PBcancel, PBreturn}) b->setAutoDefault(false);
    setTabOrder(LBdenpyo, PBreturn);
    setTabOrder(PBreturn, LBmeisai);
    setTabOrder(LBmeisai, PBcancel);
    connect(LBdenpyo, &QUBRAlistBox::Change, this, &WsearchDenU::LBdenpyo_Change);
    // The window menu's close command presses 中止.
    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        PBcancel->click();
        return true;
    });
    connect(PBreturn, &QPushButton::clicked, this, &WsearchDenU::PBreturn_Action);
    connect(PBcancel, &QPushButton::clicked, this, &WsearchDenU::PBcancel_Action);
}

WsearchDenU& WsearchDenU::instance() {
    if (!current) current = new WsearchDenU;
    return *current;
}

void WsearchDenU::prepare(int targetKind) {
    denCat = targetKind;
    returnU_CODE.clear();
    LBdenpyo->loadData(denCat);
    LBmeisai->DeleteAllRows();
}

QString WsearchDenU::mainLoop(int targetKind) {
    prepare(targetKind);
    QPointer<WsearchDenU> self(this);
    runModal();
    if (!self) return QString();
    const QString result = returnU_CODE;
    close();
    return result;
}

void WsearchDenU::LBdenpyo_Change() {
    const int row = LBdenpyo->ListIndex();
    LBmeisai->loadData(row < 0 ? 0 : LBdenpyo->Cell(row, 0).trimmed().toInt(), denCat);
}

void WsearchDenU::PBreturn_Action() {
    QStringList codes;
    for (int row = 0; row < LBmeisai->ListCount(); ++row)
        if (LBmeisai->CellCheck(row, 7))
            codes << QString::number(LBmeisai->Cell(row, 0).trimmed().toLongLong());
    returnU_CODE = codes.join(u',');
    for (int row = 0; row < LBdenpyo->ListCount(); ++row)
        if (LBdenpyo->CellCheck(row, 6))
            SlipCloser::close(LBdenpyo->CellTag(row, 0).toString().toInt(),
                              LBdenpyo->Cell(row, 0).trimmed().toInt());
    hide();
}

void WsearchDenU::PBcancel_Action() {
    returnU_CODE.clear();
    hide();
}
