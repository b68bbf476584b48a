#include "stats/WcalcProdUdaily.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "controls/ListNameSearch.h"
#include "controls/PMcatProd2.h"
#include "lib/AppContext.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAscrollLink.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "stats/DailySalesPrintLayout.h"

namespace {

constexpr int kListTop = 125;
constexpr int kHeadWidth = 240;
constexpr int kCategoryWidth = 80;
constexpr int kNameWidth = kHeadWidth - kCategoryWidth - 2;
constexpr int kBodyLeft = 259;
constexpr int kFootWidth = 100;
constexpr int kBarWidth = 16;
// The names, all 31 days and the totals side by side.
constexpr int kNaturalWidth = kHeadWidth + 40 + 31 * 80 + kFootWidth;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("商品別集計(日次)");
    c.size = {800, 600};
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.whileRunning = ReportWindowFrame::WhileRunning::InputsOff;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    return c;
}

// The widths text showing only the columns given, the others hidden.
QString onlyColumns(const QVector<std::pair<int, int>>& shown) {
    QStringList w(DailySales::kColumns, QStringLiteral("0"));
    for (const auto& [column, width] : shown) w[column] = QString::number(width);
    return w.join(u',');
}

QUBRAlistBox* view(QWidget* parent) {
    auto* l = new QUBRAlistBox(parent);
    l->setHasHeading(true);
    l->setDefaultRowHeight(20);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    return l;
}

}  // namespace

WcalcProdUdaily::WcalcProdUdaily()
    : MonthStatsWindow(config()), table_(std::make_shared<const DailySales::Table>()) {
    setFocusAfterRun(EFmonth);
    CBdispAllProd = new QCheckBox(QStringLiteral("全商品表示"), this);
    CBdispAllProd->setGeometry(500, 21, 100, 20);
    CBdispAllProd->setToolTip(QStringLiteral("チェックすると，指定月に売上がない商品もリストアップします。"));
    QUBRAsetScreenFont(CBdispAllProd, 12);
    PMcatProdForChice = new PMcatProd2(this);
    PMcatProdForChice->setGeometry(218, 81, 275, 22);
    for (QWidget* w : {static_cast<QWidget*>(EFyear), static_cast<QWidget*>(EFmonth),
                       static_cast<QWidget*>(PBbefore), static_cast<QWidget*>(PBnext),
                       static_cast<QWidget*>(CBdispAllProd), static_cast<QWidget*>(PMcatProdForChice)})
        addInputs(w);
    addFilter(CBdispAllProd);
    addFilter(PMcatProdForChice);

    ListNameSearch::addFields(this, EFsearchWord, PBsearch);

    // One list, three views of its rows: the body holds them, the head and foot show
    // its name and total columns.
    LBlistBODY = view(this);
    LBlistBODY->setColumnCount(DailySales::kColumns);
    LBlistBODY->setGeometry(kBodyLeft, kListTop, 406, 455);
    LBlistBODY->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Until the first run the days are headed by their number alone.
    LBlistBODY->setHeading(0, QStringLiteral("U_CODE"));
    // The head shows this column under its own heading.
    LBlistBODY->setHeading(1, QStringLiteral("分類"));
    LBlistBODY->setHeading(2, QStringLiteral("商品名"));
    for (int c = DailySales::kFirstDay; c < DailySales::kTotal; ++c)
        LBlistBODY->setHeading(c, QString::number(c - DailySales::kFirstDay + 1) + QStringLiteral("日"));
    LBlistBODY->setHeading(DailySales::kTotal, QStringLiteral("合計"));
    for (int c = 0; c < DailySales::kColumns; ++c) LBlistBODY->setColumnAlignment(c, 2);
    LBlistBODY->setColumnWidths(DailySales::widths());
    // A day's or the month's figure is drawn smaller rather than cut when its column is
    // too narrow for it (a month's totals run to eleven digits and more).
    for (int c = DailySales::kFirstDay; c <= DailySales::kTotal; ++c) LBlistBODY->setColumnFitted(c, true);
    LBlistHEAD = view(this);
    LBlistHEAD->showModel(LBlistBODY->listModel());
    LBlistHEAD->setGeometry(20, kListTop, kHeadWidth, 455);
    LBlistHEAD->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBlistHEAD->setColumnWidths(onlyColumns({{1, kCategoryWidth}, {2, kNameWidth}}));
    LBlistFOOT = view(this);
    LBlistFOOT->showModel(LBlistBODY->listModel());
    LBlistFOOT->setGeometry(664, kListTop, kFootWidth, 455);
    LBlistFOOT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBlistFOOT->setColumnWidths(onlyColumns({{DailySales::kTotal, kFootWidth - 2}}));
    SB01 = new QScrollBar(Qt::Vertical, this);
    SB01->setGeometry(764, kListTop, kBarWidth, 455);
    SB01->setRange(0, 100);
    SB01->setSingleStep(1);
    SB01->setPageStep(20);
    SB01->setTracking(true);

    for (QUBRAlistBox* l : {LBlistHEAD, LBlistBODY, LBlistFOOT}) {
        connect(l, &QUBRAlistBox::Change, this, [this, l] { listChanged(l); });
        l->viewport()->installEventFilter(this);
    }
    // Whatever moves one view (keys, the wheel, the bar, a found row) moves the others.
    auto* rows = new QUBRAscrollLink(Qt::Vertical, this);
    rows->add(SB01);
    for (QUBRAlistBox* l : {LBlistHEAD, LBlistBODY, LBlistFOOT}) rows->add(l);
    escapeToMonth(LBlistBODY);
    search = new ListNameSearch(EFsearchWord, PBsearch, LBlistBODY, 2);
    connect(search, &ListNameSearch::found, this, [this](int row) {
        syncScroolListBox(row);
        LBlistBODY->setListIndex(row);
    });

    setSlot(&App().WINcalcProdUdaily);
    finishLayout();
    // As wide as all the days where the screen allows, in its middle.
    const QList<ScreenArea> screens = screenAreas();
    if (!screens.isEmpty()) {
        const QRect area = screens[0].available;
        const int w = std::max(minimumWidth(), std::min(area.width() - 40, kNaturalWidth));
        setMaximumWidth(w);
        resize(w, height());
        move(area.left() + (area.width() - w) / 2, y());
    }
}

