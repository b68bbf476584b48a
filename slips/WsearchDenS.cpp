#include "slips/WsearchDenS.h"

#include <QLabel>
#include <QPushButton>

#include "app/MmainMenuBar.h"
#include "slips/LBdenSearchS1.h"
#include "slips/SlipCloser.h"

namespace {
QPointer<WsearchDenS> current;
}

WsearchDenS::WsearchDenS()
    : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("伝票一覧"));
    setFixedSize(750, 336);
    LBmeisai = new LBdenSearchS1(this);
    LBmeisai->setGeometry(20, 14, 710, 270);
    STdenName = new QLabel(QStringLiteral("-"), this);
    STdenName->setGeometry(20, 296, 576, 20);
    STdenName->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PBcancel = new QPushButton(QStringLiteral("中止"), this);
    PBcancel->setGeometry(608, 291, 55, 25);
    PBreturn = new QPushButton(QStringLiteral("決定"), this);
    PBreturn->setGeometry(675, 291, 55, 25);
    for (QPushButton* b : {PBcancel, PBreturn}) b->setAutoDefault(false);
    setTabOrder(PBreturn, LBmeisai);
    setTabOrder(LBmeisai, PBcancel);
    // The window menu's close command presses 中止.
    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        PBcancel->click();
        return true;
    });
    connect(PBreturn, &QPushButton::clicked, this, &WsearchDenS::PBreturn_Action);
    connect(PBcancel, &QPushButton::clicked, this, &WsearchDenS::PBcancel_Action);
}

WsearchDenS& WsearchDenS::instance() {
    if (!current) current = new WsearchDenS;
    return *current;
}

void WsearchDenS::prepare(int targetKind) {
    denCat = targetKind;
    returnU_CODE.clear();
    LBmeisai->loadData(denCat);
}

QString WsearchDenS::mainLoop(int targetKind) {
    prepare(targetKind);
    QPointer<WsearchDenS> self(this);
    runModal();
    if (!self) return QString();
    const QString result = returnU_CODE;
    close();
    return result;
}

void WsearchDenS::PBreturn_Action() {
    QStringList codes;
    for (int row = 0; row < LBmeisai->ListCount(); ++row)
        if (LBmeisai->CellCheck(row, 8))
            codes << QString::number(LBmeisai->Cell(row, 0).trimmed().toLongLong());
    returnU_CODE = codes.join(u',');
    for (int row = 0; row < LBmeisai->ListCount(); ++row)
        if (LBmeisai->CellCheck(row, 9))
            SlipCloser::close(LBmeisai->CellTag(row, 2).toString().toInt(),
                              LBmeisai->CellTag(row, 0).toString().toInt());
    hide();
}

void WsearchDenS::PBcancel_Action() {
    returnU_CODE.clear();
    hide();
}
