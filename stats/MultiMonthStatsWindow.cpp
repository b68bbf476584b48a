/*
 * Lays out a small fixed window with a month count and a sort order, and takes one run from the
 * print request to its output. printList checks the choices and stores them before it starts the
 * run; loaded then keeps the result and hands it to the file or to the print. The start month is
 * read from the opener through a guarded pointer, which turns null once the opener is destroyed,
 * so it is tested before use.
 */
#include "stats/MultiMonthStatsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "lib/AppContext.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindow.h"
#include "stats/CategoryTable.h"

namespace {

ReportWindowFrame::Config config(const QString& title) {
    ReportWindowFrame::Config c;
    c.title = title;
    c.size = {400, 131};
    c.resizableWidth = false;
    c.runOn = ReportWindowFrame::RunOn::JobRunner;
    c.titleFrame = false;
    c.fillScreenHeight = false;
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    QUBRAsetScreenFont(l, 12);
    return l;
}

}  // namespace

MultiMonthStatsWindow::MultiMonthStatsWindow(const QString& title, const QString& firstSort,
                                             ReportWindowFrame* opener, bool byCount)
    : ReportWindowFrame(config(title)), opener_(opener) {
    PBprint->setEnabled(true);
    PBprint->move(PBprint->x(), 81);
    PBreturn->move(PBreturn->x(), 81);
    PBprint->setToolTip(QStringLiteral("SHIFT を押しながらクリックするとデスクトップにファイル出力します。"));
    STdate = label(this, QString(), {20, 17, 116, 20});
    StaticText3 = label(this, QStringLiteral("ヶ月分を印刷する"), {219, 17, 103, 20});
    PMsortType = new QComboBox(this);
    PMsortType->setGeometry(20, 49, 360, 20);
    PMsortType->addItems({firstSort, QStringLiteral("売上金額順でならべる"), QStringLiteral("粗利金額順でならべる")});
    // The quantity order comes last, so indexes 0 to 2 mean the same orders with or without it.
    if (byCount) PMsortType->addItem(QStringLiteral("数量順でならべる"));
    PMmonthCount = new QComboBox(this);
    PMmonthCount->setGeometry(139, 14, 68, 20);
    for (int i = 1; i <= 12; ++i) PMmonthCount->addItem(QString::number(i));
    for (QComboBox* p : {PMsortType, PMmonthCount}) {
        QUBRAsetScreenFont(p, 12);
        p->setCurrentIndex(0);
    }
    finishLayout();
    showStartMonth();
}

void MultiMonthStatsWindow::showStartMonth() {
    // Without an opener the year and month show as zeros.
    const int year = opener_ ? opener_->months()->year() : 0;
    const int month = opener_ ? opener_->months()->month() : 0;
    STdate->setText(QUBRAformat::number(QUBRAcurrency::fromWhole(year), u"0000") + QStringLiteral(" 年 ") +
                    QUBRAformat::number(QUBRAcurrency::fromWhole(month), u"00") + QStringLiteral(" 月から "));
}

void MultiMonthStatsWindow::printList() {
    if (!opener_) return;
    // The month the run starts from is the one the window shows.
    showStartMonth();
    const bool save = AppContext::liveModifiers().testFlag(Qt::ShiftModifier);
    const int year = opener_->months()->year(), month = opener_->months()->month();
    // Entry 0 reads "1", so index 11 gives 12 months.
    const int months = PMmonthCount->currentIndex() + 1;
    // A start month or count out of range starts nothing.
    if (!CategoryTable::accepts(year, month, months)) return;
    // Stored only after the check: a refused start leaves the choices of the last run in place.
    // April 2024 becomes 202404.
    save_ = save;
    choice_ = {year * 100 + month, months, PMsortType->currentIndex()};
    takeChoices();
    run();
}

void MultiMonthStatsWindow::loaded(bool ok) {
    if (!ok) {
        // Nothing is printed or written from a run that did not complete.
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("集計できませんでした。\n") + runFailure());
        return;
    }
    // Must come before the output, which works from the kept result.
    keepResult();
    if (save_)
        execSave();
    else
        execPrint();
}

void MultiMonthStatsWindow::execPrint() {
    hide();
    printTable();
    // The opener is tested again after printing; if it has gone meanwhile, the window stays
    // hidden.
    if (opener_) show();
}
