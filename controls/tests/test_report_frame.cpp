#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <memory>

#include "controls/ListNameSearch.h"
#include "controls/ReportListFrame.h"
#include "controls/ReportWindowFrame.h"
#include "lib/EFdate.h"
#include "lib/EFnumINT.h"
#include "lib/EFstring.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "testsupport/TestAppContext.h"

namespace {

class ReportFrame : public ::testing::Test {
protected:
    // The frame needs no company: table objects but no workstation defaults (no working month).
    TestAppContext app_;
};

// What a test run saw: started works, finished loads, and whether a work was asked to stop.
struct Runs {
    std::atomic<int> started{0};
    int loaded = 0;
    int exported = 0;
    std::atomic<bool> stopSeen{false};
    QSemaphore gate;  // a work ends when the test releases it, or when it is stopped
};

// The smallest configuration: one month, a run button, one popup filter and a list.
class TestReport : public ReportWindowFrame {
public:
    TestReport(ReportWindowFrame::WhileRunning whileRunning, std::shared_ptr<Runs> runs)
        : ReportWindowFrame(
              {.title = QStringLiteral("試験一覧"), .runOn = RunOn::JobRunner, .whileRunning = whileRunning}),
          runs_(std::move(runs)) {
        addMonth(this, {{20, 60, 70, 22},
                        {95, 60, 20, 20},
                        {120, 60, 40, 22},
                        {165, 60, 20, 20},
                        {200, 60, 80, 20},
                        {290, 60, 80, 20}});
        months()->setMonth(2009, 7);
        addRunButton(this, {380, 60, 80, 20});
        addExportButton();
        filter = new QComboBox(this);
        filter->setGeometry(470, 60, 100, 20);
        filter->addItems({QStringLiteral("本店"), QStringLiteral("支店")});
        addFilter(filter);
        addInputs(filter);
        list = new QUBRAlistBox(this);
        list->setColumnCount(2);
        addList(list, {20, 100, 760, 480}, 2, QStringLiteral("*,*"));
        finishLayout();
    }
    QComboBox* filter;
    QUBRAlistBox* list;

protected:
    QUBRAjobRunner::Work work() override {
        return [runs = runs_](QUBRAjobContext& ctx) {
            ++runs->started;
            while (!runs->gate.tryAcquire(1, 1))
                if (ctx.stopRequested()) {
                    runs->stopSeen = true;
                    return QUBRAresult();
                }
            return QUBRAresult();
        };
    }
    void loaded(bool) override {
        ++runs_->loaded;
        list->AddRow(QStringLiteral("行"));
    }
    void exportList() override { ++runs_->exported; }
    bool hasExport() const override { return true; }

private:
    std::shared_ptr<Runs> runs_;
};

// While a run goes, a second run, a month step and a filter change beep and change
// nothing (or find the filter off), and print and export are off; after it, a step
// starts the next.
TEST_F(ReportFrame, ASecondRunWhileOneGoesChangesNothing) {
    for (const auto whileRunning :
         {ReportWindowFrame::WhileRunning::Beep, ReportWindowFrame::WhileRunning::InputsOff}) {
        auto runs = std::make_shared<Runs>();
        auto* w = new TestReport(whileRunning, runs);
        w->show();
        w->PBrun->click();
        ASSERT_TRUE(w->calculating());
        EXPECT_FALSE(w->PBprint->isEnabled());
        EXPECT_FALSE(w->PBexport->isEnabled());
        int beeps = QUBRAseam::beepCount();
        w->PBrun->click();
        w->months()->PBnext->click();
        EXPECT_EQ(QUBRAseam::beepCount(), beeps + 2);
        EXPECT_EQ(w->months()->targetYM(), 200907);
        if (whileRunning == ReportWindowFrame::WhileRunning::Beep) {
            w->filter->setCurrentIndex(1);
            emit w->filter->activated(1);
            EXPECT_EQ(w->filter->currentIndex(), 0);
            EXPECT_EQ(QUBRAseam::beepCount(), beeps + 3);
        } else {
            EXPECT_FALSE(w->filter->isEnabled());
        }

        runs->gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->calculating(); }, 10000));
        EXPECT_EQ(runs->started, 1);
        EXPECT_EQ(runs->loaded, 1);
        EXPECT_TRUE(w->filter->isEnabled());
        EXPECT_TRUE(w->PBprint->isEnabled());
        w->PBexport->click();
        EXPECT_EQ(runs->exported, 1);

        w->months()->PBnext->click();
        EXPECT_EQ(w->months()->targetYM(), 200908);
        EXPECT_TRUE(w->calculating());
        runs->gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->calculating(); }, 10000));
        EXPECT_EQ(runs->started, 2);
        EXPECT_EQ(runs->loaded, 2);
        w->close();
    }
}

