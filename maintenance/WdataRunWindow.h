#pragma once

#include <atomic>
#include <functional>

#include "lib/QUBRAresult.h"
#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QUBRAjobRunner;

// The small window of a run over the whole company (backup, restore), titled by
// its run: a message, the step being done, a progress bar and one button that stops
// the run while it goes on and closes the window once it has ended. Closing the
// window stops the run and waits for it, so its file or its data are left whole.
class WdataRunWindow : public QUBRAwindow {
    Q_OBJECT
public:
    QLabel* STmessage = nullptr;
    QPushButton* PBreturn = nullptr;
    QLabel* STinfoData = nullptr;
    QProgressBar* PB01 = nullptr;

    bool running() const;
    // Waits until the run has ended and its end is shown (tests).
    void waitForEnd();
    // The window was closed, its run stopped if it was going; callable from the run's thread.
    bool closed() const { return closed_; }
    // Tests: called on the run's thread as each step is shown.
    static std::function<void(WdataRunWindow*, const QString& step)> atStep;

protected:
    WdataRunWindow(const QString& title, const QString& message);
    QUBRAjobRunner* runner() const { return runner_; }
    // Shows the step being done; callable from the run's thread.
    void showStep(const QString& text);
    // The end as the window then shows it.
    void showEnd(const QString& message);
    virtual void finished(bool ok, const QString& message) = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    void PBreturn_Action();

    QUBRAjobRunner* runner_ = nullptr;
    std::atomic<bool> closed_{false};
};
