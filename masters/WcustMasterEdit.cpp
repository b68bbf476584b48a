/*
 * Edits one customer or supplier, new or stored, and saves it as the window closes; there is no
 * separate save command. start() takes the code, fills the controls and, if that worked, loads the
 * two lists of slip lines and counts the window as open. form() and setForm() carry the values
 * between the controls and a CustEditForm. For a stored row closeEvent() compares form() with the
 * copy in shown and writes only a difference. The flags loadFailed, started_ and closing_ tell
 * closeEvent() what there is to save, to count down and to pass straight on.
 */
#include "masters/WcustMasterEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <utility>

#include "lib/MmainMenuBar.h"
#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAnumberValidator.h"
#include "lib/QUBRApagePlacer.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAtext.h"
#include "masters/CustStore.h"
#include "masters/LBcustMaster.h"
#include "controls/PMstaff.h"
#include "masters/WcustMaster.h"
#include "controls/LBbeforeMeisai.h"
#include "masters/PMmonthStep.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"

namespace {

// The values are tab indexes: createControls() adds the tabs in this order and setCurrentIndex()
// is called with them, so the names here and the tabs there must change together.
enum Page { kGeneral = 0, kSales = 1, kPurchase = 2, kSalesLines = 3, kPurchaseLines = 4 };

const QString kDeletedElsewhere =
    QStringLiteral("指定された取引先は別のコンピュータによって削除されていました");

// A fixed text of the window. Places are measured from the window's corner for every page, not
// from the page: the tabs begin at 84 and the first texts on them stand at 128 or lower.
struct Text {
    int page;  // -1: on the window
    int left, top, width, height;
    const char* text;
    // Label is set to the right against its field, Hint is small, blue and set to the left, Plain
    // is set to the left in the usual font.
    enum Kind { Label, Hint, Plain } kind;
};

const Text kTexts[] = {
    {-1, 20, 16, 59, 20, "取引先名", Text::Label},
    {-1, 20, 50, 59, 20, "よみかな", Text::Label},
    {kGeneral, 27, 131, 52, 20, "担当者", Text::Label},
    {kGeneral, 27, 163, 52, 20, "〒", Text::Label},
    {kGeneral, 27, 197, 52, 20, "住所", Text::Label},
    {kGeneral, 27, 299, 52, 20, "TEL", Text::Label},
    {kGeneral, 233, 296, 44, 20, "FAX", Text::Label},
    {kGeneral, 27, 333, 52, 20, "役職", Text::Label},
    {kGeneral, 27, 367, 52, 20, "担当者名", Text::Label},
    {kGeneral, 27, 401, 52, 20, "略称", Text::Label},
    {kGeneral, 27, 435, 52, 20, "記念日", Text::Label},
    {kGeneral, 241, 448, 90, 20, "その他備考", Text::Plain},
    {kGeneral, 425, 197, 196, 20, "※〜県〜市〜町", Text::Hint},
    {kGeneral, 426, 230, 196, 20, "※〜丁目〜番〜号", Text::Hint},
    {kGeneral, 425, 264, 196, 20, "※〜ビル〜階〜号室", Text::Hint},
    {kSales, 36, 163, 70, 20, "消費税計上", Text::Label},
    {kSales, 36, 195, 70, 20, "消費税計算", Text::Label},
    {kSales, 36, 227, 70, 20, "締日", Text::Label},
    {kSales, 36, 259, 70, 20, "入金月", Text::Label},
    {kSales, 36, 291, 70, 20, "入金日", Text::Label},
    {kSales, 36, 323, 70, 20, "開始残高", Text::Label},
    {kSales, 36, 357, 70, 20, "開始残高", Text::Label},
    {kSales, 205, 226, 175, 20, "※28日以上は末日と見なされます", Text::Hint},
    {kSales, 205, 290, 175, 20, "※28日以上は末日と見なされます", Text::Hint},
    {kSales, 245, 322, 117, 20, "※締日単位【台帳】用", Text::Hint},
    {kSales, 245, 356, 117, 20, "※末日単位【元帳】用", Text::Hint},
    {kPurchase, 36, 163, 70, 20, "消費税計上", Text::Label},
    {kPurchase, 36, 195, 70, 20, "消費税計算", Text::Label},
    {kPurchase, 36, 227, 70, 20, "締日", Text::Label},
    {kPurchase, 36, 259, 70, 20, "支払月", Text::Label},
    {kPurchase, 36, 291, 70, 20, "支払日", Text::Label},
    {kPurchase, 36, 323, 70, 20, "開始残高", Text::Label},
    {kPurchase, 36, 357, 70, 20, "開始残高", Text::Label},
    {kPurchase, 205, 226, 196, 20, "※28日以上は末日と見なされます", Text::Hint},
    {kPurchase, 205, 290, 196, 20, "※28日以上は末日と見なされます", Text::Hint},
    {kPurchase, 245, 322, 117, 20, "※締日単位【台帳】用", Text::Hint},
    {kPurchase, 245, 356, 117, 20, "※末日単位【元帳】用", Text::Hint},
};

}  // namespace

