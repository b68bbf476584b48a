/*
 * Provides the small progress window that a long data job runs behind. A derived class starts its
 * work on the runner made here; the runner's signals move the bar and end in the virtual
 * finished(), while the job names its current step through showStep(). One button serves both to
 * stop a running job and to close the window afterwards, and closing waits for the job to end.
 */
#include "maintenance/WdataRunWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAscreenFont.h"

// Called on the thread that calls showStep, ahead of the label's change; while it is empty nothing
// happens.
std::function<void(WdataRunWindow*, const QString&)> WdataRunWindow::atStep;

WdataRunWindow::WdataRunWindow(const QString& title, const QString& message)
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The window deletes itself once closed, so it must be created with new and not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setFixedSize(500, 128);

    STmessage = new QLabel(message, this);
    STmessage->setGeometry(20, 14, 378, 34);
    STmessage->setWordWrap(true);
    STmessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines of twelve-point text are taller than the label; at 11 they show whole.
    QUBRAsetScreenFont(STmessage, 11);
    PBreturn = new QPushButton(QStringLiteral("中止"), this);
    PBreturn->setGeometry(410, 14, 70, 30);
    PBreturn->setAutoDefault(false);
    PBreturn->setDefault(false);
    STinfoData = new QLabel(QStringLiteral("-"), this);
    STinfoData->setGeometry(20, 56, 460, 20);
    PB01 = new QProgressBar(this);
    PB01->setGeometry(20, 88, 460, 20);
    PB01->setRange(0, 100);
    PB01->setValue(0);
    PB01->setTextVisible(false);

    runner_ = new QUBRAjobRunner(this);
    connect(runner_, &QUBRAjobRunner::progress, this, [this](int value, int maximum) {
        // The maximum goes first, because QProgressBar ignores a value outside its current range.
        PB01->setMaximum(maximum);
        PB01->setValue(qMin(value, maximum));
    });
    connect(runner_, &QUBRAjobRunner::finished, this,
            [this](bool ok, const QString& message) { finished(ok, message); });
    connect(PBreturn, &QPushButton::clicked, this, &WdataRunWindow::PBreturn_Action);
}

bool WdataRunWindow::running() const {
    return runner_->running();
}

void WdataRunWindow::waitForEnd() {
    runner_->waitForFinished();
}

void WdataRunWindow::showStep(const QString& text) {
    if (atStep) atStep(this, text);
    // The job calls this from its own thread, and widgets may be touched only on the window's
    // thread. The change is therefore queued there with its own copy of the text.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            STinfoData->setText(text);
            PB01->setRange(0, 0);
            PB01->setRange(0, 1);
            PB01->setValue(0);
        },
        Qt::QueuedConnection);
}

void WdataRunWindow::showEnd(const QString& message) {
    STmessage->setText(message);
    STinfoData->clear();
    PBreturn->setText(QStringLiteral("閉じる"));
}

void WdataRunWindow::PBreturn_Action() {
    close();
}

void WdataRunWindow::closeEvent(QCloseEvent* event) {
    // A stopped run leaves the previous backup, or the data, as they were.
    const bool stopping = runner_->running();
    if (stopping) runner_->requestStop();
    // Set before the wait, so that a finished() delivered later finds the window closed and shows
    // nothing. The wait keeps the window alive until the job, which calls back into it, has ended.
    closed_ = true;
    if (stopping) runner_->wait();
    event->accept();
}
