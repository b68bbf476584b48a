/*
 * Edits a model number's product data together with its variants and their opening stock. Return
 * in the model number field loads the data and locks that field; saving or discarding clears the
 * window and unlocks it. Variants added here have codes below 0, and their stock waits in
 * newStock_ until the save, while counts of stored variants are written as they are typed.
 * shownVariant_ ties the stock list to the selected variant, with 0 for none.
 */
#include "editions/WhdmrProdMasterEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "data/MSTdefParam.h"
#include "editions/HDMRmodelStore.h"
#include "editions/LBhdmrProdList.h"
#include "editions/PMhdmrCatProdAPPEAL.h"
#include "editions/PMhdmrCatProdBRAND.h"
#include "editions/PMhdmrCatProdRAKTENcatID.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "masters/LBstartZAIKO.h"
#include "masters/ProdModelStop.h"
#include "masters/ProdPricing.h"

namespace {

// The size the coordinates below are made for, and also the smallest height Event_Open gives the
// window. The distances in resizeWindow are derived from it.
const QSize kLaidOut(800, 400);
// The group's controls are placed in window coordinates; the group stands here.
const QPoint kGroup(20, 48);

// Shared by the model number field and the fields linked by returnMoves, so the same keys finish
// an entry in each of them.
bool isReturn(const QString& key) {
    return key == QStringLiteral("\r") || key == QString(QChar(3));
}

// Takes window coordinates even for controls inside the group and shifts them by the group's
// corner: 103, 62 becomes 83, 14. The argument only switches the shift on; the control must
// already have the group as its parent.
template <class W>
W* place(W* w, int left, int top, int width, int height, QWidget* group = nullptr) {
    if (group)
        w->setGeometry(left - kGroup.x(), top - kGroup.y(), width, height);
    else
        w->setGeometry(left, top, width, height);
    return w;
}

QLabel* caption(const QString& text, QWidget* parent, int left, int top, int width,
                QWidget* group = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return place(l, left, top, width, 20, group);
}

QPushButton* button(const QString& text, QWidget* parent, int left, int top, bool enabled,
                    QWidget* group = nullptr) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    return place(b, left, top, 80, 20, group);
}

}  // namespace

