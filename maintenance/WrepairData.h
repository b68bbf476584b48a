#pragma once

#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QUBRAjobRunner;
class QUBRAlistBox;

// The data repair window: five normalisation jobs with a check box each, run in
// their fixed order by 調整実行 (DataRepair) on the job runner. The window cannot
// be closed while a run goes on.
class WrepairData : public QUBRAwindow {
    Q_OBJECT
public:
    // The one repair window, created and shown when there is none.
    static WrepairData* instance();

    QUBRAlistBox* LBlist = nullptr;
    QProgressBar* PBbar = nullptr;
    QLabel* STmsg = nullptr;
    QPushButton* PBcancel = nullptr;
    QPushButton* PBexec = nullptr;

    bool running() const;
    // Waits until a run has ended and the window is idle again (tests).
    void waitForEnd();
    // The Shift key's state when a run starts; tests replace it.
    static std::function<bool()> shiftHeld;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WrepairData();
    void LBlist_Open();
    void LBlist_CellAction();
    void PBexec_Action();
    void repairData();
    void setIdle(bool idle);

    QUBRAjobRunner* runner_ = nullptr;
};