WcustMasterEdit::WcustMasterEdit(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WcustMasterEdit"));
    layOut(QStringLiteral("取引先編集"), {750, 520}, QColor(230, 255, 230));
    // The placer comes first because createControls() puts every control through it, and
    // chainKeys() last because it sets handlers on fields that must exist by then.
    placer_ = new QUBRApagePlacer(this);
    createControls();
    chainKeys();
}

void WcustMasterEdit::createControls() {
    TPmain = new QTabWidget;
    placer_->place(TPmain, this, {20, 84, 710, 416});
    QWidget* pages[5];
    const char* const tabs[] = {"一般情報", "売上設定", "仕入設定", "販売明細", "仕入明細"};
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        TPmain->addTab(pages[i], QString::fromUtf8(tabs[i]));
    }
    // Page -1 stands for the window itself; the other values index pages.
    auto on = [&](int page) -> QWidget* { return page < 0 ? static_cast<QWidget*>(this) : pages[page]; };
    // Places, names and fonts a control and hands it back with its own type, so that it can be
    // assigned to its member in the same statement.
    auto put = [&]<class W>(W* w, int page, QRect r, const char* name) {
        placer_->place(w, on(page), r);
        w->setObjectName(QString::fromLatin1(name));
        QUBRAsetScreenFont(w, 12);
        return w;
    };

    EFcustName = put(new EFstring, -1, {91, 14, 350, 22}, "EFcustName");
    EFyomikana = put(new EFstring, -1, {91, 48, 350, 22}, "EFyomikana");
    PBreturn = put(new QPushButton(QStringLiteral("閉じる")), -1, {660, 14, 70, 30}, "PBreturn");
    // An auto-default button can be pressed by Return, the key that moves from field to field in
    // this window.
    PBreturn->setAutoDefault(false);

    PMstaff1 = put(new PMstaff, kGeneral, {91, 128, 134, 20}, "PMstaff1");
    // The branch is given to the popup before its Event_Open(), and only when the runtime defaults
    // are there.
    if (Tables().DruntimeDefUnique) PMstaff1->setWorkingShiten(Tables().DruntimeDefUnique->shitenU_CODE);
    PMstaff1->Event_Open();
    EFaddZip1 = put(new EFstring, kGeneral, {91, 160, 45, 22}, "EFaddZip1");
    EFaddZip2 = put(new EFstring, kGeneral, {160, 160, 57, 22}, "EFaddZip2");
    CBcompany = put(new QCheckBox(QStringLiteral("法人")), kGeneral, {334, 160, 80, 20}, "CBcompany");
    EFadd1 = put(new EFstring, kGeneral, {91, 194, 322, 22}, "EFadd1");
    EFadd2 = put(new EFstring, kGeneral, {91, 228, 322, 22}, "EFadd2");
    EFadd3 = put(new EFstring, kGeneral, {91, 262, 322, 22}, "EFadd3");
    EFtel = put(new EFstring, kGeneral, {91, 296, 126, 22}, "EFtel");
    EFfax = put(new EFstring, kGeneral, {287, 296, 126, 22}, "EFfax");
    EFtantouYaku = put(new EFstring, kGeneral, {91, 330, 322, 22}, "EFtantouYaku");
    EFtantouName = put(new EFstring, kGeneral, {91, 364, 322, 22}, "EFtantouName");
    EFshortName = put(new EFstring, kGeneral, {91, 398, 322, 22}, "EFshortName");
    EFmemorialDay = put(new EFdate, kGeneral, {91, 432, 134, 22}, "EFmemorialDay");
    CBnoDM = put(new QCheckBox(QStringLiteral("DM絶対禁止")), kGeneral, {91, 464, 138, 20}, "CBnoDM");
    EFmemo = put(new QPlainTextEdit, kGeneral, {313, 432, 402, 52}, "EFmemo");
    EFmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the memo for the next control instead of being typed into the text.
    EFmemo->setTabChangesFocus(true);

    CBflagURIAGE = put(new QCheckBox(QStringLiteral("売上先として使用する")), kSales, {36, 128, 186, 20},
                       "CBflagURIAGE");
    PMuTaxRising = put(new PMtaxRaising, kSales, {118, 160, 115, 20}, "PMuTaxRising");
    PMuTaxCalc = put(new PMtaxCalc, kSales, {118, 192, 115, 20}, "PMuTaxCalc");
    EFuLimitDay = put(new EFnumINT, kSales, {118, 224, 80, 22}, "EFuLimitDay");
    PMuIncomeMonth = put(new PMmonthStep, kSales, {118, 256, 115, 20}, "PMuIncomeMonth");
    EFuIncomeDay = put(new EFnumINT, kSales, {118, 288, 80, 22}, "EFuIncomeDay");
    EFuStartMoney1 = put(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount), kSales,
                         {118, 320, 115, 22}, "EFuStartMoney1");
    EFuStartMoney2 = put(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount), kSales,
                         {118, 354, 115, 22}, "EFuStartMoney2");
    CBnouseBill = put(new QCheckBox(QStringLiteral("月締めの請求書を発行しない (一見むけ)")), kSales,
                      {234, 128, 261, 20}, "CBnouseBill");
    GroupBox1 = put(new QGroupBox, kSales, {414, 160, 225, 126}, "GroupBox1");
    // Does what put() does, with the group box as parent. The places keep the window's origin here
    // too: the box starts at 414 and its first button at 427.
    auto inGroup = [&]<class W>(W* w, QRect r, const char* name) {
        placer_->place(w, GroupBox1, r);
        w->setObjectName(QString::fromLatin1(name));
        QUBRAsetScreenFont(w, 12);
        return w;
    };
    RBuPricePat01 = inGroup(new QRadioButton(QStringLiteral("定価/売価販売(通常)")), {427, 171, 198, 22},
                            "RBuPricePat01");
    RBuPricePat02 =
        inGroup(new QRadioButton(QStringLiteral("得意先別単価設定")), {427, 198, 198, 22}, "RBuPricePat02");
    RBuPricePat03 =
        inGroup(new QRadioButton(QStringLiteral("掛率による売価計算")), {427, 225, 198, 22}, "RBuPricePat03");
    EFuPriceRatio = inGroup(new EFnumINT, {446, 254, 60, 22}, "EFuPriceRatio");
    inGroup(new QLabel(QStringLiteral("%")), {518, 258, 38, 20}, "StaticText44");
    // The ids are the values form() and setForm() exchange as pricePat, and they do not follow the
    // order on screen: 1 for the normal price, 0 for prices per customer, 2 for the rate.
    // Renumbering them would change the meaning of stored rows.
    pricePattern_ = new QButtonGroup(this);
    pricePattern_->addButton(RBuPricePat01, 1);
    pricePattern_->addButton(RBuPricePat02, 0);
    pricePattern_->addButton(RBuPricePat03, 2);

    CBflagShiire = put(new QCheckBox(QStringLiteral("仕入先として使用する")), kPurchase, {36, 128, 186, 20},
                       "CBflagShiire");
    EFsLimitDay = put(new EFnumINT, kPurchase, {118, 224, 80, 22}, "EFsLimitDay");
    PMsTaxCalc = put(new PMtaxCalc, kPurchase, {118, 192, 115, 20}, "PMsTaxCalc");
    PMsTaxRising = put(new PMtaxRaising, kPurchase, {118, 160, 115, 20}, "PMsTaxRising");
    PMsPayMonth = put(new PMmonthStep, kPurchase, {118, 256, 115, 20}, "PMsPayMonth");
    EFsPayDay = put(new EFnumINT, kPurchase, {118, 288, 80, 22}, "EFsPayDay");
    EFsStartMoney1 = put(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount), kPurchase,
                         {118, 320, 115, 22}, "EFsStartMoney1");
    EFsStartMoney2 = put(new EFnumINT(nullptr, QUBRAnumberValidator::Kind::WholeAmount), kPurchase,
                         {118, 354, 115, 22}, "EFsStartMoney2");

    LBlistU = put(new LBbeforeMeisai, kSalesLines, {32, 128, 686, 360}, "LBlistU");
    LBlistS = put(new LBbeforeMeisai, kPurchaseLines, {32, 128, 686, 360}, "LBlistS");
    // Both lists have the same thirteen columns, and a width of 0 keeps a column out of sight. The
    // purchase list also hides the eighth and the last, and gives more room to the sixth.
    LBlistU->setColumnWidths(QStringLiteral("0,80,80,20,0,160,80,80,40,40,80,120,120"));
    LBlistS->setColumnWidths(QStringLiteral("0,80,80,20,0,220,80,0,60,20,80,120,0"));

    for (const Text& t : kTexts) {
        auto* l = put(new QLabel(QString::fromUtf8(t.text)), t.page, {t.left, t.top, t.width, t.height}, "");
        l->setAlignment((t.kind == Text::Label ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (t.kind == Text::Hint) {
            // Has to come after put(), which sets every control to size 12.
            QUBRAsetScreenFont(l, 10);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 255));
            l->setPalette(p);
        }
    }

    // Focus order of the window's own controls, then of each page.
    setTabOrder(TPmain, EFcustName);
    setTabOrder(EFcustName, EFyomikana);
    setTabOrder(EFyomikana, PBreturn);
    // One list for each of the first three pages; the loop below links each control to the one
    // before it. The two pages of slip lines hold a single list and need no order.
    const QList<QWidget*> orders[] = {
        {PMstaff1, EFaddZip1, EFaddZip2, CBcompany, EFadd1, EFadd2, EFadd3, EFtel, EFfax, EFtantouYaku,
         EFtantouName, EFshortName, EFmemorialDay, CBnoDM, EFmemo},
        {CBflagURIAGE, PMuTaxRising, PMuTaxCalc, EFuLimitDay, PMuIncomeMonth, EFuIncomeDay, EFuStartMoney1,
         EFuStartMoney2, CBnouseBill, RBuPricePat01, RBuPricePat02, RBuPricePat03, EFuPriceRatio},
        {CBflagShiire, EFsLimitDay, PMsTaxCalc, PMsTaxRising, PMsPayMonth, EFsPayDay, EFsStartMoney1,
         EFsStartMoney2},
    };
    for (const QList<QWidget*>& order : orders)
        for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(PBreturn, &QPushButton::clicked, this, &WcustMasterEdit::PBreturn_Action);
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);
    connect(EFcustName, &EFbase::LostFocus, this, &WcustMasterEdit::EFcustName_LostFocus);
    for (EFnumINT* balance : balanceFields()) {
        // Ten digits hold every balance the row does; a larger one of them is told as it is left.
        QUBRAnumberValidator::limitDigits(balance, 10);
        // The signal does not say which field was left, so each connection carries its own.
        connect(balance, &EFbase::LostFocus, this, [this, balance] { balance_LostFocus(balance); });
    }
    for (QRadioButton* b : {RBuPricePat01, RBuPricePat02, RBuPricePat03})
        connect(b, &QRadioButton::clicked, this, &WcustMasterEdit::setUpriceRatioFieald);
    // A chosen row leads to the field that goes with it.
    const std::pair<QComboBox*, QWidget*> leads[] = {{PMstaff1, EFaddZip1},
                                                     {PMuTaxCalc, EFuLimitDay},
                                                     {PMuIncomeMonth, EFuIncomeDay},
                                                     {PMsTaxCalc, EFsLimitDay},
                                                     {PMsPayMonth, EFsPayDay}};
    for (auto [popup, next] : leads)
        connect(popup, &QComboBox::activated, this, [next = next] { next->setFocus(); });
}

