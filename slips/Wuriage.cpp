#include "slips/Wuriage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <limits>
#include <tuple>

#include "app/TALVEX.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTsryPriceMEISAI.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/MSTstaff.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "lib/EFdate.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "masters/EFcustU.h"
#include "masters/EFprod.h"
#include "masters/PMstaff.h"
#include "masters/PMunit.h"
#include "slips/EFjyuchu.h"
#include "slips/LBbeforeMeisai.h"
#include "slips/LBheadDENPYO.h"
#include "slips/LBmeisaiU.h"
#include "slips/PMuriageChoice.h"
#include "slips/UriagePreviewPicture.h"
#include "slips/SlipRules.h"
#include "slips/UriageLayoutStandIn.h"
#include "slips/UriageRules.h"
#include "slips/WlistDENPYO.h"
#include "slips/WsearchDenU.h"

namespace {

constexpr char kLaidOut[] = "laidOut";

bool isReturn(const QString& key) {
    return key == QChar(13) || key == QChar(3);
}

bool shiftHeld() {
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

void paint(QWidget* field, const QColor& color) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, color);
    field->setPalette(palette);
}

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kStoredPrice(0xFF, 0xFF, 0xAA);
const QColor kCostAbovePrice(0xFF, 0xAA, 0xAA);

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

int tagInt(const QVariant& tag) {
    return int(QUBRAval(tag.toString()));
}

}  // namespace

Wuriage::Wuriage() : QUBRAwindow(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("売上伝票"));
    resize(750, 550);
    setMinimumSize(750, 550);
    setMaximumSize(750, 550);
    CreateControls();
    bindEvents();
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, [this] { _CloseWindow_Action(); });
    addAction(close);
    Event_Open();
}

Wuriage::~Wuriage() = default;

void Wuriage::registerWindowKind() {
    App().registerSlipWindow(4, [] { return new Wuriage; });
}

// ---------------------------------------------------------------- building

template <class T>
T* Wuriage::make(T* control, const char* name, QWidget* parent, int left, int top, int width, int height) {
    control->setParent(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty(kLaidOut, QRect(left, top, width, height));
    QUBRAsetScreenFont(control, 12);
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* Wuriage::label(const char* name, QWidget* parent, int left, int top, int width, int height,
                       const QString& text, Qt::Alignment align, int size) {
    auto* l = make(new QLabel(text), name, parent, left, top, width, height);
    l->setAlignment(align | Qt::AlignVCenter);
    QUBRAsetScreenFont(l, size);
    return l;
}

QRect Wuriage::laidOut(const QWidget* control) {
    return control->property(kLaidOut).toRect();
}

QRect Wuriage::placeOf(const QWidget* control) const {
    const QWidget* parent = control->parentWidget();
    const QPoint origin = parent == this ? QPoint() : parent->mapTo(this, QPoint());
    return control->geometry().translated(origin);
}

void Wuriage::placeChildren(QWidget* parent) {
    const QPoint origin = parent->mapTo(this, QPoint());
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->property(kLaidOut).isValid()) continue;
        const QRect r = laidOut(w);
        // Sizes the window has changed since stay; only the place follows the parent.
        w->move(r.topLeft() - origin);
    }
}

void Wuriage::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
}

void Wuriage::_CreateControls0() {
    TPmain_ = make(new QTabWidget, "TPmain", this, 20, 59, 710, 471);
    const QStringList tabs = {QStringLiteral("明細編集"), QStringLiteral("伝票情報"),
                              QStringLiteral("明細参照"), QStringLiteral("印刷処理"),
                              QStringLiteral("諸口/見積")};
    for (int i = 0; i < tabs.size(); ++i) {
        tabPage_[i] = new QWidget;
        TPmain_->addTab(tabPage_[i], tabs[i]);
        tabPage_[i]->installEventFilter(this);
    }
    QWidget* t1 = tabPage_[0];
    QWidget* t2 = tabPage_[1];
    EFm_prod_ = make(new EFprod, "EFm_prod", t1, 70, 131, 316, 22);
    EFm_tanka_ = make(new EFnumDBL, "EFm_tanka", t1, 33, 184, 107, 22);
    EFm_count_ = make(new EFnumDBL, "EFm_count", t1, 152, 184, 80, 22);
    EFm_genka_ = make(new EFnumDBL, "EFm_genka", t1, 244, 184, 107, 22);
    PMm_unit_ = make(new PMunit, "PMm_unit", t1, 363, 184, 100, 20);
    EFm_totalPrice_ = make(new EFnumDBL, "EFm_totalPrice", t1, 475, 184, 107, 22);
    EFm_totalPrice_->setEnabled(false);
    EFm_memo_ = make(new EFstring, "EFm_memo", t1, 594, 184, 126, 22);
    LBmeisai_ = make(new LBmeisaiU, "LBmeisai", t1, 30, 250, 690, 268);
    EFcust1_ = make(new EFcustU, "EFcust1", t2, 123, 97, 196, 22);
    EFcust2_ = make(new EFcustU, "EFcust2", t2, 123, 129, 196, 22);
    EFdate1_ = make(new EFdate, "EFdate1", t2, 123, 161, 109, 22);
    EFdate2_ = make(new EFdate, "EFdate2", t2, 123, 193, 109, 22);
    EFdate3_ = make(new EFdate, "EFdate3", t2, 123, 225, 109, 22);
    PMstaff1_ = make(new PMstaff, "PMstaff1", t2, 123, 258, 130, 20);
    PMstaff2_ = make(new PMstaff, "PMstaff2", t2, 123, 290, 130, 20);
    PMstaff3_ = make(new PMstaff, "PMstaff3", t2, 123, 322, 130, 20);
    EFtax_ = make(new EFnumDBL, "EFtax", t2, 457, 161, 92, 22);
    PMtaxRaising1_ =
        make(new PMuriageChoice(PMuriageChoice::taxRaisingRows(), 1), "PMtaxRaising1", t2, 457, 193, 136, 20);
    PMtaxCalc1_ =
        make(new PMuriageChoice(PMuriageChoice::taxCalcRows(), 0), "PMtaxCalc1", t2, 457, 225, 136, 20);
    EFkenmei_ = make(new EFstring, "EFkenmei", t2, 123, 357, 470, 22);
    EFmemo_ = make(new QPlainTextEdit, "EFmemo", t2, 123, 389, 470, 90);
    EFmemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EFmemo_->installEventFilter(this);
    STm_prodName_ = label("STm_prodName", t1, 401, 133, 306, 20, QStringLiteral("(商品未入力)"));
    STm_prodName_->setStyleSheet(QStringLiteral("color: #7F7F7F"));
    const Qt::Alignment right = Qt::AlignRight;
    label("StaticText1", t2, 30, 164, 81, 20, QStringLiteral("売上日"), right);
    label("StaticText2", t2, 30, 196, 81, 20, QStringLiteral("請求日"), right);
    label("StaticText3", t2, 30, 228, 81, 20, QStringLiteral("回収日"), right);
    label("StaticText4", t2, 30, 100, 81, 20, QStringLiteral("請求先"), right);
    label("StaticText5", t2, 30, 132, 81, 20, QStringLiteral("納品先"), right);
    label("StaticText6", t2, 30, 261, 81, 20, QStringLiteral("担当１"), right);
    label("StaticText7", t2, 30, 293, 81, 20, QStringLiteral("担当２"), right);
    label("StaticText8", t2, 30, 325, 81, 20, QStringLiteral("入力担当"), right);
    label("StaticText9", t2, 364, 161, 81, 20, QStringLiteral("消費税率"), right);
    label("StaticText10", t2, 364, 193, 81, 20, QStringLiteral("計上方法"), right);
    label("StaticText11", t2, 364, 225, 81, 20, QStringLiteral("計算方法"), right);
    label("StaticText12", t2, 381, 257, 64, 20, QStringLiteral("売上金額"), right);
    label("StaticText13", t2, 381, 278, 64, 20, QStringLiteral("消費税"), right);
    label("StaticText14", t2, 381, 300, 64, 20, QStringLiteral("合計金額"), right);
    label("StaticText15", t2, 30, 360, 81, 20, QStringLiteral("件名"), right);
    label("StaticText16", t2, 30, 392, 81, 20, QStringLiteral("備考"), right);
}

void Wuriage::_CreateControls1() {
    QWidget* t1 = tabPage_[0];
    QWidget* t2 = tabPage_[1];
    QWidget* t3 = tabPage_[2];
    const Qt::Alignment right = Qt::AlignRight;
    EFsearchWord_ = make(new EFstring, "EFsearchWord", t3, 105, 97, 370, 22);
    label("StaticText17", t3, 30, 100, 63, 20, QStringLiteral("商品検索"), right);
    LBrireki_ = make(new LBbeforeMeisai, "LBrireki", t3, 30, 129, 690, 383);
    LBrireki_->setColumnWidths(QStringLiteral("0,80,80,20,60,170,80,80,60,20,80,120,0"));
    LBrireki_->setDefaultRowHeight(20);
    STtotalPrice_ = label("STtotalPrice", t2, 457, 257, 92, 20, QStringLiteral("0"), right);
    STtax_ = label("STtax", t2, 457, 278, 92, 20, QStringLiteral("0"), right);
    label("StaticText18", t1, 35, 131, 50, 20, QStringLiteral("品名"));
    label("StaticText19", t1, 70, 163, 63, 20, QStringLiteral("単価"), right);
    label("StaticText20", t1, 288, 163, 63, 20, QStringLiteral("(原価)"), right);
    label("StaticText21", t1, 162, 163, 63, 20, QStringLiteral("数量"), right);
    label("StaticText22", t1, 512, 163, 63, 20, QStringLiteral("金額"), right);
    label("StaticText23", t1, 604, 163, 63, 20, QStringLiteral("備考"));
    STcust1_ = label("STcust1", t2, 331, 99, 371, 20, QStringLiteral("(請求先指定なし)"));
    STcust2_ = label("STcust2", t2, 331, 131, 371, 20, QStringLiteral("(納品先指定なし)"));
    const QString custTip = QStringLiteral(
        "ここが「指定なし」となっている場合は取引先が決定されていないため，伝票としては不完全なものです。");
    for (QLabel* l : {STcust1_, STcust2_}) {
        l->setStyleSheet(QStringLiteral("color: #7F7F7F"));
        l->setToolTip(custTip);
    }
    STdispMode_ = label("STdispMode", t1, 35, 163, 59, 15, QStringLiteral("新規入力中"), Qt::AlignLeft, 10);
    STdispMode_->setStyleSheet(QStringLiteral("color: #FF0000"));
    STdispMode_->setWordWrap(true);
    STprodPriceX_ = label("STprodPriceX", t1, 30, 99, 169, 20, QStringLiteral("商品金額："));
    STtaxX_ = label("STtaxX", t1, 203, 99, 169, 20, QStringLiteral("消費税額："));
    STtotalPriceX_ = label("STtotalPriceX", t1, 377, 99, 169, 20, QStringLiteral("合計金額："));
    STprofitX_ = label("STprofitX", t1, 551, 99, 169, 20, QStringLiteral("粗利："));
    SP01_ = make(new QFrame, "SP01", t1, 30, 115, 690, 4);
    SP01_->setFrameShape(QFrame::HLine);
    SP01_->setFrameShadow(QFrame::Sunken);
    PBsearch_ = make(new QPushButton(QStringLiteral("検索")), "PBsearch", t3, 487, 97, 80, 20);
    PBcopyMEISAI_ = make(new QPushButton(QStringLiteral("複写")), "PBcopyMEISAI", t3, 640, 97, 80, 20);
    PBcopyMEISAI_->setEnabled(false);
    STtotal_ = label("STtotal", t2, 457, 300, 92, 20, QStringLiteral("0"), right);
    label("StaticText24", t2, 381, 322, 64, 20, QStringLiteral("粗利"), right);
    STprofit_ = label("STprofit", t2, 457, 322, 92, 20, QStringLiteral("0"), right);
}

