/*
 * Builds a two-tab price window in which each tab pairs an entry field with a list. A code change
 * in a field loads that tab's list, widens the window to fit the names and moves the focus to the
 * list, or back to the field when no rows came. Return or a double-click on a row looks up the
 * price record, then its product or customer, switches tabs and hands the result to the other
 * field. Tab index 0 is the customer page and 1 the product page, and the focus, jump and print
 * code all rely on that order.
 */
#include "stats/WpriceU.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "data/MSTcust.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "stats/LBpriceByCUST.h"
#include "stats/LBpriceByPROD.h"

namespace {

constexpr QPoint kPanel(20, 59);
constexpr int kWidth = 560;
// The name columns of the two lists: products by customer, customers by product.
constexpr int kProductName = 3;
constexpr int kCustomerName = 2;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("得意先別商品別単価一覧");
    c.size = {kWidth, 550};
    c.resizableWidth = false;
    c.fillScreenHeight = false;
    return c;
}

QLabel* caption(const QString& text, QWidget* parent, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(l, 12);
    return l;
}

bool isEscape(const QString& key) {
    return key == QString(QChar(27));
}

}  // namespace

WpriceU::WpriceU(QWidget* parent) : ReportWindowFrame(config(), parent) {
    STtitleText->setText(QStringLiteral("商品単価"));
    TPmain = new QTabWidget(this);
    TPmain->setGeometry(QRect(kPanel, QSize(520, 471)));
    // The pages are made without a parent because addTab takes them over; the controls below are
    // children of their page, not of the window.
    auto* byCust = new QWidget;
    auto* byProd = new QWidget;
    TPmain->addTab(byCust, QStringLiteral("得意先別"));
    TPmain->addTab(byProd, QStringLiteral("商品別"));
    // The tab pages start under the tabs; the places are the window's.
    const auto in = [](int left, int top, int w, int h) {
        // Turns window coordinates into page coordinates by taking off the panel's corner and a
        // further 2 across and 26 down: in(98, 97, 427, 22) gives a field at 76, 12 on its page.
        return QRect(left - kPanel.x() - 2, top - kPanel.y() - 26, w, h);
    };
    EFcust = new EFcustU(byCust);
    EFcust->setGeometry(in(98, 97, 427, 22));
    STcust = caption(QStringLiteral("得意先"), byCust, in(30, 99, 56, 20));
    LBlistByCUST = new LBpriceByCUST(byCust);
    LBlistByCUST->setGeometry(in(35, 131, 490, 387));
    // Counting from 0, the * stands at column 3, the same index as kProductName; moving a column
    // means changing both. The product list has its * at column 2, matching kCustomerName.
    LBlistByCUST->setColumnWidths(QStringLiteral("0,90,130,*,100"));
    EFprod1 = new EFprod(byProd);
    EFprod1->setGeometry(in(98, 97, 427, 22));
    STcust1 = caption(QStringLiteral("商品名"), byProd, in(30, 99, 56, 20));
    LBlistByPROD = new LBpriceByPROD(byProd);
    LBlistByPROD->setGeometry(in(35, 131, 490, 387));
    LBlistByPROD->setColumnWidths(QStringLiteral("0,90,*,100"));

    connect(TPmain, &QTabWidget::currentChanged, this, &WpriceU::TPmain_Change);
    connect(EFcust, &EFcustBase::changeCustU_CODE, this, &WpriceU::EFcust_changeCustU_CODE);
    connect(EFprod1, &EFprod::changeProdU_CODE, this, &WpriceU::EFprod1_changeProdU_CODE);
    LBlistByCUST->setKeyDownHandler([this](const QString& k) { return LBlistByCUST_KeyDown(k); });
    LBlistByPROD->setKeyDownHandler([this](const QString& k) { return LBlistByPROD_keyDown(k); });
    connect(LBlistByCUST, &QUBRAlistBox::DoubleClick, this, &WpriceU::LBlistByCUST_DoubleClick);
    connect(LBlistByPROD, &QUBRAlistBox::DoubleClick, this, &WpriceU::LBlistByPROD_DoubleClick);
    setTabOrder(TPmain, PBreturn);
    setTabOrder(PBreturn, PBprint);
    setSlot(&App().WINpriceU);
    finishLayout();
    TPmain->setCurrentIndex(0);
    // The first page is already current, so setCurrentIndex(0) emits no currentChanged and
    // TPmain_Change does not run; the focus has to be set here.
    EFcust->setFocus();
}