// Gives the fields their Return key path: down the general page, and from the sales page on to the
// purchase page, whose last field leads back to the name. Popups are passed over; a choice in one
// of them moves the focus through the connections made in createControls().
void WcustMasterEdit::chainKeys() {
    auto chain = [](EFbase* field, std::function<void()> action) {
        field->setKeyDownHandler([action](const QString& key) {
            if (QUBRAisReturnKey(key)) action();
            return false;
        });
    };
    auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    chain(EFcustName, to(EFyomikana));
    chain(EFyomikana, [this] {
        // From the reading the path enters the page in front. The pages of slip lines have no
        // entry field, so there it goes back to the name.
        switch (TPmain->currentIndex()) {
            case kGeneral:
                EFaddZip1->setFocus();
                break;
            case kSales:
                EFuLimitDay->setFocus();
                break;
            case kPurchase:
                EFsLimitDay->setFocus();
                break;
            default:
                EFcustName->setFocus();
                break;
        }
    });
    chain(EFaddZip1, to(EFaddZip2));
    EFaddZip2->setKeyDownHandler([this](const QString& key) {
        // Tab looks the address up as well as Return; leaving the field with the mouse does not.
        if (QUBRAisReturnKey(key) || key == QStringLiteral("\t")) EFaddZip2_lookUp();
        return false;
    });
    const std::pair<EFbase*, QWidget*> straight[] = {{EFadd1, EFadd2},
                                                     {EFadd2, EFadd3},
                                                     {EFadd3, EFtel},
                                                     {EFtel, EFfax},
                                                     {EFfax, EFtantouYaku},
                                                     {EFtantouYaku, EFtantouName},
                                                     {EFtantouName, EFshortName},
                                                     {EFshortName, EFmemorialDay},
                                                     {EFmemorialDay, EFmemo},
                                                     {EFuLimitDay, EFuIncomeDay},
                                                     {EFuIncomeDay, EFuStartMoney1},
                                                     {EFuStartMoney1, EFuStartMoney2},
                                                     {EFsLimitDay, EFsPayDay},
                                                     {EFsPayDay, EFsStartMoney1},
                                                     {EFsStartMoney1, EFsStartMoney2},
                                                     {EFsStartMoney2, EFcustName}};
    for (auto [field, next] : straight) chain(field, to(next));
    auto toPurchase = [this] {
        // The page is brought to the front first, since a field on a hidden page cannot take the
        // keys.
        TPmain->setCurrentIndex(kPurchase);
        EFsLimitDay->setFocus();
    };
    chain(EFuStartMoney2, [this, toPurchase] {
        // The rate is visited only while it can be edited, then the path goes on to the purchase
        // page.
        if (EFuPriceRatio->isEnabled())
            EFuPriceRatio->setFocus();
        else
            toPurchase();
    });
    chain(EFuPriceRatio, toPurchase);
}

