/*
 * Runs a four-page window in which a product's conditions, processes and unit prices are entered
 * and listed. The product field on top drives it: a change of product empties the entry fields,
 * reloads the condition list and refills the popups of two pages, and those popups in turn decide
 * which processes and prices are listed. Entry goes from the text fields through a check and a
 * save in SryPriceMasterStore, then back into the lists. A double-click copies a stored row into
 * the fields and keeps its code, and that code tells the next save which entry is meant, 0
 * standing for a new one.
 */
#include "editions/WsryPrice.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "controls/EFprod.h"
#include "editions/LBsryConditionList.h"
#include "editions/LBsryPrice.h"
#include "editions/LBsryPriceAll.h"
#include "editions/LBsryProcessName.h"
#include "editions/PMsryCondition.h"
#include "editions/SryPriceMasterStore.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/QUBRAwindowLook.h"

namespace {

// The tab panel fills this size with a margin of 20 at the right and the bottom: 20 + 660 = 680 of
// 700, and 59 + 521 = 580 of 600.
const QSize kLaidOut(700, 600);

// Takes positions measured in the window and turns them into positions on the page, so the
// constructor can use one coordinate system throughout. For example, 34, 100 in the window becomes
// 10, 11 on the page. The widget comes back with its own type, ready to be stored in its member.
template <class W>
W* place(W* w, QWidget* page, int left, int top, int width, int height) {
    // The page becomes the owner here, so the widget is destroyed with it and needs no delete of
    // its own.
    w->setParent(page);
    // The pages stand in the tab panel at 20, 59; its frame and bar take the rest.
    w->setGeometry(left - 24, top - 89, width, height);
    return w;
}

// Text with nothing left after trimming counts as empty, so it does not enable a 更新 button.
bool blank(const QString& text) {
    return QUBRAtrimAll(text).isEmpty();
}

}  // namespace

