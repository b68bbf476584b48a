/*
 * Edits one product, or enters a new one when the code is below 1, and saves when the window
 * closes. openFor() makes and shows an editor, and start() has setInitialData() fill the controls
 * from the record or the default settings. fromControls() turns the controls back into a record,
 * once right after loading as a snapshot and again at closing, so an untouched product is not
 * written. closeEvent() chooses between asking, saving and writing nothing, and a visible product
 * list is then told which row to refresh. The price and model number handlers work while the
 * window is open.
 */
#include "masters/WprodMasterEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "lib/MmainMenuBar.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "controls/EFcustS.h"
#include "masters/LBprodMaster.h"
#include "masters/LBprodSellBuyList.h"
#include "masters/LBstartZAIKO.h"
#include "controls/PMcatProd2.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMunit.h"
#include "masters/ProdMasterStore.h"
#include "masters/ProdModelStop.h"
#include "masters/ProdPricing.h"
#include "masters/WprodMaster.h"

namespace {

// The part after the semicolon is the form for negative amounts. Loaded prices use this mask; a
// price worked out from a rate gets a plainer one in EFuPrice2_LostFocus.
constexpr QStringView kPrice = u"###,###,##0.00;-###,###,##0.00";

// The text a save stores: half-width, without blanks at either end.
QString stored(const QString& text) {
    return QUBRAzenToHan(text).trimmed();
}

// One set of captions serves all editors. As a static inside a function it is made on first use,
// so it can be set at any point before an editor is built.
WprodMasterEdit::Captions& installedCaptions() {
    static WprodMasterEdit::Captions c;
    return c;
}

}  // namespace

