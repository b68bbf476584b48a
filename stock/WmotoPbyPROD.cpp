#include "stock/WmotoPbyPROD.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "stock/LBlistMotoPbyPRODwithRepair.h"
#include "controls/LedgerWindowFrame.h"
#include "stock/StockMonthList.h"
#include "lib/QUBRAwindowLook.h"

WmotoPbyPROD::WmotoPbyPROD(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("棚卸一覧表（月別）"));
    setMinimumSize(650, 550);
    resize(650, 550);

    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("棚卸一覧表（月別）"));
    // The longer title runs on to the plate's right edge.
    STtitleText->resize(176, STtitleText->height());
    STprodInfo = new QLabel(this);
    STprodInfo->setGeometry(218, 24, 332, 20);
    STprodInfo->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PBreturn = new QPushButton(QStringLiteral("戻る"), this);
    PBreturn->setGeometry(560, 14, 70, 30);
    PBreturn->setAutoDefault(false);
    LBlist = new LBlistMotoPbyPRODwithRepair(this);
    LBlist->setGeometry(20, 59, 610, 471);

    // The list shows the line itself.
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Stock, this, QRect(), QStringLiteral("商品の在庫"));
    connect(watch_, &LedgerHoldWatch::settled, this, &WmotoPbyPROD::showMonths);
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    LedgerChangeWatch::forShown(
        LedgerPass::Side::Stock, this, [this] { return counted_ ? prodU_CODE_ : 0; },
        [this] {
            LBlist->whenNotEditing([this] { LedgerWindowFrame::showHeldRow(LBlist, watch_->waitText()); });
        },
        [this] { showMonths(); });
    // A correction of a ledger that could not be rebuilt: tried again once its edit is done.
    connect(LBlist, &LBlistMotoPbyPRODwithRepair::correctedNotFinal, this, &WmotoPbyPROD::showMonths,
            Qt::QueuedConnection);
    LedgerWindowFrame::closeWith(this, PBreturn);
    QUBRAfillScreenHeight(this, {650, 550}, false);
}

void WmotoPbyPROD::showMonths() {
    // Every read of the months (the watches, a correction not yet final) waits for a
    // correction being typed to be done, and keeps the month chosen and the place.
    LBlist->keepChoices([this] {
        // A product marked for a rebuild is brought up first; one still held shows no month
        // as final. One that cannot be rebuilt shows its months under the line, for a
        // correction holding it to be changed.
        const bool held = !watch_->check({prodU_CODE_}).isEmpty();
        LBlist->setHeld(held ? watch_->signText() : QString(), held && !watch_->waiting());
        LBlist->loadData(prodU_CODE_, shitenU_CODE_);
    });
}

void WmotoPbyPROD::start(qint32 prodU_CODE, qint32 shitenU_CODE) {
    STprodInfo->setText(StockMonthList::heading(prodU_CODE, shitenU_CODE));
    show();
    prodU_CODE_ = prodU_CODE;
    shitenU_CODE_ = shitenU_CODE;
    showMonths();
    LBlist->setFocus();
    ++App().WINcounter;
    counted_ = true;
}

void WmotoPbyPROD::closeEvent(QCloseEvent* event) {
    if (counted_) {
        --App().WINcounter;
        counted_ = false;
    }
    QUBRAwindow::closeEvent(event);
}

void WmotoPbyPROD::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    LBlist->resize(LBlist->width(), height() - 79);
}