// To be called once, after show(). A code below 1 starts a new entry, any other loads that
// customer.
void WcustMasterEdit::start(int code) {
    editU_CODE = code;
    setInitialData();
    // setInitialData() has already closed the window in this case. Qt deletes it later, from the
    // event loop, so the flag can still be read here. Nothing is counted, and started_ stays
    // false.
    if (loadFailed) return;
    EFcustName->setFocus();
    EFcustName->selectAll();
    LBlistU->loadData(editU_CODE, QString(), false, 1, 0);
    LBlistS->loadData(editU_CODE, QString(), false, 3, 0);
    // Paired with the count down in closeEvent(), which started_ allows only for a window that got
    // this far.
    ++App().WINcounter;
    started_ = true;
}

CustEditForm WcustMasterEdit::form() const {
    CustEditForm f;
    f.name = EFcustName->text();
    f.yomikana = EFyomikana->text();
    f.staff = PMstaff1->getValue();
    f.addzip1 = EFaddZip1->text();
    f.addzip2 = EFaddZip2->text();
    f.company = CBcompany->isChecked();
    f.add1 = EFadd1->text();
    f.add2 = EFadd2->text();
    f.add3 = EFadd3->text();
    f.tel = EFtel->text();
    f.fax = EFfax->text();
    f.tantoYaku = EFtantouYaku->text();
    f.tantoName = EFtantouName->text();
    f.shortName = EFshortName->text();
    f.memorialDay = EFmemorialDay->text();
    f.noDM = CBnoDM->isChecked();
    f.memo = EFmemo->toPlainText();
    f.urFlag = CBflagURIAGE->isChecked();
    f.urTaxRise = PMuTaxRising->getValue();
    f.urTaxCalc = PMuTaxCalc->getValue();
    f.urLimitDay = EFuLimitDay->text();
    f.urIncomeMonth = PMuIncomeMonth->getValue();
    f.urIncomeDay = EFuIncomeDay->text();
    f.urStartMoney1 = EFuStartMoney1->text();
    f.urStartMoney2 = EFuStartMoney2->text();
    f.noBill = CBnouseBill->isChecked();
    // checkedId() is -1 when no button is checked, and the normal price is taken then. The test is
    // for below 0 because 0 is an id in use.
    f.pricePat = pricePattern_->checkedId() < 0 ? 1 : pricePattern_->checkedId();
    f.priceRatio = EFuPriceRatio->text();
    f.shFlag = CBflagShiire->isChecked();
    f.shTaxRise = PMsTaxRising->getValue();
    f.shTaxCalc = PMsTaxCalc->getValue();
    f.shLimitDay = EFsLimitDay->text();
    f.shPayMonth = PMsPayMonth->getValue();
    f.shPayDay = EFsPayDay->text();
    f.shStartMoney1 = EFsStartMoney1->text();
    f.shStartMoney2 = EFsStartMoney2->text();
    return f;
}

