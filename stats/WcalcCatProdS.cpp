/*
 * Shows one month's purchases per category by giving CategoryMonthWindow a reader and a total, and
 * starts the calculation itself when newly opened.
 */
#include "stats/WcalcCatProdS.h"

#include <QLabel>
#include <QPushButton>

#include "controls/EFyearMonth.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAlistBox.h"
#include "stats/CategorySums.h"

WcalcCatProdS::WcalcCatProdS()
    : CategoryMonthWindow(600, CategorySums::monthlyPurchases(200001).query().columns(),
                          QStringLiteral("0,*,100"), &App().WINcalcCatProdS) {
    STtitleText->setText(QStringLiteral("商品分類別集計（仕入）"));
    // The purchases window prints nothing.
    PBprint->hide();
}

WcalcCatProdS::~WcalcCatProdS() = default;

WcalcCatProdS* WcalcCatProdS::open() {
    // Read before QUBRAopenSingle gets the slot, since afterwards a new window could not be told
    // from an old one. start() runs for a new one only, so it does not reset the month of an open
    // one.
    const bool opened = qobject_cast<WcalcCatProdS*>(App().WINcalcCatProdS.data()) != nullptr;
    WcalcCatProdS* w = QUBRAopenSingle<WcalcCatProdS>(App().WINcalcCatProdS);
    if (!opened) w->start();
    return w;
}

void WcalcCatProdS::start() {
    months()->showWorkingMonth();
    PBexecCalc->click();
    EFmonth->setFocus();
}

CategoryMonthWindow::Reader WcalcCatProdS::reader() const {
    return [](int targetYM, bool* ok) { return CategorySums::purchases(targetYM, ok); };
}

// The price column is looked up by name in the table, while 2 is the third column of the totals
// row.
void WcalcCatProdS::LBlist_doneLoadData() {
    LBlistTotal->setCell(0, 2, table().totalText(table().columnIndex(u"price")));
}
