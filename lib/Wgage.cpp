/*
 * Keeps one progress window alive at a time behind a guarded pointer. shared() builds, resets and
 * shows it, the job then writes straight to its label and bars, and close() both forgets it and
 * has Qt delete it. A reference from shared() must therefore not be kept past a close.
 */
#include "lib/Wgage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

namespace {
// Turns null by itself if the window is destroyed in some other way.
QPointer<Wgage> instance;

QProgressBar* makeBar(QWidget* parent, int top) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(20, top, 460, 20);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}
}  // namespace

Wgage::Wgage() : QUBRAwindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("処理中です..."));
    setFixedSize(500, 118);

    ST01 = new QLabel(this);
    ST01->setGeometry(20, 14, 460, 20);
    ST01->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette black = ST01->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ST01->setPalette(black);
    PB01 = makeBar(this, 46);
    PB02 = makeBar(this, 78);
}

Wgage& Wgage::shared() {
    if (!instance) {
        instance = new Wgage;
        instance->Event_Open();
        instance->show();
    }
    return *instance;
}

bool Wgage::isOpen() {
    return !instance.isNull();
}

void Wgage::closeIfOpen() {
    if (instance) instance->close();
}

// PB01 starts empty on a range of 0 to 1. PB02 gets the range 0 to 0, which Qt shows as a busy bar
// until the job sets a maximum.
void Wgage::Event_Open() {
    PB01->setMaximum(1);
    PB01->setValue(0);
    PB02->setMaximum(0);
    PB02->setValue(0);
    ST01->setText(QString());
}

void Wgage::refresh() {
    repaint();
}

// A spontaneous event comes from the window system and is refused; close() called in the program
// sends one that is not. Deletion on close is deferred, so the pointer is cleared here rather than
// left to the destructor.
void Wgage::closeEvent(QCloseEvent* event) {
    // No close box: only the job that opened the window closes it, through close().
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QUBRAwindow::closeEvent(event);
    // The next use gets a fresh window, even before this one is gone.
    if (event->isAccepted() && instance == this) instance = nullptr;
}