WprodMasterEdit::WprodMasterEdit(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("商品マスタ"), {800, 480}, QColor(0xE6, 0xFF, 0xE6));

    // A figure (the discount, the code) is drawn smaller where its box is too narrow, never cut.
    auto label = [](QWidget* parent, const QString& text, QRect place, bool right) {
        QLabel* l = new QUBRAfitLabel(text, parent);
        l->setGeometry(place);
        if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    label(this, QStringLiteral("商品名"), {20, 16, 59, 20}, false);
    EFprodName = new EFstring(this);
    EFprodName->setGeometry(91, 14, 300, 22);
    label(this, QStringLiteral("よみかな"), {20, 52, 59, 20}, false);
    EFyomikana = new EFstring(this);
    EFyomikana->setGeometry(91, 48, 300, 22);
    PBreturn = new QPushButton(QStringLiteral("閉じる"), this);
    PBreturn->setGeometry(710, 14, 70, 30);
    PBreturn->setAutoDefault(false);
    STprodU_CODE = label(this, QStringLiteral("-"), {663, 56, 117, 20}, true);
    TPmain = new QTabWidget(this);
    TPmain->setGeometry(20, 84, 760, 376);
    auto* general = new QWidget;
    auto* sold = new QWidget;
    auto* bought = new QWidget;
    TPmain->addTab(general, QStringLiteral("一般設定"));
    TPmain->addTab(sold, QStringLiteral("売履歴"));
    TPmain->addTab(bought, QStringLiteral("買履歴"));

    // Places are the window's; a page starts below the tabs.
    const auto at = [](int left, int top, int w, int h) { return QRect(left - 22, top - 112, w, h); };
    const auto caption = [&](const QString& text, int left, int top) {
        return label(general, text, at(left, top, 77, 20), true);
    };
    // A field of the first page with its caption to its left.
    const auto field = [&]<class T>(T* control, const QString& text, int captionTop, int top, int w) {
        // The caption is 77 wide from 40 and ends at 117, which leaves a gap of 12 before the
        // control at 129.
        caption(text, 40, captionTop);
        control->setGeometry(at(129, top, w, 22));
        return control;
    };
    const Captions& words = installedCaptions();
    // Through at(), the window place (40, 118) becomes (18, 6) on the page.
    caption(words.category, 40, 118);
    PMp_cat1 = new PMcatProd(general);
    PMp_cat1->setGeometry(at(129, 118, 250, 22));
    EFkataban = field(new EFstring(general), QStringLiteral("型番"), 152, 150, 153);
    EFuPrice1 = field(new EFnumDBL(general), QStringLiteral("定価"), 184, 182, 100);
    EFuPrice2 = field(new EFnumDBL(general), QStringLiteral("売価"), 218, 216, 100);
    // Shows the discount beside the selling price: that field runs from 129 to 229, and 12 further
    // is 241.
    STsellPrice = label(general, QString(), at(241, 216, 165, 20), false);
    STsellPrice->setStyleSheet(QStringLiteral("color:#0000FF;"));
    PMunit1 = field(new PMunit(general), QStringLiteral("単位"), 250, 250, 100);
    PMprodTaxRaisingU = field(new PMprodTaxRaising(general), QStringLiteral("売上時消費税"), 282, 282, 100);
    EFcust1 = field(new EFcustS(general), QStringLiteral("仕入先"), 314, 314, 249);
    EFsPrice = field(new EFnumDBL(general), QStringLiteral("仕入金額"), 350, 348, 100);
    PMprodTaxRaisingS = field(new PMprodTaxRaising(general), QStringLiteral("仕入時消費税"), 382, 382, 100);
    EFshortName = field(new EFstring(general), QStringLiteral("略称"), 414, 414, 249);
    SThdmrMemo1 = label(general, words.modelNote, at(294, 158, 173, 20), false);
    SThdmrMemo1->setStyleSheet(QStringLiteral("color:#FF0000;"));
    QUBRAsetScreenFont(SThdmrMemo1, 10);
    CBhaiban = new QCheckBox(QStringLiteral("廃番"), general);
    CBhaiban->setGeometry(at(479, 118, 55, 20));
    CBnoNEBIKIforPOS = new QCheckBox(QStringLiteral("レジモードの時値引対象にしない"), general);
    CBnoNEBIKIforPOS->setGeometry(at(546, 118, 219, 20));
    LBlistFirstZAIKOno = new LBstartZAIKO(general);
    LBlistFirstZAIKOno->setGeometry(at(479, 150, 286, 116));
    label(general, words.category2, at(390, 277, 77, 20), true);
    PMp_cat2_1 = new PMcatProd2(general);
    PMp_cat2_1->setGeometry(at(479, 277, 250, 22));
    label(general, words.category3, at(390, 309, 77, 20), true);
    PMp_cat2_2 = new PMcatProd2(general);
    PMp_cat2_2->setGeometry(at(479, 309, 250, 22));
    label(general, QString(), at(390, 341, 77, 20), true);
    PMp_cat2_3 = new PMcatProd2(general);
    PMp_cat2_3->setGeometry(at(479, 341, 250, 22));
    label(general, words.memo, at(390, 379, 77, 20), true);
    EFmemo = new QPlainTextEdit(general);
    EFmemo->setGeometry(at(479, 376, 286, 76));
    EFmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmemo->setTabChangesFocus(true);
    // The stop box then speaks for all products of the model. Its longer text would not fit the
    // width of 55 set above, hence adjustSize.
    if (ProdModelStop::byModel()) {
        CBhaiban->setText(QStringLiteral("取停（同一型番の商品が同時変更）"));
        CBhaiban->adjustSize();
    }

    // Both histories use one list class; loadData's second argument tells sales from purchases.
    // The first column has width 0 in both, and in the purchase list the last one too, so those
    // columns take no room.
    LBlistProdSellHist = new LBprodSellBuyList(sold);
    LBlistProdSellHist->setGeometry(at(35, 128, 730, 320));
    LBlistProdSellHist->setColumnWidths(QStringLiteral("0,85,75,*,90,90,90,90"));
    LBlistProdBuyHist = new LBprodSellBuyList(bought);
    LBlistProdBuyHist->setGeometry(at(35, 128, 730, 320));
    LBlistProdBuyHist->setColumnWidths(QStringLiteral("0,85,75,*,90,90,90,0"));

    // These boxes are never shown or clicked; they carry product flags from loading to saving.
    // setInitialData sets them and fromControls reads them back, so without them a save would lose
    // the stored flags.
    auto hidden = [this](const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setGeometry(900, 560, 80, 20);
        b->hide();
        b->setEnabled(false);
        return b;
    };
    CBbuai = hidden(QStringLiteral("歩合計算"));
    CBjyoudai = hidden(QStringLiteral("上代計算"));
    CBsyukka = hidden(QStringLiteral("出荷案内"));
    CBtanaDisp = hidden(QStringLiteral("棚卸表示"));
    CBtanaPrint = hidden(QStringLiteral("棚卸印刷"));
    CBdaichoPrint = hidden(QStringLiteral("台帳印刷"));
    CBdaichoDisp = hidden(QStringLiteral("台帳表示"));

    setTabOrder(EFprodName, EFyomikana);
    setTabOrder(EFyomikana, PBreturn);
    QWidget* order[] = {PMp_cat1,           EFkataban,       EFuPrice1,  EFuPrice2,         PMunit1,
                        PMprodTaxRaisingU,  EFcust1,         EFsPrice,   PMprodTaxRaisingS, EFshortName,
                        CBhaiban,           PMp_cat2_1,      PMp_cat2_2, PMp_cat2_3,        EFmemo,
                        LBlistFirstZAIKOno, CBnoNEBIKIforPOS};
    // Starts at 1 because each step joins a control to the one before it.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Return carries the focus from field to field.
    const auto chain = [](EFbase* from, std::function<QWidget*()> to) {
        // The target is a function asked at the key press, not a fixed widget, so it can depend on
        // the page then shown. A null target leaves the focus where it is.
        from->setKeyDownHandler([to](const QString& key) {
            if (QUBRAisReturnKey(key))
                if (QWidget* w = to()) w->setFocus();
            return false;
        });
    };
    chain(EFprodName, [this] { return EFyomikana; });
    // The model number is on the first page; while a history page is shown it cannot be reached,
    // so Return goes back to the product name.
    chain(EFyomikana, [this]() -> QWidget* { return TPmain->currentIndex() == 0 ? EFkataban : EFprodName; });
    chain(EFkataban, [this] { return EFuPrice1; });
    chain(EFuPrice1, [this] { return EFuPrice2; });
    // Return passes over the unit and tax popups, which the tab order above does include.
    chain(EFuPrice2, [this] { return EFcust1; });
    chain(EFcust1, [this] { return EFsPrice; });
    chain(EFsPrice, [this] { return EFshortName; });
    chain(EFshortName, [this] { return EFmemo; });
    // Choosing in one of these popups moves the focus on to the next field to type in. Presetting
    // them during loading does the same, which is why start() sets the focus last.
    connect(PMp_cat1, &QComboBox::currentIndexChanged, this, [this] { EFkataban->setFocus(); });
    connect(PMprodTaxRaisingU, &QComboBox::currentIndexChanged, this, [this] { EFcust1->setFocus(); });
    connect(PMprodTaxRaisingS, &QComboBox::currentIndexChanged, this, [this] { EFshortName->setFocus(); });
    connect(PMp_cat2_3, &QComboBox::currentIndexChanged, this, [this] { EFmemo->setFocus(); });
    // The two handlers work together: leaving the field may replace a rate by a price, and that
    // new text fires textChanged, which refreshes the discount.
    connect(EFuPrice2, &EFbase::LostFocus, this, &WprodMasterEdit::EFuPrice2_LostFocus);
    connect(EFuPrice2, &QLineEdit::textChanged, this, &WprodMasterEdit::EFuPrice2_TextChange);
    connect(EFprodName, &EFbase::LostFocus, this, &WprodMasterEdit::EFprodName_LostFocus);
    connect(PBreturn, &QPushButton::clicked, this, &QWidget::close);
    // clicked comes from the user and not from setChecked, so neither loading nor the step back in
    // CBhaiban_Action starts the question.
    if (ProdModelStop::byModel())
        connect(CBhaiban, &QCheckBox::clicked, this, &WprodMasterEdit::CBhaiban_Action);
    // The menu command clicks the button, so it ends in the same closeEvent as every other way of
    // closing.
    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        PBreturn->click();
        return true;
    });

    // The popups fill themselves before the loading presets them.
    PMp_cat1->Event_Open();
    PMp_cat2_1->Event_Open();
    PMp_cat2_2->Event_Open();
    PMp_cat2_3->Event_Open();
    PMunit1->Event_Open();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves 80 free on the screen but never goes below the designed 800 by 480. An available
        // area of 1366 by 768 gives 1286 by 688; one of 800 by 600 gives 800 by 520.
        setMaximumSize(std::max(800, area.width() - 80), std::max(480, area.height() - 80));
    }
}

