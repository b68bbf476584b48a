/*
 * Lets the user add branches, staff and product categories, each through a text field, an add
 * button and a list. An add goes to GeneralMastersStore, the list is read again whatever the
 * result, and added() then settles the field. The popup PMshiten1_ links the two halves of the
 * first page: it selects whose staff the list shows and which branch a new staff member gets. The
 * popup must therefore be filled again after a branch is added.
 */
#include "masters/WnormalMasters.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "lib/AppContext.h"
#include "lib/EFstring.h"
#include "lib/QUBRAtext.h"
#include "masters/GeneralMastersStore.h"
#include "masters/LBcatProdMaster.h"
#include "masters/LBshitenMaster.h"
#include "masters/LBstaffMaster.h"
#include "controls/PMshiten.h"

namespace {

QLabel* heading(QLabel* l) {
    // Working on a copy of the label's font keeps the size that label() has already set.
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    return l;
}

}  // namespace

WnormalMasters::WnormalMasters(QWidget* parent)
    : WmasterFrame({QStringLiteral("一般マスタ"),
                    QStringLiteral("一 般 マ ス タ"),
                    QStringLiteral("戻る"),
                    QSize(546, 430),
                    QRect(456, 14, 70, 30),
                    QRect(14, 52, 512, 365),
                    {QStringLiteral("支店/担当者"), QStringLiteral("商品分類")}},
                   parent) {
    heading(label(0, QStringLiteral("● 支店"), {30, 87, 121, 20}));
    EFshiten_ = place(new EFstring(page(0)), 0, {30, 119, 166, 22});
    PBaddShiten_ = addButton(0, {208, 125, 39, 16});
    LBshiten_ = place(new LBshitenMaster(page(0)), 0, {30, 153, 217, 246});
    auto* separator = place(new QFrame(page(0)), 0, {259, 88, 14, 322});
    separator->setFrameShape(QFrame::VLine);
    heading(label(0, QStringLiteral("● 担当者名"), {285, 87, 121, 20}));
    PMshiten1_ = place(new PMshiten(page(0)), 0, {285, 119, 184, 20});
    EFstaff_ = place(new EFstring(page(0)), 0, {285, 150, 174, 22});
    PBaddStaff_ = addButton(0, {471, 156, 39, 16});
    LBstaff_ = place(new LBstaffMaster(page(0)), 0, {285, 184, 225, 215});
    heading(label(1, QStringLiteral("● 商品分類"), {30, 87, 121, 20}));
    EFcatProd_ = place(new EFstring(page(1)), 1, {30, 119, 435, 22});
    PBaddCatProd_ = addButton(1, {477, 125, 39, 16});
    LBcatProd_ = place(new LBcatProdMaster(page(1)), 1, {30, 153, 486, 246});

    // On the first page the focus runs from the branch entry to the popup and both lists before it
    // reaches the staff entry; the second page has a chain of its own.
    setTabOrder(EFshiten_, PBaddShiten_);
    setTabOrder(PBaddShiten_, PMshiten1_);
    setTabOrder(PMshiten1_, LBshiten_);
    setTabOrder(LBshiten_, LBstaff_);
    setTabOrder(LBstaff_, EFstaff_);
    setTabOrder(EFstaff_, PBaddStaff_);
    setTabOrder(EFcatProd_, PBaddCatProd_);
    setTabOrder(PBaddCatProd_, LBcatProd_);

    followAddButton(EFshiten_, PBaddShiten_);
    followAddButton(EFstaff_, PBaddStaff_);
    followAddButton(EFcatProd_, PBaddCatProd_);
    connect(PBaddShiten_, &QPushButton::clicked, this, &WnormalMasters::PBaddShiten_Action);
    connect(PBaddStaff_, &QPushButton::clicked, this, &WnormalMasters::PBaddStaff_Action);
    connect(PBaddCatProd_, &QPushButton::clicked, this, &WnormalMasters::PBaddCatProd_Action);

    // The first load comes before the two connects below, so presetting the popup and the page
    // neither loads the staff list a second time nor moves the focus.
    Event_Open();
    connect(tabs(), &QTabWidget::currentChanged, this, &WnormalMasters::TPmainArea_Change);
    connect(PMshiten1_, &QComboBox::currentIndexChanged, this, &WnormalMasters::PMshiten1_Change);
}

void WnormalMasters::Event_Open() {
    LBshiten_->loadData();
    // The popup is filled before a value is chosen in it.
    PMshiten1_->Event_Open();
    // The head office, which a new company has as branch 1; the staff list follows that code.
    PMshiten1_->setValue(1);
    // Loaded explicitly, since the popup's change signal is not connected yet while the
    // constructor runs this.
    LBstaff_->loadData(1);
    LBcatProd_->loadData();
    tabs()->setCurrentIndex(0);
}

void WnormalMasters::added(bool done, EFstring* field) {
    field->setFocus();
    // A failed add has been told; the name stays for another try.
    if (done) field->clear();
}

void WnormalMasters::PBaddShiten_Action() {
    const QUBRAresult r = GeneralMastersStore::addBranch(EFshiten_->text());
    LBshiten_->loadData();
    added(r.ok(), EFshiten_);
    // The popup lists the new branch and stays on the one it showed.
    const int shown = PMshiten1_->getValue();
    // Refilling the popup changes its index, which would otherwise load the staff list through
    // PMshiten1_Change. The blocker lasts to the end of the method and so covers setValue too:
    // with branch 3 shown, 3 is chosen again and the staff list is left alone.
    const QSignalBlocker quiet(PMshiten1_);
    PMshiten1_->loadData();
    PMshiten1_->setValue(shown);
}

void WnormalMasters::PBaddStaff_Action() {
    // The new staff member belongs to the branch the popup shows at the click.
    const int branch = PMshiten1_->getValue();
    const QUBRAresult r = GeneralMastersStore::addStaff(EFstaff_->text(), branch);
    LBstaff_->loadData(PMshiten1_->getValue());
    added(r.ok(), EFstaff_);
}

void WnormalMasters::PBaddCatProd_Action() {
    const QUBRAresult r = GeneralMastersStore::addCategory(EFcatProd_->text());
    LBcatProd_->loadData();
    added(r.ok(), EFcatProd_);
}

void WnormalMasters::PMshiten1_Change() {
    LBstaff_->loadData(PMshiten1_->getValue());
}

// Puts the focus in the entry field of the page just shown, the staff name on the first and the
// category on the second.
void WnormalMasters::TPmainArea_Change() {
    if (tabs()->currentIndex() == 0)
        EFstaff_->setFocus();
    else
        EFcatProd_->setFocus();
}

void WnormalMasters::closeEvent(QCloseEvent* event) {
    App().windowClosed(AppButton::normalMasters);
    WmasterFrame::closeEvent(event);
}
