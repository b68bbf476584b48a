/*
 * Computes the orders' profit list once in a job when the window is first shown, and follows the
 * chosen order with its sales and purchase lines. showEvent starts the run, work hides the list
 * and shares a result table with the job through running_, and loaded moves the rows into LBlist
 * and shows it again. Each change of selection passes through LBlist_Change, which refills the two
 * line lists and then sets the print controls from printable. Printing takes its figures from the
 * rows and lines already on show, without another query.
 */
#include "stats/WcalcJ.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include "data/SlipCodes.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAscreenFont.h"
#include "stats/LBcalcJmeisai.h"
#include "stats/LBqueryList.h"
#include "stats/OrderPrintLayout.h"
#include "stats/OrderProfit.h"

namespace {

// The constructor's geometry and resizeWindow both use these two, so the layout stays the same
// before and after the first resize.
constexpr int kListTop = 59;
constexpr int kLinesHeight = 204;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("受注収支一覧表");
    c.size = {750, 470};
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.listFillsHeight = false;
    return c;
}

}  // namespace

WcalcJ::WcalcJ(QWidget* parent) : ReportWindowFrame(config(), parent) {
    CBprintType = new QCheckBox(QStringLiteral("商品毎に金額をまとめて印刷する"), this);
    CBprintType->setGeometry(218, 27, 225, 20);
    // Stays off until LBlist_Change finds an order that can be printed.
    CBprintType->setEnabled(false);
    QUBRAsetScreenFont(CBprintType, 12);
    PW01 = addBusyIndicator({538, 17, 35, 26});

    LBlist = new LBqueryList(OrderProfit::query(), this);
    LBlist->setGeometry(20, kListTop, 710, 175);
    LBlist->setColumnWidths(QStringLiteral("0,*,100,100,100,100,100,60"));
    LBlist->holdTextsOf(1);
    connect(LBlist, &QUBRAlistBox::Change, this, &WcalcJ::LBlist_Change);

    LBmeisaiU = new LBcalcJmeisai(this);
    LBmeisaiU->setGeometry(20, 246, 350, kLinesHeight);
    LBmeisaiS = new LBcalcJmeisai(this);
    LBmeisaiS->setGeometry(380, 246, 350, kLinesHeight);
    for (LBcalcJmeisai* lines : {LBmeisaiU, LBmeisaiS}) {
        lines->setColumnWidths(QStringLiteral("0,70,*,100"));
        lines->holdTextsOf(2);
    }
    connect(LBmeisaiU, &QUBRAlistBox::DoubleClick, this,
            [this] { openSlip(LBmeisaiU, storedValue(SlipKind::Sale)); });
    connect(LBmeisaiS, &QUBRAlistBox::DoubleClick, this,
            [this] { openSlip(LBmeisaiS, storedValue(SlipKind::Purchase)); });

    setTabOrder(LBlist, LBmeisaiU);
    setTabOrder(LBmeisaiU, LBmeisaiS);
    setTabOrder(LBmeisaiS, PBreturn);
    setTabOrder(PBreturn, PBprint);
    setTabOrder(PBprint, CBprintType);
    setSlot(&App().WINcalcJ);
    finishLayout();
}

WcalcJ::~WcalcJ() = default;

WcalcJ* WcalcJ::open() {
    return QUBRAopenSingle<WcalcJ>(App().WINcalcJ);
}

void WcalcJ::showEvent(QShowEvent* event) {
    ReportWindowFrame::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; the flag keeps later
    // shows from computing the list again.
    if (!opened_) {
        opened_ = true;
        run();
    }
}

