#include "statements/WmotoKbyCUST.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "controls/LedgerWindowFrame.h"
#include "data/MSTcust.h"
#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerHoldWatch.h"
#include "lib/AppContext.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAwindowLook.h"
#include "statements/LBlistMotoKbyCUSTwithRepair.h"

WmotoKbyCUST::WmotoKbyCUST(QWidget* parent) : QUBRAwindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("請求一覧表"));
    setMinimumSize(780, 550);
    resize(780, 550);
    STtitleText = QUBRAaddTitleFrame(this, QStringLiteral("請求一覧表"));
    STcustInfo = new QLabel(QStringLiteral("Untitled"), this);
    STcustInfo->setGeometry(218, 24, 430, 20);
    STcustInfo->setStyleSheet(QStringLiteral("color:#0000FF;"));
    QUBRAsetScreenFont(STcustInfo, 12);
    PBreturn = new QPushButton(QStringLiteral("戻る"), this);
    PBreturn->setGeometry(690, 14, 70, 30);
    PBreturn->setAutoDefault(false);
    QUBRAsetScreenFont(PBreturn, 12);
    LBlist = new LBlistMotoKbyCUSTwithRepair(this);
    LBlist->setGeometry(20, 59, 740, 471);
    LedgerWindowFrame::closeWith(this, PBreturn);
    QUBRAfillScreenHeight(this, {780, 550}, false);

    connect(&App().ledgerNotices, &LedgerNotices::accountsRebuilt, this, [this](qint32 code) {
        if (counted_ && (code == 0 || code == custU_CODE_)) showMonths(true);
    });
    Timer1 = new QTimer(this);
    Timer1->setInterval(300000);
    connect(Timer1, &QTimer::timeout, this, [this] { showMonths(true); });
    // The list shows the line itself.
    watch_ = new LedgerHoldWatch(LedgerPass::Side::Accounts, this, QRect(), QStringLiteral("取引先の残高"));
    watch_->setShown([this](qint32 code) { return code == custU_CODE_; });
    connect(watch_, &LedgerHoldWatch::settled, this, [this] { showMonths(true); });
    // Another workstation's passes send no notice: what they mark or rebuild is found by looking.
    LedgerChangeWatch::forShown(
        LedgerPass::Side::Accounts, this, [this] { return counted_ ? custU_CODE_ : 0; },
        [this] {
            LBlist->whenNotEditing([this] { LedgerWindowFrame::showHeldRow(LBlist, watch_->waitText()); });
        },
        [this] { showMonths(true); });
}

void WmotoKbyCUST::showMonths(bool keepPlace) {
    // Every read of the months (a notice, the watches, the timer) waits for a correction
    // being typed to be done.
    LBlist->whenNotEditing([this, keepPlace] {
        // A counterpart marked for a rebuild is brought up first; one still held shows no
        // month as final. One that cannot be rebuilt shows its months under the line, for a
        // correction holding it to be changed.
        const bool held = !watch_->check({custU_CODE_}).isEmpty();
        LBlist->setHeld(held ? watch_->signText() : QString(), held && !watch_->waiting());
        if (keepPlace)
            LBlist->refreshData();
        else
            LBlist->loadData(custU_CODE_, salesSide_, closingDayBasis_);
    });
}

void WmotoKbyCUST::start(qint32 custU_CODE, bool salesSide, bool closingDayBasis) {
    custU_CODE_ = custU_CODE;
    const QString title = (salesSide ? QStringLiteral("請求") : QStringLiteral("仕入")) +
                          (closingDayBasis ? QStringLiteral("台帳") : QStringLiteral("元帳")) +
                          QStringLiteral("一覧表(月別)");
    setWindowTitle(title);
    STtitleText->setText(title);
    show();
    MSTcust cust;
    cust.searchOfKey(custU_CODE, QStringLiteral("name"));
    STcustInfo->setText(cust.recordCount == 1 ? cust.dat[0].name : QStringLiteral("※※ データ異常 ※※"));
    salesSide_ = salesSide;
    closingDayBasis_ = closingDayBasis;
    showMonths(false);
    LBlist->setFocus();
    ++App().WINcounter;
    counted_ = true;
    Timer1->start();
}

void WmotoKbyCUST::closeEvent(QCloseEvent* event) {
    if (counted_) {
        --App().WINcounter;
        counted_ = false;
    }
    QUBRAwindow::closeEvent(event);
}

void WmotoKbyCUST::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    LBlist->resize(LBlist->width(), height() - 79);
}