void WcustMasterEdit::setForm(const CustEditForm& f) {
    EFcustName->setText(f.name);
    EFyomikana->setText(f.yomikana);
    PMstaff1->setValue(f.staff);
    CBcompany->setChecked(f.company);
    EFaddZip1->setText(f.addzip1);
    EFaddZip2->setText(f.addzip2);
    EFadd1->setText(f.add1);
    EFadd2->setText(f.add2);
    EFadd3->setText(f.add3);
    EFtel->setText(f.tel);
    EFfax->setText(f.fax);
    EFtantouName->setText(f.tantoName);
    EFtantouYaku->setText(f.tantoYaku);
    EFshortName->setText(f.shortName);
    CBflagURIAGE->setChecked(f.urFlag);
    EFuLimitDay->setText(f.urLimitDay);
    PMuIncomeMonth->setValue(f.urIncomeMonth);
    EFuIncomeDay->setText(f.urIncomeDay);
    PMuTaxRising->setValue(f.urTaxRise);
    PMuTaxCalc->setValue(f.urTaxCalc);
    EFuStartMoney1->setText(f.urStartMoney1);
    EFuStartMoney2->setText(f.urStartMoney2);
    CBnouseBill->setChecked(f.noBill);
    CBflagShiire->setChecked(f.shFlag);
    EFsLimitDay->setText(f.shLimitDay);
    PMsPayMonth->setValue(f.shPayMonth);
    EFsPayDay->setText(f.shPayDay);
    PMsTaxRising->setValue(f.shTaxRise);
    PMsTaxCalc->setValue(f.shTaxCalc);
    EFsStartMoney1->setText(f.shStartMoney1);
    EFsStartMoney2->setText(f.shStartMoney2);
    // A value without a button leaves the present choice as it is. form() then returns that choice
    // and not the stored value, one reason why shown is read back from the controls after loading.
    if (QAbstractButton* b = pricePattern_->button(f.pricePat)) b->setChecked(true);
    EFuPriceRatio->setText(f.priceRatio);
    EFmemorialDay->setText(f.memorialDay);
    CBnoDM->setChecked(f.noDM);
    EFmemo->setPlainText(f.memo);
}

