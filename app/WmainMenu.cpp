/*
 * Builds the main menu from tables of buttons, labels and lines, opens the chosen company's
 * database and keeps the ledgers recalculated in the background. mainLoop loads the workstation
 * settings, opens the database, lets the schema start-up run and raises FLGnotInStartUp last;
 * while that flag is down neither the timer nor an activation starts a ledger pass. A button that
 * opens a work window asks versionCheck first and does nothing when the version could not be read.
 * A close goes through Event_CancelClose, which stops the passes, waits for them, saves the
 * settings and closes the database, in that order.
 */
#include "app/WmainMenu.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/MigrationWindows.h"
#include "lib/MmainMenuBar.h"
#include "app/TALVEX.h"
#include "stock/WmotoPcount.h"
#include "statements/WmotoKlist.h"
#include "statements/WseikyuShiharai.h"
#include "stats/WcalcCatProdS.h"
#include "stats/WcalcCatProdU.h"
#include "stats/WcalcProdU.h"
#include "stats/WcalcCustS.h"
#include "stats/WcalcCustU.h"
#include "stats/WcalcDaily.h"
#include "stats/WcalcIP.h"
#include "stats/WcalcJ.h"
#include "stats/WcalcSellProfitGraph.h"
#include "stats/WlistPostedAccount.h"
#include "stats/WcalcProdUdaily.h"
#include "stats/WcalcStaff.h"
#include "stats/WpriceS.h"
#include "stats/WpriceU.h"
#include "stock/WmotoPlist.h"
#include "stock/WprodList.h"
#include "lib/Wgage.h"
#include "data/DruntimeDefUniqueFile.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAformat.h"
#include "ledger/LedgerClaimJournal.h"
#include "ledger/LedgerPass.h"
#include "ledger/LedgerPassJobs.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/WqubraZIPload.h"
#include "masters/WlegendMasters.h"
#include "masters/WnormalMasters.h"
#include "masters/WcustMaster.h"
#include "masters/WprodMaster.h"
#include "masters/WprodMasterListEdit.h"
#include "editions/EditionMenu.h"
#include "editions/KTHMstockFile.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/WbackupData.h"
#include "maintenance/WrepairData.h"
#include "maintenance/WrestoreData.h"
#include "register/WposMode.h"
#include "slips/WlistDENPYO.h"