WsryPrice::WsryPrice(QWidget* parent) : QUBRAwindow(parent) {
    // Closing destroys the window, and with it whatever was typed but not registered.
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("価格定義マスタ"), kLaidOut, QColor(0xE6, 0xFF, 0xE6));
    QUBRAaddTitleFrame(this, QStringLiteral("価格定義マスタ"));
    PBreturn_ = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 610);
    EFprod1_ = new EFprod(this);
    EFprod1_->setGeometry(218, 25, 380, 22);
    TPmain_ = new QTabWidget(this);
    TPmain_->setGeometry(20, 59, 660, 521);
    auto* conditions = new QWidget;
    auto* processes = new QWidget;
    auto* prices = new QWidget;
    auto* allPrices = new QWidget;
    // The order of these four calls fixes the page numbers 0 to 3 that TPmain_Change tests, so a
    // page moved or inserted here needs a change there too.
    TPmain_->addTab(conditions, QStringLiteral("条件設定"));
    TPmain_->addTab(processes, QStringLiteral("工事項目"));
    TPmain_->addTab(prices, QStringLiteral("単価一覧"));
    TPmain_->addTab(allPrices, QStringLiteral("全データ"));

    EFconditionNo_ = place(new EFnumINT, conditions, 34, 100, 70, 22);
    EFnoInCondition_ = place(new EFnumINT, conditions, 114, 100, 70, 22);
    EFconditionName_ = place(new EFstring, conditions, 196, 100, 380, 22);
    PBregistCondition_ = place(new QPushButton(QStringLiteral("更新")), conditions, 588, 100, 80, 22);
    LBlist1_ = place(new LBsryConditionList, conditions, 30, 134, 640, 433);
    // Position i belongs to condition group i + 1, on the process page and the price page alike.
    // The accessors in the header take the group number and subtract one.
    const int popupLeft[3] = {34, 218, 402};
    for (int i = 0; i < 3; ++i)
        PMsryCondition_[i] = place(new ::PMsryCondition, processes, popupLeft[i], 100, 171, 22);
    EFprocessNo_ = place(new EFnumINT, processes, 34, 132, 70, 22);
    EFprocessName_ = place(new EFstring, processes, 114, 132, 460, 22);
    PBregistProcess_ = place(new QPushButton(QStringLiteral("更新")), processes, 590, 132, 80, 22);
    LBlist2_ = place(new LBsryProcessName, processes, 30, 166, 640, 401);
    for (int i = 0; i < 3; ++i)
        PMsryConditionForPrice_[i] = place(new ::PMsryCondition, prices, popupLeft[i], 100, 171, 22);
    PBaddRowPrice_ = place(new QPushButton(QStringLiteral("行追加")), prices, 590, 100, 80, 22);
    LBlist3_ = place(new LBsryPrice, prices, 30, 132, 640, 436);
    LBlist4_ = place(new LBsryPriceAll, allPrices, 30, 100, 640, 468);
    // All three start disabled: the 更新 buttons wait for text in their fields, and 行追加 waits until
    // dispPrice finds a usable grid.
    for (QPushButton* b : {PBregistCondition_, PBregistProcess_, PBaddRowPrice_}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }

    connect(PBreturn_, &QPushButton::clicked, this, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn_);
    connect(EFprod1_, &EFprod::changeProdU_CODE, this, [this] { EFprod1_changeProdU_CODE(); });
    for (EFbase* f : std::initializer_list<EFbase*>{EFconditionNo_, EFnoInCondition_, EFconditionName_})
        connect(f, &EFbase::TextChange, this, [this] { setButtunCondition(); });
    for (EFbase* f : std::initializer_list<EFbase*>{EFprocessNo_, EFprocessName_})
        connect(f, &EFbase::TextChange, this, [this] { setButtunProcess(); });
    // Return or Enter moves on; in the last field it saves when it can, else starts over.
    const auto chain = [](EFbase* from, EFbase* next, QPushButton* save) {
        from->setKeyDownHandler([next, save](const QString& key) {
            if (!QUBRAisReturnKey(key)) return false;
            // The focus is not moved after a click, because the save handler it runs places it
            // itself: on the faulty field, or on the first one after a save. A null save marks a
            // field that is not the last of its row.
            if (save && save->isEnabled())
                save->click();
            else
                next->setFocus();
            return true;
        });
    };
    chain(EFconditionNo_, EFnoInCondition_, nullptr);
    chain(EFnoInCondition_, EFconditionName_, nullptr);
    chain(EFconditionName_, EFconditionNo_, PBregistCondition_);
    chain(EFprocessNo_, EFprocessName_, nullptr);
    chain(EFprocessName_, EFprocessNo_, PBregistProcess_);
    connect(PBregistCondition_, &QPushButton::clicked, this, [this] { addDataCondition(); });
    connect(PBregistProcess_, &QPushButton::clicked, this, [this] { addDataProcess(); });
    connect(LBlist1_, &QUBRAlistBox::DoubleClick, this, [this] { LBlist1_DoubleClick(); });
    connect(LBlist2_, &QUBRAlistBox::DoubleClick, this, [this] { LBlist2_DoubleClick(); });
    LBlist1_->setKeyDownHandler([this](const QString& key) { return LBlist1_KeyDown(key); });
    LBlist2_->setKeyDownHandler([this](const QString& key) { return LBlist2_KeyDown(key); });
    // These popups do two jobs: they choose which processes are listed, and they give the
    // conditions under which addDataProcess saves. The price page has its own three, so the two
    // pages can show different conditions.
    for (::PMsryCondition* pm : PMsryCondition_)
        connect(pm, &QComboBox::currentIndexChanged, this, [this] { loadProcesses(); });
    for (::PMsryCondition* pm : PMsryConditionForPrice_)
        connect(pm, &QComboBox::currentIndexChanged, this, [this] { dispPrice(); });
    connect(PBaddRowPrice_, &QPushButton::clicked, this, [this] { PBaddRowPrice_Action(); });
    // Connected after the pages are added, since adding the first one already makes it current and
    // would run the handler during construction.
    connect(TPmain_, &QTabWidget::currentChanged, this, [this](int page) { TPmain_Change(page); });
}

