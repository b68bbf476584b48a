/*
 * Builds the tab that searches earlier slip lines and runs the search on a worker so the window
 * stays responsive. A search goes from PBsearch_Action() to ThreadLoadLookMEISAI_Run() and ends in
 * ThreadLoadLookMEISAI_Finished(), which shows the rows. historyBusy_ covers the time from start
 * to handled end, and historyAgain_ asks for one more run. Each request or stop raises
 * historyGeneration_, and a result is shown just when its run began with the current value.
 */
#include "slips/SlipHistoryTab.h"

#include <QProgressBar>
#include <QPushButton>

#include "controls/LBbeforeMeisai.h"
#include "lib/AppContext.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "slips/SlipControlPlacer.h"

SlipHistoryTab::SlipHistoryTab(SlipControlPlacer& places, int t, const QString& widths, Source source,
                               QPushButton* returnButton, QObject* parent)
    : QObject(parent), source_(std::move(source)), returnButton_(returnButton) {
    EFsearchWord = places.make(new EFstring, {"EFsearchWord", t, 105, 97, 370, 22});
    places.label({"StaticText17", t, 30, 100, 63, 20, "商品検索", Qt::AlignRight});
    LBrireki = places.make(new LBbeforeMeisai, {"LBrireki", t, 30, 129, 690, 383});
    LBrireki->setColumnWidths(widths);
    LBrireki->setDefaultRowHeight(20);
    PBsearch = places.make(new QPushButton(QStringLiteral("検索")), {"PBsearch", t, 487, 97, 80, 20});
    PBcopyMEISAI = places.make(new QPushButton(QStringLiteral("複写")), {"PBcopyMEISAI", t, 640, 97, 80, 20});
    PBcopyMEISAI->setEnabled(false);
    for (QPushButton* b : {PBsearch, PBcopyMEISAI}) {
        QUBRAsetScreenFont(b, 10);
    }
    PWlookMEISAI = places.make(new QProgressBar, {"PWlookMEISAI", t, 573, 97, 32, 22});
    // A range of 0 to 0 makes Qt draw a busy indicator, which suits a select that reports no
    // progress.
    PWlookMEISAI->setRange(0, 0);
    PWlookMEISAI->setVisible(false);
    LBrireki->setToolTip(
        QStringLiteral("明細をダブルクリックすると現在編集中の伝票に「転記」が行われ，「SHIFT」+"
                       "ダブルクリックでその明細を含む伝票が別ウインドウで表示されます"));
    EFsearchWord->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) PBsearch->click();
        return false;
    });
    connect(PBsearch, &QPushButton::clicked, this, [this] { PBsearch_Action(); });
    connect(LBrireki, &QUBRAlistBox::Change, this, [this] { LBrireki_Change(); });
    // A disabled button ignores click(), so a double click without a selected line does nothing.
    connect(LBrireki, &QUBRAlistBox::DoubleClick, this, [this] { PBcopyMEISAI->click(); });
    ThreadLoadLookMEISAI_ = new QUBRAjobRunner(this);
    connect(ThreadLoadLookMEISAI_, &QUBRAjobRunner::finished, this,
            [this](bool ok, const QString&) { ThreadLoadLookMEISAI_Finished(ok); });
}

// A request while a load runs waits for it and then loads once more with the values
// of that moment; the overtaken result is dropped.
void SlipHistoryTab::PBsearch_Action() {
    ++historyGeneration_;
    if (historyBusy_) {
        // Several presses during one run lead to a single further run. If run 1 is going and two
        // presses raise the generation to 3, the next run starts as 3 and its rows are shown.
        historyAgain_ = true;
        return;
    }
    ThreadLoadLookMEISAI_Run();
}