namespace {

// What the main window's close waits for while the ledger passes stop.
const QString kPassesStopping = QStringLiteral(
    "元帳の再計算を区切りのところで止めています。止まりしだい閉じます。しばらくお待ちください。");

// The values index the pages array in buildControls, so they have to follow the order in which the
// tabs are added there; 0 is the window itself.
enum class Page { Window = 0, Daily = 1, Stats = 2, Admin = 3 };

// One button of the menu. The member pointer lets one loop both create the button and store it in
// its named field. Left and top are window coordinates, not page coordinates; a null help text
// means no tooltip.
struct ButtonSpec {
    QPushButton* WmainMenu::*member;
    Page page;
    const char* caption;
    int left;
    int top;
    int width;
    const char* help;
};

// A row here creates the button and places it. To be usable it also needs a connection and an
// entry in the reachable list of buildControls, or it is disabled there, and a place in
// kFocusOrder for the Tab key.
const ButtonSpec kButtons[] = {
    {&WmainMenu::PBmitsumori, Page::Daily, "見　積", 133, 108, 100, nullptr},
    {&WmainMenu::PBassistSales, Page::Daily, "営業支援", 357, 108, 100, nullptr},
    {&WmainMenu::PushButton1, Page::Daily, "受　注", 133, 150, 100, nullptr},
    {&WmainMenu::PushButton4, Page::Daily, "発　注", 245, 150, 100, nullptr},
    {&WmainMenu::PushButton7, Page::Daily, "転　送", 357, 150, 100, nullptr},
    {&WmainMenu::PBuriage, Page::Daily, "売　上", 133, 192, 100, "売上伝票の登録や削除を行います"},
    {&WmainMenu::PBshiire, Page::Daily, "仕　入", 245, 192, 100, "仕入伝票の登録や削除を行います"},
    {&WmainMenu::PBpostedAccount, Page::Daily, "経理確認", 357, 192, 100, nullptr},
    {&WmainMenu::PBnyukin, Page::Daily, "入　金", 133, 234, 100, "入金伝票の登録や削除を行います"},
    {&WmainMenu::PBshiharai, Page::Daily, "支　払", 245, 234, 100, "支払伝票の登録や削除を行います"},
    {&WmainMenu::PBassistSales1, Page::Daily, "伝票修正履歴", 357, 234, 100, nullptr},
    {&WmainMenu::PBseikyu, Page::Daily, "請求書", 133, 292, 100, "請求書を確認・印刷します"},
    {&WmainMenu::PBkaikake, Page::Daily, "仕入台帳", 245, 292, 100, "仕入情報を確認・印刷します"},
    {&WmainMenu::PBprodList, Page::Daily, "商品台帳", 357, 292, 100, nullptr},
    {&WmainMenu::PBmotoKud, Page::Daily, "請求一覧", 133, 334, 100, "締日に基づいた請求の集計です"},
    {&WmainMenu::PBmotoKsd, Page::Daily, "買掛一覧", 245, 334, 100, "締日に基づいた仕入の集計です"},
    {&WmainMenu::PBmotoP, Page::Daily, "棚卸一覧表", 357, 334, 100, nullptr},
    {&WmainMenu::PBseikyu1, Page::Daily, "売上元帳", 133, 376, 100, "1日〜末日での売上を確認・印刷します"},
    {&WmainMenu::PBkaikake1, Page::Daily, "仕入元帳", 245, 376, 100, "1日〜末日での仕入を確認・印刷します"},
    {&WmainMenu::PBmotoPcheck, Page::Daily, "棚卸 CHK 表", 357, 376, 100, nullptr},
    {&WmainMenu::PBmotoKum, Page::Daily, "売上元帳一覧", 133, 418, 100,
     "締日に関わらず1日〜末日間での売上の集計です"},
    {&WmainMenu::PBmotoKsm, Page::Daily, "仕入元帳一覧", 245, 418, 100,
     "締日に関わらず1日〜末日間での仕入の集計です"},

    {&WmainMenu::PushButton23, Page::Stats, "商品分類別集計", 133, 108, 130, nullptr},
    {&WmainMenu::PushButton24, Page::Stats, "商品別集計(月次)", 133, 150, 130, nullptr},
    {&WmainMenu::PushButton33, Page::Stats, "商品別集計(日次)", 275, 150, 130, nullptr},
    {&WmainMenu::PushButton25, Page::Stats, "得意先別売上集計", 133, 193, 130, nullptr},
    {&WmainMenu::PushButton29, Page::Stats, "月内日次集計", 275, 193, 130, nullptr},
    {&WmainMenu::PushButton32, Page::Stats, "担当者別集計", 133, 235, 130, nullptr},
    {&WmainMenu::PBcalcJprofit, Page::Stats, "受注収支一覧", 275, 235, 130, nullptr},
    {&WmainMenu::PushButton34, Page::Stats, "売上粗利推移グラフ", 133, 277, 272, nullptr},
    {&WmainMenu::PushButton26, Page::Stats, "商品分類別集計", 133, 340, 130, nullptr},
    {&WmainMenu::PushButton27, Page::Stats, "仕入先別集計", 275, 340, 130, nullptr},
    {&WmainMenu::PushButton31, Page::Stats, "入出金種別一覧", 132, 403, 130, nullptr},

    {&WmainMenu::PBcustMaster, Page::Admin, "取引先", 133, 108, 100, nullptr},
    {&WmainMenu::PBprodMaster, Page::Admin, "商　品", 245, 108, 100,
     "「SHIFT」を押しながらクリックすると「一覧編集モード」になります"},
    {&WmainMenu::PBnormalMasters, Page::Admin, "一　般", 357, 108, 100, nullptr},
    {&WmainMenu::PBlegendMasters, Page::Admin, "環境設定", 133, 171, 100, nullptr},
    {&WmainMenu::PBpriceU, Page::Admin, "売上単価", 133, 234, 100, nullptr},
    {&WmainMenu::PBpriceS, Page::Admin, "仕入単価", 245, 234, 100, nullptr},
    {&WmainMenu::PBsryPriceMaster, Page::Admin, "単価テーブル", 357, 234, 100, nullptr},
    {&WmainMenu::PBbackUp, Page::Admin, "データ退避", 133, 297, 100, nullptr},
    {&WmainMenu::PBrestore, Page::Admin, "データ復旧", 245, 297, 100, nullptr},
    {&WmainMenu::PBloadZIPdata, Page::Admin, "〒辞書更新", 357, 297, 100, nullptr},
    {&WmainMenu::PBrepairData, Page::Admin, "データ調整", 133, 334, 100, nullptr},
    {&WmainMenu::PBhdmrDATA1, Page::Admin, "本店データ", 133, 376, 100, nullptr},
    {&WmainMenu::PBhdmrDATA2, Page::Admin, "楽天データ", 245, 376, 100, nullptr},
};

// A group heading on a tab page, placed in window coordinates like the buttons; size and centring
// are the same for these labels and are set in buildControls.
struct LabelSpec {
    Page page;
    const char* text;
    int left;
    int top;
};

const LabelSpec kGroupLabels[] = {
    {Page::Daily, "日次処理", 21, 177}, {Page::Daily, "月次処理", 21, 333},
    {Page::Stats, "売上集計", 20, 155}, {Page::Stats, "仕入集計", 20, 345},
    {Page::Stats, "経理集計", 20, 408}, {Page::Admin, "マスタ", 20, 113},
    {Page::Admin, "環境設定", 20, 176}, {Page::Admin, "特別処理", 20, 239},
    {Page::Admin, "その他", 20, 302},
};

// A horizontal line across a page. Only its height on the page varies; left edge 20 and width 460
// are set where it is created.
struct SeparatorSpec {
    Page page;
    int top;
};

const SeparatorSpec kSeparators[] = {
    {Page::Daily, 276}, {Page::Admin, 150}, {Page::Admin, 213},
    {Page::Admin, 276}, {Page::Stats, 319}, {Page::Stats, 382},
};

// Focus order of each page, then the window's own controls.
QPushButton* WmainMenu::*const kFocusOrder[] = {
    &WmainMenu::PBmitsumori,     &WmainMenu::PushButton1,    &WmainMenu::PBuriage,
    &WmainMenu::PBnyukin,        &WmainMenu::PushButton4,    &WmainMenu::PBshiire,
    &WmainMenu::PBshiharai,      &WmainMenu::PushButton7,    &WmainMenu::PBseikyu,
    &WmainMenu::PBmotoKud,       &WmainMenu::PBmotoKum,      &WmainMenu::PBkaikake,
    &WmainMenu::PBmotoKsd,       &WmainMenu::PBmotoKsm,      &WmainMenu::PBprodList,
    &WmainMenu::PBmotoP,         &WmainMenu::PBassistSales,  &WmainMenu::PBkaikake1,
    &WmainMenu::PBseikyu1,       &WmainMenu::PBassistSales1, &WmainMenu::PBpostedAccount,
    &WmainMenu::PBmotoPcheck,    &WmainMenu::PushButton23,   &WmainMenu::PushButton29,
    &WmainMenu::PushButton25,    &WmainMenu::PushButton26,   &WmainMenu::PushButton27,
    &WmainMenu::PushButton31,    &WmainMenu::PushButton24,   &WmainMenu::PushButton32,
    &WmainMenu::PushButton33,    &WmainMenu::PBcalcJprofit,  &WmainMenu::PushButton34,
    &WmainMenu::PBcustMaster,    &WmainMenu::PBprodMaster,   &WmainMenu::PBnormalMasters,
    &WmainMenu::PBlegendMasters, &WmainMenu::PBpriceU,       &WmainMenu::PBbackUp,
    &WmainMenu::PBrestore,       &WmainMenu::PBpriceS,       &WmainMenu::PBsryPriceMaster,
    &WmainMenu::PBrepairData,    &WmainMenu::PBhdmrDATA1,    &WmainMenu::PBhdmrDATA2,
    &WmainMenu::PBloadZIPdata,
};

// A picture from the program's resource folder, read once per run; a missing or
// unreadable file leaves its canvas empty.
QPixmap picture(QPixmap& held, const QString& file) {
    // A load that fails leaves the pixmap null, so the next call tries the file again.
    if (held.isNull()) {
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
        if (folder.exists()) held.load(folder.filePath(file));
    }
    return held;
}

// The pixmap is a local static, built at the first call: a QPixmap needs the application object,
// which does not exist yet when globals are initialised.
QPixmap title2() {
    static QPixmap held;
    return picture(held, QStringLiteral("title2.jpg"));
}

QPixmap QUBRAlogo() {
    static QPixmap held;
    return picture(held, QStringLiteral("QUBRAlogo.jpg"));
}

}  // namespace