void Wuriage::_CreateControls2() {
    QWidget* t4 = tabPage_[3];
    QWidget* t5 = tabPage_[4];
    label("StaticText25", t4, 30, 108, 100, 20, QStringLiteral("用紙タイプ"), Qt::AlignRight);
    PMpaperType_ =
        make(new PMuriageChoice(PMuriageChoice::paperTypeRows(), 0), "PMpaperType", t4, 142, 105, 414, 20);
    STintroPaper_ =
        label("STintroPaper", t4, 142, 140, 571, 95, QStringLiteral("Untitled"), Qt::AlignLeft, 10);
    STintroPaper_->setWordWrap(true);
    STintroPaper_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    struct Canvas {
        QLabel** slot;
        const char* name;
        int left, top;
        const char* file;
    };
    const Canvas canvases[] = {{&CVA5_, "CVA5", 30, 247, "納品書A5.jpg"},
                               {&CVA4_, "CVA4", 142, 247, "納品書A4.jpg"},
                               {&CVA4TP_, "CVA4TP", 254, 247, "納品書A4TP.jpg"},
                               {&CVA4TP2_, "CVA4TP2", 366, 247, "納品書A4TP2.jpg"},
                               {&CVB5YOKO_, "CVB5YOKO", 478, 247, "納品書B5横.jpg"},
                               {&CVA42P_, "CVA42P", 30, 359, "納品書A4TWOP.jpg"}};
    for (const Canvas& c : canvases) {
        *c.slot = make(new QLabel, c.name, t4, c.left, c.top, 100, 100);
        (*c.slot)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (*c.slot)->setPixmap(previewPicture(QString::fromUtf8(c.file)));
    }
    GB01_ = make(new QGroupBox(QStringLiteral("諸口対応")), "GB01", t5, 32, 95, 686, 260);
    CBflgUniqueIP_ =
        make(new QCheckBox(QStringLiteral("入金伝票を個別に結びつける（請求書明細に残高が表示されます）")),
             "CBflgUniqueIP", t5, 42, 116, 470, 20);
    CBflgUniqueAdd_ =
        make(new QCheckBox(QStringLiteral("以下の住所で印刷する（会社名は「伝票情報」の「請求先」が使用"
                                          "されます）※B5横請求/受領タイプでは未対応")),
             "CBflgUniqueAdd", t5, 42, 148, 658, 20);
    EFaddZip1_ = make(new EFstring, "EFaddZip1", t5, 96, 180, 45, 22);
    EFaddZip2_ = make(new EFstring, "EFaddZip2", t5, 165, 180, 57, 22);
    CBcompany_ = make(new QCheckBox(QStringLiteral("法人")), "CBcompany", t5, 339, 180, 80, 20);
    EFadd1_ = make(new EFstring, "EFadd1", t5, 96, 214, 322, 22);
    EFadd2_ = make(new EFstring, "EFadd2", t5, 96, 248, 322, 22);
    EFadd3_ = make(new EFstring, "EFadd3", t5, 96, 282, 322, 22);
    label("StaticText26", t5, 42, 183, 42, 20, QStringLiteral("〒"), Qt::AlignRight);
    label("StaticText27", t5, 42, 217, 42, 20, QStringLiteral("住所"), Qt::AlignRight);
    label("StaticText29", t5, 144, 183, 19, 20, QStringLiteral("-"), Qt::AlignHCenter);
    for (auto [name, top, text] :
         {std::tuple{"STcust11", 216, "市町村名まで"}, std::tuple{"STcust111", 250, "〜丁目〜番〜号"},
          std::tuple{"STcust1111", 284, "ビル名など"}})
        label(name, t5, 430, top, 218, 20, QString::fromUtf8(text))
            ->setStyleSheet(QStringLiteral("color: #7F7F7F"));
    label("StaticText33", t5, 42, 319, 42, 20, QStringLiteral("TEL"), Qt::AlignRight);
    EFtel_ = make(new EFstring, "EFtel", t5, 96, 316, 140, 22);
    label("StaticText34", t5, 254, 319, 42, 20, QStringLiteral("FAX"), Qt::AlignRight);
    EFfax_ = make(new EFstring, "EFfax", t5, 308, 316, 140, 22);
}

void Wuriage::_CreateControls3() {
    QWidget* t1 = tabPage_[0];
    QWidget* t2 = tabPage_[1];
    QWidget* t3 = tabPage_[2];
    QWidget* t4 = tabPage_[3];
    QWidget* t5 = tabPage_[4];
    GB02_ = make(new QGroupBox(QStringLiteral("見積書印刷対応")), "GB02", t5, 32, 367, 686, 100);
    EFestKIGEN_ = make(new EFstring, "EFestKIGEN", t5, 122, 392, 205, 22);
    label("StaticText28", t5, 42, 395, 68, 20, QStringLiteral("有効期限"), Qt::AlignRight);
    EFestNOUKI_ = make(new EFstring, "EFestNOUKI", t5, 122, 427, 205, 22);
    label("StaticText30", t5, 42, 430, 68, 20, QStringLiteral("納期"), Qt::AlignRight);
    EFestPLACE_ = make(new EFstring, "EFestPLACE", t5, 419, 392, 205, 22);
    label("StaticText31", t5, 339, 395, 68, 20, QStringLiteral("納入場所"), Qt::AlignRight);
    EFestPAYMENT_ = make(new EFstring, "EFestPAYMENT", t5, 419, 427, 205, 22);
    label("StaticText32", t5, 339, 430, 68, 20, QStringLiteral("支払条件"), Qt::AlignRight);
    PBtenki_ = make(new QPushButton(QStringLiteral("受注転記")), "PBtenki", t1, 456, 218, 80, 20);
    PBdeldata_ = make(new QPushButton(QStringLiteral("明細削除")), "PBdeldata", t1, 640, 218, 80, 20);
    PBdupData_ = make(new QPushButton(QStringLiteral("明細複写")), "PBdupData", t1, 548, 218, 80, 20);
    for (QPushButton* b : {PBtenki_, PBdeldata_, PBdupData_, PBsearch_, PBcopyMEISAI_})
        QUBRAsetScreenFont(b, 10);
    for (QPushButton* b : {PBtenki_, PBdeldata_, PBdupData_}) b->setEnabled(false);
    PMm_prodTaxRaise_ = make(new PMuriageChoice(PMuriageChoice::prodTaxRaisingRows(), 1), "PMm_prodTaxRaise",
                             t1, 33, 218, 107, 20);
    EFm_jyuchu_ = make(new EFjyuchu, "EFm_jyuchu", t1, 227, 218, 217, 22);
    label("StaticText35", t1, 152, 222, 63, 20, QStringLiteral("集計受注"), Qt::AlignRight);
    PWlookMEISAI_ = make(new QProgressBar, "PWlookMEISAI", t3, 573, 97, 32, 22);
    PWlookMEISAI_->setRange(0, 0);
    PWlookMEISAI_->setVisible(false);
    CVGB480_ = make(new QLabel, "CVGB480", t4, 142, 359, 100, 100);
    CVGB480_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CVGB480_->setPixmap(previewPicture(QStringLiteral("納品書GB480.jpg")));
    EFfreeDno_ = make(new EFstring, "EFfreeDno", t2, 123, 491, 150, 22);
    label("StaticText36", t2, 30, 494, 81, 20, QStringLiteral("自由伝票No"), Qt::AlignRight);
    STinfoSOUKO_ = label("STinfoSOUKO", t2, 265, 258, 100, 85, QStringLiteral("【 対象倉庫 】\n-----"));
    STinfoSOUKO_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    STinfoSOUKO_->setWordWrap(true);
}