void WcustMasterEdit::setInitialData() {
    if (editU_CODE < 1) {
        // The first row of the default settings fills a new entry. With no table or no row a
        // default-constructed record stands in, so the entry opens either way.
        setForm(
            CustStore::defaults(Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0) : DMSTdefParm{}));
        setWindowTitle(QStringLiteral("取引先新規登録"));
        return;
    }
    switch (CustStore::load(editU_CODE, loaded)) {
        case CustStore::Found::None:
            // Set before close(), because closeEvent() reads it: the fields do not hold the
            // customer, and comparing or saving them would be wrong.
            loadFailed = true;
            QUBRAdialogSheet::shared().mainLoop(QString(), kDeletedElsewhere, QStringLiteral("はい"),
                                                QString(), QString());
            close();
            return;
        case CustStore::Found::Several:
            // More than one row for the code: it is not known which one to edit, so the window
            // closes as it does for a missing customer, without saving.
            loadFailed = true;
            QUBRAdialogSheet::shared().mainLoop(
                QString(),
                QStringLiteral("データが不正です。保守契約をされているお客さまは開発元にご連絡ください"),
                QStringLiteral("はい"), QString(), QString());
            close();
            return;
        case CustStore::Found::One:
            break;
    }
    setForm(CustStore::formOf(loaded));
    // What closing unchanged would write: the same again, so nothing is.
    shown = form();
    setWindowTitle(QStringLiteral("取引先編集"));
}

