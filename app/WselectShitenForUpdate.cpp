/*
 * Lets the user pick one branch from a list and hands the result back through returnU_CODE. The
 * constructor fills the list and stores the first entry's code, and each change of selection
 * stores the new one, so OK only has to hide the window while cancel first overwrites the code
 * with -1. mainLoop() either runs the window and reads that field, or looks a scripted answer up
 * in the same list.
 */
#include "app/WselectShitenForUpdate.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "data/MSTshiten.h"
#include "lib/PMqubra.h"
#include "lib/QUBRAseam.h"

WselectShitenForUpdate::WselectShitenForUpdate()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("在庫設定変更"));
    setFixedSize(540, 118);

    StaticText2 = new QLabel(
        QStringLiteral("現在商品マスタに登録されている開始在庫数を，どの支店に再設定しますか？"), this);
    StaticText2->setGeometry(20, 14, 500, 20);

    PMshiten1 = new PMqubra(this);
    PMshiten1->setGeometry(20, 46, 500, 20);

    PBcancel = new QPushButton(QStringLiteral("アップデートを中止する"), this);
    PBcancel->setGeometry(148, 78, 180, 20);
    PBok = new QPushButton(QStringLiteral("OK"), this);
    PBok->setGeometry(340, 78, 180, 20);
    for (QPushButton* b : {PBcancel, PBok}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(PMshiten1, PBok);
    setTabOrder(PBok, PBcancel);

    // Every branch, closed ones too, by branch number; the first is selected.
    MSTshiten branches;
    branches.searchInOrder("no,U_CODE");
    for (int i = 0; i < branches.recordCount; ++i)
        PMshiten1->addItem(branches.dat[i].Name, branches.dat[i].U_CODE);
    // The placeholder carries 0, so OK with no branches returns 0, which stays distinct from the
    // -1 of cancel.
    if (PMshiten1->count() == 0) PMshiten1->addItem(QStringLiteral("（支店データなし）"), 0);
    PMshiten1->setCurrentIndex(0);
    // Called by hand because the signal is connected only below; otherwise returnU_CODE would not
    // follow the first entry until the selection changed.
    PMshiten1_Change();
    connect(PMshiten1, &QComboBox::currentIndexChanged, this, &WselectShitenForUpdate::PMshiten1_Change);
    connect(PBok, &QPushButton::clicked, this, &WselectShitenForUpdate::PBok_Action);
    connect(PBcancel, &QPushButton::clicked, this, &WselectShitenForUpdate::PBcancel_Action);
}

qint32 WselectShitenForUpdate::mainLoop() {
    QStringList names;
    for (int i = 0; i < PMshiten1->count(); ++i) names << PMshiten1->itemText(i);
    bool shown = false;
    const QUBRAdialogRequest request{QUBRAdialogKind::Choice, windowTitle(), StaticText2->text(), names, {}};
    // The lambda's empty answer is never read: once it has run, shown makes mainLoop() return
    // returnU_CODE.
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        shown = true;
        runModal();
        return QUBRAdialogAnswer{};
    });
    if (shown) return returnU_CODE;
    // Answered by script: the branch named, or -1 for cancel.
    const int chosen = answer.accepted ? int(names.indexOf(answer.path)) : -1;
    // A name not in the list gives index -1 and so counts as cancel; of two equal names the first
    // is taken.
    return chosen >= 0 ? PMshiten1->itemData(chosen).toInt() : -1;
}

void WselectShitenForUpdate::PMshiten1_Change() {
    returnU_CODE = PMshiten1->currentData().toInt();
}

void WselectShitenForUpdate::PBok_Action() {
    hide();
}

void WselectShitenForUpdate::PBcancel_Action() {
    returnU_CODE = -1;
    hide();
}

void WselectShitenForUpdate::keyPressEvent(QKeyEvent* event) {
    // Return and Escape press neither button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QUBRAwindow::keyPressEvent(event);
}

// hide() sends no close event, so the buttons still work although each close request is refused
// here.
void WselectShitenForUpdate::closeEvent(QCloseEvent* event) {
    // Only the two buttons leave the window.
    event->ignore();
}
