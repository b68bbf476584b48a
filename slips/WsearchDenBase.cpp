/*
 * Runs a picking window modally and returns the picked codes as text. mainLoop() lets the subclass
 * fill its lists, waits in runModal(), then reads returnU_CODE, which the button actions set
 * before they hide the window. Hiding rather than closing matters, because WA_DeleteOnClose would
 * destroy the object holding the answer.
 */
#include "slips/WsearchDenBase.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "lib/MmainMenuBar.h"
#include "lib/QUBRAlistBox.h"

WsearchDenBase::WsearchDenBase(int width)
    : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("伝票一覧"));
    setFixedSize(width, 336);
}

void WsearchDenBase::addFooter() {
    const int right = width() - 20;
    STdenName = new QLabel(QStringLiteral("-"), this);
    STdenName->setGeometry(20, 296, right - 154, 20);
    STdenName->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PBcancel = new QPushButton(QStringLiteral("中止"), this);
    PBcancel->setGeometry(right - 122, 291, 55, 25);
    PBreturn = new QPushButton(QStringLiteral("決定"), this);
    PBreturn->setGeometry(right - 55, 291, 55, 25);
    for (QPushButton* b : {PBcancel, PBreturn}) b->setAutoDefault(false);
    MmainMenuBar::shared().closeCommandPresses(this, PBcancel);
    connect(PBreturn, &QPushButton::clicked, this, &WsearchDenBase::PBreturn_Action);
    connect(PBcancel, &QPushButton::clicked, this, &WsearchDenBase::PBcancel_Action);
}

QString WsearchDenBase::mainLoop(int targetKind) {
    prepare(targetKind);
    // If the window is closed and deleted during the wait, no member may be touched; the caller
    // then gets the empty text, as after a cancel.
    QPointer<WsearchDenBase> self(this);
    runModal();
    if (!self) return QString();
    const QString result = returnU_CODE;
    close();
    return result;
}

QString WsearchDenBase::tickedCodes(QUBRAlistBox* list, int checkColumn) {
    QStringList codes;
    // Each code passes through a number, which drops padding: ticked rows " 0012" and "15" give
    // "12,15". No ticks give the empty text.
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->CellCheck(row, checkColumn))
            codes << QString::number(list->Cell(row, 0).trimmed().toLongLong());
    return codes.join(u',');
}

void WsearchDenBase::PBcancel_Action() {
    returnU_CODE.clear();
    hide();
}