// Closing the window asks its run to stop; the run's result is never shown and the
// window goes.
TEST_F(ReportFrame, CloseDuringARunStopsIt) {
    auto runs = std::make_shared<Runs>();
    QPointer<TestReport> w = new TestReport(ReportWindowFrame::WhileRunning::Beep, runs);
    w->show();
    w->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs->started == 1; }, 10000));
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QUBRAjobRunner::anyRunning(); }, 10000));
    EXPECT_TRUE(runs->stopSeen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(runs->loaded, 0);
}

// The three period strips, run here on the window's thread.
class PeriodReport : public ReportWindowFrame {
public:
    enum Mode { Month, Months, Dates };
    explicit PeriodReport(Mode mode) : ReportWindowFrame({.title = QStringLiteral("期間")}) {
        const auto strip = [](int top) {
            return EFyearMonth::Places{{20, top, 70, 22},  {95, top, 20, 20},  {120, top, 40, 22},
                                       {165, top, 20, 20}, {200, top, 80, 20}, {290, top, 80, 20}};
        };
        if (mode == Month) addMonth(this, strip(60));
        if (mode == Months) addMonthRange(this, strip(60), strip(90));
        if (mode == Dates) addDateRange(this, {20, 60, 100, 22}, {140, 60, 100, 22});
        finishLayout();
    }
    int loads = 0;

protected:
    void load() override { ++loads; }
};