WcalcProdUdaily::~WcalcProdUdaily() = default;

WcalcProdUdaily* WcalcProdUdaily::open() {
    return QUBRAopenSingle<WcalcProdUdaily>(App().WINcalcProdUdaily);
}

int WcalcProdUdaily::calcSBmax(int rows, int height, int rowHeight) {
    return rows - (int(std::floor(double(height) / rowHeight)) - 2);
}

int WcalcProdUdaily::clampTop(int row, int maximum) {
    if (row > maximum) row = maximum;
    return row < 0 ? 0 : row;
}

int WcalcProdUdaily::calcSBmax() const {
    return calcSBmax(LBlistBODY->ListCount(), LBlistBODY->height(), LBlistBODY->DefaultRowHeight());
}

void WcalcProdUdaily::showEvent(QShowEvent* event) {
    MonthStatsWindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WcalcProdUdaily::Event_Open() {
    PMcatProdForChice->setValue(0);
    EFmonth->setFocus();
    run();
}

QUBRAjobRunner::Work WcalcProdUdaily::work() {
    setViewsVisible(false);
    auto result = std::make_shared<DailySales::Table>();
    running_ = result;
    const int targetYM = months()->targetYM();
    const bool every = CBdispAllProd->isChecked();
    const int category = PMcatProdForChice->getValue();
    // The print names the category as the popup showed it when the month was read.
    const QString name = category > 0 ? PMcatProdForChice->currentText() : QString();
    return [result, targetYM, every, category, name](QUBRAjobContext&) {
        // A failure is told once, on the window's thread.
        QUBRAsilenceErrors quiet;
        const QUBRAresult done = DailySales::load(targetYM, every, category, *result);
        result->categoryName = name;
        return done;
    };
}

void WcalcProdUdaily::loaded(bool ok) {
    const std::shared_ptr<DailySales::Table> result = std::move(running_);
    setViewsVisible(true);
    if (!ok || !result) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    table_ = result;
    showRows();
}

void WcalcProdUdaily::showTable(QUBRAlistBox* body, std::shared_ptr<const DailySales::Table> table) {
    const int rows = DailySales::rowCount(*table);
    const QStringList headings = DailySales::headings(table->targetYM);
    body->showWrittenRows(
        rows, [table](int r, int c) { return DailySales::cellText(*table, r, c); },
        [table](int r, int c) { return DailySales::cellAlignment(*table, r, c); });
    for (int c = DailySales::kFirstDay; c < DailySales::kTotal; ++c) body->setHeading(c, headings[c]);
    body->setListIndex(-1);
    body->setScrollPositionX(0);
}

void WcalcProdUdaily::showRows() {
    showTable(LBlistBODY, table_);
    // The head's columns as wide as their longest texts, up to limits that leave the days
    // room; the body moves over.
    LBlistHEAD->setColumnWidths(onlyColumns({{1, kCategoryWidth}, {2, kNameWidth}}));
    const int category = std::min(LBlistHEAD->widthForTexts(1), 200);
    const int name = std::min(LBlistHEAD->widthForTexts(2), 360);
    LBlistHEAD->setColumnWidths(onlyColumns({{1, category}, {2, name}}));
    headWidth_ = category + name + 2;
    // The month's column as wide as its widest figure, the totals' included: the days
    // give way.
    footWidth_ = std::max(kFootWidth, LBlistFOOT->wholeTextWidth(DailySales::kTotal) + 2);
    LBlistFOOT->setColumnWidths(onlyColumns({{DailySales::kTotal, footWidth_ - 2}}));
    resizeWindow();
    SB01->setMaximum(calcSBmax());
    SB01->setMinimum(0);
    SB01->setValue(0);
    for (QUBRAlistBox* l : {LBlistHEAD, LBlistBODY, LBlistFOOT}) l->setScrollPosition(0);
}

void WcalcProdUdaily::setViewsVisible(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(LBlistHEAD), static_cast<QWidget*>(LBlistFOOT),
                       static_cast<QWidget*>(SB01), static_cast<QWidget*>(LBlistBODY)})
        w->setVisible(on);
}

