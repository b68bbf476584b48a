#include "slips/Wuriage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/TableObjects.h"
#include "lib/AppContext.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSThead.h"
#include "data/MSTprod.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "controls/PMstaff.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "slips/UriageLayoutStandIn.h"
#include "slips/UriagePreviewPicture.h"
#include "slips/SlipNumberTexts.h"
#include "slips/WsearchDenU.h"

namespace {

enum Tab { kLines = 0, kHeader = 1, kHistory = 2, kPrint = 3, kAddress = 4 };

SlipWindowFrame salesFrame() {
    return {SlipKind::Sale,
            QStringLiteral("売上伝票"),
            QStringLiteral("売 上 伝 票"),
            QStringLiteral("新規売上伝票"),
            QStringLiteral("売上伝票編集"),
            {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照"),
             QStringLiteral("印刷処理"), QStringLiteral("諸口/見積")},
            kHeader,
            kHistory,
            QStringLiteral("0,80,80,80,60,170,80,80,60,50,80,120,0"),
            true,
            QStringLiteral("この伝票を保存しますか？"),
            QStringLiteral("この伝票を保存しますか？"),
            QStringLiteral("編集に戻る"),
            false};
}

constexpr Qt::Alignment kRight = Qt::AlignRight;

const SlipLabel kLabels[] = {
    {"StaticText9", kHeader, 364, 161, 81, 20, "消費税率", kRight},
    {"StaticText10", kHeader, 364, 193, 81, 20, "計上方法", kRight},
    {"StaticText11", kHeader, 364, 225, 81, 20, "計算方法", kRight},
    {"StaticText12", kHeader, 381, 257, 64, 20, "売上金額", kRight},
    {"StaticText13", kHeader, 381, 278, 64, 20, "消費税", kRight},
    {"StaticText14", kHeader, 381, 300, 64, 20, "合計金額", kRight},
    {"StaticText24", kHeader, 381, 322, 64, 20, "粗利", kRight},
    {"StaticText36", kHeader, 30, 494, 81, 20, "自由伝票No", kRight},
    {"StaticText25", kPrint, 30, 108, 100, 20, "用紙タイプ", kRight},
    {"StaticText28", kAddress, 42, 395, 68, 20, "有効期限", kRight},
    {"StaticText30", kAddress, 42, 430, 68, 20, "納期", kRight},
    {"StaticText31", kAddress, 339, 395, 68, 20, "納入場所", kRight},
    {"StaticText32", kAddress, 339, 430, 68, 20, "支払条件", kRight},
};

// The preview pictures, read from the program's resources folder once and shared by
// every sales slip window; a missing file is tried again on the next call.
QPixmap previewPicture(const QString& file) {
    static QHash<QString, QPixmap> held;
    const auto it = held.constFind(file);
    if (it != held.constEnd()) return *it;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    QPixmap picture;
    if (!QDir(folder).exists() || !picture.load(folder + u'/' + file))
        picture = UriagePreviewPicture::draw(file);
    if (!picture.isNull()) held.insert(file, picture);
    return picture;
}

}  // namespace

std::function<QString(int)> Wuriage::orderLinePicker = [](int targetKind) {
    return WsearchDenU::instance().mainLoop(targetKind);
};

Wuriage::Wuriage() : SellingSlipWindow(salesFrame()) {
    buildHeader();
    buildPrintAndAddress();
    bindHeader();
    tabOrder(lineTabOrder(PBtenki_));
    tabOrder({EFcust1(), EFcust2(), EFdate1_, EFdate2_, EFdate3_, staffMemo_.staff1, staffMemo_.staff2,
              staffMemo_.staff3, EFtax_, staffMemo_.kenmei, staffMemo_.memo, EFfreeDno_, PMtaxRaising1_,
              PMtaxCalc1_});
    tabOrder({CBflgUniqueIP_, oneOff_.use, oneOff_.zip1, oneOff_.add1, oneOff_.add2, oneOff_.add3,
              oneOff_.tel, oneOff_.zip2, oneOff_.fax, oneOff_.company, EFestKIGEN_, EFestNOUKI_, EFestPLACE_,
              EFestPAYMENT_});
    // The settings row keeps the layout's place in the list, as the preferences store it. The
    // row held in memory is the one to read: the start-up adjusted it for this workstation.
    if (Tables().MSTdefParam) {
        const int position = Tables().MSTdefParam->dat.value(0).paperTypeUS;
        const int before = PMpaperType_->currentIndex();
        if (position >= 0 && position < PMpaperType_->count()) PMpaperType_->setCurrentIndex(position);
        // The popup opened on its first row; the print tab shows that row's preview as well.
        if (PMpaperType_->currentIndex() == before) PMpaperType_Changed();
    }
    finishOpening();
}

