#include "editions/WprodMasterRKTN.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "editions/HDMRcheckErrorRAKUTEN.h"
#include "editions/HDMRmakeDataRAKUTEN.h"
#include "editions/HDMRputDataRAKUTEN.h"
#include "editions/HDMRrepairDataRKTN.h"
#include "editions/LBprodMasterRKTN.h"
#include "lib/AppContext.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"

namespace {

const QSize kLaidOut(950, 500);

}  // namespace

WprodMasterRKTN::WprodMasterRKTN(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    layOut(QStringLiteral("楽天データ編集"), kLaidOut, QColor(0xE6, 0xFF, 0xE6));

    PBreturn = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 860);
    titleText = QUBRAaddTitleFrame(this, QStringLiteral("楽天データ作成"));
    LBlist = new LBprodMasterRKTN(this);
    LBlist->setGeometry(20, 59, 910, 421);
    PBmakeAllData = QUBRAaddCommandButton(this, QStringLiteral("データ"), 778);
    StaticText1 = new QLabel(
        QStringLiteral("「修正」は分類の正規化（「ピンク・90cm」→「90cm」に変更など）のみに使用してください。"
                       "分類の数が多い場合に「ほか」に変更する作業はシステムが自動的に処理しますので，"
                       "分類が多くても放置しておいてください。"),
        this);
    StaticText1->setGeometry(218, 7, 540, 46);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setStyleSheet(QStringLiteral("color: #FF0000;"));
    // The note keeps its box: the size steps down until all of it shows there.
    for (int points = 12; points >= 8; --points) {
        QUBRAsetScreenFont(StaticText1, points);
        const QRect needed = QFontMetrics(StaticText1->font())
                                 .boundingRect(QRect(0, 0, StaticText1->width(), 1000),
                                               Qt::TextWordWrap | Qt::AlignLeft, StaticText1->text());
        if (needed.height() <= StaticText1->height()) break;
    }

    setTabOrder(PBreturn, LBlist);
    setTabOrder(LBlist, PBmakeAllData);

    connect(PBreturn, &QPushButton::clicked, this, &WprodMasterRKTN::PBreturn_Action);
    connect(PBmakeAllData, &QPushButton::clicked, this, &WprodMasterRKTN::PBmakeAllData_Action);
    // A path that an override lengthens widens its column: the window follows, as at the load.
    connect(LBlist, &QUBRAlistBox::CellTextChange, this, [this] { widenTo(LBlist->widthForColumns() + 40); });
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn);

    QUBRAfillScreenHeight(this, kLaidOut, true);
}

WprodMasterRKTN* WprodMasterRKTN::open() {
    if (auto* shown = qobject_cast<WprodMasterRKTN*>(App().WINprodMasterRKTN.data())) {
        QUBRAbringForward(shown);
        return shown;
    }
    auto* window = QUBRAopenSingle<WprodMasterRKTN>(App().WINprodMasterRKTN);
    if (!window->Event_Open()) return nullptr;
    // The questions of the opening may have handed the front to another window.
    QUBRAbringForward(window);
    return window;
}

bool WprodMasterRKTN::Event_Open() {
    if (HDMRcheckErrorRAKUTEN()) {
        close();
        return false;
    }
    // A preparation that failed has rolled back; the list shows what stands.
    if (const QUBRAresult r = HDMRmakeDataRAKUTEN::run(); r.failed()) QUBRAtellUnsaved(r);
    LBlist->loadData();
    // Wider, as far as the screen allows, where the list's columns need it.
    widenTo(LBlist->widthForColumns() + 40);
    return true;
}

bool WprodMasterRKTN::HDMRcheckErrorRAKUTEN() {
    return HDMRcheckErrorRAKUTEN::run();
}

bool WprodMasterRKTN::HDMRrepairDataRKTN() {
    const QUBRAresult r = HDMRrepairDataRKTN::run(LBlist->rebuildRows());
    if (r.failed()) QUBRAtellUnsaved(r);
    return r.ok();
}

void WprodMasterRKTN::HDMRputDataRAKUTEN() {
    const QUBRAresult r = HDMRputDataRAKUTEN::run();
    if (r.failed())
        QUBRAexportWriter::tell(QStringLiteral("エラーです。ファイルの作成は行われませんでした。"), r);
}

void WprodMasterRKTN::PBreturn_Action() {
    close();
}

void WprodMasterRKTN::PBmakeAllData_Action() {
    // Files made from categories that were not stored would not be this list's.
    if (HDMRrepairDataRKTN()) HDMRputDataRAKUTEN();
}

void WprodMasterRKTN::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

void WprodMasterRKTN::resizeWindow() {
    if (!PBreturn) return;
    PBreturn->move(width() - 20 - PBreturn->width(), PBreturn->y());
    PBmakeAllData->move(PBreturn->x() - 82, PBmakeAllData->y());
    LBlist->resize(width() - 40, height() - 79);
}