void Wuriage::_CreateControls4() {
    RoundRectangle1_ = make(new QLabel, "RoundRectangle1", this, 20, 14, 186, 33);
    RoundRectangle1_->setStyleSheet(
        QStringLiteral("background: #F0FFFF; border: 1px solid #8080FF; border-radius: 8px;"));
    titleText_ = label("titleText", RoundRectangle1_, 30, 20, 164, 20, QStringLiteral("売 上 伝 票"),
                       Qt::AlignLeft, 15);
    titleText_->setStyleSheet(
        QStringLiteral("color: #6464FF; font-weight: bold; border: none; background: transparent;"));
    titleText_->move(10, 6);
    PBreturn_ = make(new QPushButton(QStringLiteral("戻る")), "PBreturn", this, 660, 14, 70, 30);
    STcustName_ = label("STcustName", this, 218, 14, 339, 20, QStringLiteral("-"));
    STdate_ = label("STdate", this, 218, 39, 87, 20, QStringLiteral("-"));
    STdNo_ = label("STdNo", this, 317, 39, 98, 20, QStringLiteral("-"));
    PBexecPrint_ = make(new QPushButton(QStringLiteral("印刷")), "PBexecPrint", this, 569, 14, 70, 30);
    STinfoPriceRatio_ =
        label("STinfoPriceRatio", this, 874, 184, 100, 35, QStringLiteral("60%"), Qt::AlignLeft, 20);
    STinfoPriceRatio_->setStyleSheet(QStringLiteral("color: #FF00FF"));
    STinfoPriceRatio_->setVisible(false);
    TIMERfadeoutPriceRatio_ = new QTimer(this);
    TIMERfadeoutPriceRatio_->setObjectName(QStringLiteral("TIMERfadeoutPriceRatio"));
    TIMERfadeoutPriceRatio_->setInterval(1000);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Help tags.
    EFm_prod_->setToolTip(
        QStringLiteral("このフィールドの背景色が「黄色」の場合は「RETURN/ENTER」を押すと入力された文字列から"
                       "商品を検索します。「白色」の場合はすでに確定されています。"));
    STm_prodName_->setToolTip(
        QStringLiteral("ここが「未確定」となっている場合は商品が決定されていないことになります。"));
    EFm_tanka_->setToolTip(QStringLiteral(
        "「SHIFT」を押したまま「RETURN/"
        "ENTER」を押すと現在入力されている金額を商品マスタの「売価」に登録します("
        "現在指定されている顧客が「得意先別単価」の記憶対象であればこの顧客だけの単価として登録されます)"));
    EFm_memo_->setToolTip(
        QStringLiteral("ここにカーソルが来た時点で「RETURN/"
                       "ENTER」を押すと，一件の明細が登録され，下のリストに移動します。"));
    LBmeisai_->setToolTip(
        QStringLiteral("ここに表示されている明細を訂正するには修正したいその明細行をダブルクリックします。"));
    LBrireki_->setToolTip(
        QStringLiteral("明細をダブルクリックすると現在編集中の伝票に「転記」が行われ，「SHIFT」+"
                       "ダブルクリックでその明細を含む伝票が別ウインドウで表示されます"));
    // Tab order of the line-entry tab, as laid out.
    const QList<QWidget*> order1 = {EFm_tanka_,  PMm_prodTaxRaise_, LBmeisai_, EFm_prod_, EFm_count_,
                                    EFm_jyuchu_, EFm_genka_,        PMm_unit_, PBtenki_,  EFm_totalPrice_,
                                    PBdupData_,  EFm_memo_,         PBdeldata_};
    const QList<QWidget*> order2 = {EFcust1_,  EFcust2_,   EFdate1_,       EFdate2_,   EFdate3_,
                                    PMstaff1_, PMstaff2_,  PMstaff3_,      EFtax_,     EFkenmei_,
                                    EFmemo_,   EFfreeDno_, PMtaxRaising1_, PMtaxCalc1_};
    const QList<QWidget*> order3 = {LBrireki_, EFsearchWord_, PBsearch_, PBcopyMEISAI_};
    const QList<QWidget*> order5 = {CBflgUniqueIP_, CBflgUniqueAdd_, EFaddZip1_,  EFadd1_,      EFadd2_,
                                    EFadd3_,        EFtel_,          EFaddZip2_,  EFfax_,       CBcompany_,
                                    EFestKIGEN_,    EFestNOUKI_,     EFestPLACE_, EFestPAYMENT_};
    for (const QList<QWidget*>* order : {&order1, &order2, &order3, &order5})
        for (int i = 1; i < order->size(); ++i) setTabOrder(order->at(i - 1), order->at(i));
}

void Wuriage::bindEvents() {
    connect(TPmain_, &QTabWidget::currentChanged, this, [this] { TPmain_Change(); });
    // Line entry.
    connect(EFm_prod_, &EFprod::changeProdU_CODE, this, [this] { EFm_prod_changeProdU_CODE(); });
    connect(EFm_prod_, &EFprod::open, this, [this] { EFm_prod_->FLGneedWait = true; });
    connect(EFm_prod_, &EFbase::GotFocus, this, [this] { EFm_prod_GotFocus(); });
    EFm_prod_->setKeyDownHandler([this](const QString& k) { return EFm_prod_keyDown(k); });
    EFm_tanka_->setKeyDownHandler([this](const QString& k) { return EFm_tanka_keyDown(k); });
    connect(EFm_tanka_, &EFbase::TextChange, this, [this] { calcProdPrice(); });
    connect(EFm_tanka_, &EFbase::LostFocus, this, [this] { EFm_tanka_LostFocus(); });
    connect(EFm_tanka_, &EFbase::GotFocus, this, [this] { EFm_tanka_GotFocus(); });
    EFm_count_->setKeyDownHandler([this](const QString& k) { return EFm_count_keyDown(k); });
    connect(EFm_count_, &EFbase::TextChange, this, [this] { calcProdPrice(); });
    connect(EFm_count_, &EFbase::LostFocus, this, [this] { numberDisplay(EFm_count_); });
    connect(EFm_genka_, &EFbase::TextChange, this, [this] { changeGenkaColor(); });
    connect(EFm_genka_, &EFbase::LostFocus, this, [this] { numberDisplay(EFm_genka_); });
    EFm_genka_->setKeyDownHandler([this](const QString& k) { return EFm_genka_keyDown(k); });
    connect(PMm_unit_, &QComboBox::currentIndexChanged, this, [this] { EFm_totalPrice_->setFocus(); });
    EFm_memo_->setKeyDownHandler([this](const QString& k) { return EFm_memo_keyDown(k); });
    connect(PMm_prodTaxRaise_, &QComboBox::currentIndexChanged, this, [this] { EFm_jyuchu_->setFocus(); });
    EFm_jyuchu_->setKeyDownHandler([this](const QString& k) {
        if (isReturn(k)) EFm_memo_->setFocus();
        return false;
    });
    // The list of lines.
    connect(LBmeisai_, &QUBRAlistBox::Change, this, [this] { LBmeisai_Change(); });
    connect(LBmeisai_, &QUBRAlistBox::DoubleClick, this, [this] { LBmeisai_DoubleClick(); });
    LBmeisai_->setKeyDownHandler([this](const QString& k) { return LBmeisai_KeyDown(k); });
    LBmeisai_->setCellClickHandler(
        [this](int r, int c, int x, int y) { return LBmeisai_CellClick(r, c, x, y); });
    connect(LBmeisai_, &QUBRAlistBox::CellTextChange, this,
            [this](int r, int c) { LBmeisai_CellTextChange(r, c); });
    connect(PBdeldata_, &QPushButton::clicked, this, [this] { PBdeldata_Action(); });
    connect(PBdupData_, &QPushButton::clicked, this, [this] { PBdupData_Action(); });
    // Customers.
    connect(EFcust1_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust1_changeCustU_CODE(); });
    EFcust1_->setKeyDownHandler([this](const QString& k) { return EFcust1_keyDown(k); });
    connect(EFcust1_, &EFcustBase::open, this, [this] { EFcust1_->FLGneedWait = true; });
    connect(EFcust1_, &EFbase::LostFocus, this, [this] { EFcust1_LostFocus(); });
    connect(EFcust1_, &EFcustBase::textChange, this, [this] { markChanged(); });
    EFcust2_->setKeyDownHandler([this](const QString& k) { return EFcust2_keyDown(k); });
    connect(EFcust2_, &EFcustBase::changeCustU_CODE, this, [this] { EFcust2_changeCustU_CODE(); });
    connect(EFcust2_, &EFcustBase::open, this, [this] { EFcust2_->FLGneedWait = true; });
    connect(EFcust2_, &EFcustBase::textChange, this, [this] { markChanged(); });
    // Dates.
    connect(EFdate1_, &EFdate::textChange, this, [this] { EFdate1_textChange(); });
    EFdate1_->setKeyDownHandler([this](const QString& k) { return EFdate1_KeyDown(k); });
    connect(EFdate1_, &EFbase::LostFocus, this, [this] { EFdate1_LostFocus(); });
    connect(EFdate2_, &EFdate::textChange, this, [this] { EFdate2_textChange(); });
    EFdate2_->setKeyDownHandler([this](const QString& k) { return EFdate2_keyDown(k); });
    EFdate3_->setKeyDownHandler([this](const QString& k) { return EFdate3_keyDown(k); });
    connect(EFdate3_, &EFdate::textChange, this, [this] { markChanged(); });
    // Staff.
    connect(PMstaff1_, &QComboBox::currentIndexChanged, this, [this] { PMstaff1_Change(); });
    connect(PMstaff2_, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    connect(PMstaff3_, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    // Tax settings, subject, memo.
    EFtax_->setKeyDownHandler([this](const QString& k) { return EFtax_keyDown(k); });
    connect(EFtax_, &EFbase::TextChange, this, [this] { markChanged(); });
    connect(EFtax_, &EFbase::LostFocus, this, [this] { EFtax_LostFocus(); });
    connect(PMtaxRaising1_, &QComboBox::currentIndexChanged, this, [this] { PMtaxRaising1_Change(); });
    connect(PMtaxCalc1_, &QComboBox::currentIndexChanged, this, [this] { PMtaxCalc1_Change(); });
    EFkenmei_->setKeyDownHandler([this](const QString& k) { return EFkenmei_keyDown(k); });
    connect(EFkenmei_, &EFbase::TextChange, this, [this] { markChanged(); });
    connect(EFmemo_, &QPlainTextEdit::textChanged, this, [this] { markChanged(); });
    // Print tab.
    connect(PMpaperType_, &QComboBox::currentIndexChanged, this, [this] { PMpaperType_Changed(); });
    connect(PBexecPrint_, &QPushButton::clicked, this, [this] { PBexecPrint_Action(); });
    // One-off address, estimate terms, free number: Return walks two rings.
    for (QCheckBox* box : {CBflgUniqueIP_, CBflgUniqueAdd_, CBcompany_})
        connect(box, &QCheckBox::clicked, this, [this] { markChanged(); });
    const QList<std::pair<EFstring*, QWidget*>> rings = {{EFaddZip1_, EFaddZip2_},
                                                         {EFadd1_, EFadd2_},
                                                         {EFadd2_, EFadd3_},
                                                         {EFadd3_, EFtel_},
                                                         {EFtel_, EFfax_},
                                                         {EFfax_, EFaddZip1_},
                                                         {EFestKIGEN_, EFestNOUKI_},
                                                         {EFestNOUKI_, EFestPLACE_},
                                                         {EFestPLACE_, EFestPAYMENT_},
                                                         {EFestPAYMENT_, EFestKIGEN_},
                                                         {EFfreeDno_, EFcust1_}};
    for (auto [field, next] : rings) {
        QWidget* target = next;
        field->setKeyDownHandler([target](const QString& k) {
            if (isReturn(k)) target->setFocus();
            return false;
        });
    }
    EFaddZip2_->setKeyDownHandler([this](const QString& k) { return EFaddZip2_KeyDown(k); });
    for (EFstring* f : {EFaddZip1_, EFaddZip2_, EFadd1_, EFadd2_, EFadd3_, EFtel_, EFfax_, EFestKIGEN_,
                        EFestNOUKI_, EFestPLACE_, EFestPAYMENT_, EFfreeDno_})
        connect(f, &EFbase::TextChange, this, [this] { markChanged(); });
    bindTransferAndHistory();
    // Title strip.
    connect(PBreturn_, &QPushButton::clicked, this, [this] { PBreturn_Action(); });
    connect(TIMERfadeoutPriceRatio_, &QTimer::timeout, this, [this] { TIMERfadeoutPriceRatio_Action(); });
}

void Wuriage::Event_Open() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        setMaximumSize(qMax(750, available.width() - 80), qMax(550, available.height() - 80));
    }
    DATEbkupDate1 = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    // The settings row keeps the layout's place in the list, as the preferences store it. The
    // row held in memory is the one to read: the start-up adjusted it for this workstation.
    if (App().MSTdefParam) {
        const int position = App().MSTdefParam->dat.value(0).paperTypeUS;
        const int before = PMpaperType_->currentIndex();
        if (position >= 0 && position < PMpaperType_->count()) PMpaperType_->setCurrentIndex(position);
        // The popup opened on its first row; the print tab shows that row's preview as well.
        if (PMpaperType_->currentIndex() == before) PMpaperType_Changed();
    }
    sryEditMeisaiU_CODE = 0;
    show();
    // Every field does its own opening now, before anything fills it.
    for (int i = TPmain_->count() - 1; i >= 0; --i) TPmain_->setCurrentIndex(i);
    for (QWidget* page : tabPage_) placeChildren(page);
    opened_ = true;
}

