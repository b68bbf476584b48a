#pragma once

#include <QImage>
#include <QPointer>

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "stats/TrendGraph.h"

class QComboBox;
class QUBRAgraphics;
class QLabel;

// 売上粗利推移グラフ: the monthly sales and gross profit of a span of months ending with
// the month in the fields, as a graph drawn on the job runner into the picture the
// canvas shows; "印刷" prints the same graph, read afresh, on one page. The window exists
// at most once; it has no slot on the application object.
class WcalcSellProfitGraph : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WcalcSellProfitGraph(QWidget* parent = nullptr);
    ~WcalcSellProfitGraph() override;

    // The one window, made and shown when there is none, else brought forward.
    static WcalcSellProfitGraph* open();

    // The graph of the span ending with `endYM` (span as the popup's index), read from
    // the database now, on the whole of `g`, no text below `smallest`; false when a
    // select failed.
    static bool drawGraph(QUBRAgraphics& g, int endYM, int span, double smallest = TrendGraph::kSmallestSize);

    QComboBox* PMsight = nullptr;
    QLabel* CVmain = nullptr;
    EFnumINT* EFyear = nullptr;
    EFnumINT* EFmonth = nullptr;
    QPushButton* PBexecCalc = nullptr;
    const QImage& PICTmain() const { return picture_; }

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return true; }
    void printList() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
    std::shared_ptr<QImage> running_;
};
