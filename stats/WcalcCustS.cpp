/*
 * Sums one month's purchases per supplier: the base class provides the fields and lists, and this
 * class supplies the reader, the month's total and the first run.
 */
#include "stats/WcalcCustS.h"

#include <QLabel>
#include <QPushButton>

#include "controls/EFyearMonth.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "stats/CustomerSums.h"

// The statement is built here just to obtain its column declarations.
WcalcCustS::WcalcCustS()
    : CategoryMonthWindow(600, CustomerSums::monthlyPurchases(200001).query().columns(),
                          QStringLiteral("0,*,100"), &App().WINcalcCustS) {
    setWindowTitle(QStringLiteral("仕入先別集計"));
    STtitleText->setText(QStringLiteral("仕入先別集計"));
    PBprint->hide();
}

WcalcCustS::~WcalcCustS() = default;

WcalcCustS* WcalcCustS::open() {
    const bool opened = qobject_cast<WcalcCustS*>(App().WINcalcCustS.data()) != nullptr;
    WcalcCustS* w = QUBRAopenSingle<WcalcCustS>(App().WINcalcCustS);
    if (!opened) w->start();
    return w;
}

// The month must be in the fields before the click, which calculates for what they show.
void WcalcCustS::start() {
    months()->showWorkingMonth();
    PBexecCalc->click();
    EFmonth->setFocus();
}

CategoryMonthWindow::Reader WcalcCustS::reader() const {
    return [](int targetYM, bool* ok) { return CustomerSums::purchases(targetYM, ok); };
}

void WcalcCustS::LBlist_doneLoadData() {
    LBlistTotal->setCell(0, 2, table().totalText(table().columnIndex(u"price")));
}