WmainMenu::WmainMenu()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    // An accepted close destroys the window, and with it the child controls, the timer and the two
    // job runners.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("汎用販売管理システム TALVEX NX"));
    setFixedSize(500, 514);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFC, 0xD3));
    setPalette(cream);
    setAutoFillBackground(true);

    buildControls();

    // Ctrl+W here is the quit button.
    MmainMenuBar::shared().addMenuHandler(this, QStringLiteral("CloseWindow"), [this] {
        PBquit->click();
        return false;
    });
    // Comes after buildControls because it shows and enables the edition buttons created there.
    Event_Open();
    show();
    // The offset of a tab page is settled by the tab widget's layout, so the controls are placed
    // again with the window shown.
    placePageControls();
}

WmainMenu::~WmainMenu() = default;

// The button fields are filled by the kButtons loop, so code that uses one has to come after it.
// The connections, the reachable list and the focus chain further down all depend on that order.
// Controls on the pages get their size here and their position from placePageControls.
void WmainMenu::buildControls() {
    Canvas1 = new QLabel(this);
    Canvas1->setGeometry(15, 10, 240, 50);
    Canvas1->setPixmap(title2());
    PW01 = new QProgressBar(this);
    PW01->setGeometry(280, 10, 35, 30);
    // An empty range makes Qt show a busy indicator without a percentage: the bar says that a pass
    // is working, not how far it is.
    PW01->setRange(0, 0);
    PW01->setTextVisible(false);
    PW01->setEnabled(false);
    PW01->hide();
    PBchangeCompany = new QPushButton(QStringLiteral("切替"), this);
    PBchangeCompany->setGeometry(328, 10, 70, 30);
    PBquit = new QPushButton(QStringLiteral("終了"), this);
    PBquit->setGeometry(410, 10, 70, 30);
    STversion = new QLabel(this);
    STversion->setGeometry(378, 52, 102, 13);
    QUBRAsetScreenFont(STversion, 10);
    STversion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STversion->setStyleSheet(QStringLiteral("color: #787878;"));

    TPmain = new QTabWidget(this);
    TPmain->setGeometry(15, 72, 470, 385);
    QWidget* pages[4] = {this, nullptr, nullptr, nullptr};
    for (const char* tab : {"日常", "集計", "管理"}) {
        auto* page = new QWidget;
        // Read before addTab, the count is 0, 1 and 2, so the pages land at indexes 1, 2 and 3,
        // the values of Daily, Stats and Admin.
        pages[TPmain->count() + 1] = page;
        TPmain->addTab(page, QString::fromUtf8(tab));
    }
    TPmain->setCurrentIndex(0);

    Canvas2 = new QLabel(this);
    Canvas2->setGeometry(327, 469, 153, 25);
    Canvas2->setPixmap(QUBRAlogo());
    STtargetUser = new QLabel(QStringLiteral("-"), this);
    STtargetUser->setGeometry(15, 479, 300, 15);
    QUBRAsetScreenFont(STtargetUser, 10);
    STtargetUser->setStyleSheet(QStringLiteral("color: #0000ff;"));
    // Labels have no click signal; the event filter passes presses on the two pictures to the
    // canvas handlers.
    for (QLabel* canvas : {Canvas1, Canvas2}) {
        canvas->setScaledContents(true);
        canvas->installEventFilter(this);
    }

    for (const LabelSpec& l : kGroupLabels) {
        auto* label = new QLabel(QString::fromUtf8(l.text), pages[int(l.page)]);
        label->resize(100, 20);
        label->setAlignment(Qt::AlignCenter);
        // The window coordinates are kept with the control, because its position on the page can
        // be worked out only when the page's own offset is known.
        onPages_.append({label, l.left, l.top});
    }
    for (const SeparatorSpec& s : kSeparators) {
        auto* line = new QFrame(pages[int(s.page)]);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->resize(460, 9);
        onPages_.append({line, 20, s.top});
    }
    for (const ButtonSpec& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), pages[int(b.page)]);
        button->resize(b.width, 30);
        if (b.help) button->setToolTip(QString::fromUtf8(b.help));
        this->*b.member = button;
        onPages_.append({button, b.left, b.top});
    }
    // The search also goes down into the tab pages, so the buttons made from the table are covered
    // as well as the two made directly on the window.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(Canvas1), static_cast<QWidget*>(Canvas2), static_cast<QWidget*>(STversion),
          static_cast<QWidget*>(STtargetUser), static_cast<QWidget*>(PW01)})
        w->setFocusPolicy(Qt::NoFocus);

    // Created disabled and never enabled.
    for (QPushButton* b : {PushButton7, PBassistSales, PBassistSales1}) b->setEnabled(false);
    // The edition buttons start hidden; Event_Open shows those the edition menu names.
    for (QPushButton* b : {PBsryPriceMaster, PBhdmrDATA1, PBhdmrDATA2}) {
        b->setEnabled(false);
        b->setVisible(false);
    }

    connect(PBchangeCompany, &QPushButton::clicked, this, &WmainMenu::PBchangeCompany_Action);
    connect(PBquit, &QPushButton::clicked, this, &WmainMenu::PBquit_Action);
    connect(TPmain, &QTabWidget::currentChanged, this, &WmainMenu::TPmain_Change);
    connect(PBmitsumori, &QPushButton::clicked, this, &WmainMenu::PBmitsumori_Action);
    connect(PushButton1, &QPushButton::clicked, this, &WmainMenu::PushButton1_Action);
    connect(PushButton4, &QPushButton::clicked, this, &WmainMenu::PushButton4_Action);
    connect(PBuriage, &QPushButton::clicked, this, &WmainMenu::PBuriage_Action);
    connect(PBnyukin, &QPushButton::clicked, this, &WmainMenu::PBnyukin_Action);
    connect(PBshiire, &QPushButton::clicked, this, &WmainMenu::PBshiire_Action);
    connect(PBshiharai, &QPushButton::clicked, this, &WmainMenu::PBshiharai_Action);
    connect(PushButton7, &QPushButton::clicked, this, &WmainMenu::PushButton7_Action);
    connect(PBloadZIPdata, &QPushButton::clicked, this, &WmainMenu::PBloadZIPdata_Action);
    connect(PBrepairData, &QPushButton::clicked, this, &WmainMenu::PBrepairData_Action);
    connect(PBnormalMasters, &QPushButton::clicked, this, &WmainMenu::PBnormalMasters_Action);
    connect(PBlegendMasters, &QPushButton::clicked, this, &WmainMenu::PBlegendMasters_Action);
    // The handler keeps its own copy of which, so each of the three buttons reports its own
    // edition value.
    for (EditionButton which :
         {EditionButton::SryPriceMaster, EditionButton::HdmrHeadOffice, EditionButton::HdmrMarketplace})
        connect(editionButton(which), &QPushButton::clicked, this,
                [this, which] { editionButton_Action(which); });
    connect(PBcustMaster, &QPushButton::clicked, this, &WmainMenu::PBcustMaster_Action);
    connect(PBprodMaster, &QPushButton::clicked, this, &WmainMenu::PBprodMaster_Action);
    connect(PBmotoP, &QPushButton::clicked, this, &WmainMenu::PBmotoP_Action);
    connect(PBmotoPcheck, &QPushButton::clicked, this, &WmainMenu::PBmotoPcheck_Action);
    connect(PBprodList, &QPushButton::clicked, this, &WmainMenu::PBprodList_Action);
    connect(PushButton23, &QPushButton::clicked, this, &WmainMenu::PushButton23_Action);
    connect(PushButton26, &QPushButton::clicked, this, &WmainMenu::PushButton26_Action);
    connect(PushButton24, &QPushButton::clicked, this, &WmainMenu::PushButton24_Action);
    connect(PBcalcJprofit, &QPushButton::clicked, this, &WmainMenu::PBcalcJprofit_Action);
    connect(PBpostedAccount, &QPushButton::clicked, this, &WmainMenu::PBpostedAccount_Action);
    connect(PushButton34, &QPushButton::clicked, this, &WmainMenu::PushButton34_Action);
    connect(PushButton25, &QPushButton::clicked, this, &WmainMenu::PushButton25_Action);
    connect(PushButton27, &QPushButton::clicked, this, &WmainMenu::PushButton27_Action);
    connect(PushButton29, &QPushButton::clicked, this, &WmainMenu::PushButton29_Action);
    // The four accounts ledger lists and the statement window's four modes: sales or
    // purchases, closing day or calendar month.
    const auto byMode = [this](QPushButton* button, std::function<void(bool, bool)> open, bool salesSide,
                               bool closingDayBasis) {
        // The handler copies open and both flags, since byMode has long returned when a click
        // arrives. PBmotoKsd, for example, opens the ledger list with false and true: purchases,
        // by closing day.
        connect(button, &QPushButton::clicked, this, [this, open, salesSide, closingDayBasis] {
            if (versionCheck(false)) open(salesSide, closingDayBasis);
        });
    };
    const auto ledgerList = [](bool salesSide, bool closingDayBasis) {
        WmotoKlist::open(salesSide, closingDayBasis);
    };
    const auto statements = [](bool salesSide, bool closingDayBasis) {
        WseikyuShiharai::open(salesSide, closingDayBasis);
    };
    byMode(PBmotoKud, ledgerList, true, true);
    byMode(PBmotoKum, ledgerList, true, false);
    byMode(PBmotoKsd, ledgerList, false, true);
    byMode(PBmotoKsm, ledgerList, false, false);
    byMode(PBseikyu, statements, true, true);
    byMode(PBseikyu1, statements, true, false);
    byMode(PBkaikake, statements, false, true);
    byMode(PBkaikake1, statements, false, false);
    connect(PBbackUp, &QPushButton::clicked, this, &WmainMenu::PBbackUp_Action);
    connect(PBrestore, &QPushButton::clicked, this, &WmainMenu::PBrestore_Action);
    connect(PushButton31, &QPushButton::clicked, this, &WmainMenu::PushButton31_Action);
    connect(PBpriceU, &QPushButton::clicked, this, &WmainMenu::PBpriceU_Action);
    connect(PBpriceS, &QPushButton::clicked, this, &WmainMenu::PBpriceS_Action);
    connect(PushButton32, &QPushButton::clicked, this, &WmainMenu::PushButton32_Action);
    connect(PushButton33, &QPushButton::clicked, this, &WmainMenu::PushButton33_Action);

    // Every button whose window is not yet part of the program shows, disabled,
    // until its window is wired to it (データ調整 follows the Shift key all the
    // same, its window comes with the data repair). 転　送, 営業支援 and
    // 伝票修正履歴 have no window at all.
    const QList<QPushButton*> reachable = {
        PBloadZIPdata,   PushButton7,  PBassistSales, PBassistSales1, PBmitsumori,  PushButton1,
        PushButton4,     PBuriage,     PBnyukin,      PBshiire,       PBshiharai,   PBnormalMasters,
        PBlegendMasters, PBcustMaster, PBprodMaster,  PBmotoP,        PBbackUp,     PBrestore,
        PBmotoPcheck,    PBprodList,   PBmotoKud,     PBmotoKum,      PBmotoKsd,    PBmotoKsm,
        PBseikyu,        PBseikyu1,    PBkaikake,     PBkaikake1,     PushButton23, PushButton26,
        PushButton31,    PBpriceU,     PBpriceS,
        PushButton24,    PushButton25, PushButton27, PushButton29, PushButton32, PushButton33,
        PBcalcJprofit,   PBpostedAccount, PushButton34};
    for (const ButtonSpec& b : kButtons) {
        QPushButton* button = this->*b.member;
        if (reachable.contains(button)) continue;
        // Besides データ調整 this reaches the three edition buttons. Event_Open runs after
        // buildControls and enables those for which an edition supplies an action, so the two must
        // stay in this order.
        button->setEnabled(false);
        waiting_.append(button);
    }

    QWidget* previous = nullptr;
    for (QPushButton* WmainMenu::*member : kFocusOrder) {
        QWidget* next = this->*member;
        // Neighbours in kFocusOrder are linked only when they sit on the same page. PBmotoPcheck
        // is on the first tab and PushButton23 on the second, so the chain breaks there and starts
        // anew.
        if (previous && previous->parentWidget() == next->parentWidget()) setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(TPmain, PBquit);
    setTabOrder(PBquit, PBchangeCompany);

    Timer1 = new QTimer(this);
    // Five seconds between attempts; a tick that finds a pass still running starts no second one.
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &WmainMenu::Timer1_Action);
    Timer1->start();
    // A pass every few seconds keeps its connection: no session set up each time.
    ThreadCalcMotoK = new QUBRAjobRunner(this, QUBRAjobRunner::Worker::Kept);
    ThreadCalcMotoP = new QUBRAjobRunner(this, QUBRAjobRunner::Worker::Kept);
    connect(ThreadCalcMotoK, &QUBRAjobRunner::progress, this, &WmainMenu::ledgerPassProgress);
    connect(ThreadCalcMotoP, &QUBRAjobRunner::progress, this, &WmainMenu::ledgerPassProgress);
    // Lowering the flag lets a later tick start the pass again; this happens after a failure too,
    // which is how a failed rebuild gets its next try.
    connect(ThreadCalcMotoK, &QUBRAjobRunner::finished, this, [this](bool ok, const QString& message) {
        FLGthreadRunningK = false;
        ledgerPassFinished(logK_, ok, message);
    });
    connect(ThreadCalcMotoP, &QUBRAjobRunner::finished, this, [this](bool ok, const QString& message) {
        FLGthreadRunningP = false;
        ledgerPassFinished(logP_, ok, message);
    });
    // Kept in a function member so that THREADstart can test whether there is anything to start.
    startLedgerPasses = [this] {
        // The open ledger lists refresh each ledger as it is done, and say once that one cannot be
        // rebuilt.
        LedgerNotices* notices = &AppObject().ledgerNotices;
        // The two sides are started independently, so a long accounts pass does not hold up the
        // stock pass. When start refuses, the flag stays down and the next tick or activation
        // tries again.
        if (!FLGthreadRunningK &&
            ThreadCalcMotoK->start(LedgerPassJobs::work(LedgerPass::Side::Accounts, notices)))
            FLGthreadRunningK = true;
        if (!FLGthreadRunningP &&
            ThreadCalcMotoP->start(LedgerPassJobs::work(LedgerPass::Side::Stock, notices)))
            FLGthreadRunningP = true;
    };
}