// ---------------------------------------------------------------- start and close

void Wuriage::start(int slipCode, int registryIndex) {
    WINarrayNum = registryIndex;
    editU_CODE = slipCode;
    setInitialData();
}

// Code 0 a new slip with the defaults, a positive code the stored sales slip, a
// negative one a new slip copied from the stored slip with that absolute value.
void Wuriage::setInitialData() {
    const bool copied = editU_CODE < 0;
    if (editU_CODE == 0) {
        EFcust1_->setFocus();
        STcustName_->setText(QString());
        STdate_->setText(QString());
        STdNo_->setText(QString());
        CBflgUniqueIP_->setChecked(false);
        PMstaff3_->setValue(App().DruntimeDefUnique ? App().DruntimeDefUnique->staffU_CODE : 0);
        const DMSTdefParm defaults = App().MSTdefParam ? App().MSTdefParam->dat.value(0) : DMSTdefParm{};
        PMtaxCalc1_->setValue(defaults.Utax2);
        PMtaxRaising1_->setValue(defaults.Utax1);
        EFestKIGEN_->setText(QStringLiteral("一週間"));
        EFestNOUKI_->setText(QStringLiteral("別途打ち合わせ"));
        EFestPAYMENT_->setText(QStringLiteral("通常通り"));
        EFestPLACE_->setText(QStringLiteral("別途打ち合わせ"));
    } else if (!readSlip()) {
        return;
    }
    if (editU_CODE < 1) {
        setWindowTitle(QStringLiteral("新規売上伝票"));
        const QString today = QUBRAtoday().toString(QStringLiteral("yyyy-MM-dd"));
        // A copy takes today's date, rate and no billing dates even when it was dated today.
        if (EFdate1_->text() == today && copied)
            EFdate1_textChange();
        else
            EFdate1_->setText(today);
        TPmain_->setCurrentIndex(1);
    } else {
        setWindowTitle(QStringLiteral("売上伝票編集"));
        TPmain_->setCurrentIndex(0);
    }
    TPmain_Change();
    calcTotalPrice();
    if (editU_CODE < 1) editU_CODE = 0;
    FLGdataChanged = copied;
    editMeisaiRow = -1;
}

bool Wuriage::readSlip() {
    const qint32 code = qAbs(editU_CODE);
    MSThead& headTable = *App().MSThead;
    headTable.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {code});
    if (headTable.recordCount != 1 || headTable.dat[0].Dcat != 4) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("確認"),
            QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。"),
            QStringLiteral("はい"), QString(), QString());
        FLGdataChanged = false;
        close();
        return false;
    }
    // Everything below works from this copy: the shared table object is searched again.
    const DMSThead h = headTable.dat[0];
    const QString date1 = h.date1.date().toString(QStringLiteral("yyyy-MM-dd"));
    const auto dateText = [](const QDateTime& d) {
        return d.isValid() && d.date().year() > 1900 ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                     : QString();
    };

    MSTcust& custTable = *App().MSTcust;
    EFcust1_->setCustData(h.cust1U_CODE, h.cust1Name);
    custTable.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {h.cust1U_CODE});
    if (custTable.recordCount == 1) {
        STcust1_->setText(custTable.dat[0].name);
        custUpricePat = custTable.dat[0].URpricePat;
        custUpriceRatio = custTable.dat[0].URpriceRatio;
        DATEbkupDate1 = QDateTime(h.date1.date(), QTime(0, 0));
    }
    EFcust2_->setCustData(h.cust2U_CODE, h.cust2Name);
    custTable.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {h.cust2U_CODE});
    if (custTable.recordCount == 1) STcust2_->setText(custTable.dat[0].name);

    EFdate1_->setText(dateText(h.date1));
    EFdate2_->setText(dateText(h.date2));
    EFdate3_->setText(dateText(h.date3));
    PMstaff1_->setValue(h.staff1U_CODE);
    PMstaff2_->setValue(h.staff2U_CODE);
    PMstaff3_->setValue(h.staff3U_CODE);
    EFtax_->setText(UriageRules::rateText(h.taxRate));
    PMtaxCalc1_->setValue(h.taxCalc);
    PMtaxRaising1_->setValue(h.taxRise);
    EFkenmei_->setText(h.kenmei);
    EFmemo_->setPlainText(h.memo);
    CBflgUniqueIP_->setChecked(h.FLGuniqueIP);
    CBflgUniqueAdd_->setChecked(h.printTmpFLGuseInfo);
    CBcompany_->setChecked(h.printTmpFLGcompany);
    EFaddZip1_->setText(h.printTmpZip1);
    EFaddZip2_->setText(h.printTmpZip2);
    EFadd1_->setText(h.printTmpAdd1);
    EFadd2_->setText(h.printTmpAdd2);
    EFadd3_->setText(h.printTmpAdd3);
    EFtel_->setText(h.printTmpTel);
    EFfax_->setText(h.printTmpFax);
    EFestKIGEN_->setText(h.ESTkigen);
    EFestNOUKI_->setText(h.ESTnouki);
    EFestPAYMENT_->setText(h.ESTpayment);
    EFestPLACE_->setText(h.ESTplace);
    PMpaperType_->setValue(h.printPaperType);
    EFfreeDno_->setText(h.DnoFree);
    LBmeisai_->loadData(editU_CODE);
    PBsearch_->click();
    calcTotalPrice();
    EFm_prod_->setFocus();
    STcustName_->setText(h.cust1Name);
    STdate_->setText(date1);
    STdNo_->setText(editU_CODE < 1 ? QStringLiteral("-") : h.X_Dno);

    // The stock ledgers of the products on the slip are rebuilt from its sales date.
    const QUBRArecordSet lines = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select distinct prodU_CODE from TBLmeisai where U_U_CODE=?"), {code});
    // A failure has been told; the slip still opens, and the marks after it wait for the next opening.
    for (int i = 0; i < lines.RecordCount(); ++i)
        if (App()
                .MSTprod
                ->LIBsetUpdateDate(qint32(QUBRAfield(lines.row(i)[0], lines.localFile()).IntegerValue()),
                                   date1)
                .failed())
            break;
    return true;
}

UriageStore::Header Wuriage::headerFromWindow() const {
    UriageStore::Header h;
    const auto day = [](EFdate* f) { return QUBRAmakeDateFormat(f->text()) + QStringLiteral(" 00:00:00"); };
    const auto han = [](EFstring* f) { return QUBRAtrimAll(QUBRAzenToHan(f->text())); };
    h.DnoFree = EFfreeDno_->text();
    h.cust1U_CODE = EFcust1_->custU_CODE;
    h.cust1Name = EFcust1_->text().trimmed();
    h.cust2U_CODE = EFcust2_->custU_CODE;
    h.cust2Name = EFcust2_->text().trimmed();
    h.date1 = day(EFdate1_);
    h.date2 = day(EFdate2_);
    h.date3 = day(EFdate3_);
    h.staff1U_CODE = PMstaff1_->getValue();
    h.staff2U_CODE = PMstaff2_->getValue();
    h.staff3U_CODE = PMstaff3_->getValue();
    h.kenmei = EFkenmei_->text().trimmed();
    h.memo = EFmemo_->toPlainText();
    h.price1 = QUBRAnumStringToString(STtotalPrice_->text());
    h.price2 = QUBRAnumStringToString(STtax_->text());
    h.price3 = QUBRAnumStringToString(STtotal_->text());
    h.taxCalc = PMtaxCalc1_->getValue();
    h.taxRise = PMtaxRaising1_->getValue();
    h.taxRate = QUBRAnumStringToString(EFtax_->text());
    h.FLGuniqueIP = CBflgUniqueIP_->isChecked();
    h.printTmpFLGuseInfo = CBflgUniqueAdd_->isChecked();
    h.printPaperType = PMpaperType_->getValue();
    h.printTmpFLGcompany = CBcompany_->isChecked();
    h.printTmpZip1 = han(EFaddZip1_);
    h.printTmpZip2 = han(EFaddZip2_);
    h.printTmpAdd1 = QUBRAzenToHan(EFadd1_->text()).trimmed();
    h.printTmpAdd2 = QUBRAzenToHan(EFadd2_->text()).trimmed();
    h.printTmpAdd3 = QUBRAzenToHan(EFadd3_->text()).trimmed();
    h.printTmpTel = han(EFtel_);
    h.printTmpFax = han(EFfax_);
    h.ESTkigen = EFestKIGEN_->text().trimmed();
    h.ESTnouki = EFestNOUKI_->text().trimmed();
    h.ESTplace = EFestPLACE_->text().trimmed();
    h.ESTpayment = EFestPAYMENT_->text().trimmed();
    h.X_profit = QUBRAnumStringToString(STprofit_->text());
    MSTstaff& staff = *App().MSTstaff;
    staff.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {h.staff1U_CODE});
    h.X_shitenU_CODE = staff.recordCount == 1 ? staff.dat[0].shitenU_CODE : 0;
    h.searchTail = u'/' + EFcust1_->text() + u'/' + EFcust2_->text() + u'/' + EFmemo_->toPlainText() + u'/' +
                   EFkenmei_->text() + u'/' + EFfreeDno_->text();
    return h;
}