void WsryPrice::TPmain_Change(int page) {
    // The product is chosen on the first page only; the last one lists every product's prices.
    EFprod1_->setEnabled(page == 0);
    // On the pages 1 and 2 the field stays visible but disabled, to show whose processes or prices
    // these are.
    EFprod1_->setVisible(page != 3);
    switch (page) {
        case 0:
            (product() < 1 ? static_cast<QWidget*>(EFprod1_) : EFconditionNo_)->setFocus();
            break;
        case 1:
            EFprocessNo_->setFocus();
            break;
        case 2:
            LBlist3_->setFocus();
            break;
        case 3:
            // Loaded at each visit rather than once, so prices entered on the price page in
            // between can appear.
            LBlist4_->loadData();
            LBlist4_->setFocus();
            break;
    }
}

WsryPrice* WsryPrice::open() {
    if (auto* shown = qobject_cast<WsryPrice*>(App().WINsryPrice.data())) {
        QUBRAbringForward(shown);
        return shown;
    }
    WsryPrice* w = QUBRAopenSingle<WsryPrice>(App().WINsryPrice);
    // A newly built window already stands on page 0, in which case no change is signalled and
    // TPmain_Change does not run. That is why the focus is set separately below.
    w->TPmain_->setCurrentIndex(0);
    w->EFprod1_->setFocus();
    return w;
}

// Read from the field at each call, so lists and saves go by the product chosen at that moment. A
// value below 1 means that none is chosen.
qint32 WsryPrice::product() const {
    return EFprod1_->prodU_CODE;
}

// Also runs when the product is dropped. The lists and popups are then loaded with a code below 1
// instead of keeping the rows of the former product.
void WsryPrice::EFprod1_changeProdU_CODE() {
    // What was loaded for change belonged to the product before.
    clearEditFieldCondition();
    clearEditFieldProcess();
    LBlist1_->loadData(product());
    resetCondition();
    // A product chosen moves on to its conditions; one dropped (the field's text replaced or
    // emptied) leaves the keyboard in the field, for the search its Return starts.
    if (product() > 0) EFconditionNo_->setFocus();
}

void WsryPrice::resetCondition() {
    // Each list that follows the popups is loaded once, after all of them are filled.
    for (::PMsryCondition* const* popups : {PMsryCondition_, PMsryConditionForPrice_})
        for (int i = 0; i < 3; ++i) {
            // Without this, filling one popup could signal a change and load a list while the next
            // popups still hold the former product's conditions. The block ends with each pass of
            // the loop.
            const QSignalBlocker quiet(popups[i]);
            popups[i]->loadData(product(), i + 1);
            popups[i]->setValue(0);
        }
    loadProcesses();
    dispPrice();
}

void WsryPrice::dispPrice() {
    LBlist3_->loadData(product(), PMsryConditionForPrice_[0]->getValue(),
                       PMsryConditionForPrice_[1]->getValue(), PMsryConditionForPrice_[2]->getValue());
    // With two columns or fewer there is no process to price under these conditions, so neither
    // the grid nor 行追加 can be used.
    const bool usable = LBlist3_->ColumnCount() >= 3;
    PBaddRowPrice_->setEnabled(usable);
    LBlist3_->setEnabled(usable);
}

void WsryPrice::PBaddRowPrice_Action() {
    if (product() < 1) return;
    // A negative row means that none was added, and there is then no cell to open.
    const int row = LBlist3_->addData(product());
    if (row < 0) return;
    LBlist3_->EditCell(row, LBsryPrice::Hakei);
    // Selecting the content lets the first typed digit replace it. The editor is tested because
    // the cell may not have opened.
    if (QLineEdit* editor = LBlist3_->ActiveCell()) editor->selectAll();
}