// Shows the indicator only while there is work left: 3 of 12 shows it, 0 of 0 or 12 of 12 changes
// nothing. A pass that finds nothing to do therefore does not make it flash. Hiding it is left to
// ledgerPassFinished.
void WmainMenu::ledgerPassProgress(int value, int maximum) {
    if (maximum < 1 || value >= maximum) return;
    PW01->setEnabled(true);
    PW01->setVisible(true);
}

void WmainMenu::ledgerPassFinished(LedgerPassLog& log, bool ok, const QString& message) {
    // A failed rebuild has put its mark back and is tried again by a later pass: the log
    // tells each cause once. A server outage is in the log once already, with its end.
    if (ok || !QUBRAserverOutageNow()) (void)log.finished(ok, message);
    // The two passes share one indicator, so the first to finish leaves it on for the other.
    if (ledgerPassRunning()) return;
    PW01->setEnabled(false);
    PW01->setVisible(false);
}

// The layout gives window coordinates also for the controls on the tab pages.
void WmainMenu::placePageControls() {
    // Turns window coordinates into page coordinates by subtracting where the current page begins.
    // If that is at 17, 100, a button laid out at 133, 108 moves to 116, 8. The pages of a tab
    // widget take the same place, so the current page's offset serves the hidden ones too.
    // Controls lying directly on the window are not shifted.
    const QWidget* page = TPmain->currentWidget();
    const QPoint origin = page ? page->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
    for (const Placed& p : onPages_) {
        const QPoint shift = p.control->parentWidget() == this ? QPoint(0, 0) : origin;
        p.control->move(p.left - shift.x(), p.top - shift.y());
    }
}