void WcalcProdUdaily::syncScroolListBox(int row) {
    SB01->setValue(clampTop(row, calcSBmax()));
}

void WcalcProdUdaily::listChanged(QUBRAlistBox* list) {
    const int row = list->ListIndex();
    for (QUBRAlistBox* l : {LBlistHEAD, LBlistBODY, LBlistFOOT})
        if (l->ListIndex() != row) l->setListIndex(row);
    LBlistBODY->setFocus();
}

bool WcalcProdUdaily::eventFilter(QObject* watched, QEvent* event) {
    for (QUBRAlistBox* l : {LBlistHEAD, LBlistBODY, LBlistFOOT}) {
        if (watched != l->viewport()) continue;
        if (event->type() == QEvent::Wheel) {
            // A turn moves all three a row a step; a sideways one is the body's own.
            auto* wheel = static_cast<QWheelEvent*>(event);
            const int steps = wheel->angleDelta().y() / 120 * QApplication::wheelScrollLines();
            if (wheel->angleDelta().y() == 0) return false;
            syncScroolListBox(l->ScrollPosition() - (steps ? steps : (wheel->angleDelta().y() > 0 ? 1 : -1)));
            return true;
        }
        return false;
    }
    return MonthStatsWindow::eventFilter(watched, event);
}

void WcalcProdUdaily::resizeEvent(QResizeEvent* event) {
    MonthStatsWindow::resizeEvent(event);
    resizeWindow();
}

void WcalcProdUdaily::resizeWindow() {
    const int w = width(), h = height() - 145;
    SB01->setGeometry(w - 20 - kBarWidth, kListTop, kBarWidth, h);
    // The head and foot end where the body's rows end, above its sideways scroll bar,
    // so all three reach their last row at the same top row.
    const int rowsHigh = h - LBlistBODY->horizontalScrollBar()->sizeHint().height();
    LBlistFOOT->setGeometry(SB01->x() - footWidth_, kListTop, footWidth_, rowsHigh);
    const int bodyLeft = 20 + headWidth_ - 1;
    LBlistBODY->setGeometry(bodyLeft, kListTop, LBlistFOOT->x() - bodyLeft + 1, h);
    LBlistHEAD->setGeometry(20, kListTop, headWidth_, rowsHigh);
    SB01->setMaximum(calcSBmax());
}

bool WcalcProdUdaily::printable() const {
    return table_->targetYM != 0;
}

void WcalcProdUdaily::printList() {
    // The table of the last run, titled with the month and category it was read for.
    if (LBlistBODY->ListCount() == 0) return;
    DailySalesPrintLayout(*table_, QUBRAtoday()).exec();
}
