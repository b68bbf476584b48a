/*
 * Builds the product grid window, loads its two lists and keeps them in step with the filter
 * controls. Return in the search field runs loadBoth, which reads category, search text and branch
 * from the controls and hands them to the lists. A new branch reloads just the stock list, while a
 * new category only moves the focus, so it takes effect at the next load. The counter is written
 * from LBlistMain's figures after a load or an added row. Later size changes go through
 * resizeWindow, whose margins match the geometry set in the constructor.
 */
#include "masters/WprodMasterListEdit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "lib/MmainMenuBar.h"
#include "lib/AppContext.h"
#include "lib/EFstring.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"
#include "masters/LBprodMasterListEdit.h"
#include "masters/LBprodMasterListEditZAIKO.h"
#include "controls/PMcatProd2.h"
#include "controls/PMshiten.h"

WprodMasterListEdit::WprodMasterListEdit(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("商品マスタ一覧編集"), {950, 500}, QColor(0xE6, 0xFF, 0xE6));

    EFsearchWord = new EFstring(this);
    EFsearchWord->setGeometry(318, 59, 300, 22);
    PBreturn = new QPushButton(QStringLiteral("戻る"), this);
    PBreturn->setGeometry(860, 14, 70, 30);
    PBreturn->setAutoDefault(false);
    QUBRAaddTitleFrame(this, QStringLiteral("商品マスタ(一覧編集)"));
    // The counts are drawn smaller where they are wider than their place, never cut.
    STrecordCount = new QUBRAfitLabel(QStringLiteral("?/?"), this);
    // Shows "?/?" until the first dispProdInfo call replaces it.
    STrecordCount->setGeometry(808, 73, 122, 16);
    STrecordCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(STrecordCount, 10);
    PMcatProdX = new PMcatProd2(this);
    PMcatProdX->setGeometry(20, 59, 286, 22);
    TPmain = new QTabWidget(this);
    TPmain->setGeometry(20, 101, 910, 379);
    auto* general = new QWidget;
    auto* stock = new QWidget;
    TPmain->addTab(general, QStringLiteral("一般情報"));
    TPmain->addTab(stock, QStringLiteral("在庫数"));
    // Places are the window's; a page starts below the tabs.
    const auto at = [](int left, int top, int w, int h) { return QRect(left - 22, top - 129, w, h); };
    // The page origin is the tab widget's corner (20, 101) plus 2 and 28, so window place (30,
    // 141) becomes (8, 12) on the page.
    LBlistMain = new LBprodMasterListEdit(general);
    LBlistMain->setGeometry(at(30, 141, 890, 327));
    LBlistMain->setColumnWidths(QStringLiteral("0,0,40,110,200,95,95,60,95,0,120,40,120"));
    PMshiten1 = new PMshiten(stock);
    PMshiten1->setGeometry(at(30, 141, 320, 22));
    LBlistZAIKO = new LBprodMasterListEditZAIKO(stock);
    LBlistZAIKO->setGeometry(at(30, 173, 890, 295));
    // These widths differ from LBlistMain's in the tenth entry alone: 75 here, 0 there.
    LBlistZAIKO->setColumnWidths(QStringLiteral("0,0,40,110,200,95,95,60,95,75,120,40,120"));

    EFsearchWord->setKeyDownHandler([this](const QString& k) { return EFsearchWord_keyDown(k); });
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::close);
    connect(PMcatProdX, &QComboBox::currentIndexChanged, this, [this] { EFsearchWord->setFocus(); });
    connect(PMshiten1, &QComboBox::currentIndexChanged, this, &WprodMasterListEdit::PMshiten1_Change);
    connect(LBlistMain, &LBprodMasterListEdit::addRowComplete, this, &WprodMasterListEdit::dispProdInfo);
    const auto escape = [this](QUBRAlistBox* list) {
        // Escape (character 27) drops the row selection and returns to the search field. The list
        // pointer is captured by value because the parameter is gone once this setup call returns.
        list->setKeyDownHandler([this, list](const QString& k) {
            if (k == QChar(27)) {
                list->setListIndex(-1);
                EFsearchWord->setFocus();
            }
            return false;
        });
    };
    escape(LBlistMain);
    escape(LBlistZAIKO);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);

    // Opened after the connections and after both lists exist, since an index change here already
    // reaches the handlers, and PMshiten1_Change uses LBlistZAIKO.
    PMcatProdX->Event_Open();
    PMshiten1->Event_Open();
    // Stays last: a resize leads to resizeWindow, which uses the child widgets made above.
    QUBRAfillScreenHeight(this, {950, 500}, true);
}

WprodMasterListEdit* WprodMasterListEdit::open() {
    // An empty slot, an object of another type or a window no longer visible fails this test, and
    // a new window then takes over the slot.
    if (auto* shown = qobject_cast<WprodMasterListEdit*>(App().WINprodListEditable.data());
        shown && shown->isVisible()) {
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    auto* window = new WprodMasterListEdit;
    App().WINprodListEditable = window;
    window->show();
    window->loadBoth();
    window->EFsearchWord->setFocus();
    return window;
}

void WprodMasterListEdit::loadBoth() {
    LBlistMain->loadData(PMcatProdX->getValue(), EFsearchWord->text());
    LBlistMain->setScrollPosition(0);
    LBlistZAIKO->loadData(PMcatProdX->getValue(), EFsearchWord->text(), PMshiten1->getValue());
    // Must follow LBlistMain's load, whose row count and total it reads.
    dispProdInfo();
}

// Returns false for Return as well as for other keys. Selecting the text lets the next typing
// replace the old search.
bool WprodMasterListEdit::EFsearchWord_keyDown(const QString& key) {
    if (!QUBRAisReturnKey(key)) return false;
    loadBoth();
    EFsearchWord->setFocus();
    EFsearchWord->selectAll();
    return false;
}

void WprodMasterListEdit::PMshiten1_Change() {
    LBlistZAIKO->loadData(PMcatProdX->getValue(), EFsearchWord->text(), PMshiten1->getValue());
}

// Writes listed rows over the total, for example 1,234/15,000; the format's third section gives a
// plain 0 for an empty list.
void WprodMasterListEdit::dispProdInfo() {
    constexpr QStringView kCount = u"#,###,##0;-#,###,##0;0";
    STrecordCount->setText(QUBRAformat::number(QUBRAcurrency::fromWhole(LBlistMain->ListCount()), kCount) +
                           u'/' +
                           QUBRAformat::number(QUBRAcurrency::fromWhole(LBlistMain->prodTotalCount), kCount));
}

void WprodMasterListEdit::closeEvent(QCloseEvent* event) {
    App().windowClosed(AppButton::prodMaster);
    QUBRAwindow::closeEvent(event);
}

void WprodMasterListEdit::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

// Keeps a 20 pixel right margin and the lists inside their pages. At 950 by 500 this gives back
// the constructor's sizes: tabs 910 by 379, product list 890 by 327, stock list 890 by 295,
// shorter by the 32 pixels its branch menu takes.
void WprodMasterListEdit::resizeWindow() {
    const int w = width(), h = height();
    PBreturn->move(w - 20 - PBreturn->width(), PBreturn->y());
    STrecordCount->move(w - 20 - STrecordCount->width(), STrecordCount->y());
    TPmain->resize(w - 40, h - 121);
    LBlistMain->resize(w - 60, h - 173);
    LBlistZAIKO->resize(w - 60, h - 205);
}