void WcustMasterEdit::EFaddZip2_lookUp() {
    const bool blankLine = QUBRAtrimAll(QUBRAzenToHan(EFadd1->text())).isEmpty();
    // A stored customer keeps an address line that has text in it; only a blank one is filled. For
    // a new entry the line is replaced whatever it holds, so correcting the postal code corrects
    // the address.
    if (editU_CODE < 1 || blankLine) {
        const QString zip1 = QUBRAtrimAll(QUBRAzenToHan(EFaddZip1->text()));
        const QString zip2 = QUBRAtrimAll(QUBRAzenToHan(EFaddZip2->text()));
        // A choice among addresses waits in its own window: this one may close meanwhile.
        const QPointer<WcustMasterEdit> alive(this);
        const QString found = MSTqubraZIPX ? MSTqubraZIPX->searchData(zip1, zip2) : QString();
        if (!alive) return;
        EFadd1->setText(found);
    }
    EFadd1->setFocus();
}

void WcustMasterEdit::EFcustName_LostFocus() {
    // Only a blank short name is filled, so one that was typed or stored survives a change of the
    // name.
    if (QUBRAtrimAll(EFshortName->text()).isEmpty()) EFshortName->setText(makeShortName(EFcustName->text()));
}

QString WcustMasterEdit::makeShortName(const QString& name) const {
    return DMSTcust().makeShortName(name);
}

void WcustMasterEdit::setUpriceRatioFieald() {
    // Connected to all three buttons, but only the choice of the rate has a field to go to.
    if (RBuPricePat03->isChecked()) EFuPriceRatio->setFocus();
}

void WcustMasterEdit::PBreturn_Action() {
    close();
}

void WcustMasterEdit::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    // Keeps the window at least 80 smaller than the usable screen in both directions. Done on
    // showing, when the screen it is on is known; the primary screen serves if there is none.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setMaximumSize(s->availableGeometry().width() - 80, s->availableGeometry().height() - 80);
}

void WcustMasterEdit::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WcustMasterEdit::resizeWindow() {
    // The margins match the places in createControls(). At 750 by 520 the tabs get 710 by 416 and
    // the lists 686 by 360, the sizes they were created with.
    const int W = width(), H = height();
    PBreturn->move(W - 20 - PBreturn->width(), PBreturn->y());
    TPmain->resize(W - 40, H - 20 - TPmain->y());
    LBlistU->resize(W - 64, H - 160);
    LBlistS->resize(W - 64, H - 160);
}

// True when the close must not go on. The message comes first, then the general page and the field
// are brought up for correction.
bool WcustMasterEdit::refusesMemorialDay() {
    if (!EFmemorialDay->impossible()) return false;
    QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("確認"), QUBRAnoSuchDayMessage(QStringLiteral("記念日"), EFmemorialDay->text()),
        QStringLiteral("はい"), QString(), QString());
    TPmain->setCurrentIndex(kGeneral);
    EFmemorialDay->setFocus();
    return true;
}

// The order has to be that of CustStore::kBalances, since refusesBalance() finds the field by the
// index of the matching entry there.
std::array<EFnumINT*, 4> WcustMasterEdit::balanceFields() const {
    return {EFuStartMoney1, EFuStartMoney2, EFsStartMoney1, EFsStartMoney2};
}

void WcustMasterEdit::tellBalance(EFnumINT* field) {
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), CustStore::balanceRefusal(),
                                        QStringLiteral("はい"), QString(), QString());
    // The field decides which page is shown, and the page is changed before the focus is set.
    const bool sales = field == EFuStartMoney1 || field == EFuStartMoney2;
    TPmain->setCurrentIndex(sales ? kSales : kPurchase);
    field->setFocus();
}