// The constructor reads the captions, so a change reaches editors made afterwards and not those
// already open.
void WprodMasterEdit::setCaptions(Captions words) {
    installedCaptions() = std::move(words);
}

WprodMasterEdit::Captions WprodMasterEdit::captions() {
    return installedCaptions();
}

// Each call makes a new editor. A failed load closes it inside start(), which sets closed_.
// Deletion on close is deferred by Qt, so the member can still be read here, and the caller gets
// null instead of a dying window.
WprodMasterEdit* WprodMasterEdit::openFor(int prodU_CODE) {
    auto* editor = new WprodMasterEdit;
    editor->show();
    editor->start(prodU_CODE);
    return editor->closed_ ? nullptr : editor;
}

// Counts the window as open, loads it and sets the first focus. counted_ notes that the counter
// was raised, so that closeEvent lowers it only then.
void WprodMasterEdit::start(int prodU_CODE) {
    editU_CODE_ = prodU_CODE;
    ++App().WINcounter;
    counted_ = true;
    // While this is set, CBhaiban_Action does nothing.
    FLGinInitial = true;
    const bool loaded = setInitialData();
    FLGinInitial = false;
    if (!loaded) {
        close();
        return;
    }
    // Codes are padded to seven digits: 123 shows as 0000123, and a longer code is not cut. A new
    // product has no code yet and shows none.
    STprodU_CODE->setText(prodU_CODE < 1 ? QString() : QString::number(prodU_CODE).rightJustified(7, u'0'));
    EFprodName->setFocus();
    EFprodName->selectAll();
}

