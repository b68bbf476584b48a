/*
 * Builds the settings window on four tabs, fills it from the shared settings row and the unit,
 * money kind and tax lists, and writes the settings back when the window closes. The constructor
 * creates each control before Event_Open loads values into them, because the loading dereferences
 * controls on all four tabs. showSettings and editedSettings are the two directions between the
 * row and the controls and have to cover the same fields. There is no save button: closeEvent runs
 * the save and asks the user what to do if it fails. The last tab works differently, as its add
 * buttons insert into their tables at once, so leaving without saving the settings does not take
 * those rows back.
 */
#include "masters/WlegendMasters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAfontList.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "masters/LBcatMoneyMaster.h"
#include "masters/LBnameMaster.h"
#include "masters/LBtaxMaster.h"
#include "masters/LBunitMaster.h"
#include "masters/LegendSettingsStore.h"
#include "masters/PMmonthStep.h"
#include "masters/PMpaperTypeSEIKYU.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMshiten.h"
#include "controls/PMstaff.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"

namespace {

// Tab numbers for page(), place() and label(). They follow the order of the four captions given to
// WmasterFrame in the constructor, so moving a caption means changing the numbers here too.
enum Page { Company = 0, Partner = 1, Product = 2, Master = 3 };

QString numberText(qint32 n) {
    return QString::number(n);
}

// Narrows what QUBRAval makes of the text to 32 bits and sets no limits of its own. A closing day
// typed as 31 goes into the settings as 31, although the hint beside the field says that 28 and
// above count as the month's end.
qint32 fieldNumber(const EFnumINT* field) {
    return qint32(QUBRAval(field->text()));
}

}  // namespace

WlegendMasters::WlegendMasters(QWidget* parent)
    : WmasterFrame({QStringLiteral("環境設定"),
                    QStringLiteral("環 境 設 定"),
                    QStringLiteral("閉じる"),
                    QSize(650, 470),
                    QRect(560, 14, 70, 30),
                    QRect(20, 56, 610, 394),
                    {QStringLiteral("自社情報/印刷内容"), QStringLiteral("取引先初期値"),
                     QStringLiteral("商品/伝票印刷初期値"), QStringLiteral("消費税/単位")}},
                   parent) {
    buildCompanyPage();
    buildPartnerPage();
    buildProductPage();
    buildMasterPage();
    // Has to follow the four build calls: it sets values in controls from the first three pages
    // and loads the lists of the fourth.
    Event_Open();
    // Connected after Event_Open on purpose. Showing the stored font can change the index as well,
    // and that must not count as a choice by the user; fontChosen_ is handed to the save.
    connect(PMfontName, &QComboBox::currentIndexChanged, this, [this] { fontChosen_ = true; });
}

