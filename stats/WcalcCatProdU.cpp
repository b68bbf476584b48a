#include "stats/WcalcCatProdU.h"

#include <QCloseEvent>
#include <QPushButton>

#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "stats/CategorySums.h"
#include "stats/WcalcCatProdU2.h"

WcalcCatProdU::WcalcCatProdU()
    : CategoryMonthWindow(700, CategorySums::salesQuery().columns(), QStringLiteral("0,*,100,100,50"),
                          &App().WINcalcCatProdU) {}

WcalcCatProdU::~WcalcCatProdU() = default;

WcalcCatProdU* WcalcCatProdU::open() {
    return QUBRAopenSingle<WcalcCatProdU>(App().WINcalcCatProdU);
}

WcalcCatProdU2* WcalcCatProdU::multiMonth() const {
    return multi_;
}

void WcalcCatProdU::showEvent(QShowEvent* event) {
    CategoryMonthWindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WcalcCatProdU::Event_Open() {
    PBexecCalc->click();
    EFmonth->setFocus();
}

void WcalcCatProdU::closeEvent(QCloseEvent* event) {
    // The multi-month table reads its start month here: it goes with this window.
    if (multi_) multi_->close();
    CategoryMonthWindow::closeEvent(event);
}

QUBRAresultTable WcalcCatProdU::read(int targetYM) const {
    return CategorySums::sales(targetYM);
}

void WcalcCatProdU::LBlist_doneLoadData() {
    showSalesTotals();
}

bool WcalcCatProdU::printable() const {
    // "印刷" opens the multi-month table from the month the fields name.
    return period().valid;
}

void WcalcCatProdU::printList() {
    // A closed window goes at the next turn of the event loop: a new one takes its place.
    if (!multi_ || !multi_->isVisible()) multi_ = new WcalcCatProdU2(this);
    // Brought forward, it shows the month the fields name now.
    multi_->showStartMonth();
    QUBRAbringForward(multi_);
}