Wuriage::~Wuriage() = default;

void Wuriage::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Sale), [] { return new Wuriage; });
}

// ---------------------------------------------------------------- building

void Wuriage::buildHeader() {
    buildCustomers(kHeader);
    const SlipBillingDates::Fields dates = placeDates(kHeader, 161);
    EFdate1_ = dates.slip;
    EFdate2_ = dates.billing;
    EFdate3_ = dates.collection;
    staffMemo_ = placeStaffMemo({kHeader, 258, 357, 90});
    EFtax_ = make(new EFnumDBL, {"EFtax", kHeader, 457, 161, 92, 22});
    PMtaxRaising1_ = make(new PMtaxRaising, {"PMtaxRaising1", kHeader, 457, 193, 136, 20});
    PMtaxCalc1_ = make(new PMtaxCalc, {"PMtaxCalc1", kHeader, 457, 225, 136, 20});
    EFfreeDno_ = make(new EFstring, {"EFfreeDno", kHeader, 123, 491, 150, 22});
    labels(kLabels);
    STtotalPrice_ = figures({"STtotalPrice", kHeader, 457, 257, 92, 20, "0", kRight});
    STtax_ = figures({"STtax", kHeader, 457, 278, 92, 20, "0", kRight});
    STtotal_ = figures({"STtotal", kHeader, 457, 300, 92, 20, "0", kRight});
    STprofit_ = figures({"STprofit", kHeader, 457, 322, 92, 20, "0", kRight});
    STinfoSOUKO_ = label({"STinfoSOUKO", kHeader, 265, 258, 100, 85, "【 対象倉庫 】\n-----"});
    STinfoSOUKO_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    STinfoSOUKO_->setWordWrap(true);

    PBtenki_ = make(new QPushButton(QStringLiteral("受注転記")), {"PBtenki", kLines, 456, 218, 80, 20});
    QUBRAsetScreenFont(PBtenki_, 10);
    PBtenki_->setEnabled(false);

    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), {"PBexecPrint", -1, 569, 14, 70, 30});
    addResizeRules({{PBexecPrint_, -1, -1, 181}});
    setTotalLabels(STtotalPrice_, STtax_, STtotal_, STprofit_);
    setTabFocus(kHeader, EFcust1());
}