void WlegendMasters::buildCompanyPage() {
    const auto right = Qt::AlignRight;
    label(Company, QStringLiteral("自社名称"), {30, 92, 104, 20}, 12, right);
    EFcompName = place(new EFstring(page(Company)), Company, {138, 91, 317, 22});
    label(Company, QStringLiteral("稼働支店"), {30, 124, 104, 20}, 12, right);
    PMshiten1 = place(new PMshiten(page(Company)), Company, {138, 124, 203, 20});
    label(Company, QStringLiteral("標準入力担当者"), {345, 124, 90, 20}, 12, right);
    PMstaff1 = place(new PMstaff(page(Company)), Company, {438, 124, 185, 20});
    auto* separator1 = place(new QFrame(page(Company)), Company, {25, 154, 601, 2});
    separator1->setFrameShape(QFrame::HLine);
    label(Company, QStringLiteral("納品書メッセージ設定"), {30, 163, 160, 20}, 12, right);
    EFdenMsg = place(new QPlainTextEdit(page(Company)), Company, {200, 161, 412, 24});
    label(Company, QStringLiteral("請求書用紙タイプ"), {30, 192, 104, 20}, 12, right);
    PMpaperTypeSEI = place(new PMpaperTypeSEIKYU(page(Company)), Company, {138, 192, 190, 20});
    label(Company, QStringLiteral("納品書用紙タイプ"), {30, 227, 104, 20}, 12, right);
    // Wide enough for the longest layout's caption, which must not be cut.
    PMpaperTypeUS1 = place(new PMpaperTypeUS(page(Company)), Company, {138, 227, 335, 20});
    label(Company, QStringLiteral("タックシール"), {475, 227, 72, 20}, 12, right);
    EFsealX = place(new EFnumINT(page(Company)), Company, {549, 226, 32, 22}, 0);
    label(Company, QStringLiteral("×"), {581, 227, 10, 20}, 12, Qt::AlignHCenter);
    EFsealY = place(new EFnumINT(page(Company)), Company, {591, 226, 32, 22}, 0);
    auto* separator2 = place(new QFrame(page(Company)), Company, {25, 259, 601, 2});
    separator2->setFrameShape(QFrame::HLine);
    label(Company, QStringLiteral("外部提出書類用自社印刷設定"), {30, 275, 300, 20});
    label(Company, QStringLiteral("↓請求書などに印字される住所つきの会社名を入力してください"),
          {30, 295, 400, 18}, 10);
    EFcompAdd = place(new QPlainTextEdit(page(Company)), Company, {30, 317, 237, 86}, 10);
    label(Company, QStringLiteral("↓請求書などに印字される銀行名をご記入ください"), {290, 343, 330, 18}, 10);
    EFbankName = place(new QPlainTextEdit(page(Company)), Company, {290, 369, 252, 34}, 8);
    PMfontName = place(new QUBRAfontList(page(Company)), Company, {30, 415, 501, 20});
    // A plain text edit normally takes Tab as a character. Here Tab moves on to the next control,
    // so no tab characters are typed into the printed texts.
    for (QPlainTextEdit* e : {EFdenMsg, EFcompAdd, EFbankName}) e->setTabChangesFocus(true);
    // One line high: a scroll bar would take the room of the text.
    EFdenMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Return leads from the seal's first number to the second and from there to the delivery note
    // message. The handler gives false for each key, whether or not it moved the focus.
    EFsealX->setKeyDownHandler([this](const QString& key) {
        if (isReturn(key)) EFsealY->setFocus();
        return false;
    });
    EFsealY->setKeyDownHandler([this](const QString& key) {
        if (isReturn(key)) EFdenMsg->setFocus();
        return false;
    });
}