void WmainMenu::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    placePageControls();
}

// ---- Opening, start-up ----

void WmainMenu::Event_Open() {
    // Holds the ledger passes back: the window is on screen and its timer runs, but no company
    // database is open for it until mainLoop has finished.
    FLGnotInStartUp = false;
    // Every edition that is on shows its buttons; one whose window is still to come shows disabled.
    const EditionMenu& editions = editionMenu();
    STtargetUser->setText(editions.targetUser);
    for (const EditionMenu::Button& b : editions.buttons) {
        QPushButton* button = editionButton(b.which);
        button->setVisible(true);
        button->setEnabled(bool(b.action));
    }
}

// Event_Open and buildControls use the result without a null check, so a new EditionButton value
// needs its own case here.
QPushButton* WmainMenu::editionButton(EditionButton which) const {
    switch (which) {
        case EditionButton::SryPriceMaster:
            return PBsryPriceMaster;
        case EditionButton::HdmrHeadOffice:
            return PBhdmrDATA1;
        case EditionButton::HdmrMarketplace:
            return PBhdmrDATA2;
    }
    return nullptr;
}

void WmainMenu::editionButton_Action(EditionButton which) {
    if (!versionCheck(false)) return;
    // The action is tested again because an edition may list a button that has no window behind
    // it; calling an empty function would throw.
    for (const EditionMenu::Button& b : editionMenu().buttons)
        if (b.which == which && b.action) b.action();
    update();
}

