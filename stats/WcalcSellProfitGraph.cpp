/*
 * Reads monthly sales and gross profit and draws them as a trend graph, on screen and on paper
 * through the same drawGraph(). A run goes through work(), which fixes the month, span and image
 * size on the window's thread and returns a job that draws into an image of its own, and then
 * loaded(), which puts that image on the canvas. Meanwhile running_ holds the image being drawn
 * and picture_ the one shown. A change of canvas size blanks the picture until a run delivers a
 * new one.
 */
#include "stats/WcalcSellProfitGraph.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "data/TableObjects.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/ScreenArea.h"
#include "stats/SalesTrend.h"
#include "stats/TrendGraph.h"

namespace {

constexpr int kCanvasTop = 59;

ReportWindowFrame::Config config() {
    ReportWindowFrame::Config c;
    c.title = QStringLiteral("売上粗利推移グラフ");
    c.size = {790, 500};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.whileRunning = ReportWindowFrame::WhileRunning::Beep;
    c.workingMonth = ReportWindowFrame::WorkingMonth::StoredWhenValid;
    c.runNeedsValidPeriod = true;
    return c;
}

// The QPointer turns null when the window is destroyed, so the next open() makes a new one instead
// of using a dead pointer.
QPointer<WcalcSellProfitGraph>& shared() {
    static QPointer<WcalcSellProfitGraph> window;
    return window;
}

// The graph on one page, as wide and high as the page's printable area.
class TrendPrintLayout : public QUBRAprintLayout {
public:
    TrendPrintLayout(int endYM, int span) : endYM_(endYM), span_(span) {}
    QString title() const override { return QStringLiteral("売上粗利推移グラフ"); }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(1, 1, 1); }
    int rowCount() const override { return 1; }
    void pageHead(int) override {}
    int drawRow(int, int) override {
        // A failing select has been told of by the library.
        (void)WcalcSellProfitGraph::drawGraph(g(), endYM_, span_, kSmallestTextSize);
        return 1;
    }

private:
    int endYM_, span_;
};

}  // namespace

WcalcSellProfitGraph::WcalcSellProfitGraph(QWidget* parent) : ReportWindowFrame(config(), parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    addMonth(this, {{218, 21, 70, 22}, {295, 24, 25, 20}, {321, 21, 40, 22}, {368, 24, 25, 20}, {}, {}});
    months()->PBbefore->hide();
    months()->PBnext->hide();
    EFyear = months()->EFyear;
    EFmonth = months()->EFmonth;
    PMsight = new QComboBox(this);
    PMsight->setGeometry(389, 21, 117, 20);
    QUBRAsetScreenFont(PMsight, 12);
    // The row's index is the span given to drawGraph(): 0 reaches back to the oldest month, 1 to 8
    // are that many years. A row put in between would shift the meaning of those after it.
    PMsight->addItem(QStringLiteral("最古伝票年月まで"));
    for (int n = 1; n <= 8; ++n)
        PMsight->addItem(QStringLiteral("過去 ") + QString::number(n) + QStringLiteral(" 年分"));
    PMsight->setCurrentIndex(1);
    // Wide enough for its longest row; the run button keeps its distance to the right.
    PMsight->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PMsight->resize(std::max(117, PMsight->sizeHint().width()), 20);
    // QRect::right() is left + width - 1, so at the least width of 117 the popup ends at 505 and
    // the button starts at 518.
    PBexecCalc = addRunButton(this, {PMsight->geometry().right() + 13, 23, 80, 20});
    CVmain = new QLabel(this);
    CVmain->setFocusPolicy(Qt::NoFocus);
    CVmain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CVmain->setGeometry(20, kCanvasTop, 750, 421);
    setFocusAfterRun(EFmonth);
    setTabOrder(EFyear, EFmonth);
    finishLayout();
    // As wide as the screen less 40, in its middle; never narrower than the layout.
    if (const QList<ScreenArea> screens = screenAreas(); !screens.isEmpty()) {
        const QRect area = screens[0].available;
        // An area 1920 wide gives 1880 with 20 free on each side; one 800 wide gives 790, not 760,
        // with 5 on each side.
        const int w = std::max(790, area.width() - 40);
        setFixedWidth(w);
        move(area.left() + (area.width() - w) / 2, y());
    }
}

WcalcSellProfitGraph::~WcalcSellProfitGraph() = default;

WcalcSellProfitGraph* WcalcSellProfitGraph::open() {
    QPointer<WcalcSellProfitGraph>& w = shared();
    if (!w) {
        w = new WcalcSellProfitGraph;
        w->show();
        w->EFmonth->setFocus();
    }
    QUBRAbringForward(w);
    return w;
}

void WcalcSellProfitGraph::resizeEvent(QResizeEvent* event) {
    ReportWindowFrame::resizeEvent(event);
    if (!CVmain) return;
    CVmain->setGeometry(20, kCanvasTop, width() - 40, height() - kCanvasTop - 20);
    // Without this test a resize event that leaves the canvas size as it was would wipe the graph.
    // The fill is needed because a new QImage's pixels are uninitialised.
    if (picture_.size() != CVmain->size()) {
        picture_ = QImage(CVmain->size(), QImage::Format_RGB16);
        picture_.fill(Qt::white);
        CVmain->setPixmap(QPixmap::fromImage(picture_));
    }
}

bool WcalcSellProfitGraph::drawGraph(QUBRAgraphics& g, int endYM, int span, double smallest) {
    bool oldestRead = true, figuresRead = true;
    // The oldest month is looked up for span 0 alone; otherwise 0 is passed on and oldestRead
    // stays true.
    const int oldest = span == 0 ? SalesTrend::oldestYM(&oldestRead) : 0;
    const QUBRAmonthColumns months = TrendGraph::months(endYM, span, oldest);
    const QVector<TrendGraph::Month> figures = SalesTrend::figures(months, &figuresRead);
    // endYM % 100 is the month, 202403 giving 3. The graph is drawn even when a select failed; the
    // caller learns of it from the result.
    TrendGraph::draw(g, TrendGraph::describe(figures, endYM % 100, int(g.Width()), int(g.Height())),
                     smallest);
    return oldestRead && figuresRead;
}

QUBRAjobRunner::Work WcalcSellProfitGraph::work() {
    // running_ and the job share the image, so it lives until both let go. The month and span are
    // copied into the job because the widgets belong to the window's thread.
    auto image = std::make_shared<QImage>(CVmain->size(), QImage::Format_RGB16);
    running_ = image;
    return [image, endYM = months()->targetYM(), span = PMsight->currentIndex()](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        QUBRApainterGraphics g(image.get(), image->width(), image->height());
        const bool ok = drawGraph(g, endYM, span);
        g.end();
        return ok ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
}

void WcalcSellProfitGraph::loaded(bool ok) {
    if (!ok) {
        // Drawn again here, where the library reports a failing select as it always does.
        QUBRApainterGraphics g(running_.get(), running_->width(), running_->height());
        (void)drawGraph(g, months()->targetYM(), PMsight->currentIndex());
        g.end();
    }
    // The assignment shares the pixels, so picture_ keeps them when running_ is released.
    picture_ = *running_;
    running_.reset();
    CVmain->setPixmap(QPixmap::fromImage(picture_));
}

void WcalcSellProfitGraph::printList() {
    TrendPrintLayout layout(months()->targetYM(), PMsight->currentIndex());
    QUBRAprintRun run;
    run.setupKey = QStringLiteral("CALCGRAPHU");
    run.store = Tables().MSTprinterList.get();
    run.exec(layout);
}