void WlegendMasters::buildPartnerPage() {
    CBuCustCat = place(new QCheckBox(QStringLiteral("法人"), page(Partner)), Partner, {30, 95, 70, 20});
    label(Partner, QStringLiteral("※取引先におもに「法人」が多い場合，チェックを入れます"),
          {105, 95, 420, 20}, 10);
    auto* customers =
        place(new QGroupBox(QStringLiteral("売上先"), page(Partner)), Partner, {29, 127, 290, 310});
    auto* suppliers =
        place(new QGroupBox(QStringLiteral("仕入先"), page(Partner)), Partner, {331, 127, 290, 310});
    struct Side {
        QGroupBox* box;
        int left;
    };
    // Positions inside a group box are given in the same coordinates as the box itself, not
    // relative to it. The supplier box starts at 331 and is 290 wide, yet its labels are placed at
    // 331 + 6 = 337. Keep to this when adding a row.
    const auto rowLabel = [this](QGroupBox* box, int left, const QString& text, int top) {
        auto* l = place(new QLabel(text, box), Partner, {left + 6, top, 94, 20});
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto hint = [this](QGroupBox* box, int left, int top) {
        place(new QLabel(QStringLiteral("※28以上は末日扱い"), box), Partner, {left + 148, top, 135, 20}, 10);
    };
    // Both boxes share one layout, built once for customers and once for suppliers. The controls
    // start 106 to the right of the box's edge: at 29 + 106 = 135 for customers and 331 + 106 =
    // 437 for suppliers.
    for (const Side& side : {Side{customers, 29}, Side{suppliers, 331}}) {
        const bool u = side.box == customers;
        const int x = side.left + 106;
        QGroupBox* box = side.box;
        rowLabel(box, side.left, QStringLiteral("消費税計上方法"), 167);
        auto* rising = place(new PMtaxRaising(box), Partner, {x, 167, 112, 20});
        rowLabel(box, side.left, QStringLiteral("小数点処理"), 199);
        auto* calc = place(new PMtaxCalc(box), Partner, {x, 199, 112, 20});
        rowLabel(box, side.left, u ? QStringLiteral("売上締日") : QStringLiteral("仕入締日"), 231);
        auto* limit = place(new EFnumINT(box), Partner, {x, 230, 34, 22});
        hint(box, side.left, 231);
        rowLabel(box, side.left, u ? QStringLiteral("入金月") : QStringLiteral("支払月"), 263);
        auto* month = place(new PMmonthStep(box), Partner, {x, 263, 112, 20});
        rowLabel(box, side.left, u ? QStringLiteral("入金日") : QStringLiteral("支払日"), 293);
        auto* day = place(new EFnumINT(box), Partner, {x, 292, 34, 22});
        hint(box, side.left, 293);
        rowLabel(box, side.left, QStringLiteral("明細小数点処理"), 357);
        auto* raise = place(new PMtaxCalc(box), Partner, {x, 357, 112, 20});
        // The fixed price and register mode boxes exist for customers alone. The supplier side
        // leaves the rows at 325 and 389 empty, which keeps the rounding row at 357 level in both
        // boxes.
        if (u) {
            rowLabel(box, side.left, QStringLiteral("単価設定"), 325);
            CBuFixPrice =
                place(new QCheckBox(QStringLiteral("定価(売価)販売"), box), Partner, {x, 325, 150, 20});
            CBusePOSmode = place(new QCheckBox(QStringLiteral("レジモードを優先して使用する"), box), Partner,
                                 {side.left + 40, 389, 240, 20});
            // The loop's local pointers are handed to the members of the side being built. A
            // control added to the shared rows needs an assignment in both branches, or
            // showSettings and editedSettings cannot reach it on one side.
            PMuTaxRising = rising, PMuTaxCalc = calc, EFuLimitDay = limit, PMuMonthStep = month;
            EFuIncomeDay = day, PMuCalcRaise = raise;
        } else {
            PMsTaxRising = rising, PMsTaxCalc = calc, EFsLimitDay = limit, PMsMonthStep = month;
            EFsPayDay = day, PMsCalcRaise = raise;
        }
    }
}

void WlegendMasters::buildProductPage() {
    auto* products =
        place(new QGroupBox(QStringLiteral("商品マスタ初期値"), page(Product)), Product, {30, 100, 290, 342});
    auto* prints =
        place(new QGroupBox(QStringLiteral("伝票印刷初期値"), page(Product)), Product, {332, 100, 290, 342});
    const auto rowLabel = [this](QGroupBox* box, int left, const QString& text, int top) {
        auto* l = place(new QLabel(text, box), Product, {left + 10, top, 120, 20});
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto yes = [this](QGroupBox* box, int left, int top) {
        return place(new QCheckBox(QStringLiteral("する"), box), Product, {left + 140, top, 80, 20});
    };
    rowLabel(products, 30, QStringLiteral("売上時消費税"), 140);
    PMpUtax = place(new PMprodTaxRaising(products), Product, {170, 140, 112, 20});
    rowLabel(products, 30, QStringLiteral("仕入時消費税"), 172);
    PMpStax = place(new PMprodTaxRaising(products), Product, {170, 172, 112, 20});
    const QString calcs[] = {QStringLiteral("上代計算"), QStringLiteral("歩合計算"),
                             QStringLiteral("出荷表示")};
    // Rows are 32 apart, at 204, 236 and 268. The index ties caption, check box and setting
    // together: CBpCalc[0] stands for Pcalc1, so the captions cannot be reordered alone.
    for (int i = 0; i < 3; ++i) {
        rowLabel(products, 30, calcs[i], 204 + 32 * i);
        CBpCalc[i] = yes(products, 30, 204 + 32 * i);
    }
    const QString defs[] = {QStringLiteral("納品書印刷"), QStringLiteral("納品控印刷"),
                            QStringLiteral("金額印刷"),   QStringLiteral("請求書印刷"),
                            QStringLiteral("請求控印刷"), QStringLiteral("出荷票印刷"),
                            QStringLiteral("受領書印刷")};
    // Seven rows from 140 down to 140 + 32 * 6 = 332. CBprintDef[i] belongs to the setting
    // printDef(i + 1), in the order used by showSettings and editedSettings.
    for (int i = 0; i < 7; ++i) {
        rowLabel(prints, 332, defs[i], 140 + 32 * i);
        CBprintDef[i] = yes(prints, 332, 140 + 32 * i);
    }
    place(new QLabel(QStringLiteral("納品/請求/台帳などへの明細備考の印刷"), prints), Product,
          {345, 367, 265, 20});
    PMmemoPrint = place(new QComboBox(prints), Product, {345, 396, 265, 20});
    // The row order carries meaning, since FLGmemoPrint is stored from the index: row 0 (skip
    // remarks starting with a slash) is false and row 1 (print just those) is true.
    PMmemoPrint->addItem(QStringLiteral("/で始まっている備考は印刷しない"));
    PMmemoPrint->addItem(QStringLiteral("/で始まっている備考だけを印刷する"));
    PMmemoPrint->setCurrentIndex(0);
}

void WlegendMasters::buildMasterPage() {
    struct Group {
        QString caption;
        QRect rect;
    };
    auto* units = place(new QGroupBox(QStringLiteral("数量単位"), page(Master)), Master, {30, 100, 170, 340});
    auto* money =
        place(new QGroupBox(QStringLiteral("入金／支払種別"), page(Master)), Master, {212, 100, 170, 340});
    auto* tax = place(new QGroupBox(QStringLiteral("消費税"), page(Master)), Master, {394, 100, 226, 340});
    // Add buttons start disabled because their entry fields are empty. The tax button is switched
    // by taxEntryChanged; the other two are handed to followAddButton together with their field.
    const auto addIn = [this](QGroupBox* box, int left) {
        auto* b = place(new QPushButton(QStringLiteral("追加"), box), Master, {left, 141, 39, 16}, 10);
        b->setEnabled(false);
        return b;
    };
    EFunit = place(new EFstring(units), Master, {45, 135, 90, 22});
    PBaddUnit = addIn(units, 146);
    LBunit = place(new LBunitMaster(units), Master, {45, 171, 140, 255});
    EFcatMoney = place(new EFstring(money), Master, {227, 135, 90, 22});
    PBaddCatMoney = addIn(money, 328);
    LBcatMoney = place(new LBcatMoneyMaster(money), Master, {227, 171, 140, 255});
    EFtaxDate = place(new EFdate(tax), Master, {406, 135, 100, 22});
    EFtaxRate = place(new EFstring(tax), Master, {512, 135, 48, 22});
    // Up to two places before the point and two after, as the rates are kept.
    EFtaxRate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}(\\.\\d{0,2})?")), EFtaxRate));
    PBaddTax = addIn(tax, 570);
    LBtax = place(new LBtaxMaster(tax), Master, {406, 171, 201, 255});
    // The button was created before the list, so the default Tab order would visit it first. These
    // calls, made in chain order, give date, rate, list, button.
    setTabOrder(EFtaxDate, EFtaxRate);
    setTabOrder(EFtaxRate, LBtax);
    setTabOrder(LBtax, PBaddTax);

    followAddButton(EFunit, PBaddUnit);
    followAddButton(EFcatMoney, PBaddCatMoney);
    connect(PBaddUnit, &QPushButton::clicked, this, &WlegendMasters::PBaddUnit_Action);
    connect(PBaddCatMoney, &QPushButton::clicked, this, &WlegendMasters::PBaddCatMoney_Action);
    // Both fields report to the same slot, so the button's state is worked out again whichever of
    // the two was edited last.
    connect(EFtaxDate, &EFdate::textChange, this, &WlegendMasters::taxEntryChanged);
    connect(EFtaxRate, &EFbase::TextChange, this, &WlegendMasters::taxEntryChanged);
    EFtaxDate->setKeyDownHandler([this](const QString& key) {
        if (isReturn(key)) EFtaxRate->setFocus();
        return false;
    });
    EFtaxRate->setKeyDownHandler([this](const QString& key) {
        // click() does nothing on a disabled button, so Return cannot get past the date check in
        // taxEntryChanged.
        if (isReturn(key) && !QUBRAtrimAll(EFtaxRate->text()).isEmpty()) PBaddTax->click();
        return false;
    });
    connect(PBaddTax, &QPushButton::clicked, this, &WlegendMasters::PBaddTax_Action);
}

// Enables the add button when both fields hold something and the date passes QUBRAcheckDateFormat.
// PBaddTax_Action parses the date without testing it again and relies on this condition. The
// format check is reached only with both fields filled.
void WlegendMasters::taxEntryChanged() {
    const QString date = EFtaxDate->text();
    PBaddTax->setEnabled(!QUBRAtrimAll(date).isEmpty() && !QUBRAtrimAll(EFtaxRate->text()).isEmpty() &&
                         QUBRAcheckDateFormat(date));
}

// Loads what the window shows. Branch and staff come from the DruntimeDefUnique record, the rest
// of the settings from the first row of MSTdefParam, which is read again into the program's shared
// copy.
void WlegendMasters::Event_Open() {
    TableObjects& app = Tables();
    // Without such a record a default one stands in, so the codes below can be read either way.
    const DruntimeDefUnique unique = app.DruntimeDefUnique ? *app.DruntimeDefUnique : DruntimeDefUnique();
    PMshiten1->Event_Open();
    PMshiten1->setValue(unique.shitenU_CODE);
    PMstaff1->setWorkingShiten(unique.shitenU_CODE);
    PMstaff1->Event_Open();
    PMstaff1->setValue(unique.staffU_CODE);
    // Settings saved by another workstation since the start take effect here for the whole program.
    app.MSTdefParam->searchInOrder("U_CODE");
    // An empty table gets one default row. The reference on the next line needs it, and
    // editedSettings later starts from the same row.
    if (app.MSTdefParam->dat.isEmpty()) app.MSTdefParam->dat.resize(1);
    // A reference, not a copy: clearing the font name below changes the row that the whole program
    // uses, and showSettings then shows that cleared name.
    DMSTdefParm& settings = app.MSTdefParam->dat[0];
    // A font this workstation lacks prints in the standard font, as after the start-up.
    if (QUBRAcheckExistFont(settings.printerFont) != settings.printerFont) settings.printerFont.clear();
    showSettings(settings);
    LBunit->loadData();
    LBcatMoney->loadData();
    LBtax->loadData();
    tabs()->setCurrentIndex(0);
}

// Puts a settings row into the controls. A field shown by a control needs its line both here and
// in editedSettings: if it is missing here, closing the window replaces the stored value with
// whatever the control held when built.
void WlegendMasters::showSettings(const DMSTdefParm& s) {
    CBuCustCat->setChecked(s.UcustCat);
    PMuTaxRising->setValue(s.Utax1);
    PMuTaxCalc->setValue(s.Utax2);
    EFuLimitDay->setText(numberText(s.UlimitDay));
    PMuMonthStep->setValue(s.UincomeMonth);
    EFuIncomeDay->setText(numberText(s.UincomeDay));
    CBuFixPrice->setChecked(s.UuseFixPrice);
    PMsTaxRising->setValue(s.Stax1);
    PMsTaxCalc->setValue(s.Stax2);
    EFsLimitDay->setText(numberText(s.SlimitDay));
    PMsMonthStep->setValue(s.SpayMonth);
    EFsPayDay->setText(numberText(s.SpayDay));
    PMpUtax->setValue(s.PuTax);
    PMpStax->setValue(s.PsTax);
    const bool calcs[] = {s.Pcalc1, s.Pcalc2, s.Pcalc3};
    for (int i = 0; i < 3; ++i) CBpCalc[i]->setChecked(calcs[i]);
    PMuCalcRaise->setValue(s.UcalcRaise);
    PMsCalcRaise->setValue(s.ScalcRaise);
    const bool defs[] = {s.printDef1, s.printDef2, s.printDef3, s.printDef4,
                         s.printDef5, s.printDef6, s.printDef7};
    for (int i = 0; i < 7; ++i) CBprintDef[i]->setChecked(defs[i]);
    EFcompName->setText(s.printGname);
    EFcompAdd->setPlainText(s.printGadd);
    EFbankName->setPlainText(s.printGbank);
    EFdenMsg->setPlainText(s.printGadvr);
    // Positions outside the rows (written by other means) show the first row.
    const auto position = [](QComboBox* popup, int row) {
        // With five rows, a stored 7 or -1 shows row 0. The index is read back on closing, so
        // editedSettings then returns 0 in place of the stored number.
        popup->setCurrentIndex(row >= 0 && row < popup->count() ? row : 0);
    };
    position(PMpaperTypeUS1, s.paperTypeUS);
    position(PMpaperTypeSEI, s.UDpaperType);
    EFsealX->setText(numberText(s.sealX));
    EFsealY->setText(numberText(s.sealY));
    PMmemoPrint->setCurrentIndex(s.FLGmemoPrint ? 1 : 0);
    CBusePOSmode->setChecked(s.POSflgUstart);
    PMfontName->setValue(s.printerFont);
}

// Collects the settings as the controls now show them, without touching the shared row. It starts
// from a copy of that row so that fields without a control here keep their values; value(0) yields
// a default row if the table is empty.
DMSTdefParm WlegendMasters::editedSettings() const {
    DMSTdefParm s = Tables().MSTdefParam->dat.value(0);
    s.UcustCat = CBuCustCat->isChecked();
    s.printGname = EFcompName->text();
    s.printGadd = EFcompAdd->toPlainText();
    s.printGbank = EFbankName->toPlainText();
    s.printGadvr = EFdenMsg->toPlainText();
    s.Utax1 = PMuTaxRising->getValue();
    s.Utax2 = PMuTaxCalc->getValue();
    s.UlimitDay = fieldNumber(EFuLimitDay);
    s.UincomeMonth = PMuMonthStep->getValue();
    s.UincomeDay = fieldNumber(EFuIncomeDay);
    s.UuseFixPrice = CBuFixPrice->isChecked();
    s.Stax1 = PMsTaxRising->getValue();
    s.Stax2 = PMsTaxCalc->getValue();
    s.SlimitDay = fieldNumber(EFsLimitDay);
    s.SpayMonth = PMsMonthStep->getValue();
    s.SpayDay = fieldNumber(EFsPayDay);
    s.PuTax = PMpUtax->getValue();
    s.PsTax = PMpStax->getValue();
    s.UcalcRaise = PMuCalcRaise->getValue();
    s.ScalcRaise = PMsCalcRaise->getValue();
    s.Pcalc1 = CBpCalc[0]->isChecked();
    s.Pcalc2 = CBpCalc[1]->isChecked();
    s.Pcalc3 = CBpCalc[2]->isChecked();
    // Pointers into the copy let the loop write the seven separate fields by index, in the same
    // order as the array in showSettings.
    bool* defs[] = {&s.printDef1, &s.printDef2, &s.printDef3, &s.printDef4,
                    &s.printDef5, &s.printDef6, &s.printDef7};
    for (int i = 0; i < 7; ++i) *defs[i] = CBprintDef[i]->isChecked();
    s.paperTypeUS = PMpaperTypeUS1->currentIndex();
    s.UDpaperType = PMpaperTypeSEI->currentIndex();
    s.sealX = fieldNumber(EFsealX);
    s.sealY = fieldNumber(EFsealY);
    s.printerFont = PMfontName->getValue();
    s.FLGmemoPrint = PMmemoPrint->currentIndex() != 0;
    s.POSflgUstart = CBusePOSmode->isChecked();
    return s;
}

// Hands the edited settings to LegendSettingsStore, with branch and staff passed beside them
// because they are not part of the settings row. The result goes back to closeEvent, which decides
// whether the window may close.
QUBRAresult WlegendMasters::saveCurrentData() {
    const QUBRAresult done =
        LegendSettingsStore::save(editedSettings(), fontChosen_, PMshiten1->getValue(), PMstaff1->getValue());
    // A failure already marked as reported is not told a second time.
    if (done.failed() && !done.reported()) QUBRAmsgBox(done.message());
    return done;
}

// Saves first and asks only if that failed. The answer 1 closes without saving; with any other
// answer the window stays open with its entries, and the next attempt to close saves again.
void WlegendMasters::closeEvent(QCloseEvent* event) {
    // While the settings cannot be written (the server gone, the file's folder read-only)
    // the user may still leave, knowingly, or the program could never be closed.
    if (saveCurrentData().failed() &&
        QUBRAdialogSheet::shared().mainLoop(
            QString(), QStringLiteral("設定を保存できませんでした。\n保存せずに閉じますか？"),
            QStringLiteral("閉じる"), QStringLiteral("戻る"), QString()) != 1) {
        // Leaves before windowClosed, so the application is not told that a window still on screen
        // has gone.
        event->ignore();
        return;
    }
    App().windowClosed(AppButton::legendMasters);
    WmasterFrame::closeEvent(event);
}

void WlegendMasters::PBaddUnit_Action() {
    DMSTunit unit;
    unit.Name = EFunit->text();
    // The insert runs while the arguments are evaluated, so the list that nameAdded reloads is
    // read after the attempt to add the unit.
    nameAdded(Tables().MSTunit->insertRecord(unit, {&DMSTunit::Name}), EFunit, LBunit);
}

void WlegendMasters::PBaddCatMoney_Action() {
    DMSTcatMoney kind;
    kind.name = EFcatMoney->text();
    nameAdded(Tables().MSTcatMoney->insertRecord(kind, {&DMSTcatMoney::name}), EFcatMoney, LBcatMoney);
}

// Shared ending of the unit and money kind buttons. The list is reloaded after a failure as well,
// and the focus returns to the field so that several names can be entered in a row.
void WlegendMasters::nameAdded(const QUBRAresult& r, EFstring* field, LBnameMaster* list) {
    list->loadData();
    field->setFocus();
    // A failed add has been told; the name stays for another try.
    if (r.ok()) field->clear();
}

// Adds a tax rate together with the day it starts. The list is reloaded whether or not the insert
// worked, but the fields are emptied only on success, so a refused entry can be corrected.
void WlegendMasters::PBaddTax_Action() {
    DMSTtax period;
    // QUBRAmakeDateFormat has to give the ISO form, such as 2030-04-01, or fromString returns an
    // invalid date. The period starts at midnight of that day.
    period.startDate =
        QDateTime(QDate::fromString(QUBRAmakeDateFormat(EFtaxDate->text()), Qt::ISODate), QTime(0, 0));
    period.rate = LBtaxMaster::rateText(EFtaxRate->text()).toDouble();
    const QUBRAresult r = Tables().MSTtax->insertRecord(period, {&DMSTtax::startDate, &DMSTtax::rate});
    LBtax->loadData();
    if (r.ok()) {
        EFtaxDate->clear();
        EFtaxRate->clear();
    }
    // Back to the date rather than the rate, as the next entry begins there.
    EFtaxDate->setFocus();
}