void WsryPrice::loadProcesses() {
    LBlist2_->loadData(product(), PMsryCondition_[0]->getValue(), PMsryCondition_[1]->getValue(),
                       PMsryCondition_[2]->getValue());
}

void WsryPrice::setButtunCondition() {
    // One filled field is enough. Whether the entry is complete is checked at the press, so that
    // addDataCondition can lead the user to the field that is missing.
    PBregistCondition_->setEnabled(!blank(EFconditionNo_->text()) || !blank(EFnoInCondition_->text()) ||
                                   !blank(EFconditionName_->text()));
}

void WsryPrice::setButtunProcess() {
    PBregistProcess_->setEnabled(!blank(EFprocessNo_->text()) || !blank(EFprocessName_->text()));
}

void WsryPrice::clearEditFieldCondition() {
    // The code must go together with the texts: if it stayed, the next entry typed would be saved
    // over the stored condition instead of as a new one.
    selectedU_CODEcondition = 0;
    EFconditionNo_->setText(QString());
    EFnoInCondition_->setText(QString());
    EFconditionName_->setText(QString());
}

// The popups keep their choice, so several processes can be entered in a row under the same
// conditions.
void WsryPrice::clearEditFieldProcess() {
    selectedU_CODEprocess = 0;
    EFprocessNo_->setText(QString());
    EFprocessName_->setText(QString());
}

void WsryPrice::addDataCondition() {
    using M = SryPriceMasterStore::Missing;
    const M missing = SryPriceMasterStore::checkCondition(product(), EFconditionNo_->text(),
                                                          EFnoInCondition_->text(), EFconditionName_->text());
    if (missing != M::None) {
        QUBRAseam::beep();
        // The name is the default; the tests below replace it when the product, group or number is
        // what is missing.
        QWidget* field = EFconditionName_;
        if (missing == M::Product) field = EFprod1_;
        if (missing == M::Group) field = EFconditionNo_;
        if (missing == M::Number) field = EFnoInCondition_;
        field->setFocus();
        return;
    }
    const QUBRAresult saved =
        SryPriceMasterStore::saveCondition(product(), selectedU_CODEcondition, EFconditionNo_->text(),
                                           EFnoInCondition_->text(), EFconditionName_->text());
    if (saved.failed()) {
        // What was typed stays, to be registered again once the write can be done.
        QUBRAtellUnsaved(saved);
        // selectedU_CODEcondition is kept as well, so another try is still aimed at the same
        // entry.
        EFconditionName_->setFocus();
        return;
    }
    LBlist1_->loadData(product());
    clearEditFieldCondition();
    EFconditionNo_->setFocus();
    // A new or renamed condition has to reach the popups of both pages. Refilling them also resets
    // the choices made there.
    resetCondition();
}

void WsryPrice::addDataProcess() {
    using M = SryPriceMasterStore::Missing;
    const M missing =
        SryPriceMasterStore::checkProcess(product(), EFprocessNo_->text(), EFprocessName_->text());
    if (missing != M::None) {
        QUBRAseam::beep();
        QWidget* field = EFprocessName_;
        if (missing == M::Product) field = EFprod1_;
        if (missing == M::Number) field = EFprocessNo_;
        field->setFocus();
        return;
    }
    // The conditions passed are those the popups show now, which may differ from those shown when
    // the process was picked for change.
    const QUBRAresult saved = SryPriceMasterStore::saveProcess(
        product(), selectedU_CODEprocess, EFprocessNo_->text(), EFprocessName_->text(),
        PMsryCondition_[0]->getValue(), PMsryCondition_[1]->getValue(), PMsryCondition_[2]->getValue());
    if (saved.failed()) {
        QUBRAtellUnsaved(saved);
        EFprocessName_->setFocus();
        return;
    }
    // Only the lists are reloaded, not the popups, since a process does not alter the conditions
    // on offer.
    loadProcesses();
    // The price page shows its own conditions' processes, the new one among them where it belongs.
    dispPrice();
    clearEditFieldProcess();
    EFprocessNo_->setFocus();
}