// Fills the controls and takes the snapshots; false means there is no usable record and the window
// must close.
bool WprodMasterEdit::setInitialData() {
    if (editU_CODE_ < 1) {
        // Without a loaded settings row a default-made one is used, so a new product can be
        // entered all the same.
        const DMSTdefParm settings = Tables().MSTdefParam && !Tables().MSTdefParam->dat.isEmpty()
                                         ? Tables().MSTdefParam->dat[0]
                                         : DMSTdefParm();
        PMp_cat1->setValue(1);
        PMunit1->setValue(0);
        PMprodTaxRaisingU->setValue(settings.PuTax);
        PMprodTaxRaisingS->setValue(settings.PsTax);
        EFcust1->setCustData(0, QString());
        CBjyoudai->setChecked(settings.Pcalc1);
        CBbuai->setChecked(settings.Pcalc2);
        CBsyukka->setChecked(settings.Pcalc3);
        // The settings have no say in these four flags; they start switched on for a new product.
        for (QCheckBox* b : {CBtanaDisp, CBtanaPrint, CBdaichoDisp, CBdaichoPrint}) b->setChecked(true);
        PMp_cat2_1->setValue(0);
        PMp_cat2_2->setValue(0);
        PMp_cat2_3->setValue(0);
        setWindowTitle(QStringLiteral("商品新規登録"));
    } else {
        MSTprod table;
        // Within this branch the name stored means the record read, not the text function at the
        // top.
        const std::optional<DMSTprod> stored = table.recordOf(editU_CODE_);
        if (!stored) {
            // Two failures are told apart here. With recordCount below 2 nothing is said yet:
            // closeEvent looks again, finds no record and tells the user that the product was
            // deleted elsewhere. With 2 or more the message appears here, and loadFailed_ makes
            // closeEvent skip both the second message and the saving.
            if (table.recordCount < 2) return false;
            loadFailed_ = true;
            QUBRAdialogSheet::shared().mainLoop(
                QString(),
                QStringLiteral("データが不正です。保守契約をされているお客さまは開発元にご連絡ください"),
                QStringLiteral("はい"), QString(), QString());
            return false;
        }
        const DMSTprod& p = *stored;
        EFprodName->setText(p.Name);
        EFyomikana->setText(p.yomikana);
        PMp_cat1->setValue(p.PcatU_CODE);
        EFkataban->setText(p.kataban);
        // The list price goes in before the selling price, because setting the latter fires
        // EFuPrice2_TextChange, which works out the discount from both fields.
        EFuPrice1->setText(QUBRAformat::number(p.Uprice1, kPrice));
        EFuPrice2->setText(QUBRAformat::number(p.Uprice2, kPrice));
        PMunit1->setValue(p.unitU_CODE);
        PMprodTaxRaisingU->setValue(p.UtaxRise);
        // If the supplier's record is not found, the field gets code 0 and an empty name. The
        // snapshot is taken after this, so the difference from the record does not by itself cause
        // a save.
        if (const std::optional<DMSTcust> supplier = MSTcust().recordOf(p.ScustU_CODE))
            EFcust1->setCustData(p.ScustU_CODE, supplier->name);
        else
            EFcust1->setCustData(0, QString());
        EFsPrice->setText(QUBRAformat::number(p.Sprice, kPrice));
        PMprodTaxRaisingS->setValue(p.StaxRise);
        EFshortName->setText(p.shortName);
        CBhaiban->setChecked(p.FLGretire);
        CBjyoudai->setChecked(p.FLGjyoudai);
        CBbuai->setChecked(p.FLGbuai);
        CBsyukka->setChecked(p.FLGsyukka);
        CBtanaDisp->setChecked(p.FLGtanaoroshiDSP);
        CBtanaPrint->setChecked(p.FLGtanaoroshiPRT);
        CBdaichoDisp->setChecked(p.FLGdaichoDSP);
        CBdaichoPrint->setChecked(p.FLGdaichoPRT);
        CBnoNEBIKIforPOS->setChecked(p.FLGnoNEBIKIforPOS);
        PMp_cat2_1->setValue(p.PcatU_CODE2);
        PMp_cat2_2->setValue(p.PcatU_CODE3);
        PMp_cat2_3->setValue(p.PcatU_CODE4);
        EFmemo->setPlainText(p.Memo);
        setWindowTitle(QStringLiteral("商品編集"));
    }
    // For a new product the code is still below 1 here, and the three lists are loaded with it all
    // the same.
    LBlistFirstZAIKOno->loadData(editU_CODE_);
    LBlistProdSellHist->loadData(editU_CODE_, true);
    LBlistProdBuyHist->loadData(editU_CODE_, false);
    // What closing unchanged would write: the same again, so nothing is.
    shownProduct_ = fromControls();
    shownStock_ = LBlistFirstZAIKOno->stock();
    return true;
}

