/*
 * Runs the product list window: searching, opening editors, deleting and copying. LBlist holds the
 * rows and reports selection changes and the end of a load, from which the buttons and the count
 * text are refreshed. Editing happens in separate WprodMasterEdit windows, while deleting and
 * copying are done here and then shown in the list. The handlers take the product from the
 * selected row through selectedCode(), so they check for a selection first.
 */
#include "masters/WprodMaster.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "lib/MmainMenuBar.h"
#include "lib/AppContext.h"
#include "data/MSTprod.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/QUBRAseam.h"
#include "masters/LBprodMaster.h"
#include "masters/ProdMasterStore.h"
#include "masters/WprodMasterEdit.h"

WprodMaster::WprodMaster(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("商品マスタ"), {770, 500}, QColor(0xE6, 0xFF, 0xE6));

    QUBRAaddTitleFrame(this, QStringLiteral("商 品 マ ス タ"));

    auto button = [this](const QString& text, int left, bool enabled) {
        return QUBRAaddCommandButton(this, text, left, enabled);
    };
    PBadd = button(QStringLiteral("新規"), 250, true);
    PBdelete = button(QStringLiteral("削除"), 332, false);
    PBdupData = button(QStringLiteral("複写"), 414, false);
    PBreturn = button(QStringLiteral("戻る"), 680, true);
    EFsearchWord = new EFstring(this);
    EFsearchWord->setGeometry(20, 59, 300, 22);
    // The counts are drawn smaller where they are wider than their place, never cut.
    STrecordCount = new QUBRAfitLabel(QStringLiteral("?/?"), this);
    STrecordCount->setGeometry(628, 65, 122, 16);
    STrecordCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(STrecordCount, 10);
    LBlist = new LBprodMaster(this);
    LBlist->setGeometry(20, 93, 730, 387);

    setTabOrder(LBlist, EFsearchWord);
    setTabOrder(EFsearchWord, PBreturn);
    setTabOrder(PBreturn, PBadd);
    setTabOrder(PBadd, PBdelete);
    setTabOrder(PBdelete, PBdupData);

    connect(LBlist, &QUBRAlistBox::Change, this, &WprodMaster::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WprodMaster::LBlist_DoubleClick);
    // The search field gets the same action as a double click, so both ways open the selected
    // product.
    LBlist->searchFrom(EFsearchWord, [this] { LBlist_DoubleClick(); });
    connect(LBlist, &LBprodMaster::addRowComplete, this, &WprodMaster::LBlist_addRowComplete);
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::close);
    connect(PBadd, &QPushButton::clicked, this, &WprodMaster::PBadd_Action);
    connect(PBdelete, &QPushButton::clicked, this, &WprodMaster::PBdelete_Action);
    connect(PBdupData, &QPushButton::clicked, this, &WprodMaster::PBdupData_Action);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);

    // Runs after the controls exist, because a change of size leads to resizeWindow, which moves
    // them.
    QUBRAfillScreenHeight(this, {770, 500}, true);
}