void Wuriage::buildPrintAndAddress() {
    PMpaperType_ = make(new PMpaperTypeUS, {"PMpaperType", kPrint, 142, 105, 414, 20});
    // The longest description, wrapped, is drawn smaller rather than cut at the box's foot.
    STintroPaper_ = figures({"STintroPaper", kPrint, 142, 140, 571, 95, "", Qt::AlignLeft, 10});
    STintroPaper_->setWordWrap(true);
    STintroPaper_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    struct Canvas {
        QLabel** slot;
        SlipPlace place;
        const char* file;
    };
    const Canvas canvases[] = {{&CVA5_, {"CVA5", kPrint, 30, 247, 100, 100}, "納品書A5.jpg"},
                               {&CVA4_, {"CVA4", kPrint, 142, 247, 100, 100}, "納品書A4.jpg"},
                               {&CVA4TP_, {"CVA4TP", kPrint, 254, 247, 100, 100}, "納品書A4TP.jpg"},
                               {&CVA4TP2_, {"CVA4TP2", kPrint, 366, 247, 100, 100}, "納品書A4TP2.jpg"},
                               {&CVB5YOKO_, {"CVB5YOKO", kPrint, 478, 247, 100, 100}, "納品書B5横.jpg"},
                               {&CVA42P_, {"CVA42P", kPrint, 30, 359, 100, 100}, "納品書A4TWOP.jpg"},
                               {&CVGB480_, {"CVGB480", kPrint, 142, 359, 100, 100}, "納品書GB480.jpg"}};
    for (const Canvas& c : canvases) {
        *c.slot = make(new QLabel, c.place);
        (*c.slot)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (*c.slot)->setPixmap(previewPicture(QString::fromUtf8(c.file)));
    }
    GB01_ = make(new QGroupBox(QStringLiteral("諸口対応")), {"GB01", kAddress, 32, 95, 686, 260});
    CBflgUniqueIP_ =
        make(new QCheckBox(QStringLiteral("入金伝票を個別に結びつける（請求書明細に残高が表示されます）")),
             {"CBflgUniqueIP", kAddress, 42, 116, 470, 20});
    SlipAddressBlock* oneOff = placeAddress(SlipAddress::OneOff,
                                            {kAddress,
                                             42,
                                             148,
                                             {26, 29, 27, 33, 34},
                                             "以下の住所で印刷する（会社名は「伝票情報」の「請求先」が使用さ"
                                             "れます）※B5横請求/受領タイプでは未対応",
                                             nullptr,
                                             false,
                                             QString()},
                                            SlipTextForm::Tidied);
    oneOff->chainReturns();
    oneOff_ = oneOff->fields();
    GB02_ = make(new QGroupBox(QStringLiteral("見積書印刷対応")), {"GB02", kAddress, 32, 367, 686, 100});
    EFestKIGEN_ = make(new EFstring, {"EFestKIGEN", kAddress, 122, 392, 205, 22});
    EFestNOUKI_ = make(new EFstring, {"EFestNOUKI", kAddress, 122, 427, 205, 22});
    EFestPLACE_ = make(new EFstring, {"EFestPLACE", kAddress, 419, 392, 205, 22});
    EFestPAYMENT_ = make(new EFstring, {"EFestPAYMENT", kAddress, 419, 427, 205, 22});
    addResizeRules({{GB01_, 64}, {GB02_, 64}});
}

void Wuriage::bindHeader() {
    staffMemo_.warehouse = STinfoSOUKO_;
    bindTaxedHeader({EFdate1_, EFdate2_, EFdate3_, EFtax_, PMtaxRaising1_, PMtaxCalc1_, staffMemo_});
    connect(PMpaperType_, &QComboBox::currentIndexChanged, this, [this] { PMpaperType_Changed(); });
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
    connect(CBflgUniqueIP_, &QCheckBox::clicked, this, [this] { markChanged(); });
    bindEstimateTerms({EFestKIGEN_, EFestNOUKI_, EFestPLACE_, EFestPAYMENT_}, SlipTextForm::Tidied);
    // Return walks the header, and a ring on the estimate terms (the address has its own).
    chainReturns({{EFcust1(), EFcust2()},
                  {EFcust2(), EFdate1_},
                  {EFdate3_, EFtax_},
                  {EFtax_, staffMemo_.kenmei},
                  {staffMemo_.kenmei, staffMemo_.memo},
                  {EFestKIGEN_, EFestNOUKI_},
                  {EFestNOUKI_, EFestPLACE_},
                  {EFestPLACE_, EFestPAYMENT_},
                  {EFestPAYMENT_, EFestKIGEN_},
                  {EFfreeDno_, EFcust1()}});
    connect(EFfreeDno_, &EFbase::TextChange, this, [this] { markChanged(); });
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
}

// ---------------------------------------------------------------- the header and the document

void Wuriage::setNewHeader() {
    EFcust1()->setFocus();
    CBflgUniqueIP_->setChecked(false);
    const DMSTdefParm defaults = Tables().MSTdefParam ? Tables().MSTdefParam->dat.value(0) : DMSTdefParm{};
    newTaxedHeader(defaults.Utax1, defaults.Utax2);
    defaultEstimateTerms();
    dateToday(false);
}

