#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class EFstring;
class LBbeforeMeisai;
class QProgressBar;
class QPushButton;
class QUBRAjobRunner;
class QUBRArecordSet;
class SlipControlPlacer;

// The earlier-lines tab of a goods slip window: the search word, the partner's earlier
// lines (every partner's with Shift), the search and copy buttons and the busy sign,
// with the loader that reads the lines on the job runner. A request while a load runs
// waits for it and then loads once more with the values of that moment; an overtaken
// result is dropped. While a load runs the window's return button is off and its
// close box is held (closeHeld()). Copying a line is the window's: it connects the
// copy button, which a double-click on a line presses.
class SlipHistoryTab : public QObject {
    Q_OBJECT

public:
    // What a load is for, read as it starts: the partner and the slip left out.
    struct Source {
        std::function<int()> partner;
        std::function<int()> excludeSlip;
        int windowKind = 0;
    };
    SlipHistoryTab(SlipControlPlacer& places, int tab, const QString& widths, Source source,
                   QPushButton* returnButton, QObject* parent);

    EFstring* EFsearchWord = nullptr;
    LBbeforeMeisai* LBrireki = nullptr;
    QPushButton* PBsearch = nullptr;
    QPushButton* PBcopyMEISAI = nullptr;
    QProgressBar* PWlookMEISAI = nullptr;

    void PBsearch_Action();
    // The partner's earlier lines, read at once on this thread; a load under way is superseded.
    void reloadForPartner();
    // Stops a load under way and waits for its worker; its result is dropped.
    void stopLoad();
    // True from the start of a load until its rows are shown or dropped.
    bool loading() const { return historyBusy_; }
    bool closeHeld() const { return closeBoxHeld_; }
    QUBRAjobRunner* ThreadLoadLookMEISAI() const { return ThreadLoadLookMEISAI_; }

private:
    void ThreadLoadLookMEISAI_Run();
    void ThreadLoadLookMEISAI_Finished(bool ok);
    void LBrireki_Change();
    void holdCloseForHistory(bool held);

    Source source_;
    QPushButton* returnButton_;
    QUBRAjobRunner* ThreadLoadLookMEISAI_ = nullptr;
    // Every request takes the next generation; a result is shown only while its
    // generation is the newest, so an overtaken load never reaches the list.
    int historyGeneration_ = 0;
    int historyRunningGeneration_ = 0;
    bool historyBusy_ = false;
    bool historyAgain_ = false;
    bool closeBoxHeld_ = false;
    struct HistoryQuery {
        int partner = 0;
        QString word;
        bool allPartners = false;
        int excludeSlip = 0;
    };
    HistoryQuery historyQuery_;
    std::shared_ptr<QUBRArecordSet> historyResult_;
};