WprodMaster* WprodMaster::open() {
    // The slot is used again only while its window is still visible; otherwise a new window takes
    // the slot. qobject_cast gives null for an empty slot.
    if (auto* shown = qobject_cast<WprodMaster*>(App().WINprodMaster.data()); shown && shown->isVisible()) {
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    auto* window = new WprodMaster;
    App().WINprodMaster = window;
    window->show();
    // The empty search word loads the list without a filter.
    window->LBlist->loadData(QString());
    window->EFsearchWord->setFocus();
    return window;
}

// Column 0 of a row holds the product code. Without a selection the result is 0, the value
// PBadd_Action passes for a new product, so callers must rule that case out themselves.
int WprodMaster::selectedCode() const {
    const int row = LBlist->ListIndex();
    return row < 0 ? 0 : LBlist->Cell(row, 0).toInt();
}

void WprodMaster::LBlist_Change() {
    const bool selected = LBlist->ListIndex() >= 0;
    PBdelete->setEnabled(selected);
    PBdupData->setEnabled(selected);
}

void WprodMaster::LBlist_DoubleClick() {
    // Without this check a double click with no row selected would pass 0 and open the editor for
    // a new product.
    if (LBlist->ListIndex() < 0) return;
    WprodMasterEdit::openFor(selectedCode());
}

void WprodMaster::LBlist_addRowComplete() {
    STrecordCount->setText(LBlist->countText());
    // A load can leave no row selected, so the delete and copy buttons are set again along with
    // the count.
    LBlist_Change();
}

void WprodMaster::PBadd_Action() {
    WprodMasterEdit::openFor(0);
}

// Checks twice whether the product is in use: first to refuse before asking, then inside
// deleteUnused after the user has agreed. Both refusals share one message through the lambda.
void WprodMaster::PBdelete_Action() {
    const int row = LBlist->ListIndex();
    if (row < 0) return;
    const int code = selectedCode();
    const auto refuse = [] {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("無理です"),
            QStringLiteral("指定された商品は既に伝票で使用されているため削除できません"),
            QStringLiteral("はい"), QString(), QString());
    };
    if (ProdMasterStore::usedOnSlips(code)) return refuse();
    QUBRAseam::beep();
    // The buttons count from 1 and the first is "いいえ", so only an answer of 2 goes on; every other
    // answer leaves the product alone.
    if (QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("削除の確認"), QStringLiteral("指定された商品を本当に削除しますか？"),
            QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()) != 2)
        return;
    // The delete itself decides: a line saved since the check above makes it refuse.
    const QUBRAoutcome<MasterDelete> done = ProdMasterStore::deleteUnused(code);
    // On a failure the list stays as it was, with the row still in it.
    if (done.failed()) return;
    switch (done.outcome()) {
        case MasterDelete::InUse:
            return refuse();
        case MasterDelete::Gone:
            // Deleted elsewhere: the list shows the table as it now is.
            LBlist->loadData(EFsearchWord->text());
            break;
        case MasterDelete::Deleted:
            // Only this row is taken out, so the list is not read again. The total is kept by hand
            // and must go down before the count text is built: a total of 340 becomes 339.
            LBlist->RemoveRow(row);
            --LBlist->totalDataCount;
            LBlist_addRowComplete();
            break;
    }
    EFsearchWord->setFocus();
}

// Copies the selected product and selects the copy. The code is read before loadData, since
// loading replaces the rows and with them the selection.
void WprodMaster::PBdupData_Action() {
    if (LBlist->ListIndex() < 0) return;
    MSTprod prod;
    const QUBRAresult copied = prod.duplicateData(selectedCode());
    LBlist->loadData(EFsearchWord->text());
    if (copied.ok()) {
        // The copy is looked up by its new key. The list still follows the search word, so a copy
        // that is not among the rows is simply left unselected.
        for (int r = 0; r < LBlist->ListCount(); ++r)
            if (LBlist->Cell(r, 0).toLongLong() == copied.key()) {
                LBlist->setScrollPosition(r);
                LBlist->setListIndex(r);
                break;
            }
    }
    LBlist->setFocus();
}

void WprodMaster::closeEvent(QCloseEvent* event) {
    // The application is told of the closing before the base class handles the event.
    App().windowClosed(AppButton::prodMaster);
    QUBRAwindow::closeEvent(event);
}

void WprodMaster::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

// Keeps a margin of 20 at the right and below. The 113 is the list's top of 93 plus that margin:
// at 770 by 500 the list gets 730 by 387 and the count starts at 770 - 20 - 122 = 628, the same
// places the constructor gives.
void WprodMaster::resizeWindow() {
    PBreturn->move(width() - 20 - PBreturn->width(), PBreturn->y());
    STrecordCount->move(width() - 20 - STrecordCount->width(), STrecordCount->y());
    LBlist->resize(width() - 40, height() - 113);
}