QVector<UriageStore::Line> Wuriage::linesFromList() const {
    QVector<UriageStore::Line> lines;
    const auto money = [this](int r, int c) { return QUBRAcurrency::fromText(LBmeisai_->Cell(r, c)); };
    const auto tagMoney = [this](int r, int c) {
        return QUBRAcurrency::fromText(LBmeisai_->CellTag(r, c).toString());
    };
    for (int r = 0; r < LBmeisai_->ListCount(); ++r) {
        UriageStore::Line l;
        l.U_CODE = tagInt(LBmeisai_->Cell(r, LBmeisaiU::colU_CODE));
        l.no = QUBRAval(LBmeisai_->Cell(r, LBmeisaiU::colNo));
        l.prodU_CODE = tagInt(LBmeisai_->CellTag(r, LBmeisaiU::colName));
        l.prodKataban = LBmeisai_->Cell(r, LBmeisaiU::colKataban);
        l.prodName = LBmeisai_->Cell(r, LBmeisaiU::colName);
        l.prodTanka = money(r, LBmeisaiU::colTanka);
        l.prodGenka = money(r, LBmeisaiU::colGenka);
        l.prodCount = money(r, LBmeisaiU::colCount);
        l.prodUnit = tagInt(LBmeisai_->CellTag(r, LBmeisaiU::colUnit));
        l.prodPrice = money(r, LBmeisaiU::colPrice);
        l.prodTaxU = tagInt(LBmeisai_->CellTag(r, LBmeisaiU::colTaxKind));
        l.prodTax = money(r, LBmeisaiU::colTax);
        l.prodMemo = LBmeisai_->Cell(r, LBmeisaiU::colMemo);
        l.preStageU_CODE = tagInt(LBmeisai_->CellTag(r, LBmeisaiU::colU_CODE));
        l.X_prodPriceForTax = tagMoney(r, LBmeisaiU::colTax);
        l.X_profit = tagMoney(r, LBmeisaiU::colGenka);
        lines.append(l);
    }
    return lines;
}

int Wuriage::saveData() {
    const int answer = QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("保存確認"), QStringLiteral("この伝票を保存しますか？"), QStringLiteral("は　い"),
        QStringLiteral("いいえ"), QStringLiteral("編集に戻る"));
    if (answer == 2) return 0;
    if (answer == 3) return -1;
    bool wrong = EFcust1_->custU_CODE < 1;
    if (!wrong) {
        for (EFdate* f : {EFdate1_, EFdate2_, EFdate3_})
            if (QUBRAtrimAll(f->text()).isEmpty() || !QUBRAcheckDateFormat(f->text())) wrong = true;
    }
    if (!wrong) {
        const auto day = [](EFdate* f) {
            return QDate::fromString(QUBRAmakeDateFormat(f->text()), QStringLiteral("yyyy-MM-dd"));
        };
        const QDate d1 = day(EFdate1_), d2 = day(EFdate2_), d3 = day(EFdate3_);
        wrong = d1.year() < 2000 || d2 < d1 || d3 < d2;
    }
    if (wrong) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("確認"),
            QStringLiteral("日付または取引先が正しく設定されていないため，処理を続行できません。"),
            QStringLiteral("はい"), QString(), QString());
        return -1;
    }
    // The totals are brought up to date first: a rate typed without leaving the
    // field would otherwise be stored beside the tax of the old rate.
    calcTotalPrice();
    const UriageStore::Result saved =
        UriageStore::save(editU_CODE, headerFromWindow(), linesFromList(), DATEbkupDate1);
    if (saved.outcome == UriageStore::Outcome::Gone) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("確認"),
            QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。"),
            QStringLiteral("はい"), QString(), QString());
        return -1;
    }
    if (saved.outcome != UriageStore::Outcome::Saved) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("保存エラー"),
            QStringLiteral("伝票を保存できませんでした。データベースは保存前のままです。"),
            QStringLiteral("はい"), QString(), QString());
        return -1;
    }
    editU_CODE = saved.slipU_CODE;
    for (int r = 0; r < saved.lineCodes.size() && r < LBmeisai_->ListCount(); ++r)
        LBmeisai_->setCell(r, LBmeisaiU::colU_CODE, QString::number(saved.lineCodes[r]));
    if (auto* list = qobject_cast<WlistDENPYO*>(App().WINlistU.data()); list && list->isVisible())
        list->LBlist->dispOneLineForEditOrAdd(editU_CODE);
    return 1;
}

bool Wuriage::Event_CancelClose() {
    if (FLGdataChanged && saveData() == -1) return true;
    stopHistoryLoad();
    App().WINdenpyoClose(4, WINarrayNum);
    return false;
}

void Wuriage::closeEvent(QCloseEvent* event) {
    // The close box is out of use while the earlier lines load; closing by the program goes on.
    if (closing_ || (closeBoxHeld_ && event->spontaneous()) || Event_CancelClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void Wuriage::PBreturn_Action() {
    close();
}

bool Wuriage::_CloseWindow_Action() {
    PBreturn_->click();
    return false;
}

// ---------------------------------------------------------------- resizing

void Wuriage::resizeWindow() {
    ++resizeCount_;
    const int W = width();
    const int H = height();
    TPmain_->resize(W - 40, H - 79);
    SP01_->resize(W - 60, SP01_->height());
    GB01_->resize(W - 64, GB01_->height());
    GB02_->resize(W - 64, GB02_->height());
    PBreturn_->move(W - 20 - PBreturn_->width(), PBreturn_->y());
    PBexecPrint_->move(W - 181, PBexecPrint_->y());
    EFm_memo_->resize(W - 624, EFm_memo_->height());
    LBmeisai_->resize(W - 60, H - 282);
    LBrireki_->resize(W - 60, H - 167);
}

void Wuriage::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    if (opened_) resizeWindow();
}

void Wuriage::changeEvent(QEvent* event) {
    QUBRAwindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && opened_ && (isMinimized() || isMaximized()))
        resizeWindow();
}

bool Wuriage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EFmemo_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->key() == Qt::Key_Return  ? QString(QChar(13))
                             : key->key() == Qt::Key_Enter ? QString(QChar(3))
                                                           : key->text();
        return EFmemo_keyDown(text);
    }
    for (QWidget* page : tabPage_)
        if (watched == page && (event->type() == QEvent::Move || event->type() == QEvent::Show))
            placeChildren(page);
    return QUBRAwindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- tabs

void Wuriage::TPmain_Change() {
    switch (TPmain_->currentIndex()) {
        case 0:
            EFm_prod_->setFocus();
            break;
        case 1:
            EFcust1_->setFocus();
            break;
        case 2:
            EFsearchWord_->setFocus();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- customers

void Wuriage::EFcust1_changeCustU_CODE() {
    const int code = EFcust1_->custU_CODE;
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select name,staffU_CODE,URtaxCalc,URtaxRise,URpricePat,URpriceRatio from TBLcust "
                       "where U_CODE=?"),
        {QString::number(code)});
    if (rs.RecordCount() == 1) {
        rs.MoveFirst();
        const QString name = rs.IdxField(1).UTF8value();
        STcust1_->setText(name);
        EFcust2_->setCustData(code, name);
        STcust2_->setText(name);
        EFdate2_->setText(QString());
        EFdate3_->setText(QString());
        PMstaff1_->setValue(int(rs.IdxField(2).IntegerValue()));
        PMtaxCalc1_->setValue(int(rs.IdxField(3).IntegerValue()));
        PMtaxRaising1_->setValue(int(rs.IdxField(4).IntegerValue()));
        custUpricePat = int(rs.IdxField(5).IntegerValue());
        custUpriceRatio = rs.IdxField(6).DoubleValue();
        custTaxCalc = int(rs.IdxField(3).IntegerValue());
        custTaxRising = int(rs.IdxField(4).IntegerValue());
        PBtenki_->setEnabled(true);
    } else {
        STcust1_->setText(QStringLiteral("（請求先指定なし）"));
        PBtenki_->setEnabled(false);
    }
    EFm_prod_->custU_CODE = code;
    reloadHistoryForCustomer();
}

bool Wuriage::EFcust1_keyDown(const QString& key) {
    if (isReturn(key)) EFcust2_->setFocus();
    return false;
}

void Wuriage::EFcust1_LostFocus() {
    STcustName_->setText(EFcust1_->text());
}

void Wuriage::EFcust2_changeCustU_CODE() {
    MSTcust& cust = *App().MSTcust;
    cust.searchDataP(QStringLiteral("name"), QStringLiteral("where U_CODE=?"),
                     {QString::number(EFcust2_->custU_CODE)});
    STcust2_->setText(cust.recordCount == 1 ? cust.dat[0].name : QStringLiteral("（納品先指定なし）"));
}

bool Wuriage::EFcust2_keyDown(const QString& key) {
    if (isReturn(key)) EFdate1_->setFocus();
    return false;
}

// ---------------------------------------------------------------- dates

bool Wuriage::billToTerms(int& closingDay, int& monthOffset, int& collectionDay) const {
    MSTcust& cust = *App().MSTcust;
    cust.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {QString::number(EFcust1_->custU_CODE)});
    if (cust.recordCount != 1) return false;
    closingDay = cust.dat[0].URlimitDay;
    monthOffset = cust.dat[0].URincomeMonth;
    collectionDay = cust.dat[0].URincomeDay;
    return true;
}

void Wuriage::applyTaxRateForSalesDate() {
    const QString before = EFtax_->text();
    EFtax_->setText(
        UriageRules::rateText(App().MSTtax->LIBgetTaxRateByDate(QUBRAmakeDateFormat(EFdate1_->text()))));
    // A new rate shows in the totals at once.
    if (EFtax_->text() != before) calcTotalPrice();
}

void Wuriage::EFdate1_textChange() {
    if (EFdate1_->FLGvalid) applyTaxRateForSalesDate();
    EFdate2_->setText(QString());
    EFdate3_->setText(QString());
    markChanged();
}