WhdmrProdMasterEdit::WhdmrProdMasterEdit(QWidget* parent) : QUBRAwindow(parent) {
    // Closing destroys the window, so whatever was held only in it is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("商品マスタ"), kLaidOut, QColor(230, 255, 230));

    StaticText1 = caption(QStringLiteral("型番"), this, 20, 16, 71);
    EFkataban = place(new EFstring(this), 103, 14, 153, 22);
    STprodCondMsg = place(new QLabel(QStringLiteral("-"), this), 268, 16, 156, 20);
    STprodCondMsg->setStyleSheet(QStringLiteral("color: #FF0000;"));
    CBnoRakuten = place(new QCheckBox(QStringLiteral("楽天出品なし"), this), 510, 14, 129, 20);
    CBhaiban = place(new QCheckBox(QStringLiteral("取り扱い停止"), this), 651, 14, 129, 20);

    GBmain = place(new QGroupBox(this), kGroup.x(), kGroup.y(), 760, 300);
    QWidget* g = GBmain;
    StaticText12 = caption(QStringLiteral("商品名"), g, 32, 64, 59, g);
    EFprodName = place(new EFstring(g), 103, 62, 300, 22, g);
    StaticText13 = caption(QStringLiteral("よみかな"), g, 32, 98, 59, g);
    EFyomikana = place(new EFstring(g), 103, 96, 300, 22, g);
    STmemo = caption(QStringLiteral("HP説明"), g, 32, 132, 59, g);
    // The description's lines are its own: Return there is a line break.
    EFmemo = place(new QPlainTextEdit(g), 103, 130, 300, 54, g);
    EFmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the description instead of being typed into it, which keeps the tab order below
    // working.
    EFmemo->setTabChangesFocus(true);
    STcat1 = caption(QStringLiteral("ブランド"), g, 415, 64, 86, g);
    PMp_cat1 = place(new PMhdmrCatProdBRAND(g), 513, 62, 250, 20, g);
    STcat2 = caption(QStringLiteral("アピール"), g, 415, 96, 86, g);
    PMp_cat2 = place(new PMhdmrCatProdAPPEAL(g), 513, 94, 250, 20, g);
    STcat21 = caption(QStringLiteral("楽天ID"), g, 415, 128, 86, g);
    PMp_cat3 = place(new PMhdmrCatProdRAKTENcatID(g), 513, 126, 250, 20, g);
    StaticText11 = caption(QStringLiteral("画像ファイル名"), g, 409, 164, 92, g);
    EFpictName = place(new EFstring(g), 513, 162, 156, 22, g);
    StaticText2 = caption(QStringLiteral("枚数"), g, 681, 164, 35, g);
    EFpictNo = place(new EFnumINT(g), 728, 162, 35, 22, g);
    LBlistProd = place(new LBhdmrProdList(g), 32, 196, 450, 141, g);
    LBlistFirstZAIKOno = place(new LBstartZAIKO(g), 494, 196, 269, 109, g);
    LBlistFirstZAIKOno->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PBnewItem = button(QStringLiteral("←新規"), g, 494, 317, true, g);
    PBdelItem = button(QStringLiteral("←削除"), g, 586, 317, false, g);
    // Nothing in the group can be edited until a model number has been entered.
    GBmain->setEnabled(false);
    // The categories are read once, as the window opens.
    PMp_cat1->Event_Open();
    PMp_cat2->Event_Open();
    PMp_cat3->Event_Open();

    PBsave = button(QStringLiteral("保存"), this, 516, 360, false);
    PBchange = button(QStringLiteral("廃棄"), this, 608, 360, false);
    PBreturn = button(QStringLiteral("閉じる"), this, 700, 360, true);

    const QList<QWidget*> tabs = {PBreturn,           EFkataban,  EFyomikana, EFprodName, PMp_cat1,
                                  PMp_cat2,           PMp_cat3,   EFmemo,     EFpictName, EFpictNo,
                                  LBlistFirstZAIKOno, LBlistProd, PBnewItem,  PBdelItem,  CBhaiban,
                                  PBchange,           PBsave,     CBnoRakuten};
    // Each control is linked to the one before it in the list, so the list's order is the tab
    // order.
    for (int i = 1; i < tabs.size(); ++i) setTabOrder(tabs[i - 1], tabs[i]);

    EFkataban->setKeyDownHandler([this](const QString& key) { return EFkataban_keyDown(key); });
    // Return leads from the name to the reading and on to the description, where the chain ends
    // because Return is text there. From the picture's file name it leads to the count and back to
    // the name.
    returnMoves(EFprodName, EFyomikana);
    returnMoves(EFyomikana, EFmemo);
    returnMoves(EFpictName, EFpictNo);
    returnMoves(EFpictNo, EFprodName);
    connect(PBreturn, &QPushButton::clicked, this, &WhdmrProdMasterEdit::PBreturn_Action);
    connect(PBnewItem, &QPushButton::clicked, this, &WhdmrProdMasterEdit::PBnewItem_Action);
    connect(PBdelItem, &QPushButton::clicked, this, &WhdmrProdMasterEdit::PBdelItem_Action);
    connect(PBchange, &QPushButton::clicked, this, &WhdmrProdMasterEdit::PBchange_Action);
    connect(PBsave, &QPushButton::clicked, this, &WhdmrProdMasterEdit::PBsave_Action);
    connect(LBlistProd, &QUBRAlistBox::Change, this, &WhdmrProdMasterEdit::LBlistProd_Change);
    connect(LBlistProd, &QUBRAlistBox::CellTextChange, this, &WhdmrProdMasterEdit::LBlistProd_CellTextChange);
    connect(LBlistFirstZAIKOno, &QUBRAlistBox::CellTextChange, this,
            &WhdmrProdMasterEdit::LBlistFirstZAIKOno_CellTextChange);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);

    // Comes last because it sizes the window and moves controls that must all exist by then.
    Event_Open();
}

WhdmrProdMasterEdit* WhdmrProdMasterEdit::open() {
    return QUBRAopenSingle<WhdmrProdMasterEdit>(App().WINhdmrProdMasterEdit);
}

// Opens the window 600 high where the screen allows it. With 768 available the limit is 688 and
// the height 600; with 600 available both are 520; with 450 both are 400.
void WhdmrProdMasterEdit::Event_Open() {
    const QList<ScreenArea> screens = screenAreas();
    const int room = screens.isEmpty() ? 600 : screens.first().available.height() - 80;
    // The limit never falls below the laid-out height, which std::clamp needs as its upper bound
    // must not be below its lower one. It is set first because the next line reads it back.
    setMaximumHeight(std::max(kLaidOut.height(), room));
    resize(kLaidOut.width(), std::clamp(600, kLaidOut.height(), maximumHeight()));
    // A window not yet shown gets its resize event later, so the controls are arranged here at
    // once.
    resizeWindow();
    EFkataban->setFocus();
}

