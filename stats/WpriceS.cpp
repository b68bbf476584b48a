/*
 * Lists one supplier's purchase prices, reading them anew whenever the supplier field reports a
 * changed code. The list does the reading and signals its progress: addRowDone moves the thin bar
 * and addRowComplete sets it back to empty. The focus then goes to the list, or to the supplier
 * field when nothing was found.
 */
#include "stats/WpriceS.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "controls/EFcustS.h"
#include "lib/AppContext.h"
#include "lib/QUBRAscreenFont.h"
#include "stats/LBpriceSbyCUST.h"

namespace {

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("仕入先別商品別単価一覧");
    c.size = {650, 500};
    c.resizableWidth = false;
    c.fillScreenHeight = false;
    return c;
}

}  // namespace

WpriceS::WpriceS(QWidget* parent) : ReportWindowFrame(config(), parent) {
    STtitleText->setText(QStringLiteral("仕入単価"));
    // The window prints nothing.
    PBprint->hide();
    EFcust = new EFcustS(this);
    EFcust->setGeometry(83, 59, 547, 22);
    LBlist = new LBpriceSbyCUST(this);
    LBlist->setGeometry(20, 93, 610, 387);
    LBlist->setColumnWidths(QStringLiteral("0,90,130,*,100"));
    STcust = new QLabel(QStringLiteral("仕入先"), this);
    STcust->setGeometry(20, 59, 56, 20);
    STcust->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(STcust, 12);
    PGB01 = new QProgressBar(this);
    PGB01->setGeometry(83, 81, 547, 10);
    PGB01->setRange(0, 100);
    PGB01->setValue(0);
    PGB01->setTextVisible(false);

    connect(EFcust, &EFcustBase::changeCustU_CODE, this, &WpriceS::EFcust_changeCustU_CODE);
    LBlist->setKeyDownHandler([this](const QString& k) { return LBlist_KeyDown(k); });
    connect(LBlist, &LBpriceSbyCUST::addRowDone, this, &WpriceS::LBlist_addRowDone);
    connect(LBlist, &LBpriceSbyCUST::addRowComplete, this, &WpriceS::LBlist_addRowComplete);
    setTabOrder(EFcust, LBlist);
    setTabOrder(LBlist, PBreturn);
    setSlot(&App().WINpriceS);
    finishLayout();
    EFcust->setFocus();
}

WpriceS::~WpriceS() = default;

WpriceS* WpriceS::open() {
    return QUBRAopenSingle<WpriceS>(App().WINpriceS);
}

void WpriceS::EFcust_changeCustU_CODE() {
    LBlist->loadData(EFcust->custU_CODE);
    if (LBlist->ListCount() > 0)
        LBlist->setFocus();
    else
        EFcust->setFocus();
}

bool WpriceS::LBlist_KeyDown(const QString& key) {
    // Character 27 is Escape, which leads back to the supplier field.
    if (key == QString(QChar(27))) EFcust->setFocus();
    return false;
}

void WpriceS::LBlist_addRowDone() {
    // Every tenth row moves the bar, so 95 rows take it to 90 before the reset. repaint() draws at
    // once, without waiting for the event loop to come round.
    if (LBlist->addRowCounter % 10 != 0) return;
    PGB01->setMaximum(LBlist->recordCount);
    PGB01->setValue(LBlist->addRowCounter);
    PGB01->repaint();
}

void WpriceS::LBlist_addRowComplete() {
    // The range returns to the constructor's 100, so the emptied bar does not keep the last list's
    // row count as its maximum.
    PGB01->setMaximum(100);
    PGB01->setValue(0);
    PGB01->repaint();
}