bool Wuriage::EFdate1_KeyDown(const QString& key) {
    if (!isReturn(key)) return false;
    if (!EFdate1_->FLGvalid) {
        EFdate2_->setText(QString());
        EFdate3_->setText(QString());
    } else {
        EFdate1_->setText(QUBRAmakeDateFormat(EFdate1_->text()));
        int closing = 0, offset = 0, day = 0;
        if (billToTerms(closing, offset, day) && QUBRAtrimAll(EFdate2_->text()).isEmpty()) {
            const QDate sales = QDate::fromString(EFdate1_->text(), QStringLiteral("yyyy-MM-dd"));
            const QDate billing = SlipRules::billingDate(sales, closing);
            if (billing.isValid()) EFdate2_->setText(billing.toString(QStringLiteral("yyyy-MM-dd")));
        }
        markChanged();
    }
    EFdate2_->setFocus();
    return false;
}

void Wuriage::EFdate1_LostFocus() {
    STdate_->setText(EFdate1_->FLGvalid ? EFdate1_->text() : QStringLiteral("-"));
}

void Wuriage::EFdate2_textChange() {
    EFdate3_->setText(QString());
    markChanged();
}

bool Wuriage::EFdate2_keyDown(const QString& key) {
    if (!isReturn(key)) return false;
    if (!EFdate2_->FLGvalid) {
        EFdate3_->setText(QString());
    } else {
        EFdate2_->setText(QUBRAmakeDateFormat(EFdate2_->text()));
        int closing = 0, offset = 0, day = 0;
        if (billToTerms(closing, offset, day)) {
            const QDate billing = QDate::fromString(EFdate2_->text(), QStringLiteral("yyyy-MM-dd"));
            const QDate collection = SlipRules::collectionDate(billing, offset, day);
            if (collection.isValid()) EFdate3_->setText(collection.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    EFdate3_->setFocus();
    return false;
}

bool Wuriage::EFdate3_keyDown(const QString& key) {
    if (isReturn(key)) EFtax_->setFocus();
    return false;
}

// ---------------------------------------------------------------- staff

void Wuriage::PMstaff1_Change() {
    markChanged();
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select TBLshiten.U_CODE,TBLshiten.name from TBLstaff left join TBLshiten on "
                       "TBLstaff.shitenU_CODE=TBLshiten.U_CODE where TBLstaff.U_CODE=?"),
        {QString::number(PMstaff1_->getValue())});
    QString branch = QStringLiteral("なし\n※ 在庫管理対象になりません");
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        if (rs.IdxField(1).IntegerValue() >= 1) branch = rs.IdxField(2).UTF8value();
    }
    STinfoSOUKO_->setText(QStringLiteral("【 対象倉庫 】\n") + branch);
}

// ---------------------------------------------------------------- tax settings, subject, memo

bool Wuriage::EFtax_keyDown(const QString& key) {
    if (isReturn(key)) EFkenmei_->setFocus();
    return false;
}

void Wuriage::EFtax_LostFocus() {
    if (QUBRAval(EFtax_->QUBRAbkup) != QUBRAval(EFtax_->text())) calcTotalPrice();
}

void Wuriage::PMtaxRaising1_Change() {
    calcTotalPrice();
    markChanged();
}

void Wuriage::PMtaxCalc1_Change() {
    calcTotalPrice();
    markChanged();
}

bool Wuriage::EFkenmei_keyDown(const QString& key) {
    if (isReturn(key)) EFmemo_->setFocus();
    return false;
}

bool Wuriage::EFmemo_keyDown(const QString& key) {
    if (isReturn(key) && shiftHeld()) {
        TPmain_->setCurrentIndex(0);
        return true;
    }
    return false;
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
        c->setProperty(kLaidOut, QRect(left, 247, width, height));
        c->resize(width, height);
        c->setVisible(true);
        placeChildren(tabPage_[3]);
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
    if (TPmain_->currentIndex() != 3) {
        TPmain_->setCurrentIndex(3);
        return;
    }
    // A layout this version cannot print is said at once, before the slip is saved.
    if (UriageLayoutStandIn::missing(PMpaperType_->getValue())) {
        UriageLayoutStandIn::tellMissing(PMpaperType_->currentText());
        return;
    }
    if (FLGdataChanged && saveData() != 1) return;
    // Every print works on the slip as stored, freshly loaded.
    start(editU_CODE, WINarrayNum);
    if (closing_) return;  // the slip was deleted meanwhile: the window has closed itself
    TPmain_->setCurrentIndex(3);
    const int code = PMpaperType_->getValue();
    // A count that could not be stored has been told of; the slip was printed all the same.
    if (execPrintLayout(code) && code != 8) App().MSThead->LIBcountPrintRun(editU_CODE).ignore();
}

// ---------------------------------------------------------------- one-off address

bool Wuriage::EFaddZip2_KeyDown(const QString& key) {
    if (!isReturn(key)) return false;
    if (QUBRAtrimAll(QUBRAzenToHan(EFadd1_->text())).isEmpty() || editU_CODE < 1) {
        const QString z1 = QUBRAtrimAll(QUBRAzenToHan(EFaddZip1_->text()));
        const QString z2 = QUBRAtrimAll(QUBRAzenToHan(EFaddZip2_->text()));
        EFadd1_->setText(MSTqubraZIPX ? MSTqubraZIPX->searchData(z1, z2) : QString());
    }
    EFadd1_->setFocus();
    return false;
}

// ---------------------------------------------------------------- product entry

void Wuriage::EFm_prod_changeProdU_CODE() {
    const QString p = QString::number(EFm_prod_->prodU_CODE);
    MSTprod& prod = *App().MSTprod;
    prod.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {p});
    if (prod.recordCount == 1) {
        const DMSTprod r = prod.dat[0];
        STm_prodName_->setText(r.Name);
        bool remembered = false;
        double price = 0;
        if (custUpricePat == 0) {
            MSTprice& prices = *App().MSTprice;
            prices.searchDataP(QString(),
                               QStringLiteral("where (U_CODEc=?) and (U_CODEp=?) order by DATEmodify DESC"),
                               {QString::number(EFcust1_->custU_CODE), p});
            remembered = prices.recordCount > 0;
            if (remembered) price = prices.dat[0].price;
        }
        EFm_tanka_->setText(SlipRules::unitPriceText(custUpricePat, custUpriceRatio, r.Uprice1, r.Uprice2,
                                                     remembered, price, EFm_tanka_->text()));
        PMm_unit_->setValue(r.unitU_CODE);
        EFm_genka_->setText(UriageRules::numberText(r.Sprice));
        PMm_prodTaxRaise_->setValue(r.UtaxRise);
    } else {
        STm_prodName_->setText(QStringLiteral("（商品指定なし）"));
        for (EFbase* f :
             std::initializer_list<EFbase*>{EFm_count_, EFm_genka_, EFm_memo_, EFm_tanka_, EFm_totalPrice_})
            f->setText(QString());
        PMm_unit_->setValue(0);
        EFm_jyuchu_->setJyuchuData(0);
    }
    paint(EFm_tanka_, kWhite);
    paint(EFm_genka_, kWhite);
    EFm_prod_->setFocus();
}

bool Wuriage::EFm_prod_keyDown(const QString& key) {
    if (isReturn(key)) {
        EFm_tanka_->setFocus();
    } else if (key == QChar(27)) {
        EFm_prod_->setProdData(0, QString());
        editMeisaiRow = -1;
        sryEditMeisaiU_CODE = 0;
        LBmeisai_->setFocus();
        EFm_prod_->setFocus();
        EFm_prod_GotFocus();
    }
    return false;
}

void Wuriage::EFm_prod_GotFocus() {
    STdispMode_->setText(editMeisaiRow < 0 ? QStringLiteral("新規入力中") : QStringLiteral("編集中"));
}

// ---------------------------------------------------------------- price, quantity, cost, memo

bool Wuriage::EFm_tanka_keyDown(const QString& key) {
    if (!isReturn(key)) return false;
    if (shiftHeld()) storePrice();
    EFm_count_->setFocus();
    return false;
}

// Shift+Return on the unit price keeps the typed price: as the product's selling price
// (pattern 1) or as the customer's own price for it (pattern 0). Both need a product,
// and the customer's own price a customer; without them nothing is stored.
void Wuriage::storePrice() {
    const QString n = QUBRAnumStringToString(EFm_tanka_->text());
    const int p = EFm_prod_->prodU_CODE;
    const int c = EFcust1_->custU_CODE;
    if (custUpricePat == 1) {
        if (p < 1) {
            QUBRAmsgBox(QStringLiteral("商品が指定されていないため，売価を登録できません。"));
            return;
        }
        // Not stored (the library has said why): the field keeps its colour, so nothing looks stored.
        if (App()
                .MSTprod->updateDataP(QStringLiteral("Uprice2=?"), QStringLiteral("U_CODE=?"), {n, p})
                .failed())
            return;
    } else if (custUpricePat == 0) {
        if (p < 1 || c < 1) {
            QUBRAmsgBox(
                QStringLiteral("商品または請求先が指定されていないため，得意先別単価を登録できません。"));
            return;
        }
        if (App().MSTprice->LIBstorePrice(c, p, QUBRAval(n)).failed()) return;
    }
    paint(EFm_tanka_, kStoredPrice);
}

void Wuriage::numberDisplay(EFnumDBL* field) {
    field->setText(UriageRules::numberText(QUBRAval(field->text())));
}

void Wuriage::EFm_tanka_LostFocus() {
    numberDisplay(EFm_tanka_);
}

void Wuriage::EFm_tanka_GotFocus() {
    if (custUpricePat == 1 || custUpriceRatio == 0) return;
    STinfoPriceRatio_->move(placeOf(EFm_tanka_).topLeft());
    STinfoPriceRatio_->setText(QString::number(custUpriceRatio * 100) + QStringLiteral(" %"));
    STinfoPriceRatio_->setVisible(true);
    STinfoPriceRatio_->raise();
    TIMERfadeoutPriceRatio_->setSingleShot(true);
    TIMERfadeoutPriceRatio_->start();
}

void Wuriage::TIMERfadeoutPriceRatio_Action() {
    STinfoPriceRatio_->setVisible(false);
    TIMERfadeoutPriceRatio_->stop();
}

bool Wuriage::EFm_count_keyDown(const QString& key) {
    if (isReturn(key)) EFm_genka_->setFocus();
    return false;
}

bool Wuriage::EFm_genka_keyDown(const QString& key) {
    if (isReturn(key)) EFm_memo_->setFocus();
    return false;
}

bool Wuriage::EFm_memo_keyDown(const QString& key) {
    paint(EFm_tanka_, kWhite);
    paint(EFm_genka_, kWhite);
    if (!isReturn(key)) return false;
    if (EFm_prod_->prodU_CODE < 1) {
        EFm_prod_->setFocus();
        return false;
    }
    addMeisai();
    editMeisaiRow = -1;
    EFm_prod_->setProdData(0, QString());
    EFm_prod_->setFocus();
    EFm_prod_GotFocus();
    return false;
}