// Opens the company that the runtime record describes. The order counts: settings and table
// objects come before the database, the schema start-up before the tables are read, and the flag
// that admits the ledger passes comes last. An outage on the way leads to switchCompany and an
// early return, with the flag still down.
void WmainMenu::mainLoop() {
    TALVEX& app = AppObject();
    FLGnotInStartUp = false;
    // PCuniqueDataLoad assigns through this pointer, so a fresh record has to exist before it is
    // called.
    app.DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
    PCuniqueDataLoad();
    app.createTableObjects();
    app.resetWindowRegistry();

    QUBRAdbFLGmultiCompany = true;
    // A server gone silent ends the open, told, and the person chooses again.
    if (!QUBRA_SYS_DBopenUnlessServerSilent()) {
        AppObject().switchCompany();
        return;
    }
    LedgerClaimJournal::endLeftSessions();
    QString notice;
    {
        // The block limits the life of the migration windows: they are gone before the notice is
        // shown, and only its text is carried out.
        MigrationWindows windows;
        const MSTschemaSetUp::Result r = MSTschemaSetUp::startUp(&windows);
        // A start that met an outage says nothing of the data: the company is closed again and
        // the person chooses one (this one, once the server is back); the program goes on.
        if (!r.ok &&
            (r.version == MSTschemaSetUp::VersionCheck::Outcome::NotRead || QUBRAserverOutageNow())) {
            QUBRAmsgBox(
                QStringLiteral("データベースサーバーとの接続が切れたため，会社を開けませんでした。\n"
                               "サーバーを確かめてから，もう一度会社を選んでください。"));
            AppObject().switchCompany();
            return;
        }
        // With an outage ruled out above, a failed start concerns the data itself, and the program
        // does not go on with it.
        if (!r.ok) endProgram(r.message());
        notice = r.notice;
    }
    if (!notice.isEmpty()) QUBRAmsgBox(notice);
    // A machine of the shop that dies holding rows holds up the others for as long as the
    // server keeps its sessions, where their leases cannot be kept.
    if (!QUBRAdbFLGrealSQL)
        if (const QString keepAlive = QUBRAserverSession::keepAliveNotice(); !keepAlive.isEmpty())
            QUBRAmsgBox(keepAlive);
    BackupRestore::removeLeftovers();
    // Before any pass: what this workstation's passes held when the program last ended
    // without letting go is taken back now, not five minutes on. A failure is not told:
    // nothing is lost and the user has nothing to do; the journal stays for the next
    // start and those claims age out as every other workstation's do.
    LedgerClaimJournal::takeBackLeftClaims().ignore();
    // The version as the migration left it.
    app.MSTversion->searchInOrder("U_CODE");
    // From here on the first row of each table is used, after a test for an empty one.
    app.MSTdefParam->searchInOrder("U_CODE");

    setWindowTitle(QUBRAruntimeDefSys.companyName);
    // The serial is padded to three digits: 7 is shown as the program version followed by D007. An
    // empty version table shows D000.
    const int version = app.MSTversion->dat.isEmpty() ? 0 : app.MSTversion->dat[0].versionSerial;
    STversion->setText(QStringLiteral(TALVEX_VERSION) + u'D' +
                       QStringLiteral("%1").arg(version, 3, 10, QLatin1Char('0')));
    TPmain->setCurrentIndex(0);

    if (!app.MSTdefParam->dat.isEmpty()) {
        DMSTdefParm& settings = app.MSTdefParam->dat[0];
        const QString font = settings.printerFont;
        // An answer other than the name asked for means that the font is not installed here. The
        // name is cleared in the loaded row only; this method does not write the change to the
        // database.
        if (QUBRAcheckExistFont(font) != font) {
            QUBRAdialogSheet::shared().mainLoop(
                QStringLiteral("警告"),
                QStringLiteral("設定されていた印刷用のフォント「") + font +
                    QStringLiteral("」は，このパソコンではインストールされていません。標準フォントに切り替え"
                                   "られます。"),
                QStringLiteral("はい"), QString(), QString());
            settings.printerFont.clear();
        }
    }
    // Raised as the last step, when the database is open and the tables are loaded: from the next
    // tick or activation the passes may run.
    FLGnotInStartUp = true;
}

void WmainMenu::PCuniqueDataLoad() {
    *AppObject().DruntimeDefUnique = DruntimeDefUniqueFile::load(QUBRAruntimeDefSys.filePathSysUnique);
}

// Without a settings record there is nothing to save. A failed write is told but not returned, so
// the caller's close does not depend on it.
void WmainMenu::PCuniqueDataSave() {
    // Closing goes on: only this workstation's working branch, staff and date are not kept.
    if (AppObject().DruntimeDefUnique &&
        !DruntimeDefUniqueFile::save(QUBRAruntimeDefSys.filePathSysUnique, *AppObject().DruntimeDefUnique))
        QUBRAmsgBox(QStringLiteral("作業設定ファイル %1 を保存できませんでした。")
                        .arg(QDir::toNativeSeparators(QUBRAruntimeDefSys.filePathSysUnique)));
}

// Has three ways out: a version that could not be read gives false and the caller drops the
// request, a version the program must not work with leads to endProgram, and otherwise true lets
// the caller go on. The menu buttons pass false for startUp.
bool WmainMenu::versionCheck(bool startUp) {
    const MSTschemaSetUp::VersionCheck check = MSTschemaSetUp::versionCheck(startUp);
    // A version the server could not be asked for (an outage, told as such) says nothing of the
    // data: what was asked for is not done, and the program goes on.
    if (check.outcome == MSTschemaSetUp::VersionCheck::Outcome::NotRead) return false;
    if (!check.goOn()) endProgram(check.message());
    return true;
}

// Tells the reason before the database is closed and the program quits with the fatal exit code.
void WmainMenu::endProgram(const QString& message) {
    QUBRAseam::beep();
    QUBRAmsgBox(message);
    QUBRA_SYS_DBclose();
    QUBRAquit(QUBRAfatalExitCode);
}

// ---- Background ledger recalculation ----

void WmainMenu::Timer1_Action() {
    THREADstart();
}

void WmainMenu::Event_Activate() {
    THREADstart();
}

// The timer and the window's activation both end here. The flag is down during start-up, while
// backup or restore is open and once a close has begun, so in those phases ticks go by without
// effect. Passes already running are left alone by startLedgerPasses.
void WmainMenu::THREADstart() {
    if (!FLGnotInStartUp) return;
    if (startLedgerPasses) startLedgerPasses();
}

// Asks the runners themselves, not the two FLGthreadRunning flags, which serve only to decide
// about starting.
bool WmainMenu::ledgerPassRunning() const {
    const QList<QUBRAjobRunner*> passes = ledgerPassRunners();
    return std::any_of(passes.begin(), passes.end(), [](const QUBRAjobRunner* pass) { return pass->running(); });
}

// Runs a modal window with the ledger passes kept out. Returns false after a beep, without showing
// it, when a pass is running at that moment; the user then has to try again.
bool WmainMenu::runHoldingLedger(const std::function<void()>& showModal) {
    // Backup and restore must not meet a pass of this workstation half-way.
    if (ledgerPassRunning()) {
        QUBRAseam::beep();
        return false;
    }
    // The timer goes on ticking in the modal window's event loop, so without this a pass could
    // start in the middle of a backup or restore.
    FLGnotInStartUp = false;
    showModal();
    FLGnotInStartUp = true;
    update();
    return true;
}

void WmainMenu::changeEvent(QEvent* event) {
    // The main window is not a window the input-method switch works on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QWidget::changeEvent(event);
        // Coming back to the menu starts a recalculation at once instead of waiting for the next
        // tick, so changes made in another window are picked up sooner.
        Event_Activate();
        return;
    }
    QUBRAwindow::changeEvent(event);
}

// ---- Closing, quit, company switch ----

