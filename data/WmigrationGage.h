#pragma once

#include <QElapsedTimer>

#include "data/MSTmigrationProgress.h"
#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;

// The migration's progress window: the steps done of 78 (PB01) and the rows of
// the running data step (PB02). It is application-modal while it is shown, so
// nothing else in the program can be used during the migration; it repaints
// itself as the migration reports, at most every 50 ms for rows.
class WmigrationGage : public QUBRAwindow, public MSTmigrationProgress {
    Q_OBJECT

public:
    WmigrationGage();

    void begin() override;
    void step(int number) override;
    void rows(int done, int total) override;
    void end() override;

    QLabel* ST01 = nullptr;
    QProgressBar* PB01 = nullptr;
    QProgressBar* PB02 = nullptr;

private:
    QElapsedTimer sinceRepaint_;
};