void WhdmrProdMasterEdit::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WhdmrProdMasterEdit::resizeWindow() {
    // A resize event can arrive while the constructor is still building. PBreturn is the last
    // control made, so once it exists the others moved here exist too.
    if (!PBreturn) return;
    const int h = height();
    // The distances reproduce the layout at height 400: group 300, list 141, lower buttons at 360.
    // At 600 they become 500, 341 and 560, so all extra height goes to the variant list.
    GBmain->resize(GBmain->width(), h - 100);
    PBreturn->move(PBreturn->x(), h - 20 - PBreturn->height());
    PBsave->move(PBsave->x(), PBreturn->y());
    PBchange->move(PBchange->x(), PBreturn->y());
    LBlistProd->resize(LBlistProd->width(), h - 259);
    // The two buttons are children of the group, so the group's top is taken off: at height 400
    // they stand at 269 within it, which is 317 in the window.
    PBnewItem->move(PBnewItem->x(), h - 83 - kGroup.y());
    PBdelItem->move(PBdelItem->x(), PBnewItem->y());
}

void WhdmrProdMasterEdit::returnMoves(EFbase* from, QWidget* to) {
    from->setKeyDownHandler([to](const QString& key) {
        if (isReturn(key)) to->setFocus();
        return false;
    });
}

// Return loads the model number typed; other keys pass by. An empty number still runs the load,
// which clears the fields, but leaves the group locked and the cursor in place.
bool WhdmrProdMasterEdit::EFkataban_keyDown(const QString& key) {
    if (!isReturn(key)) return false;
    // The normalized text is put back into the field because PBsave_Action reads the model number
    // from there; loading and saving thus use the same form.
    EFkataban->setText(ProdModelStop::key(EFkataban->text()));
    dispInitialData(EFkataban->text());
    if (EFkataban->text().isEmpty()) {
        GBmain->setEnabled(false);
        PBchange->setEnabled(false);
        PBsave->setEnabled(false);
        EFkataban->setEnabled(true);
        EFkataban->setFocus();
    } else {
        GBmain->setEnabled(true);
        PBchange->setEnabled(true);
        PBsave->setEnabled(true);
        // The model number stays locked while its data is shown, so the entries cannot be saved
        // under another one.
        EFkataban->setEnabled(false);
        LBlistFirstZAIKOno->DeleteAllRows();
        shownVariant_ = 0;
        EFprodName->setFocus();
    }
    return false;
}

