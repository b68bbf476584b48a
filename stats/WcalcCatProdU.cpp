/*
 * Shows one month's sales per category and calculates when it is first shown; printList() leads on
 * to the table over several months.
 */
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

// The unchecked cast holds because printList() creates nothing but a WcalcCatProdU2; a null
// pointer stays null.
WcalcCatProdU2* WcalcCatProdU::multiMonth() const {
    return static_cast<WcalcCatProdU2*>(multiMonthWindow());
}

// Qt sends a show event each time the window reappears, so opened_ limits the automatic
// calculation to the first. It is set before Event_Open(), so that a nested show event cannot
// repeat it.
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

CategoryMonthWindow::Reader WcalcCatProdU::reader() const {
    return [](int targetYM, bool* ok) { return CategorySums::sales(targetYM, ok); };
}

void WcalcCatProdU::LBlist_doneLoadData() {
    showSalesTotals();
}

bool WcalcCatProdU::printable() const {
    // "印刷" opens the multi-month table from the month the fields name.
    return period().valid;
}

void WcalcCatProdU::printList() {
    showMultiMonth([this] { return new WcalcCatProdU2(this); });
}
