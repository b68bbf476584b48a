#pragma once

#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;

// The progress window "処理中です..." that long jobs put up: one line of text (ST01)
// and two bars, PB01 for the job's outer count and PB02 for the rows inside one
// unit. It holds no logic beyond resetting itself when it opens: every text and
// value comes from the job, which also closes it. The user cannot close it.
// One shared instance: the first use creates and opens it, closing destroys it,
// and the next use makes a fresh one. Used from the user-interface thread; a job
// on a worker thread moves the bars through the job runner's queued progress.
class Wgage : public QUBRAwindow {
    Q_OBJECT

public:
    // The open progress window, created and opened (visible) when none is open.
    static Wgage& shared();
    static bool isOpen();
    // Closes the progress window when one is open; otherwise nothing happens.
    static void closeIfOpen();

    QLabel* ST01 = nullptr;
    QProgressBar* PB01 = nullptr;
    QProgressBar* PB02 = nullptr;

    // Redraws the window at once, for a job that has not handed control back yet.
    void refresh();

protected:
    void Event_Open();
    void closeEvent(QCloseEvent* event) override;

private:
    Wgage();
};
