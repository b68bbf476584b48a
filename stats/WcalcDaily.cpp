/*
 * Calculates one month's daily sales and profit and shows them in two lists side by side, with the
 * month's totals below the second. work() reads the fields and prepares the window, the function
 * it returns reads the figures as a job, and loaded() shows the outcome. running_ carries the
 * result between them: work() sets it and loaded() takes it out.
 */
#include "stats/WcalcDaily.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "controls/EFyearMonth.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "stats/CategorySums.h"

namespace {

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("日次集計");
    c.size = {694, 484};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.workingMonth = ReportWindowFrame::WorkingMonth::KeptOnLeave;
    c.fillScreenHeight = false;
    return c;
}

QLabel* total(QWidget* parent, QRect place) {
    // A month's totals can be wider than their column: drawn smaller then, and kept clear
    // of the figure on their left.
    auto* l = new QUBRAfitLabel(QStringLiteral("-"), parent);
    l->setContentsMargins(6, 0, 0, 0);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QUBRAsetScreenFont(l, 12);
    return l;
}

// Leaving a list, or Escape in it, leaves no row selected there.
class LeaveClears : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            if (auto* list = qobject_cast<QUBRAlistBox*>(watched)) {
                list->setListIndex(-1);
                list->setScrollPosition(0);
            }
        // False lets the list go on to handle the event itself.
        return false;
    }
};

}  // namespace

WcalcDaily::WcalcDaily() : ReportWindowFrame(config()) {
    addMonth(this, EFyearMonth::topStrip());
    // These point at the month strip's own widgets, so addMonth() must come first.
    EFyear = months()->EFyear;
    EFmonth = months()->EFmonth;
    PBbefore = months()->PBbefore;
    PBnext = months()->PBnext;
    PBprint->setGeometry(594, 56, 80, 20);
    STmsgInCalc = new QLabel(QStringLiteral("計算中"), this);
    STmsgInCalc->setGeometry(20, 52, 652, 36);
    STmsgInCalc->setAlignment(Qt::AlignCenter);
    STmsgInCalc->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    QUBRAsetScreenFont(STmsgInCalc, 30);
    STmsgInCalc->hide();

    auto* leave = new LeaveClears(this);
    // Each list as tall as its days and its heading: it has no scroll bars.
    const auto list = [&](QRect place, int days) {
        auto* l = new QUBRAlistBox(this);
        l->declareColumns(DailySums::halfQuery().columns());
        l->setDefaultRowHeight(20);
        l->setHasHeading(true);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The given height is a minimum. 17 rows need 340 pixels, so with a heading of 24 and a
        // frame of 1 the list becomes 366 high instead of 361.
        place.setHeight(qMax(place.height(),
                             l->horizontalHeader()->sizeHint().height() + days * 20 + 2 * l->frameWidth()));
        l->setGeometry(place);
        l->setColumnWidths(QStringLiteral("0,40,30,90,90,60"));
        l->installEventFilter(leave);
        l->setKeyDownHandler([this, l](const QString& k) {
            if (k == QString(QChar(27))) {
                l->setListIndex(-1);
                // Moving the focus also triggers LeaveClears, which scrolls the list back to its
                // top.
                EFmonth->setFocus();
            }
            return false;
        });
        return l;
    };
    // 17 and 14 rows make 31, the days of the longest month.
    LBlist1 = list({20, 88, 313, 361}, 17);
    LBlist2 = list({360, 88, 314, 303}, 14);
    // The totals stand under the second list's columns: its fourth begins at 360 + 40 + 30 = 430,
    // and STsell spans 427 to 517.
    STsell = total(this, {427, 403, 90, 20});
    STprofit = total(this, {518, 403, 90, 20});
    STrate = total(this, {627, 403, 40, 20});
    // After a step the focus passes through the fields (which keeps them) into the list.
    for (QPushButton* step : {PBbefore, PBnext})
        connect(step, &QPushButton::clicked, this, [this] { LBlist1->setFocus(); });
    setSlot(&App().WINcalcDaily);
    finishLayout();
    // Placed again after finishLayout(), so that this position is the final one.
    PBprint->move(594, 56);
}

WcalcDaily::~WcalcDaily() = default;

WcalcDaily* WcalcDaily::open() {
    const bool opened = qobject_cast<WcalcDaily*>(App().WINcalcDaily.data()) != nullptr;
    WcalcDaily* w = QUBRAopenSingle<WcalcDaily>(App().WINcalcDaily);
    if (!opened) w->start();
    return w;
}

void WcalcDaily::start() {
    show();
    run();
    EFmonth->setFocus();
}

QUBRAjobRunner::Work WcalcDaily::work() {
    // The month calculated is the one the fields show once held to their ranges.
    months()->clampYear();
    months()->clampMonth();
    // Stored only after both clamps; otherwise an entry out of range would be kept as the working
    // month.
    months()->storeWorkingMonth();
    const int targetYM = months()->targetYM();
    STmsgInCalc->show();
    for (QLabel* l : {STsell, STprofit, STrate}) l->clear();
    auto result = std::make_shared<DailySums::Month>();
    // Window and job share ownership, so the data lives until the last of them lets go.
    running_ = result;
    // No window pointer is captured: the job works on the month number and the shared result
    // alone.
    return [result, targetYM](QUBRAjobContext&) {
        // A failure is told once, on the window's thread.
        QUBRAsilenceErrors quiet;
        return DailySums::read(targetYM, *result);
    };
}

void WcalcDaily::loaded(bool ok) {
    // Moved out first, so that running_ is empty on the failure path too.
    const std::shared_ptr<DailySums::Month> result = std::move(running_);
    STmsgInCalc->hide();
    if (!ok) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    // The pairs hold pointers, which avoids copying the tables; the local result keeps both alive
    // through the loop.
    for (auto [list, table] : {std::pair{LBlist1, &result->first}, std::pair{LBlist2, &result->second}}) {
        list->showTable(*table);
        list->setListIndex(-1);
        list->setScrollPosition(0);
    }
    STsell->setText(result->first.sumText(3, result->sell));
    STprofit->setText(result->first.sumText(4, result->profit));
    // Profit goes first and sales second, the reverse of the order of the labels above.
    STrate->setText(CategorySums::rateText(result->profit, result->sell));
}