// Fills the whole window for a model number. Stock still held for unsaved variants is dropped
// first, as it belongs to the model shown before.
void WhdmrProdMasterEdit::dispInitialData(const QString& kataban) {
    newStock_.clear();
    shownVariant_ = 0;
    const std::optional<DMSTprod> first = HDMRmodelStore::firstProduct(kataban);
    // When no product is found, a default record takes its place, so each field below is reset
    // instead of keeping the previous model's value.
    const DMSTprod p = first.value_or(DMSTprod{});
    CBhaiban->setChecked(p.FLGretire);
    CBnoRakuten->setChecked(p.RKTNflgNotSend);
    // The stored name holds several parts: part 1 is the product name, part 3 the picture's file
    // name and part 4 the number of pictures.
    EFprodName->setText(HDMRmodelStore::field(p.Name, 1));
    EFyomikana->setText(p.yomikana);
    // Stored lines end in CR.
    EFmemo->setPlainText(
        QString(p.Memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    PMp_cat1->setValue(p.PcatU_CODE);
    PMp_cat2->setValue(p.PcatU_CODE2);
    PMp_cat3->setValue(p.PcatU_CODE3);
    EFpictName->setText(HDMRmodelStore::field(p.Name, 3));
    EFpictNo->setText(HDMRmodelStore::field(p.Name, 4));
    LBlistProd->loadData(kataban);
    LBlistFirstZAIKOno->DeleteAllRows();
    if (first) {
        calcRate();
        STprodCondMsg->setText(QString());
        setWindowTitle(QStringLiteral("商品編集"));
    } else {
        STprodCondMsg->setText(QStringLiteral("新規登録"));
        setWindowTitle(QStringLiteral("商品新規登録"));
    }
}

// Recomputes column 4 for all rows from the prices in columns 2 and 3. Writing column 4 does not
// start it again, since LBlistProd_CellTextChange answers only to those two price columns.
void WhdmrProdMasterEdit::calcRate() {
    for (int r = 0; r < LBlistProd->ListCount(); ++r)
        LBlistProd->setCell(r, 4,
                            HDMRmodelStore::rateText(QUBRAcurrency::fromDouble(LBlistProd->price(r, 2)),
                                                     QUBRAcurrency::fromDouble(LBlistProd->price(r, 3))));
}

void WhdmrProdMasterEdit::PBnewItem_Action() {
    MSTdefParam counter;
    // The new variant needs a code before it is saved, because newStock_ finds its stock by that
    // code. If none can be drawn, the user is told and no row is added.
    const QUBRAresult drawn = counter.LIBmakeMachineSerialNo();
    if (drawn.failed()) {
        QUBRAtellUnsaved(drawn);
        return;
    }
    const qint32 code = qint32(drawn.key());
    // Held here until the save: no row is stored under a code that is not a product's.
    newStock_.insert(code, ProdMasterStore::openingStock(0));
    // The row is added after its stock is in newStock_, so LBlistProd_Change finds the entry when
    // the row is selected.
    const int r = LBlistProd->addNewRow(code);
    LBlistProd->EditCell(r, 1);
}

// Brings the window back to waiting for a model number, after a save as well as after discarding.
// Loading an empty number does the clearing.
void WhdmrProdMasterEdit::toEntry() {
    dispInitialData(QString());
    GBmain->setEnabled(false);
    PBchange->setEnabled(false);
    PBsave->setEnabled(false);
    EFkataban->clear();
    EFkataban->setEnabled(true);
    EFkataban->setFocus();
}

void WhdmrProdMasterEdit::PBchange_Action() {
    toEntry();
}

void WhdmrProdMasterEdit::PBsave_Action() {
    HDMRmodel model;
    model.kataban = EFkataban->text();
    // Only the model number is filled in at this point, so it alone decides whether the save goes
    // on. A refusal beeps and leaves the entries as they are.
    if (!HDMRmodelStore::savable(model)) {
        QUBRAseam::beep();
        return;
    }
    model.prodName = EFprodName->text();
    model.yomikana = EFyomikana->text();
    // Turns line breaks back into the CR form that dispInitialData expects in stored text.
    model.memo = EFmemo->toPlainText().replace(u'\n', u'\r');
    model.pictName = EFpictName->text();
    model.pictNo = EFpictNo->text();
    model.brand = PMp_cat1->getValue();
    model.appeal = PMp_cat2->getValue();
    model.directory = PMp_cat3->getValue();
    model.retired = CBhaiban->isChecked();
    model.notListed = CBnoRakuten->isChecked();
    QVector<HDMRvariant> variants;
    for (int r = 0; r < LBlistProd->ListCount(); ++r) {
        HDMRvariant v;
        v.code = LBlistProd->code(r);
        v.name = LBlistProd->Cell(r, 1);
        v.Uprice1 = LBlistProd->price(r, 2);
        v.Uprice2 = LBlistProd->price(r, 3);
        v.Sprice = LBlistProd->price(r, 5);
        // Only variants added in this window have an entry; for the others this gives an empty
        // list.
        v.stock = newStock_.value(v.code);
        variants.append(v);
    }
    // A failed save has rolled back and been told; the entries stay for another try.
    if (HDMRmodelStore::save(model, variants).failed()) return;
    toEntry();
}

void WhdmrProdMasterEdit::PBreturn_Action() {
    close();
}

void WhdmrProdMasterEdit::LBlistProd_Change() {
    const int row = LBlistProd->ListIndex();
    if (row < 0) {
        // Without a selection, 0 keeps a later stock edit from being taken for any variant.
        shownVariant_ = 0;
        LBlistFirstZAIKOno->DeleteAllRows();
        PBdelItem->setEnabled(false);
        return;
    }
    shownVariant_ = LBlistProd->code(row);
    // The sign of the code tells where the stock is: below 0 it is shown from newStock_, otherwise
    // it is read for the stored variant.
    if (shownVariant_ < 0)
        LBlistFirstZAIKOno->showStock(newStock_.value(shownVariant_));
    else
        LBlistFirstZAIKOno->loadData(shownVariant_);
    PBdelItem->setEnabled(true);
}

void WhdmrProdMasterEdit::LBlistProd_CellTextChange(int /*row*/, int column) {
    if (column == 2 || column == 3) calcRate();
}

void WhdmrProdMasterEdit::LBlistFirstZAIKOno_CellTextChange(int row, int column) {
    // Only column 2 holds counts, and an edit counts only while a variant is shown and the row
    // exists.
    if (column != 2 || shownVariant_ == 0 || row < 0 || row >= LBlistFirstZAIKOno->ListCount()) return;
    const qint64 count = LBlistFirstZAIKOno->count(row);
    if (shownVariant_ < 0) {
        auto found = newStock_.find(shownVariant_);
        // Held stock is matched by position, so row 0 of the list is the first entry. The new
        // count reaches the database with the save.
        if (found != newStock_.end() && row < found->size()) (*found)[row].count = count;
        return;
    }
    // The edited row's own branch, whichever row is selected.
    const qint32 branch = LBlistFirstZAIKOno->CellTag(row, 1).toInt();
    // A stored variant's count is written at once, without waiting for the save button, so
    // discarding the entries does not take it back.
    const QUBRAresult written = ProdMasterStore::writeOpeningCount(shownVariant_, branch, count);
    if (written.failed()) QUBRAtellUnsaved(written);
}
