/*
 * Shows a fixed-size window with a caption and two bars, driven by direct calls instead of events.
 * begin() resets and shows it, step() and rows() each move one bar and paint it on the spot, and
 * end() hides it.
 */
#include "app/WmigrationGage.h"

#include <QLabel>
#include <QProgressBar>

#include "data/MSTversion.h"

WmigrationGage::WmigrationGage()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFixedSize(420, 96);
    setWindowModality(Qt::ApplicationModal);
    ST01 = new QLabel(this);
    ST01->setGeometry(20, 12, 380, 20);
    PB01 = new QProgressBar(this);
    PB01->setGeometry(20, 40, 380, 16);
    PB02 = new QProgressBar(this);
    PB02->setGeometry(20, 64, 380, 16);
    for (QProgressBar* b : {PB01, PB02}) {
        b->setTextVisible(false);
        // A range of 0 to 0 makes Qt draw a busy indicator, until a real maximum is set.
        b->setRange(0, 0);
    }
}

void WmigrationGage::begin() {
    ST01->setText(QStringLiteral("バージョンアップのためデータ更新中です..."));
    PB01->setRange(0, MSTversion::kSchemaVersion);
    PB01->setValue(0);
    PB02->setMaximum(0);
    PB02->setValue(0);
    show();
    repaint();
    sinceRepaint_.start();
}

void WmigrationGage::step(int number) {
    PB01->setRange(0, MSTversion::kSchemaVersion);
    PB01->setValue(number);
    PB01->repaint();
}

void WmigrationGage::rows(int done, int total) {
    PB02->setMaximum(total);
    PB02->setValue(done);
    // The migration holds the event loop, so the bar paints itself; often enough to be seen.
    if (done == 0 || done == total || sinceRepaint_.elapsed() >= 50) {
        PB02->repaint();
        // Restarted only after a paint: with calls every 20 ms, the third one (60 ms) paints.
        sinceRepaint_.restart();
    }
}

void WmigrationGage::end() {
    hide();
}