void WsryPrice::LBlist1_DoubleClick() {
    const int r = LBlist1_->ListIndex();
    if (r < 0 || LBlist1_->selectedU_CODE() < 1) return;
    // From here the next save changes this stored condition, until the fields are cleared.
    selectedU_CODEcondition = LBlist1_->selectedU_CODE();
    // Going through a number drops padding and leading zeros: " 03" becomes "3". A cell that is
    // not a number gives "0".
    EFconditionNo_->setText(QString::number(LBlist1_->Cell(r, 1).trimmed().toInt()));
    EFnoInCondition_->setText(QString::number(LBlist1_->Cell(r, 2).trimmed().toInt()));
    EFconditionName_->setText(LBlist1_->Cell(r, 3));
    EFconditionNo_->setFocus();
}

void WsryPrice::LBlist2_DoubleClick() {
    const int r = LBlist2_->ListIndex();
    if (r < 0 || LBlist2_->selectedU_CODE() < 1) return;
    selectedU_CODEprocess = LBlist2_->selectedU_CODE();
    EFprocessNo_->setText(QString::number(LBlist2_->Cell(r, 1).trimmed().toInt()));
    EFprocessName_->setText(LBlist2_->Cell(r, 2));
    EFprocessNo_->setFocus();
}

namespace {

// Asks before a delete unless Shift is held; true to go on.
bool confirmDelete() {
    // Shift is read at the moment of the key press and skips the question altogether.
    if (AppContext::eventModifiers() & Qt::ShiftModifier) return true;
    return QUBRAdialogSheet::shared().mainLoop(
               QStringLiteral("削除の確認"), QStringLiteral("指定された行を削除しますか？"),
               QStringLiteral("いいえ"), QStringLiteral("はい"), QString()) == 2;
}

// Backspace or Delete on the selected row deletes it unless another table names it.
void deleteSelected(QUBRAlistBox* list, qint32 U_CODE, const QString& key,
                    QUBRAoutcome<SryPriceMasterStore::Deleted> (*remove)(qint32), const QString& refusal) {
    const int r = list->ListIndex();
    // The question comes last in the test, so other keys, or a list without a selected row, never
    // bring it up.
    if (r < 0 || (key != QString(QChar(8)) && key != QString(QChar(127))) || !confirmDelete()) return;
    // The row leaves the list only after the store has deleted the entry. After a failure or a
    // refusal it stays, so the list still matches what is stored.
    const auto deleted = remove(U_CODE);
    if (deleted.failed())
        QUBRAtellUnsaved(deleted);
    else if (deleted.is(SryPriceMasterStore::Deleted::InUse))
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("削除できません"), refusal, QStringLiteral("はい"),
                                            QString(), QString());
    else
        list->RemoveRow(r);
}

}  // namespace

bool WsryPrice::LBlist1_KeyDown(const QString& key) {
    deleteSelected(LBlist1_, LBlist1_->selectedU_CODE(), key, SryPriceMasterStore::deleteCondition,
                   QStringLiteral("すでに工事名称が入力されているので削除できません"));
    // False for every key, even after a delete, so the handler never reports the key as used up.
    return false;
}

bool WsryPrice::LBlist2_KeyDown(const QString& key) {
    // The code is read before the question is asked, so the delete applies to the row selected at
    // the key press.
    deleteSelected(LBlist2_, LBlist2_->selectedU_CODE(), key, SryPriceMasterStore::deleteProcess,
                   QStringLiteral("すでに単価などが入力されているので削除できません"));
    return false;
}