QUBRAjobRunner::Work WcalcJ::work() {
    // Hidden and disabled until loaded turns it back on, so no order can be chosen from rows about
    // to be replaced.
    LBlist->setEnabled(false);
    LBlist->hide();
    auto result = std::make_shared<QUBRAresultTable>();
    running_ = result;
    // The time is taken here, as the closure is made, and not when the job gets round to running.
    return [result, now = QUBRAnow()](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        bool ok = true;
        *result = OrderProfit::run(now, &ok);
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
}

void WcalcJ::loaded(bool ok) {
    // Read again here, where the library reports a failing select as it always does.
    if (!ok) *running_ = OrderProfit::run(QUBRAnow());
    LBlist->showRows(std::move(*running_));
    running_.reset();
    // Wider, as far as the screen allows, where the orders' names need it.
    widenTo(LBlist->widthForColumns() + 40);
    // Shown and enabled before setFocus, since a hidden or disabled widget cannot take the focus.
    LBlist->show();
    LBlist->setEnabled(true);
    LBlist->setFocus();
    // Called directly so that the line lists and print controls fit the new rows even if no change
    // of selection was signalled.
    LBlist_Change();
}

void WcalcJ::LBlist_Change() {
    const int order = LBlist->ListIndex() < 0 ? 0 : LBlist->selectedKey();
    // With no order chosen the line lists are emptied, which also makes printable false.
    if (LBlist->ListIndex() < 0) {
        LBmeisaiU->clear();
        LBmeisaiS->clear();
    } else {
        LBmeisaiU->loadData(order, true);
        LBmeisaiS->loadData(order, false);
    }
    // Comes after the line lists are refilled, because printable counts their rows.
    CBprintType->setEnabled(printable());
    updatePrintButton();
}

bool WcalcJ::printable() const {
    // One line in either list is enough: an order with purchases and no sales can be printed, one
    // with neither cannot.
    return !calculating() && LBlist->ListIndex() >= 0 && LBmeisaiU->ListCount() + LBmeisaiS->ListCount() > 0;
}

void WcalcJ::printList() {
    // The row as the list shows it now: a click on a heading may have sorted the rows.
    const QUBRAresultRow& row = LBlist->listModel()->values(LBlist->ListIndex());
    const QVector<QUBRAcolumn>& columns = LBlist->table().columns();
    const auto value = [&](int c) { return QUBRAresultTable::valueOf(columns[c], row, c); };
    const auto amount = [&](int c) {
        const QVariant v = value(c);
        // An empty cell goes to the print as a default QUBRAcurrency, while the rate below is
        // passed as the text of its column.
        return v.isNull() ? QUBRAcurrency() : v.value<QUBRAcurrency>();
    };
    using O = OrderProfit;
    // Filled by position, so these values have to keep the order in which OrderPrintLayout::Order
    // takes them.
    const OrderPrintLayout::Order order{
        LBlist->selectedKey(),     value(O::LongName).toString(),
        amount(O::Price),          amount(O::Sales),
        amount(O::Purchases),      amount(O::Profit),
        amount(O::OrderProfitCol), QUBRAresultTable::text(columns[O::Rate], value(O::Rate))};
    const QUBRAresultTable& sales = LBmeisaiU->table();
    const QUBRAresultTable& purchases = LBmeisaiS->table();
    // The box chooses between lines gathered by product and lines as they stand; both forms come
    // from the same two tables.
    OrderPrintLayout::exec(order, CBprintType->isChecked() ? OrderPrintLayout::byProduct(sales, purchases)
                                                           : OrderPrintLayout::byLine(sales, purchases));
}

void WcalcJ::openSlip(LBcalcJmeisai* list, int kind) {
    if (list->ListIndex() < 0) return;
    // A line of a slip still being entered carries its temporary code, which opens a new
    // slip of the kind: nothing to show, so nothing is opened.
    const int slip = list->selectedKey();
    if (slip < 1) return;
    App().WINdenpyoOpen(kind, slip);
}

void WcalcJ::resizeEvent(QResizeEvent* event) {
    ReportWindowFrame::resizeEvent(event);
    resizeWindow();
}

void WcalcJ::resizeWindow() {
    // LBmeisaiS is the last of the lists the constructor makes, so once it is set PW01, LBlist and
    // LBmeisaiU exist too.
    if (!LBmeisaiS) return;
    const int w = width(), h = height();
    PW01->move(PBprint->x() - 40, PW01->y());
    // At width 750 each half is (750 - 50) / 2 = 350: two margins of 20 and a gap of 10 are taken
    // off, and the right list starts at 380.
    const int half = (w - 50) / 2;
    LBmeisaiU->setGeometry(20, h - 224, half, kLinesHeight);
    LBmeisaiS->setGeometry(20 + half + 10, h - 224, half, kLinesHeight);
    // The order list takes the height that is left, with a gap of 12 above the lines. At height
    // 470 that is 470 - 224 - 12 - 59 = 175.
    LBlist->setGeometry(20, kListTop, w - 40, h - 224 - 12 - kListTop);
}