// Builds the record both for the snapshot and for saving. Using one path for both matters:
// trimming and half-width conversion may change a loaded text, and comparing with the raw record
// would then find an edit where the user made none. A field added to the product must be set here
// and in setInitialData.
DMSTprod WprodMasterEdit::fromControls() const {
    DMSTprod p;
    p.U_CODE = editU_CODE_;
    p.FLGbuai = CBbuai->isChecked();
    p.FLGdaichoDSP = CBdaichoDisp->isChecked();
    p.FLGdaichoPRT = CBdaichoPrint->isChecked();
    p.FLGjyoudai = CBjyoudai->isChecked();
    p.FLGretire = CBhaiban->isChecked();
    p.FLGsyukka = CBsyukka->isChecked();
    p.FLGtanaoroshiDSP = CBtanaDisp->isChecked();
    p.FLGtanaoroshiPRT = CBtanaPrint->isChecked();
    // When stopping goes by model, the model number is stored in the key form that CBhaiban_Action
    // uses for counting and applying, so the same spelling serves both.
    p.kataban = ProdModelStop::byModel() ? ProdModelStop::key(EFkataban->text()) : stored(EFkataban->text());
    p.Name = stored(EFprodName->text());
    p.yomikana = stored(EFyomikana->text());
    p.shortName = stored(EFshortName->text());
    p.Memo = stored(EFmemo->toPlainText());
    p.unitU_CODE = PMunit1->getValue();
    p.PcatU_CODE = PMp_cat1->getValue();
    p.PcatU_CODE2 = PMp_cat2_1->getValue();
    p.PcatU_CODE3 = PMp_cat2_2->getValue();
    p.PcatU_CODE4 = PMp_cat2_3->getValue();
    // The supplier is taken from the code the field holds, not from the name shown in it.
    p.ScustU_CODE = EFcust1->custU_CODE;
    p.Sprice = ProdPricing::read(EFsPrice->text()).toDouble();
    p.StaxRise = PMprodTaxRaisingS->getValue();
    p.Uprice1 = ProdPricing::read(EFuPrice1->text()).toDouble();
    p.Uprice2 = ProdPricing::read(EFuPrice2->text()).toDouble();
    p.UtaxRise = PMprodTaxRaisingU->getValue();
    // Name A, reading B and model number C give /A/B/C/ before the conversion. The slashes keep
    // the end of one part from running into the start of the next.
    p.X_searchStr = QUBRAmakeSearchStr(u'/' + EFprodName->text() + u'/' + EFyomikana->text() + u'/' +
                                       EFkataban->text() + u'/');
    p.FLGnoNEBIKIforPOS = CBnoNEBIKIforPOS->isChecked();
    return p;
}

