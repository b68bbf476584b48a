/*
 * Builds the レジモード設定 window in code, fills it from the settings row when it is first shown, and
 * writes the row back when 完了 is pressed. Construction creates the controls, reads the product
 * counts, connects the signals and fills the popups; the stored values go in only at the first
 * show event. From then on the controls themselves hold the edits, apart from the logo path, which
 * has its own field. On 完了 edited() gathers them over a copy of the current settings, and only a
 * successful save sets the flag that lets closeEvent accept the close.
 */
#include "register/WselectPOSinfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/EFcustU.h"
#include "controls/EFprod.h"
#include "controls/PMcatMoney.h"
#include "controls/PMcatProd2.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRApagePlacer.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"

namespace {

// Info, Print and Report are the tab indexes, so they must follow the order in which
// CreateControls adds the captions. Window is -1, which is no tab, and stands for the window
// itself.
enum Page { Window = -1, Info = 0, Print = 1, Report = 2 };

// A QPointer turns null by itself when the window is deleted, so a stale address is never handed
// out.
QPointer<WselectPOSinfo> theInstance;

const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

void colour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}  // namespace

// The new window has no parent and deletes itself on close, so callers must not delete it or keep
// a plain pointer to it after closing.
WselectPOSinfo* WselectPOSinfo::instance() {
    if (!theInstance) theInstance = new WselectPOSinfo;
    return theInstance;
}

WselectPOSinfo::WselectPOSinfo(QWidget* parent)
    : QUBRAwindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("レジモード設定"), QSize(500, 504), palette().color(QPalette::Window));
    CreateControls();
}

