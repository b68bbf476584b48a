#pragma once

#include <QElapsedTimer>

#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;

// The migration's progress window: the steps done of 78 (PB01) and the rows of
// the running data step (PB02). It is application-modal while it is shown, so
// nothing else in the program can be used during the migration; it repaints
// itself as the migration reports (through MigrationWindows), at most every 50 ms
// for rows.
class WmigrationGage : public QUBRAwindow {
    Q_OBJECT

public:
    WmigrationGage();

    // Shown when the migration begins, hidden when it ends.
    void begin();
    void step(int number);
    void rows(int done, int total);
    void end();

    QLabel* ST01 = nullptr;
    QProgressBar* PB01 = nullptr;
    QProgressBar* PB02 = nullptr;

private:
    QElapsedTimer sinceRepaint_;
};