// Saves a new product and adds its row to the list window. unsettledKey_ belongs to this window,
// so another try after a failed save passes the same member again. The key in the result is the
// new product's code.
QUBRAresult WprodMasterEdit::saveNewData() {
    const QUBRAresult saved =
        ProdMasterStore::saveNewOnce(fromControls(), LBlistFirstZAIKOno->stock(), unsettledKey_);
    if (saved.ok()) showInProductList(int(saved.key()), true);
    return saved;
}

void WprodMasterEdit::saveEditData() {
    const DMSTprod product = fromControls();
    const QVector<ProdOpeningStock> stock = LBlistFirstZAIKOno->stock();
    // Product and opening stock are both compared with what was shown after loading. If neither
    // has changed, nothing is written and the list row stays as it is.
    if (ProdMasterStore::sameEdit(product, stock, shownProduct_, shownStock_)) return;
    if (ProdMasterStore::saveEdit(product, stock).ok()) showInProductList(editU_CODE_, false);
}

void WprodMasterEdit::showInProductList(int code, bool append) {
    // The list window may be closed or never opened, and then there is nothing to update. append
    // is true for a new product and false for a row to be refreshed.
    if (auto* list = qobject_cast<WprodMaster*>(App().WINprodMaster.data()); list && list->isVisible())
        list->LBlist->dispOneLineForEditOrAdd(code, append);
}

void WprodMasterEdit::closeEvent(QCloseEvent* event) {
    // A window that has already gone through closing accepts a further close event without asking
    // or saving again.
    if (closed_) {
        event->accept();
        return;
    }
    // Set before any of the dialogs below, and taken back only where the window stays open.
    closed_ = true;
    if (counted_) --App().WINcounter;
    if (loadFailed_) {
        // Nothing was loaded into the fields: nothing is written.
    } else if (editU_CODE_ < 1) {
        // The tests run in this order: a blank name drops the entry without a question, only
        // answer 1 ("はい") tries to save, and only a failed save keeps the window. A refusal falls
        // through to the normal closing.
        if (!QUBRAtrimAll(EFprodName->text()).isEmpty() &&
            QUBRAdialogSheet::shared().mainLoop(
                QString(), QStringLiteral("この新しい商品データを保存しますか？"), QStringLiteral("はい"),
                QStringLiteral("いいえ"), QString()) == 1 &&
            saveNewData().failed()) {
            // The library has told why; the window stays with what was typed, and closing
            // it again asks again ("いいえ" then drops the entry).
            closed_ = false;
            // Undoes the step down above, since the window stays open: a counter of 3 went to 2
            // and returns to 3. counted_ is still true, so the next close lowers it again.
            if (counted_) ++App().WINcounter;
            event->ignore();
            return;
        }
    } else if (!MSTprod().recordOf(editU_CODE_)) {
        QUBRAdialogSheet::shared().mainLoop(
            QString(), QStringLiteral("指定された商品は別のコンピュータによって削除されていました"),
            QStringLiteral("はい"), QString(), QString());
    } else {
        saveEditData();
    }
    QUBRAwindow::closeEvent(event);
    // Accepted after the base class has run, so the window closes whatever state that left the
    // event in.
    event->accept();
}