void Wuriage::calcProdPrice() {
    const int rounding = App().MSTdefParam ? App().MSTdefParam->dat.value(0).UcalcRaise : 0;
    EFm_totalPrice_->setText(UriageRules::wholeText(
        SlipRules::lineAmount(QUBRAcurrency::fromText(EFm_tanka_->text()),
                              QUBRAcurrency::fromText(EFm_count_->text()), RoundingCode(rounding))));
    changeGenkaColor();
}

void Wuriage::changeGenkaColor() {
    paint(EFm_genka_, QUBRAval(EFm_genka_->text()) > QUBRAval(EFm_tanka_->text()) ? kCostAbovePrice : kWhite);
}

// ---------------------------------------------------------------- lines

void Wuriage::addMeisai() {
    MSTprod& prod = *App().MSTprod;
    prod.searchDataP(QStringLiteral("kataban"), QStringLiteral("where U_CODE=?"), {EFm_prod_->prodU_CODE});
    if (prod.recordCount != 1) {
        QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("データ異常"),
            QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。"),
            QStringLiteral("はい"), QString(), QString());
        return;
    }
    const QString kataban = prod.dat[0].kataban;
    LBmeisaiU& list = *LBmeisai_;
    // A correction whose row has gone is entered as a new line rather than over another.
    if (editMeisaiRow >= list.ListCount()) editMeisaiRow = -1;
    if (editMeisaiRow < 0) {
        const double number = list.nextNumber();
        editMeisaiRow = list.AddRow(QString());
        list.setCell(editMeisaiRow, LBmeisaiU::colNo, LBmeisaiU::noCell(number));
        list.setCellType(editMeisaiRow, LBmeisaiU::colNo, QUBRAlistModel::TypeEditable);
        list.setCellAlignment(editMeisaiRow, LBmeisaiU::colNo, 3);
#if TALVEX_SRY
        // A failure has been told and leaves the prices where they were.
        MSTsryPriceMEISAI::LIBfollowNewestLine(editU_CODE, sryEditMeisaiU_CODE).ignore();
        sryEditMeisaiU_CODE = 0;
#endif
    }
    const int row = editMeisaiRow;
    const auto put = [&list, row](int column, const QString& text, int alignment) {
        list.setCell(row, column, text);
        list.setCellAlignment(row, column, alignment);
    };
    list.setCellTag(row, LBmeisaiU::colU_CODE, QString::number(EFm_jyuchu_->jyuchuU_CODE));
    put(LBmeisaiU::colKataban, kataban, 1);
    put(LBmeisaiU::colName, EFm_prod_->text(), 1);
    list.setCellTag(row, LBmeisaiU::colName, QString::number(EFm_prod_->prodU_CODE));
    put(LBmeisaiU::colTanka, LBmeisaiU::numberCell(QUBRAval(EFm_tanka_->text()), 12), 3);
    put(LBmeisaiU::colCount, LBmeisaiU::numberCell(QUBRAval(EFm_count_->text()), 15), 3);
    put(LBmeisaiU::colGenka, LBmeisaiU::numberCell(QUBRAval(EFm_genka_->text()), 15), 3);
    put(LBmeisaiU::colUnit, PMm_unit_->currentText(), 2);
    list.setCellTag(row, LBmeisaiU::colUnit, QString::number(PMm_unit_->getValue()));
    put(LBmeisaiU::colPrice, EFm_totalPrice_->text().rightJustified(12, u' '), 3);
    put(LBmeisaiU::colMemo, EFm_memo_->text(), 1);
    put(LBmeisaiU::colTax, QString(), 3);
    list.setCellTag(row, LBmeisaiU::colTax, QString());
    const int taxKind = PMm_prodTaxRaise_->getValue();
    put(LBmeisaiU::colTaxKind, LBmeisaiU::taxKindText(taxKind), 2);
    list.setCellTag(row, LBmeisaiU::colTaxKind, QString::number(taxKind));
    calcTotalPrice();
    markChanged();
    editMeisaiRow = -1;
}

void Wuriage::calcTotalPrice() {
    LBmeisaiU& list = *LBmeisai_;
    QVector<DMSTmeisai> lines(list.ListCount());
    for (int r = 0; r < list.ListCount(); ++r) {
        lines[r].prodPrice = QUBRAcurrency::fromText(list.Cell(r, LBmeisaiU::colPrice)).toDouble();
        lines[r].prodGenka = QUBRAcurrency::fromText(list.Cell(r, LBmeisaiU::colGenka)).toDouble();
        lines[r].prodCount = QUBRAval(list.Cell(r, LBmeisaiU::colCount));
        lines[r].prodTaxU = tagInt(list.CellTag(r, LBmeisaiU::colTaxKind));
    }
    const SlipRules::Totals t = SlipRules::computeLines(lines, QUBRAcurrency::fromText(EFtax_->text()),
                                                        PostingUnit(PMtaxRaising1_->getValue()),
                                                        RoundingCode(PMtaxCalc1_->getValue()));
    for (int r = 0; r < list.ListCount(); ++r) {
        list.setCellTag(r, LBmeisaiU::colGenka,
                        UriageRules::plainText(QUBRAcurrency::fromDouble(lines[r].X_profit), 2));
        list.setCellTag(r, LBmeisaiU::colTax,
                        UriageRules::plainText(QUBRAcurrency::fromDouble(lines[r].X_prodPriceForTax), 0));
        list.setCell(r, LBmeisaiU::colTax, UriageRules::wholeText(lines[r].prodTax));
    }
    const QString tax = t.taxShown ? UriageRules::groupedWhole(t.tax) : QStringLiteral("-");
    const QString goods = UriageRules::wholeText(t.goods);
    const QString profit = UriageRules::wholeText(t.profit);
    const QString total = UriageRules::wholeText(t.total);
    STtax_->setText(tax);
    STtaxX_->setText(QStringLiteral("【消費税額】") + tax);
    STtotalPrice_->setText(goods);
    STprodPriceX_->setText(QStringLiteral("【商品金額】") + goods);
    STprofit_->setText(profit);
    STprofitX_->setText(QStringLiteral("【粗利】") + profit);
    STtotal_->setText(total);
    STtotalPriceX_->setText(QStringLiteral("【合計金額】") + total);
}

void Wuriage::LBmeisai_Change() {
    const bool selected = LBmeisai_->ListIndex() >= 0;
    PBdeldata_->setEnabled(selected);
    PBdupData_->setEnabled(selected);
}

void Wuriage::openLine() {
    const int r = LBmeisai_->ListIndex();
    if (r < 0) return;
    editMeisaiRow = r;
    EFm_prod_->setProdData(tagInt(LBmeisai_->CellTag(r, 3)), LBmeisai_->Cell(r, 3));
    EFm_tanka_->setText(UriageRules::numberText(QUBRAval(LBmeisai_->Cell(r, 4))));
    EFm_count_->setText(UriageRules::numberText(QUBRAval(LBmeisai_->Cell(r, 5))));
    EFm_genka_->setText(UriageRules::numberText(QUBRAval(LBmeisai_->Cell(r, 6))));
    PMm_unit_->setValue(tagInt(LBmeisai_->CellTag(r, 7)));
    EFm_totalPrice_->setText(UriageRules::groupedWhole(qint64(QUBRAval(LBmeisai_->Cell(r, 8)))));
    EFm_memo_->setText(LBmeisai_->Cell(r, 9));
    PMm_prodTaxRaise_->setValue(tagInt(LBmeisai_->CellTag(r, 11)));
    EFm_jyuchu_->setJyuchuData(tagInt(LBmeisai_->CellTag(r, 0)));
    EFm_prod_->setFocus();
    EFm_prod_GotFocus();
}

void Wuriage::LBmeisai_DoubleClick() {
    openLine();
}

bool Wuriage::LBmeisai_KeyDown(const QString& key) {
    if (key == QChar(27)) {
        EFm_prod_->setFocus();
        return false;
    }
    if (isReturn(key)) {
        openLine();
        return true;
    }
    return false;
}

bool Wuriage::LBmeisai_CellClick(int row, int column, int, int) {
    if (column != 1) return false;
    LBmeisai_->EditCell(row, 1);
    if (QLineEdit* editor = LBmeisai_->ActiveCell()) editor->selectAll();
    return true;
}

void Wuriage::LBmeisai_CellTextChange(int row, int column) {
    if (column == 1 && row >= 0) markChanged();
}

void Wuriage::PBdeldata_Action() {
    const int r = LBmeisai_->ListIndex();
    if (r < 0) return;
    QUBRAseam::beep();
    const int answer = QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("削除の確認"), QStringLiteral("本当に指定された明細行を削除しますか？"),
        QStringLiteral("いいえ"), QStringLiteral("はい"), QString());
    if (answer != 2) return;
    LBmeisai_->RemoveRow(r);
    // A correction follows its line; it ends when its own line goes.
    if (editMeisaiRow == r) {
        editMeisaiRow = -1;
        EFm_prod_->setProdData(0, QString());
    } else if (editMeisaiRow > r) {
        --editMeisaiRow;
    }
    calcTotalPrice();
    markChanged();
    EFm_prod_->setFocus();
    EFm_prod_GotFocus();
}

void Wuriage::PBdupData_Action() {
    LBmeisaiU& list = *LBmeisai_;
    const int source = list.ListIndex();
    if (source < 0) return;
    const double number = list.nextNumber();
    // The copy is a new line of its own: no stored code and no order it belongs to.
    const int row = list.AddRow(QString());
    list.setCellAlignment(row, LBmeisaiU::colU_CODE, 3);
    list.setCell(row, LBmeisaiU::colNo, LBmeisaiU::plainNumber(number));
    list.setCellAlignment(row, LBmeisaiU::colNo, 3);
    list.setCellType(row, LBmeisaiU::colNo, QUBRAlistModel::TypeEditable);
    for (int c = LBmeisaiU::colKataban; c < list.ColumnCount(); ++c) {
        list.setCellTag(row, c, list.CellTag(source, c));
        list.setCell(row, c, list.Cell(source, c));
        list.setCellAlignment(row, c, list.CellAlignment(source, c));
    }
    calcTotalPrice();
    markChanged();
    list.setScrollPosition(row);
    list.setListIndex(row);
    EFm_prod_->setFocus();
}

// ---------------------------------------------------------------- order transfer and earlier lines