bool WmainMenu::Event_CancelClose() {
    // Asked again from what the wait below hands on (a quit the session asks for): refused,
    // the close under way goes on.
    if (closing_) return true;
    // The result true means that the window stays open. This check comes before anything is
    // stopped, so a refused close leaves the passes and the database as they were.
    if (AppObject().WindowChecks()) return true;
    // A pass stops at its next row or month, putting back the mark of the one in hand. One
    // held in a statement by a server that does not answer is given up with its connection,
    // as a statement of this window would be: the close waits no longer than that, saying so.
    closing_ = true;
    // All passes are asked first and waited for afterwards, so they wind down side by side and not
    // one after the other.
    askPassesToStop();
    const QList<QUBRAjobRunner*> passes = ledgerPassRunners();
    for (QUBRAjobRunner* pass : passes) pass->wait(kPassesStopping);
    closing_ = false;
    // Told only where a pass given up had ledgers in hand: one that was still looking for work left none.
    if (std::any_of(passes.begin(), passes.end(),
                    [](const QUBRAjobRunner* pass) { return pass->gaveUp() && pass->workLeft(); }))
        QUBRAmsgBox(
            QStringLiteral("データベースサーバーが応答しないため，元帳の再計算を途中でやめました。\n"
                           "再計算は，次にこの会社を開いたときに続けます。"));
    PCuniqueDataSave();
    // The remaining jobs are stopped before the claims are released and the database is closed, so
    // that none of them is still at work on it.
    QUBRAjobRunner::stopAll();
    // No pass of this run holds a claim any more: another program's start may take the
    // claims left on the local file.
    LedgerClaimJournal::companyClosed();
    QUBRA_SYS_DBclose();
    // Lifts the hurry that askPassesToStop ordered, so that the jobs of the next company do not
    // run under this close's deadline.
    QUBRAjobRunner::endHurryAll();
    return false;
}

void WmainMenu::askPassesToStop() {
    // No pass starts again meanwhile.
    FLGnotInStartUp = false;
    // This only asks; the waiting is done in Event_CancelClose, which calls this method.
    for (QUBRAjobRunner* pass : ledgerPassRunners()) pass->requestStop();
    // Every job of the company, not the passes alone, ends within the close's one deadline.
    QUBRAjobRunner::hurryAll();
}

// Tells two kinds of close apart. One from the window system is refused here and handed to
// quitInOrder. One made by the program itself goes through Event_CancelClose, and if accepted it
// destroys the window.
void WmainMenu::closeEvent(QCloseEvent* event) {
    // The window manager's close (×, Alt+F4) is the person's 終了, taken the same way once this
    // event is through.
    if (event->spontaneous()) {
        event->ignore();
        // While a close is already waiting for the passes, another click on × adds nothing. The
        // queued call runs with the application object as its context, so it does not depend on
        // this window still being there.
        if (!closing_)
            QMetaObject::invokeMethod(
                &AppObject(), [] { AppObject().quitInOrder(); }, Qt::QueuedConnection);
        return;
    }
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    QUBRAwindow::closeEvent(event);
}

void WmainMenu::PBchangeCompany_Action() {
    AppObject().switchCompany();
}

void WmainMenu::PBquit_Action() {
    AppObject().quitInOrder();
}

// ---- Tab panel and canvases ----

void WmainMenu::TPmain_Change() {
    // Index 2 is the 管理 tab. Shift is looked at only in the moment the tab changes: to enable
    // データ調整 the user holds it while entering the tab, and pressing it later has no effect until
    // the tab is entered again.
    if (TPmain->currentIndex() == 2)
        PBrepairData->setEnabled(AppContext::liveModifiers() & Qt::ShiftModifier);
}

bool WmainMenu::Canvas1_MouseDown(int x, int y) {
    (void)x;
    (void)y;
    return false;
}

bool WmainMenu::Canvas2_MouseDown(int x, int y) {
    (void)x;
    (void)y;
    return false;
}

// The handlers' answer becomes the filter's result, and false lets the label receive the press as
// usual. Other events go to the base class, which may have filters of its own.
bool WmainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && (watched == Canvas1 || watched == Canvas2)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return watched == Canvas1 ? Canvas1_MouseDown(at.x(), at.y()) : Canvas2_MouseDown(at.x(), at.y());
    }
    return QUBRAwindow::eventFilter(watched, event);
}

// ---- Button protocol ----

void WmainMenu::openInSlot(QPointer<QWidget>& slot, const std::function<QWidget*()>& create,
                           const std::function<void(QWidget*)>& start) {
    // A window that is still visible is only brought to the front, restored first if minimised;
    // create and start are not called, so its contents stay as the user left them.
    if (slot && slot->isVisible()) {
        if (slot->isMinimized()) slot->showNormal();
        slot->show();
        slot->raise();
        slot->activateWindow();
        return;
    }
    // deleteLater puts the destruction off until control is back in the event loop, so a window
    // still inside one of its own handlers is not pulled away under it.
    if (slot) slot->deleteLater();  // a closed window kept in the slot
    QWidget* w = create();
    // The slot is filled before the window is shown and started, so code run from there already
    // finds it. When create gives null the slot stays empty and nothing is shown.
    slot = w;
    if (!w) return;
    w->show();
    if (start) start(w);
}

// The kinds used by the buttons are 1 見積, 2 受注, 3 発注, 4 売上, 5 入金, 6 仕入 and 7 支払.
void WmainMenu::openSlipList(int kind) {
    WlistDENPYO::open(kind);
}

void WmainMenu::PBmitsumori_Action() {
    if (!versionCheck(false)) return;
    openSlipList(1);
}

void WmainMenu::PushButton1_Action() {
    if (!versionCheck(false)) return;
    openSlipList(2);
}

void WmainMenu::PushButton4_Action() {
    if (!versionCheck(false)) return;
    openSlipList(3);
}

// Opens either the register or the sales slip list. Shift reverses the POSflgUstart setting: with
// it off, a plain click opens the list and Shift the register; with it on, a plain click opens the
// register and Shift the list.
void WmainMenu::PBuriage_Action() {
    if (!versionCheck(false)) return;
    const bool shift = AppContext::eventModifiers() & Qt::ShiftModifier;
    // Without a settings row the preference counts as off, so a plain click opens the slip list.
    const bool preferRegister = AppObject().MSTdefParam && !AppObject().MSTdefParam->dat.isEmpty() &&
                                AppObject().MSTdefParam->dat[0].POSflgUstart;
    // An edition with a register of its own takes precedence over the standard one below.
    if (shift != preferRegister && editionMenu().openRegister) {
        editionMenu().openRegister();
        return;
    }
    if (shift != preferRegister) {
        // Shown first, then opened: a register that closes itself while opening stays closed.
        openInSlot(AppObject().WINposMode, [] { return new WposMode; },
                   [](QWidget* w) { static_cast<WposMode*>(w)->Event_Open(); });
        return;
    }
    openSlipList(4);
}

