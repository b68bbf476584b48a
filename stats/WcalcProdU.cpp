/*
 * Shows one month's product figures and keeps the user's product chosen from one load to the next.
 * The two filters are read into the function that reader returns, and LBlist_doneLoadData then
 * writes the totals and looks for the product held in target_. LBlist_Change keeps target_ up to
 * date. The print action opens a WcalcProdU2, which reads this window's filters itself.
 */
#include "stats/WcalcProdU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "controls/ListNameSearch.h"
#include "controls/PMcatProd2.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAlistBox.h"
#include "stats/ProductSums.h"
#include "stats/WcalcProdU2.h"

WcalcProdU::WcalcProdU()
    : CategoryMonthWindow(700, ProductSums::listQuery().columns(), QStringLiteral("0,100,*,60,100,100,60"),
                          &App().WINcalcProdU, 123) {
    setWindowTitle(QStringLiteral("商品別集計(月次)"));
    if (STtitleText) STtitleText->setText(QStringLiteral("商品別集計(月次)"));
    EFmonth->setToolTip(QStringLiteral("「RETURN」で集計を行います。"));
    CBdispAllProd = new QCheckBox(QStringLiteral("全商品表示"), this);
    CBdispAllProd->setGeometry(218, 84, 100, 20);
    CBdispAllProd->setToolTip(QStringLiteral("チェックすると，指定月に売上がない商品もリストアップします。"));
    PMcatProdForChice = new PMcatProd2(this);
    PMcatProdForChice->setGeometry(321, 84, 172, 20);
    addFilter(CBdispAllProd);
    addFilter(PMcatProdForChice);

    // addFields sets the two pointers, so it has to come before the search that uses them. The
    // search looks in column 2, the * column of the widths.
    ListNameSearch::addFields(this, EFsearchWord, PBsearch);
    search_ = new ListNameSearch(EFsearchWord, PBsearch, LBlist, 2);
    connect(LBlist, &QUBRAlistBox::Change, this, &WcalcProdU::LBlist_Change);
    finishLayout();
}

WcalcProdU::~WcalcProdU() = default;

WcalcProdU* WcalcProdU::open() {
    return QUBRAopenSingle<WcalcProdU>(App().WINcalcProdU);
}

WcalcProdU2* WcalcProdU::multiMonth() const {
    // The cast holds because printList, which supplies the multi-month window, creates nothing but
    // a WcalcProdU2.
    return static_cast<WcalcProdU2*>(multiMonthWindow());
}

int WcalcProdU::searchStartIndex() const {
    return search_->startIndex();
}

void WcalcProdU::showEvent(QShowEvent* event) {
    CategoryMonthWindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WcalcProdU::Event_Open() {
    PMcatProdForChice->Event_Open();
    PMcatProdForChice->setValue(0);
    target_ = 0;
    // The working month is calculated as the window opens, even one the buttons refuse.
    run();
    EFmonth->setFocus();
}

CategoryMonthWindow::Reader WcalcProdU::reader() const {
    // The filter values are copied into the closure, so a filter changed later does not affect a
    // load already under way.
    return [all = CBdispAllProd->isChecked(), category = PMcatProdForChice->getValue()](
               int targetYM, bool* ok) { return ProductSums::sales(targetYM, all, category, ok); };
}

void WcalcProdU::LBlist_doneLoadData() {
    const QStringList totals = ProductSums::totalsRow(table());
    // The totals start at column 2: the first goes under the names, the second into column 3.
    for (int c = 0; c < totals.size(); ++c) LBlistTotal->setCell(0, c + 2, totals[c]);
    // 0 means that no product has been chosen since the window opened.
    if (target_ <= 0) return;
    for (int r = 0; r < LBlist->ListCount(); ++r) {
        // Column 0 has width 0 and holds the product code as text. Text that is not a number reads
        // as 0 and cannot match. If no row matches, target_ is kept for a later load that lists
        // the product.
        if (LBlist->Cell(r, 0).trimmed().toLongLong() != target_) continue;
        LBlist->LIBscrollTo(r);
        LBlist->setListIndex(r);
        return;
    }
}

void WcalcProdU::LBlist_Change() {
    const int r = LBlist->ListIndex();
    // The rows may have been sorted by a heading: the code is read from the row shown.
    if (r >= 0) target_ = int(LBlist->Cell(r, 0).trimmed().toLongLong());
}

bool WcalcProdU::printable() const {
    // "印刷" opens the multi-month table from the month the fields name.
    return period().valid;
}

void WcalcProdU::printList() {
    showMultiMonth([this] { return new WcalcProdU2(this); });
}