// The select runs on the worker with its own connection; the rows are shown here.
void SlipHistoryTab::ThreadLoadLookMEISAI_Run() {
    historyBusy_ = true;
    historyRunningGeneration_ = historyGeneration_;
    holdCloseForHistory(true);
    // The fields are read here on the window's thread, as is the state of Shift, because the
    // worker must not touch widgets. The values are kept so that a failed select can be repeated
    // with the same ones.
    historyQuery_ = {source_.partner(), EFsearchWord->text(),
                     AppContext::liveModifiers().testFlag(Qt::ShiftModifier), source_.excludeSlip()};
    // The worker's function and historyResult_ share this record set, so it stays alive whichever
    // lets go first. Every run gets a new one, and the window reads it after the worker has
    // finished.
    auto result = std::make_shared<QUBRArecordSet>();
    historyResult_ = result;
    const HistoryQuery q = historyQuery_;
    const int windowKind = source_.windowKind;
    const QUBRAjobRunner::Work work = [result, q, windowKind](QUBRAjobContext&) {
        // A failure is reported from the window's thread, not from here.
        QUBRAsilenceErrors quiet;
        *result = LBbeforeMeisai::select(q.partner, q.word, q.allPartners, windowKind, q.excludeSlip);
        return result->ok() ? QUBRAresult() : QUBRAresult::failure(QString(), QUBRAlastErrorText());
    };
    // The previous worker may still be leaving after it reported its end.
    if (!ThreadLoadLookMEISAI_->start(work)) {
        ThreadLoadLookMEISAI_->wait();
        ThreadLoadLookMEISAI_->start(work);
    }
}

void SlipHistoryTab::ThreadLoadLookMEISAI_Finished(bool ok) {
    // An end that arrives when no run is open is ignored.
    if (!historyBusy_) return;
    if (historyAgain_) {
        historyAgain_ = false;
        // historyBusy_ stays true and the close hold stays on across the restart, so the user
        // cannot leave between the two runs.
        ThreadLoadLookMEISAI_Run();
        return;
    }
    historyBusy_ = false;
    const std::shared_ptr<QUBRArecordSet> result = std::move(historyResult_);
    // A run overtaken by reloadForPartner() or stopLoad() fails this test, so it neither replaces
    // newer rows nor reads again after a failure. The hold below is still released.
    if (historyRunningGeneration_ == historyGeneration_) {
        const HistoryQuery& q = historyQuery_;
        const int windowKind = source_.windowKind;
        if (ok)
            LBrireki->showRows(*result, q.partner, windowKind);
        else  // read again here, where the library reports a failing select as it always does
            LBrireki->loadData(q.partner, q.word, q.allPartners, windowKind, q.excludeSlip);
        LBrireki_Change();
    }
    holdCloseForHistory(false);
}

void SlipHistoryTab::holdCloseForHistory(bool held) {
    closeBoxHeld_ = held;
    returnButton_->setEnabled(!held);
    PWlookMEISAI->setVisible(held);
}

void SlipHistoryTab::reloadForPartner() {
    ++historyGeneration_;
    historyAgain_ = false;
    // The running select is not waited for. Its end still arrives and clears historyBusy_, but the
    // generation raised above keeps its rows from covering the new partner's.
    if (historyBusy_) ThreadLoadLookMEISAI_->requestStop();
    // This load runs directly on the window's thread, with an empty search word whatever the field
    // contains.
    LBrireki->loadData(source_.partner(), QString(), false, source_.windowKind, source_.excludeSlip());
    LBrireki_Change();
}

void SlipHistoryTab::stopLoad() {
    ++historyGeneration_;
    historyAgain_ = false;
    if (!historyBusy_) return;
    // The wait blocks the window's thread until the worker is done. historyBusy_ is left set, so
    // the finished handler still does its clearing up when it runs.
    ThreadLoadLookMEISAI_->requestStop();
    ThreadLoadLookMEISAI_->wait();
}

void SlipHistoryTab::LBrireki_Change() {
    // The load paths call this themselves too, so the copy button matches the selection after new
    // rows arrive.
    PBcopyMEISAI->setEnabled(LBrireki->ListIndex() >= 0);
}