void WselectPOSinfo::CreateControls() {
    placer_ = new QUBRApagePlacer(this);
    TPmain = new QTabWidget(this);
    TPmain->setGeometry(15, 56, 470, 428);
    QUBRAsetScreenFont(TPmain, 12);
    for (const char* caption : {"情報定義", "印刷設定", "集計定義"})
        TPmain->addTab(new QWidget, QString::fromUtf8(caption));
    const auto on = [this](int page) -> QWidget* { return page == Window ? this : TPmain->widget(page); };
    // Returns the control with its own type, so the result can go straight into a field or be
    // adjusted further. Auto-default is switched off on buttons so that Enter typed in a field
    // does not press one.
    const auto place = [&](auto* control, int page, QRect r, int points = 12) {
        placer_->place(control, on(page), r);
        QUBRAsetScreenFont(control, points);
        if (auto* b = qobject_cast<QPushButton*>(control)) b->setAutoDefault(false);
        return control;
    };
    const auto label = [&](int page, const char* text, QRect r, const QColor& c = Qt::black) {
        auto* l = place(new QLabel(QString::fromUtf8(text)), page, r);
        l->setWordWrap(true);
        colour(l, c);
        return l;
    };

    label(Info, "(1)売上/入金伝票引き当て取引先", {31, 100, 200, 20}, kBlue);
    label(Info, "(2)値引明細引き当て商品", {31, 162, 368, 20}, kBlue);
    label(Info, "(3)入金種別", {31, 222, 368, 20}, kBlue);
    PMcatMoney1 = place(new PMcatMoney, Info, {80, 254, 160, 20});
    PMcatMoney2 = place(new PMcatMoney, Info, {80, 286, 160, 20});
    PMcatMoney3 = place(new PMcatMoney, Info, {301, 254, 160, 20});
    EFcustU1 = place(new EFcustU, Info, {31, 128, 368, 22});
    EFprod1 = place(new EFprod, Info, {31, 188, 368, 22});
    EFcustU1->FLGneedWait = false;
    EFprod1->FLGneedWait = false;
    auto* notice = label(Info, "", {31, 318, 440, 72}, kRed);
    notice->setText(QStringLiteral(
        "【注意】\n●「おつり」の明細は（１）に指定された科目で計上されます。したがって，（１）の入金種別は，"
        "現金を示す内容に設定していただくのが適切です。\n●レジモードでは，伝票は必ず内税として計上されます"
        "。"));
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    IMGlogo = place(new QLabel, Print, {31, 132, 150, 100});
    IMGlogo->setFrameShape(QFrame::StyledPanel);
    IMGlogo->setAlignment(Qt::AlignCenter);
    PBchoiceImageFile =
        place(new QPushButton(QStringLiteral("画像ファイル指定")), Print, {31, 236, 150, 20}, 10);
    EFmessage = place(new QPlainTextEdit, Print, {223, 311, 230, 150}, 10);
    label(Print, "(1)レシートロゴマーク", {31, 100, 169, 20}, kBlue);
    EFmessageU = place(new QPlainTextEdit, Print, {223, 125, 230, 150}, 10);
    label(Print, "(2)上部メッセージ", {223, 100, 230, 20}, kBlue);
    label(Print, "(3)下部メッセージ", {223, 287, 230, 20}, kBlue);
    label(Print, "(4)用紙左端からの位置", {31, 287, 169, 20}, kBlue);
    label(Print, "dot", {145, 319, 36, 20});
    EFprintLeftOffset = place(new EFnumINT, Print, {59, 311, 80, 22});
    // Tab moves on to the next control; otherwise it would put a tab character into the receipt
    // message.
    for (QPlainTextEdit* e : {EFmessageU, EFmessage}) {
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setTabChangesFocus(true);
    }

    CBnebikiType =
        place(new QCheckBox(QStringLiteral("値引を自由に入れられるようにする")), Info, {31, 402, 440, 20});
    label(Info, "●チェックを入れないと，値引はすべての商品の合計に対してまとめて計算されます。",
          {31, 434, 440, 38}, kRed)
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PMcatMoney4 = place(new PMcatMoney, Info, {301, 286, 160, 20});
    CBenableIncomeCat2 = place(new QCheckBox(QStringLiteral("(2)")), Info, {31, 286, 43, 20});
    CBenableIncomeCat3 = place(new QCheckBox(QStringLiteral("(3)")), Info, {252, 254, 43, 20});
    CBenableIncomeCat4 = place(new QCheckBox(QStringLiteral("(4)")), Info, {252, 286, 43, 20});
    label(Info, "(1)", {52, 258, 24, 20});
    label(Report, "(1)商品区分設定", {31, 100, 200, 20}, kBlue);

    // Every count comes from one reading of the products, done before the popups fill.
    counts_ = RegisterSettingsStore::productCounts();
    // The count labels are made before the popups are connected, because showCount writes to them
    // as soon as a popup's index changes. Rows are 32 apart: n = 0 lies at 135 and n = 6 at 327,
    // each 3 below the top of its popup.
    for (int n = 0; n < 7; ++n) {
        // A count wider than its box is drawn smaller, never cut.
        STinfoProdCount[n] =
            place(new QUBRAfitLabel(QStringLiteral("-")), Report, {409, 135 + 32 * n, 54, 20});
        STinfoProdCount[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int n = 0; n < 7; ++n) {
        PMCalcCatProd[n] = place(new PMcatProd2, Report, {37, 132 + 32 * n, 360, 20});
        connect(PMCalcCatProd[n], &QComboBox::currentIndexChanged, this, [this, n] { showCount(n); });
    }
    label(Window, "レジモードを使用するために必要な情報を設定してください", {20, 22, 368, 22});
    PBclose = place(new QPushButton(QStringLiteral("完了")), Window, {405, 14, 80, 30});

    for (QCheckBox* box : {CBenableIncomeCat2, CBenableIncomeCat3, CBenableIncomeCat4})
        box->setChecked(false);
    // These popups are disabled by hand because toggled is sent only when a box changes, and a new
    // box is already unchecked.
    for (PMcatMoney* popup : {PMcatMoney2, PMcatMoney3, PMcatMoney4}) popup->setEnabled(false);
    connect(CBenableIncomeCat2, &QCheckBox::toggled, this,
            [this] { enableIncomeCat(CBenableIncomeCat2, PMcatMoney2); });
    connect(CBenableIncomeCat3, &QCheckBox::toggled, this,
            [this] { enableIncomeCat(CBenableIncomeCat3, PMcatMoney3); });
    connect(CBenableIncomeCat4, &QCheckBox::toggled, this,
            [this] { enableIncomeCat(CBenableIncomeCat4, PMcatMoney4); });
    // Connected only now because adding the first tab already sends currentChanged, and
    // TPmain_Change would then use fields that did not exist yet.
    connect(TPmain, &QTabWidget::currentChanged, this, &WselectPOSinfo::TPmain_Change);
    connect(PBchoiceImageFile, &QPushButton::clicked, this, &WselectPOSinfo::PBchoiceImageFile_Action);
    connect(PBclose, &QPushButton::clicked, this, &WselectPOSinfo::PBclose_Action);

    // The popups fill themselves now, as each control's own opening does, so that the
    // settings can be shown in them before the window is.
    for (PMcatMoney* popup : {PMcatMoney1, PMcatMoney2, PMcatMoney3, PMcatMoney4}) popup->Event_Open();
    // An index change during this filling already reaches showCount through the connections made
    // above.
    for (PMcatProd2* popup : PMCalcCatProd) popup->Event_Open();

    setTabOrder(PBclose, TPmain);
    // Links each widget to the one after it: {A, B, C} gives A to B, then B to C. The list must
    // hold at least one widget, since the loop looks one past the first before it tests for the
    // end.
    const auto chain = [](std::initializer_list<QWidget*> order) {
        for (auto it = order.begin(); it + 1 != order.end(); ++it) setTabOrder(*it, *(it + 1));
    };
    chain({PMcatMoney1, PMcatMoney2, PMcatMoney3, EFcustU1, EFprod1, CBnebikiType, PMcatMoney4,
           CBenableIncomeCat2, CBenableIncomeCat3, CBenableIncomeCat4});
    chain({PBchoiceImageFile, EFmessage, EFmessageU, EFprintLeftOffset});
    chain({PMCalcCatProd[0], PMCalcCatProd[1], PMCalcCatProd[2], PMCalcCatProd[3], PMCalcCatProd[4],
           PMCalcCatProd[5], PMCalcCatProd[6]});
}

// The stored values are loaded at the first show only, so hiding and showing the window again does
// not overwrite what the user has typed.
void WselectPOSinfo::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    // The code fields clear themselves when they are first shown; the settings come after.
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WselectPOSinfo::closeEvent(QCloseEvent* event) {
    // "完了" is the one way out: it writes the settings first.
    if (!closing_) {
        event->ignore();
        return;
    }
    // A closed window is not used again, though it is deleted only later.
    if (theInstance == this) theInstance = nullptr;
    QUBRAwindow::closeEvent(event);
}

// The pair \r\n is replaced first; done the other way round, it would become two line breaks.
// "A\r\nB\rC" is shown as three lines: A, B and C.
QString WselectPOSinfo::messageShown(const QString& stored) {
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

// The field's text separates lines with \n alone, so one replacement is enough. A message once
// stored with \r\n comes back from a save with \r only.
QString WselectPOSinfo::messageStored(const QString& shown) {
    QString stored = shown;
    stored.replace(u'\n', u'\r');
    return stored;
}

// The settings are reloaded before the copy is taken, so the window starts from the stored row
// rather than from older values in memory.
void WselectPOSinfo::Event_Open() {
    RegisterSettingsStore::reload();
    const DMSTdefParm s = RegisterSettingsStore::current();
    const QString none = QStringLiteral("未指定");
    // A code without a matching customer is shown as 0 with the name 未指定. The discount product
    // below is treated the same way.
    if (const std::optional<QString> name = RegisterSettingsStore::customerName(s.POScustU_CODE))
        EFcustU1->setCustData(s.POScustU_CODE, *name);
    else
        EFcustU1->setCustData(0, none);
    if (const std::optional<QString> name = RegisterSettingsStore::productName(s.POSnebikiProdU_CODE))
        EFprod1->setProdData(s.POSnebikiProdU_CODE, *name);
    else
        EFprod1->setProdData(0, none);
    POSimageFilePath = s.POSimagePath;
    const QFileInfo logo(POSimageFilePath);
    // An empty, relative or missing path is dropped here, and edited() saves this field, so
    // pressing 完了 then stores an empty path unless a new picture is chosen.
    if (POSimageFilePath.isEmpty() || !logo.isAbsolute() || !logo.exists()) POSimageFilePath.clear();
    showLogo();
    CBnebikiType->setChecked(s.POSflgNEBIKIanytime);
    EFmessage->setPlainText(messageShown(s.POSmessage));
    EFmessageU->setPlainText(messageShown(s.POSmessageU));
    EFprintLeftOffset->setText(
        QUBRAformat::number(QUBRAcurrency::fromWhole(s.POSprintLeftOffset), u"##0;-##0;0"));
    PMcatMoney1->setValue(s.POSincomeCat1);
    const std::pair<QCheckBox*, PMcatMoney*> rows[] = {{CBenableIncomeCat2, PMcatMoney2},
                                                       {CBenableIncomeCat3, PMcatMoney3},
                                                       {CBenableIncomeCat4, PMcatMoney4}};
    const qint32 cats[] = {s.POSincomeCat2, s.POSincomeCat3, s.POSincomeCat4};
    // Checking a box sends toggled, which enables its popup. With categories 3, 0 and 5, the
    // second and fourth popups are enabled and set, while the third stays disabled. The first
    // category has no box and is always set.
    for (int i = 0; i < 3; ++i) {
        if (cats[i] <= 0) continue;
        rows[i].first->setChecked(true);
        rows[i].second->setValue(cats[i]);
    }
    const qint32 reportCats[] = {s.POScalcProdCat1, s.POScalcProdCat2, s.POScalcProdCat3, s.POScalcProdCat4,
                                 s.POScalcProdCat5, s.POScalcProdCat6, s.POScalcProdCat7};
    for (int n = 0; n < 7; ++n) PMCalcCatProd[n]->setValue(reportCats[n]);
    // If this page is already current, no signal is sent, so TPmain_Change does not move the
    // focus.
    TPmain->setCurrentIndex(Info);
}

// The Report page is left out, so switching to it sets no focus here.
void WselectPOSinfo::TPmain_Change(int page) {
    if (page == Info) EFcustU1->setFocus();
    if (page == Print) EFmessageU->setFocus();
}

// An empty or nonexistent choice keeps the present logo. The path is made absolute because
// Event_Open discards relative ones.
void WselectPOSinfo::PBchoiceImageFile_Action() {
    const QString chosen = QUBRAgetOpenFileName(QString(), QString());
    if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return;
    POSimageFilePath = QFileInfo(chosen).absoluteFilePath();
    showLogo();
}

void WselectPOSinfo::showLogo() {
    // A file that is no picture leaves the well empty; its path is kept all the same.
    const QPixmap picture = POSimageFilePath.isEmpty() ? QPixmap() : QPixmap(POSimageFilePath);
    if (picture.isNull()) {
        IMGlogo->clear();
        return;
    }
    // The picture is scaled to the area inside the frame and keeps its proportions: in an area of
    // 148 by 98, one of 400 by 200 becomes 148 by 74. Smaller pictures are enlarged.
    IMGlogo->setPixmap(
        picture.scaled(IMGlogo->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Disabling a popup leaves its selection alone, so checking the box again brings the earlier
// choice back; edited() ignores it meanwhile.
void WselectPOSinfo::enableIncomeCat(QCheckBox* box, PMcatMoney* popup) {
    popup->setEnabled(box->isChecked());
}

// The numbers come from the reading made at construction, so products changed while the window is
// open do not alter them. The last row, n = 6, is looked up with its own flag.
void WselectPOSinfo::showCount(int n) {
    const qint64 c = counts_.of(PMCalcCatProd[n]->getValue(), n == 6);
    STinfoProdCount[n]->setText(QUBRAformat::number(QUBRAcurrency::fromWhole(c), u"###,###,##0"));
}

DMSTdefParm WselectPOSinfo::edited() const {
    // Starting from the current settings keeps the values of columns that this window does not
    // edit.
    DMSTdefParm s = RegisterSettingsStore::current();
    s.POScustU_CODE = EFcustU1->custU_CODE;
    s.POSnebikiProdU_CODE = EFprod1->prodU_CODE;
    s.POSflgNEBIKIanytime = CBnebikiType->isChecked();
    s.POSimagePath = POSimageFilePath;
    s.POSmessage = messageStored(EFmessage->toPlainText());
    s.POSmessageU = messageStored(EFmessageU->toPlainText());
    // Full-width digits are converted before parsing, so １２ typed with a Japanese input method
    // counts as 12.
    s.POSprintLeftOffset =
        qint32(QUBRAcurrency::fromText(QUBRAzenToHan(EFprintLeftOffset->text())).roundedWhole());
    s.POSincomeCat1 = PMcatMoney1->getValue();
    // An unchecked box stores 0, which Event_Open reads back as unchecked.
    s.POSincomeCat2 = CBenableIncomeCat2->isChecked() ? PMcatMoney2->getValue() : 0;
    s.POSincomeCat3 = CBenableIncomeCat3->isChecked() ? PMcatMoney3->getValue() : 0;
    s.POSincomeCat4 = CBenableIncomeCat4->isChecked() ? PMcatMoney4->getValue() : 0;
    // The order must match the list in Event_Open, since the index alone ties a popup to its
    // column.
    qint32* reportCats[] = {&s.POScalcProdCat1, &s.POScalcProdCat2, &s.POScalcProdCat3, &s.POScalcProdCat4,
                            &s.POScalcProdCat5, &s.POScalcProdCat6, &s.POScalcProdCat7};
    for (int n = 0; n < 7; ++n) *reportCats[n] = PMCalcCatProd[n]->getValue();
    return s;
}

void WselectPOSinfo::PBclose_Action() {
    const QUBRAresult saved = RegisterSettingsStore::save(edited());
    if (saved.failed()) {
        // The edits stay in the window; the user may try again.
        // The library has told a failed statement; anything else is told here.
        if (!saved.reported())
            QUBRAmsgBox(QStringLiteral("レジモード設定を保存できませんでした。") + saved.message() +
                        QStringLiteral("\n入力内容はそのまま残っています。"));
        return;
    }
    // Set before close(), which calls closeEvent at once; with the flag still false the close
    // would be refused.
    closing_ = true;
    close();
}
