/*
 * Shows one month's sales per customer, with a tick box that widens the list to customers without
 * sales. The box is read by reader() here and, through the opener, by the window over several
 * months.
 */
#include "stats/WcalcCustU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "stats/CustomerSums.h"
#include "stats/WcalcCustU2.h"

WcalcCustU::WcalcCustU()
    : CategoryMonthWindow(700, CustomerSums::salesQuery().columns(), QStringLiteral("0,*,100,100,50"),
                          &App().WINcalcCustU) {
    setWindowTitle(QStringLiteral("得意先別集計"));
    STtitleText->setText(QStringLiteral("得意先別集計"));
    CBdispAllCust = new QCheckBox(QStringLiteral("全顧客表示"), this);
    CBdispAllCust->setGeometry(455, 49, 110, 20);
    CBdispAllCust->setToolTip(QStringLiteral("チェックすると，指定月に売上がない顧客もリストアップします。"));
    QUBRAsetScreenFont(CBdispAllCust, 12);
    addFilter(CBdispAllCust);
}

WcalcCustU::~WcalcCustU() = default;

WcalcCustU* WcalcCustU::open() {
    return QUBRAopenSingle<WcalcCustU>(App().WINcalcCustU);
}

WcalcCustU2* WcalcCustU::multiMonth() const {
    return static_cast<WcalcCustU2*>(multiMonthWindow());
}

// The first show runs the calculation and puts the focus in the month field; opened_ keeps later
// shows from running it again.
void WcalcCustU::showEvent(QShowEvent* event) {
    CategoryMonthWindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        PBexecCalc->click();
        EFmonth->setFocus();
    }
}

// The tick is read when the reader is made and travels by value, so ticking the box during a run
// does not change that run, and the reader needs no access to the widget.
CategoryMonthWindow::Reader WcalcCustU::reader() const {
    return [all = CBdispAllCust->isChecked()](int targetYM, bool* ok) {
        return CustomerSums::sales(targetYM, all, ok);
    };
}

void WcalcCustU::LBlist_doneLoadData() {
    showSalesTotals();
}

bool WcalcCustU::printable() const {
    // "印刷" opens the multi-month table from the month the fields name.
    return period().valid;
}

void WcalcCustU::printList() {
    showMultiMonth([this] { return new WcalcCustU2(this); });
}