WpriceU::~WpriceU() = default;

WpriceU* WpriceU::open() {
    return QUBRAopenSingle<WpriceU>(App().WINpriceU);
}

void WpriceU::TPmain_Change(int value) {
    if (value == 0)
        EFcust->setFocus();
    else
        EFprod1->setFocus();
}

void WpriceU::resizeEvent(QResizeEvent* event) {
    ReportWindowFrame::resizeEvent(event);
    // What the window has grown by goes to the fields, the lists and their name columns.
    const int more = width() - kWidth;
    // Each width is its starting width plus the whole growth, not a step added to the last one, so
    // repeated resizes do not add up. At a window width of 620 the growth is 60: the panel gets
    // 580, the fields 487 and the lists 550.
    TPmain->resize(520 + more, TPmain->height());
    for (QWidget* field : {static_cast<QWidget*>(EFcust), static_cast<QWidget*>(EFprod1)})
        field->resize(427 + more, field->height());
    for (QWidget* list : {static_cast<QWidget*>(LBlistByCUST), static_cast<QWidget*>(LBlistByPROD)})
        list->resize(490 + more, list->height());
}

void WpriceU::fitNames(QUBRAlistBox* list, int column) {
    // The window widens, as far as the screen allows, until every name shows whole.
    widenTo(width() + list->widthForTexts(column) - list->columnWidth(column));
}

void WpriceU::EFcust_changeCustU_CODE() {
    // The rows must be loaded before fitNames, which measures the texts in the list.
    LBlistByCUST->loadData(EFcust->custU_CODE);
    fitNames(LBlistByCUST, kProductName);
    if (LBlistByCUST->ListCount() > 0)
        LBlistByCUST->setFocus();
    else
        EFcust->setFocus();
}

void WpriceU::EFprod1_changeProdU_CODE() {
    LBlistByPROD->loadData(EFprod1->prodU_CODE);
    fitNames(LBlistByPROD, kCustomerName);
    if (LBlistByPROD->ListCount() > 0)
        LBlistByPROD->setFocus();
    else
        EFprod1->setFocus();
}

bool WpriceU::LBlistByCUST_KeyDown(const QString& key) {
    if (isEscape(key))
        EFcust->setFocus();
    else if (QUBRAisReturnKey(key))
        LBlistByCUST_DoubleClick();
    // The result is false for every key, Escape and Return included.
    return false;
}

bool WpriceU::LBlistByPROD_keyDown(const QString& key) {
    if (isEscape(key))
        EFprod1->setFocus();
    else if (QUBRAisReturnKey(key))
        LBlistByPROD_DoubleClick();
    return false;
}

void WpriceU::LBlistByCUST_DoubleClick() {
    const int n = LBlistByCUST->selectedKey();
    // The key read above is used only when a row is selected; Return can arrive here with none.
    if (LBlistByCUST->ListIndex() < 0) return;
    MSTprice& prices = *Tables().MSTprice;
    prices.searchOfKey(n);
    if (prices.recordCount != 1) return;
    const int p = prices.dat[0].U_CODEp;
    MSTprod& products = *Tables().MSTprod;
    products.searchOfKey(p);
    if (products.recordCount != 1) return;
    // Both lookups come before the switch, so a price or product not found exactly once leaves the
    // tab and the fields as they were.
    TPmain->setCurrentIndex(1);
    EFprod1->setProdData(p, products.dat[0].Name);
    EFprod1->setFocus();
}

void WpriceU::LBlistByPROD_DoubleClick() {
    const int n = LBlistByPROD->selectedKey();
    if (LBlistByPROD->ListIndex() < 0) return;
    MSTprice& prices = *Tables().MSTprice;
    prices.searchOfKey(n);
    if (prices.recordCount != 1) return;
    const int c = prices.dat[0].U_CODEc;
    MSTcust& customers = *Tables().MSTcust;
    customers.searchOfKey(c);
    if (customers.recordCount != 1) return;
    // The mirror of the jump from the customer list: the switch makes TPmain_Change focus the
    // customer field, and the focus is set again after the field has its customer.
    TPmain->setCurrentIndex(0);
    EFcust->setCustData(c, customers.dat[0].name);
    EFcust->setFocus();
}

void WpriceU::printList() {
    if (TPmain->currentIndex() == 0)
        execPrintByCUST(EFcust->custU_CODE);
    else
        execPrintByPROD(EFprod1->prodU_CODE);
}