// Shift leads to the list edit whichever edition is on. A plain click opens the edition's own
// product window if it has one, and the standard window otherwise.
void WmainMenu::PBprodMaster_Action() {
    if (!versionCheck(false)) return;
    if (AppContext::eventModifiers() & Qt::ShiftModifier)
        WprodMasterListEdit::open();
    else if (const auto& edition = editionMenu().productMaster)
        edition();
    else
        WprodMaster::open();
}

void WmainMenu::PBnyukin_Action() {
    if (!versionCheck(false)) return;
    openSlipList(5);
}

void WmainMenu::PBshiire_Action() {
    if (!versionCheck(false)) return;
    openSlipList(6);
}

void WmainMenu::PBshiharai_Action() {
    if (!versionCheck(false)) return;
    openSlipList(7);
}

void WmainMenu::PushButton7_Action() {
    // The result is dropped because nothing follows it here; the check can still end the program.
    versionCheck(false);
}

void WmainMenu::PushButton23_Action() {
    if (!versionCheck(false)) return;
    WcalcCatProdU::open();
}

void WmainMenu::PushButton26_Action() {
    if (!versionCheck(false)) return;
    WcalcCatProdS::open();
}

void WmainMenu::PushButton24_Action() {
    if (!versionCheck(false)) return;
    WcalcProdU::open();
}

void WmainMenu::PBcalcJprofit_Action() {
    if (!versionCheck(false)) return;
    WcalcJ::open();
}

void WmainMenu::PBpostedAccount_Action() {
    if (!versionCheck(false)) return;
    WlistPostedAccount::open();
}

void WmainMenu::PushButton34_Action() {
    if (!versionCheck(false)) return;
    WcalcSellProfitGraph::open();
}

void WmainMenu::PushButton25_Action() {
    if (!versionCheck(false)) return;
    WcalcCustU::open();
}

void WmainMenu::PushButton27_Action() {
    if (!versionCheck(false)) return;
    WcalcCustS::open();
}

void WmainMenu::PushButton29_Action() {
    if (!versionCheck(false)) return;
    WcalcDaily::open();
}

void WmainMenu::PBnormalMasters_Action() {
    if (!versionCheck(false)) return;
    openInSlot(AppObject().WINnormalMaster, [] { return new WnormalMasters; });
}

void WmainMenu::PBlegendMasters_Action() {
    if (!versionCheck(false)) return;
    openInSlot(AppObject().WINlegendMaster, [] { return new WlegendMasters; });
}

void WmainMenu::PBloadZIPdata_Action() {
    if (!versionCheck(false)) return;
    WqubraZIPload* loader = WqubraZIPload::instance();
    // A load still running is not started twice; the loader only comes forward.
    if (loader->isWorking()) {
        loader->raise();
        loader->activateWindow();
        return;
    }
    loader->start();
}

void WmainMenu::PBcustMaster_Action() {
    if (!versionCheck(false)) return;
    // Unlike openInSlot this does not ask whether the window is visible: a list that is held but
    // hidden is shown again, not replaced.
    if (QWidget* open = AppObject().WINcustMaster) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* list = new WcustMaster;
    // Set before Event_Open, so that the list can already be found through the application object
    // while it opens.
    AppObject().WINcustMaster = list;
    list->Event_Open();
}

void WmainMenu::PBmotoP_Action() {
    if (!versionCheck(false)) return;
    WmotoPlist::open();
}

void WmainMenu::PushButton32_Action() {
    if (!versionCheck(false)) return;
    WcalcStaff::open();
}

void WmainMenu::PushButton33_Action() {
    if (!versionCheck(false)) return;
    WcalcProdUdaily::open();
}

void WmainMenu::PushButton31_Action() {
    if (!versionCheck(false)) return;
    WcalcIP::open();
}

void WmainMenu::PBpriceU_Action() {
    if (!versionCheck(false)) return;
    WpriceU::open();
}

void WmainMenu::PBpriceS_Action() {
    if (!versionCheck(false)) return;
    WpriceS::open();
}

void WmainMenu::PBprodList_Action() {
    if (!versionCheck(false)) return;
    WprodList::open();
}

void WmainMenu::PBmotoPcheck_Action() {
    if (!versionCheck(false)) return;
    WmotoPcount::open();
}

void WmainMenu::PBrepairData_Action() {
    if (!versionCheck(false)) return;
    // Not modal: the main window does not wait for it.
    WrepairData::instance();
    update();
}

// Goes through the program's top-level windows and stops at the first visible one besides this,
// which is named as the obstacle by raising it. Hidden windows do not count, nor do tooltips and
// popups, which come and go by themselves.
bool WmainMenu::onlyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("ほかのウィンドウをすべて閉じてから実行してください。"));
        w->raise();
        return false;
    }
    return true;
}

void WmainMenu::PBbackUp_Action() {
    // The version is checked first; if that fails, the user is not asked to close the other
    // windows.
    if (!versionCheck(false) || !onlyWindowOpen()) return;
    runHoldingLedger([] { (new WbackupData)->runModal(); });
}

void WmainMenu::PBrestore_Action() {
    if (!versionCheck(false) || !onlyWindowOpen()) return;
    // The restore window is shown and started before its modal wait begins. All three steps run
    // inside runHoldingLedger, so no pass touches the ledgers meanwhile.
    runHoldingLedger([] {
        auto* w = new WrestoreData;
        w->show();
        w->start();
        w->runModal();
    });
}

// ---- Edition stock file ----

void WmainMenu::prodListKTHM() {
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("データ処理中"));
    // The write below runs straight on in this thread, so the gauge's text is refreshed
    // beforehand.
    gage.refresh();
    const QUBRAresult written =
        KTHMstockFile::write(QUBRAexportWriter::desktopPath(QStringLiteral("ZAIKO.DAT")));
    // The gauge goes away before a possible error message, after success and failure alike;
    // success itself is not announced.
    Wgage::closeIfOpen();
    if (written.failed())
        QUBRAexportWriter::tell(QStringLiteral("在庫データファイルを作成できませんでした。"), written);
}