void Wuriage::showHeader(const DMSThead& h) {
    showCustomers(h);
    if (Tables().MSTcust->recordOf(h.cust1U_CODE)) DATEbkupDate1 = QDateTime(h.date1.date(), QTime(0, 0));
    showTaxedHeader(h);
    CBflgUniqueIP_->setChecked(h.FLGuniqueIP);
    PMpaperType_->setValue(h.printPaperType);
    EFfreeDno_->setText(h.DnoFree);
    STcustName()->setText(h.cust1Name);
    STdate()->setText(h.date1.date().toString(QStringLiteral("yyyy-MM-dd")));
    STdNo()->setText(editU_CODE < 1 ? QStringLiteral("-") : h.X_Dno);
    if (editU_CODE < 0) dateToday(true);
}

void Wuriage::takeHeader(DMSThead& h) const {
    h.DnoFree = EFfreeDno_->text();
    takeCustomers(h);
    takeTaxedHeader(h);
    h.FLGuniqueIP = CBflgUniqueIP_->isChecked();
    h.printPaperType = PMpaperType_->getValue();
}

// ---------------------------------------------------------------- the bill-to

// A customer found brings its staff member and tax terms, opens the order transfer and
// derives the dates from its terms at once, so a slip that shows them saves.
void Wuriage::billToChosen(const DMSTcust* cust) {
    PBtenki_->setEnabled(cust != nullptr);
    if (!cust) return;
    staffMemo_.staff1->setValue(cust->staffU_CODE);
    PMtaxCalc1_->setValue(cust->URtaxCalc);
    PMtaxRaising1_->setValue(cust->URtaxRise);
    custTaxCalc = cust->URtaxCalc;
    custTaxRising = cust->URtaxRise;
    rederiveDates();
}

// ---------------------------------------------------------------- print tab

void Wuriage::PMpaperType_Changed() {
    markChanged();
    STintroPaper_->setText(PMpaperType_->explanation());
    for (QLabel* c : {CVA5_, CVA4_, CVA4TP_, CVA4TP2_, CVB5YOKO_, CVA42P_, CVGB480_}) c->setVisible(false);
    const int code = PMpaperType_->getValue();
    PBexecPrint_->setEnabled(code >= 0);
    // The enlarged previews are placed on the tab page like every control there.
    const auto showAt = [this](QLabel* c, int left, int width, int height) {
        make(c, {qPrintable(c->objectName()), kPrint, left, 247, width, height});
        c->setVisible(true);
    };
    switch (code) {
        case 0:
        case 1:
        case 8:
            showAt(CVA5_, 142, 230, 270);
            showAt(CVA4_, 375, 230, 270);
            break;
        case 2:
        case 3:
        case 9:
            showAt(CVA42P_, 142, 230, 270);
            break;
        case 4:
            showAt(CVA4TP_, 142, 230, 270);
            break;
        case 5:
            showAt(CVA4TP2_, 142, 230, 270);
            break;
        case 6:
        case 7:
            showAt(CVB5YOKO_, 142, 230, 270);
            break;
        case 10:
            showAt(CVGB480_, 142, 180, 85);
            break;
        default:
            break;
    }
}

void Wuriage::PBexecPrint_Action() {
    if (TPmain()->currentIndex() != kPrint) {
        TPmain()->setCurrentIndex(kPrint);
        return;
    }
    // A layout this version cannot print is said at once, before the slip is saved.
    if (UriageLayoutStandIn::missing(PMpaperType_->getValue())) {
        UriageLayoutStandIn::tellMissing(PMpaperType_->currentText());
        return;
    }
    if (FLGdataChanged && saveData() != 1) return;
    // Every print works on the slip as stored, freshly loaded.
    reopen();
    if (closing()) return;  // the slip was deleted meanwhile: the window has closed itself
    TPmain()->setCurrentIndex(kPrint);
    const int code = PMpaperType_->getValue();
    // A count that could not be stored has been told of; the slip was printed all the same.
    // Counting moves the slip's stamp: the window follows it, so its next save is not taken
    // for a change made elsewhere.
    if (execPrintLayout(code) && code != 8) countPrintRun().ignore();
}

// ---------------------------------------------------------------- order transfer

// The picked lines of orders received become new lines at the end of the list, each
// keeping the order it came from. Nothing is written before the slip is saved.
void Wuriage::PBtenki_Action() {
    pickTransferredLines(orderLinePicker);
}