void WprodMasterEdit::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

// Fits the controls to the window with the margins the constructor uses. At 800 by 480 the tab
// panel gets 760 by 480 - 20 - 84 = 376 and the history lists get 730 by 320, the sizes set there.
// The other controls on the first page keep their places.
void WprodMasterEdit::resizeWindow() {
    const int w = width(), h = height();
    PBreturn->move(w - 20 - PBreturn->width(), PBreturn->y());
    STprodU_CODE->move(w - 20 - STprodU_CODE->width(), STprodU_CODE->y());
    TPmain->resize(w - 40, h - 20 - TPmain->y());
    LBlistProdSellHist->resize(w - 70, h - 160);
    LBlistProdBuyHist->resize(w - 70, h - 160);
}

// Lets the user type a rate in the selling price field: rateToPrice decides from both prices
// whether the entry is one, and only then is the text replaced. The calculation code comes from
// the default settings, or is 0 without a settings row.
void WprodMasterEdit::EFuPrice2_LostFocus() {
    QUBRAcurrency price;
    const int code = Tables().MSTdefParam && !Tables().MSTdefParam->dat.isEmpty()
                         ? Tables().MSTdefParam->dat[0].UcalcRaise
                         : 0;
    if (ProdPricing::rateToPrice(ProdPricing::read(EFuPrice2->text()), ProdPricing::read(EFuPrice1->text()),
                                 code, &price))
        EFuPrice2->setText(QUBRAformat::number(price, u"######0;-######0;0"));
}

// Runs on every change of the selling price text, also while loading, and works from the texts of
// both price fields.
void WprodMasterEdit::EFuPrice2_TextChange() {
    STsellPrice->setText(ProdPricing::discountAfterEdit(ProdPricing::read(EFuPrice1->text()),
                                                        ProdPricing::read(EFuPrice2->text())));
}

void WprodMasterEdit::EFprodName_LostFocus() {
    // Only a blank short name is filled in, so one that the user typed or that was loaded is kept.
    if (QUBRAtrimAll(EFshortName->text()).isEmpty()) EFshortName->setText(makeShortName(EFprodName->text()));
}

// Stops or resumes all products of the model after asking; connected only when stopping goes by
// model. The click has already switched the box, so isChecked gives the state the user wants.
void WprodMasterEdit::CBhaiban_Action() {
    if (FLGinInitial) return;
    const bool stop = CBhaiban->isChecked();
    const QString key = ProdModelStop::key(EFkataban->text());
    // Without a model number there is no group to change. The box keeps its new state, which then
    // counts for this product alone when it is saved.
    if (key.isEmpty()) {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), ProdModelStop::noModelMessage(),
                                            QStringLiteral("はい"), QString(), QString());
        return;
    }
    // The wording depends on whether the product is new, how many products have the key and which
    // way the box went. An empty text means there is nothing to ask, and nothing is applied to the
    // others.
    const QString question = ProdModelStop::question(editU_CODE_ < 1, ProdModelStop::count(key), stop);
    if (question.isEmpty()) return;
    QUBRAseam::beep();
    // The first button is "やめる", so answer 1 gives up and puts the box back.
    if (QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), question, QStringLiteral("やめる"),
                                            QStringLiteral("はい"), QString()) == 1) {
        CBhaiban->setChecked(!stop);  // a change by code: no click, no second question
        return;
    }
    // A failure has been reported; the box keeps its state for this product's own save.
    ProdModelStop::apply(key, stop).ignore();
}