// Each strip names its first and last day; a range that ends before it starts, or a
// field that names no month or day, is no period. Return in the last field runs.
TEST_F(ReportFrame, PeriodStripsNameTheirPeriod) {
    PeriodReport month(PeriodReport::Month);
    month.months()->setMonth(2024, 2);
    ReportWindowFrame::Period p = month.period();
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(std::pair(p.fromYM, p.toYM), std::pair(202402, 202402));
    EXPECT_EQ(std::pair(p.first, p.last), std::pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    QTest::keyClick(month.months()->EFmonth, Qt::Key_Return);
    EXPECT_EQ(month.loads, 1);
    month.months()->EFmonth->setText(QStringLiteral("13"));
    EXPECT_FALSE(month.period().valid);

    PeriodReport months(PeriodReport::Months);
    months.months()->setMonth(2024, 11);
    months.monthsTo()->setMonth(2025, 2);
    p = months.period();
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(std::pair(p.fromYM, p.toYM), std::pair(202411, 202502));
    EXPECT_EQ(std::pair(p.first, p.last), std::pair(QDate(2024, 11, 1), QDate(2025, 2, 28)));
    QTest::keyClick(months.monthsTo()->EFmonth, Qt::Key_Return);
    EXPECT_EQ(months.loads, 1);
    months.monthsTo()->setMonth(2024, 10);
    EXPECT_FALSE(months.period().valid);

    PeriodReport dates(PeriodReport::Dates);
    dates.EFdateFrom->setText(QStringLiteral("2024-03-05"));
    dates.EFdateTo->setText(QStringLiteral("2024/4/1"));
    p = dates.period();
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(std::pair(p.fromYM, p.toYM), std::pair(202403, 202404));
    EXPECT_EQ(std::pair(p.first, p.last), std::pair(QDate(2024, 3, 5), QDate(2024, 4, 1)));
    QTest::keyClick(dates.EFdateTo, Qt::Key_Return);
    EXPECT_EQ(dates.loads, 1);
    dates.EFdateTo->setText(QStringLiteral("2024-03-04"));
    EXPECT_FALSE(dates.period().valid);
    dates.EFdateTo->setText(QStringLiteral("2024-02-30"));
    EXPECT_FALSE(dates.period().valid);
}

// The head and foot rows keep the body's column widths, move sideways with it both
// ways, and are placed with it as one block.
TEST(ReportListFrame, FrozenRowsFollowScrollAndColumnWidths) {
    QWidget window;
    window.resize(400, 400);
    auto* body = new QUBRAlistBox(&window);
    body->setColumnCount(6);
    const QString widths = QStringLiteral("100,100,100,100,100,100");
    body->setColumnWidths(widths);
    for (int r = 0; r < 30; ++r) body->AddRow(QStringList(6, QString::number(r)));
    ReportListFrame frame(body, 6, widths, true);
    frame.place({10, 10, 300, 300});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The rows end where the body's rows do, beside its bar, with no bar of their own.
    const auto rightOfRows = [&window](const QUBRAlistBox* list) {
        return list->viewport()->mapTo(&window, list->viewport()->rect().topRight()).x();
    };
    EXPECT_EQ(frame.head()->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(frame.foot()->geometry().topLeft(), QPoint(10, 285));
    EXPECT_EQ(body->geometry(), QRect(10, 35, 300, 250));
    for (QUBRAlistBox* row : {frame.head(), frame.foot()}) {
        EXPECT_EQ(row->height(), 25);
        EXPECT_EQ(rightOfRows(row), rightOfRows(body));
        EXPECT_FALSE(row->verticalScrollBar()->isVisible());
    }

    body->horizontalScrollBar()->setValue(150);
    for (QUBRAlistBox* row : {frame.head(), frame.foot()}) EXPECT_EQ(row->ScrollPositionX(), 150);

    body->horizontalHeader()->resizeSection(2, 180);
    for (QUBRAlistBox* row : {frame.head(), frame.foot()}) {
        EXPECT_EQ(row->horizontalHeader()->sectionSize(2), 180);
        EXPECT_EQ(row->ColumnWidths(), body->ColumnWidths());
    }
    body->horizontalScrollBar()->setValue(body->horizontalScrollBar()->maximum());
    for (QUBRAlistBox* row : {frame.head(), frame.foot()})
        EXPECT_EQ(row->ScrollPositionX(), body->ScrollPositionX());
    // A row moved by itself (a sideways turn of the wheel over it) takes the body along.
    const QPointF at(10, 10);
    QWheelEvent turn(at, frame.foot()->viewport()->mapToGlobal(at), QPoint(), QPoint(120, 0), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.foot()->viewport(), &turn);
    EXPECT_LT(frame.foot()->ScrollPositionX(), body->horizontalScrollBar()->maximum());
    EXPECT_EQ(body->ScrollPositionX(), frame.foot()->ScrollPositionX());
    EXPECT_EQ(frame.head()->ScrollPositionX(), frame.foot()->ScrollPositionX());

    frame.place({10, 10, 380, 380});
    EXPECT_EQ(frame.foot()->geometry().topLeft(), QPoint(10, 365));
    EXPECT_EQ(rightOfRows(frame.foot()), rightOfRows(body));
    EXPECT_EQ(body->width(), 380);
}

// The search takes the next row after the last hit; none further beeps, marks the field
// and starts over at the top; a new word clears the mark.
TEST(ListNameSearch, FindsTheNextRowAndMarksTheFieldOnNone) {
    QWidget window;
    auto* field = new EFstring(&window);
    auto* button = new QPushButton(&window);
    auto* list = new QUBRAlistBox(&window);
    list->setColumnCount(2);
    for (const char* name : {"ボルトM6", "ナット", "ボルトM8", "ワッシャ"})
        list->AddRow(QStringList{QString(), QString::fromUtf8(name)});
    ListNameSearch search(field, button, list, 1);
    QList<int> found;
    QObject::connect(&search, &ListNameSearch::found, [&](int row) { found << row; });
    EXPECT_FALSE(button->isEnabled());
    field->setText(QStringLiteral("ﾎﾞﾙﾄ"));
    ASSERT_TRUE(button->isEnabled());

    // The current row is the last hit's, not the row the user selected since.
    list->setListIndex(1);
    const int beeps = QUBRAseam::beepCount();
    EXPECT_TRUE(search.search());
    EXPECT_TRUE(search.search());
    EXPECT_EQ(found, (QList<int>{0, 2}));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_FALSE(search.search());
    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    EXPECT_EQ(search.startIndex(), -1);
    EXPECT_TRUE(field->styleSheet().contains(QStringLiteral("#FF0000")));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_TRUE(search.search());
    EXPECT_EQ(search.startIndex(), 0);

    field->setText(QStringLiteral("ﾜｯｼｬ"));
    EXPECT_TRUE(field->styleSheet().isEmpty());
    button->click();
    EXPECT_EQ(list->ListIndex(), 3);
    field->setText(QStringLiteral("   "));
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