namespace {

constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignRight = 3;

// A stored number as the currency type keeps it: four decimals.
double asCurrency(double value) {
    return QUBRAcurrency::fromDouble(value).toDouble();
}

// "###,###,##0.00;-###,###,##0.00;0.00": always two decimals.
QString twoDecimals(double value) {
    return UriageRules::groupedText(QUBRAcurrency::fromDouble(value), 2);
}

}  // namespace

std::function<Qt::KeyboardModifiers()> Wuriage::modifierState = [] {
    return QGuiApplication::queryKeyboardModifiers();
};

std::function<QString(int)> Wuriage::orderLinePicker = [](int targetKind) {
    return WsearchDenU::instance().mainLoop(targetKind);
};

void Wuriage::bindTransferAndHistory() {
    connect(PBtenki_, &QPushButton::clicked, this, [this] { PBtenki_Action(); });
    EFsearchWord_->setKeyDownHandler([this](const QString& k) { return EFsearchWord_keyDown(k); });
    connect(PBsearch_, &QPushButton::clicked, this, [this] { PBsearch_Action(); });
    connect(PBcopyMEISAI_, &QPushButton::clicked, this, [this] { PBcopyMEISAI_Action(); });
    connect(LBrireki_, &QUBRAlistBox::Change, this, [this] { LBrireki_Change(); });
    connect(LBrireki_, &QUBRAlistBox::DoubleClick, this, [this] { LBrireki_DoubleClick(); });
    ThreadLoadLookMEISAI_ = new QUBRAjobRunner(this);
    connect(ThreadLoadLookMEISAI_, &QUBRAjobRunner::finished, this,
            [this](bool ok, const QString&) { ThreadLoadLookMEISAI_Finished(ok); });
}

// The picked lines of orders received become new lines at the end of the list, each
// keeping the order it came from. Nothing is written before the slip is saved.
void Wuriage::PBtenki_Action() {
    const QString picked = orderLinePicker(4);
    if (picked.isEmpty()) return;
    for (const QString& field : picked.split(u',')) {
        const double code = QUBRAval(field);
        // Codes are 32-bit keys; anything else names no line.
        if (code < 1 || code > std::numeric_limits<qint32>::max()) continue;
        transferOrderLine(int(code));
    }
    EFm_prod_->setProdData(0, QString());
    editMeisaiRow = -1;
    calcTotalPrice();
    markChanged();
}

bool Wuriage::transferOrderLine(int meisaiU_CODE) {
    MSTmeisai& lines = *App().MSTmeisai;
    lines.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {meisaiU_CODE});
    if (lines.recordCount != 1) return false;
    // Taken out of the shared table object at once: a later search replaces its records.
    const DMSTmeisai source = lines.dat[0];

    // Numbered on from the highest number in the list. A fractional highest number
    // counts by its whole part, so the new line is the next whole number above it.
    double highest = 0;
    for (int r = 0; r < LBmeisai_->ListCount(); ++r) {
        const double no = QUBRAval(LBmeisai_->Cell(r, 1));
        if (no > highest) highest = QUBRAnumFloor(no);
    }
    const int row = LBmeisai_->AddRow(QString());

    LBmeisai_->setCellTag(row, 0, QString::number(source.U_U_CODE));
    LBmeisai_->setCell(row, 1, LBmeisaiU::noCell(highest + 1));
    LBmeisai_->setCellType(row, 1, QUBRAlistModel::TypeEditable);
    LBmeisai_->setCellAlignment(row, 1, kAlignRight);
    LBmeisai_->setCell(row, 2, source.prodKataban);
    LBmeisai_->setCellAlignment(row, 2, kAlignLeft);
    LBmeisai_->setCell(row, 3, source.prodName);
    LBmeisai_->setCellTag(row, 3, QString::number(source.prodU_CODE));
    LBmeisai_->setCellAlignment(row, 3, kAlignLeft);
    LBmeisai_->setCell(row, 4, LBmeisaiU::numberCell(asCurrency(source.prodTanka), 12));
    LBmeisai_->setCellAlignment(row, 4, kAlignRight);
    LBmeisai_->setCell(row, 5, LBmeisaiU::numberCell(asCurrency(source.prodCount), 15));
    LBmeisai_->setCellAlignment(row, 5, kAlignRight);
    LBmeisai_->setCell(row, 6, LBmeisaiU::numberCell(asCurrency(source.prodGenka), 15));
    LBmeisai_->setCellAlignment(row, 6, kAlignRight);

    MSTunit& units = *App().MSTunit;
    units.searchDataP(QStringLiteral("U_CODE,name"), QStringLiteral("where U_CODE=?"), {source.prodUnit});
    const bool unitFound = units.recordCount == 1;
    LBmeisai_->setCell(row, 7, unitFound ? units.dat[0].Name : QStringLiteral("(なし)"));
    LBmeisai_->setCellTag(row, 7, unitFound ? QString::number(units.dat[0].U_CODE) : QStringLiteral("0"));
    LBmeisai_->setCellAlignment(row, 7, kAlignCentre);

    LBmeisai_->setCell(row, 8, twoDecimals(source.prodPrice).rightJustified(15, u' '));
    LBmeisai_->setCellAlignment(row, 8, kAlignRight);
    LBmeisai_->setCell(row, 9, source.prodMemo);
    LBmeisai_->setCellAlignment(row, 9, kAlignLeft);
    LBmeisai_->setCell(row, 10, QString());
    LBmeisai_->setCellTag(row, 10, QString());
    LBmeisai_->setCellAlignment(row, 10, kAlignRight);

    // The product's tax kind of today; a product deleted meanwhile keeps the order line's own.
    QUBRArecordSet product = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select UtaxRise from TBLprod where U_CODE=?"), {source.prodU_CODE});
    int taxKind = source.prodTaxU;
    if (product.RecordCount() > 0) {
        product.MoveFirst();
        taxKind = int(product.IdxField(1).IntegerValue());
    }
    LBmeisai_->setCell(row, 11, LBmeisaiU::taxKindText(taxKind));
    LBmeisai_->setCellTag(row, 11, QString::number(taxKind));
    LBmeisai_->setCellAlignment(row, 11, kAlignCentre);
    return true;
}

bool Wuriage::EFsearchWord_keyDown(const QString& key) {
    if (isReturn(key)) PBsearch_->click();
    return false;
}

// A request while a load runs waits for it and then loads once more with the values
// of that moment; the overtaken result is dropped.
void Wuriage::PBsearch_Action() {
    ++historyGeneration_;
    if (historyBusy_) {
        historyAgain_ = true;
        return;
    }
    ThreadLoadLookMEISAI_Run();
}

// The select runs on the worker with its own connection; the rows are shown here.
void Wuriage::ThreadLoadLookMEISAI_Run() {
    historyBusy_ = true;
    historyRunningGeneration_ = historyGeneration_;
    holdCloseForHistory(true);
    historyQuery_ = {EFcust1_->custU_CODE, EFsearchWord_->text(), modifierState().testFlag(Qt::ShiftModifier),
                     editU_CODE};
    auto result = std::make_shared<QUBRArecordSet>();
    historyResult_ = result;
    const HistoryQuery q = historyQuery_;
    const QUBRAjobRunner::Work work = [result, q](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        *result = LBbeforeMeisai::select(q.cust, q.word, q.allCustomers, 4, q.excludeSlip);
        return result->ok() ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
    // The previous worker may still be leaving after it reported its end.
    if (!ThreadLoadLookMEISAI_->start(work)) {
        ThreadLoadLookMEISAI_->wait();
        ThreadLoadLookMEISAI_->start(work);
    }
}

void Wuriage::ThreadLoadLookMEISAI_Finished(bool ok) {
    if (!historyBusy_) return;
    if (historyAgain_) {
        historyAgain_ = false;
        ThreadLoadLookMEISAI_Run();
        return;
    }
    historyBusy_ = false;
    const std::shared_ptr<QUBRArecordSet> result = std::move(historyResult_);
    if (historyRunningGeneration_ == historyGeneration_) {
        const HistoryQuery& q = historyQuery_;
        if (ok)
            LBrireki_->showRows(*result, q.cust, 4);
        else  // read again here, where the library reports a failing select as it always does
            LBrireki_->loadData(q.cust, q.word, q.allCustomers, 4, q.excludeSlip);
        LBrireki_Change();
    }
    holdCloseForHistory(false);
}

void Wuriage::holdCloseForHistory(bool held) {
    closeBoxHeld_ = held;
    PBreturn_->setEnabled(!held);
    PWlookMEISAI_->setVisible(held);
}

void Wuriage::reloadHistoryForCustomer() {
    ++historyGeneration_;
    historyAgain_ = false;
    if (historyBusy_) ThreadLoadLookMEISAI_->requestStop();
    LBrireki_->loadData(EFcust1_->custU_CODE, QString(), false, 4, editU_CODE);
    LBrireki_Change();
}

void Wuriage::stopHistoryLoad() {
    ++historyGeneration_;
    historyAgain_ = false;
    if (!historyBusy_) return;
    ThreadLoadLookMEISAI_->requestStop();
    ThreadLoadLookMEISAI_->wait();
}

void Wuriage::LBrireki_Change() {
    PBcopyMEISAI_->setEnabled(LBrireki_->ListIndex() >= 0);
}

void Wuriage::LBrireki_DoubleClick() {
    PBcopyMEISAI_->click();
}

// The selected earlier line goes into the entry fields as a new line; the slip itself
// is unchanged until the entry is confirmed.
void Wuriage::PBcopyMEISAI_Action() {
    const int r = LBrireki_->ListIndex();
    if (r < 0) return;
    editMeisaiRow = -1;
    LBmeisai_->setFocus();
    PBcopyMEISAI_->setFocus();
    EFm_prod_->setProdData(tagInt(LBrireki_->CellTag(r, 5)), LBrireki_->Cell(r, 5));
    EFm_tanka_->setText(twoDecimals(QUBRAval(LBrireki_->Cell(r, 6))));
    EFm_genka_->setText(twoDecimals(QUBRAval(LBrireki_->Cell(r, 7))));
    EFm_count_->setText(twoDecimals(QUBRAval(LBrireki_->Cell(r, 8))));
    PMm_unit_->setValue(tagInt(LBrireki_->CellTag(r, 9)));
    EFm_totalPrice_->setText(twoDecimals(QUBRAval(LBrireki_->Cell(r, 10))));
    EFm_memo_->setText(LBrireki_->Cell(r, 11));
    TPmain_->setCurrentIndex(0);
    EFm_prod_->setFocus();
    EFm_prod_GotFocus();
    EFm_prod_->setCursorPosition(qMin(1000, int(EFm_prod_->text().size())));
    EFm_prod_->deselect();
}