void WcustMasterEdit::balance_LostFocus(EFnumINT* field) {
    // While the window closes, its own messages take the focus from the field; closing_ keeps that
    // from telling the balance a second time. An amount within range, for which amountOf() gives a
    // value, needs nothing.
    if (closing_ || CustStore::amountOf(field->text())) return;
    tellBalance(field);
    // A click on 閉じる that left the field closes in the same turn: it is not told twice.
    toldBalance_ = field;
    // The timer runs when control is back in the event loop, so the mark lasts only for the turn
    // in which the field was left. A later attempt to close tells the balance again. With the
    // window as context, the call is dropped if the window is gone.
    QTimer::singleShot(0, this, [this] { toldBalance_ = nullptr; });
}

bool WcustMasterEdit::refusesBalance() {
    // The result points to the member of CustEditForm whose balance is out of range, and is null
    // when all four fit. The loop below turns it into the field on screen.
    QString CustEditForm::*past = CustStore::balancePastRange(form());
    if (!past) return false;
    EFnumINT* field = nullptr;
    for (int i = 0; i < 4; ++i)
        if (CustStore::kBalances[i] == past) field = balanceFields()[i];
    // The mark is cleared in either case. If this very field was told a moment ago, the message is
    // left out but the close is still refused; for another field it is shown.
    if (std::exchange(toldBalance_, nullptr) == field) {
        field->setFocus();
        return true;
    }
    tellBalance(field);
    return true;
}

void WcustMasterEdit::closeEvent(QCloseEvent* event) {
    // A further close event during the questions or the save below goes straight to the base
    // class, so nothing is asked or written twice.
    if (closing_) {
        QUBRAwindow::closeEvent(event);
        return;
    }
    closing_ = true;
    // The count goes down before the questions are asked, so every way of keeping the window open
    // has to go through stay(), which puts it back.
    if (started_) --App().WINcounter;
    // The window stays with what was typed; closing it again asks again.
    const auto stay = [this, event] {
        closing_ = false;
        if (started_) ++App().WINcounter;
        event->ignore();
    };
    // A window whose load failed has nothing of the customer's in its fields.
    if (!loadFailed) {
        // The code of the row that was written, or 0. It stays 0 after a refusal, a failure or a
        // missing customer, and the list is then left alone.
        int saved = 0;
        if (editU_CODE < 1) {
            // A new entry without a name is dropped without a question. Otherwise only はい, button
            // 1, saves; いいえ closes and loses the entry.
            if (!QUBRAtrimAll(EFcustName->text()).isEmpty() &&
                QUBRAdialogSheet::shared().mainLoop(
                    QString(), QStringLiteral("この新しい顧客データを保存しますか？"), QStringLiteral("はい"),
                    QStringLiteral("いいえ"), QString()) == 1) {
                // The second check runs only if the first passes, so one attempt to close brings
                // at most one of the two messages.
                if (refusesMemorialDay() || refusesBalance()) return stay();
                // unsettledKey_ belongs to the window, so it is carried from one attempt to close
                // to the next while the entry stays open.
                const QUBRAresult done = CustStore::saveNewOnce(form(), unsettledKey_);
                // A failure has been told by the library ("いいえ" then drops the entry).
                if (done.failed()) return stay();
                saved = int(done.key());
            }
        } else if (const CustEditForm f = form(); f != shown) {
            // Reached only when the fields differ from shown; a stored customer closed unchanged
            // is neither checked nor written.
            if (refusesMemorialDay() || refusesBalance()) return stay();
            // A failure has been told by the library.
            const QUBRAoutcome<MasterWrite> done = CustStore::saveEdit(f, loaded);
            if (done.is(MasterWrite::Written))
                saved = editU_CODE;
            else if (done.is(MasterWrite::Gone))
                QUBRAdialogSheet::shared().mainLoop(QString(), kDeletedElsewhere, QStringLiteral("はい"),
                                                    QString(), QString());
        }
        // The list may be closed or hidden by now. A cast of a null pointer gives null, so the
        // line is refreshed only in a list that is there and visible.
        if (saved > 0)
            if (auto* list = qobject_cast<WcustMaster*>(App().WINcustMaster.data());
                list && list->isVisible())
                list->LBlist->dispOneLineForEditOrAdd(saved);
    }
    QUBRAwindow::closeEvent(event);
}
