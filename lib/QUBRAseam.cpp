#include "lib/QUBRAseam.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "lib/QUBRAqtJapanese.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAfrontWindow.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"

namespace {
QMutex seamMutex;
QUBRAdialogScript currentScript;
std::function<void(int)> quitHook;
std::vector<std::function<void()>> quitSteps;
std::function<void(const QString&)> programmingErrorHook;
std::atomic<int> beeps{0};
}  // namespace

namespace QUBRAseam {

void setScript(QUBRAdialogScript script) {
    QMutexLocker lock(&seamMutex);
    currentScript = std::move(script);
}

bool scripted() {
    QMutexLocker lock(&seamMutex);
    return bool(currentScript);
}

QUBRAdialogAnswer ask(const QUBRAdialogRequest& request, const std::function<QUBRAdialogAnswer()>& real) {
    QUBRAdialogScript script;
    {
        QMutexLocker lock(&seamMutex);
        script = currentScript;
    }
    if (script)
        if (std::optional<QUBRAdialogAnswer> answer = script(request)) return *std::move(answer);
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) return real();
    // A dialog of Qt's own, closing, leaves the window system to choose the next active
    // window; the keyboard goes back to the window that asked.
    const QPointer<QWidget> asking = QUBRAfrontWindow();
    QUBRAdialogAnswer answer = real();
    QUBRAreturnTo(asking);
    return answer;
}

void atQuit(std::function<void()> step) {
    QMutexLocker lock(&seamMutex);
    quitSteps.push_back(std::move(step));
}

void setQuitHook(std::function<void(int)> hook) {
    QMutexLocker lock(&seamMutex);
    quitHook = std::move(hook);
}

void setProgrammingErrorHook(std::function<void(const QString&)> hook) {
    QMutexLocker lock(&seamMutex);
    programmingErrorHook = std::move(hook);
}

void programmingError(const QString& what) {
    std::function<void(const QString&)> hook;
    {
        QMutexLocker lock(&seamMutex);
        hook = programmingErrorHook;
    }
    qWarning("programming error: %s", qPrintable(what));
    if (hook) hook(what);
}

void beep() {
    ++beeps;
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app)) return;
    // A worker thread (a ledger pass) never touches the display itself: the sound is queued to the GUI
    // thread.
    if (QThread::currentThread() == app->thread())
        QApplication::beep();
    else
        QMetaObject::invokeMethod(
            app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

int beepCount() {
    return beeps.load();
}

}  // namespace QUBRAseam

void QUBRAmsgBox(const QString& text, const QWidget* clearOf) {
    // Qt's Japanese texts keep "OK" in English.
    const QString acknowledge = QStringLiteral("了解");
    QUBRAdialogRequest request{QUBRAdialogKind::MessageBox, QString(), text, {acknowledge}, {}};
    QUBRAseam::ask(request, [&] {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(acknowledge);
        // A short text leaves the box narrower than its title (with the program's name the
        // window system adds) and the frame's buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            QString shown = box.windowTitle();
            if (const QString name = QGuiApplication::applicationDisplayName();
                !name.isEmpty() && name != shown)
                shown += QStringLiteral(" — ") + name;
            QFont bold = box.font();
            bold.setBold(true);
            const int title = QFontMetrics(bold).horizontalAdvance(shown) + 140;
            grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        if (clearOf && clearOf->isVisible()) {
            box.adjustSize();
            const QRect window = clearOf->frameGeometry();
            const QRect screen = clearOf->screen() ? clearOf->screen()->availableGeometry() : QRect();
            QPoint at(window.center().x() - box.width() / 2, window.bottom() + 8);
            if (screen.isValid() && at.y() + box.height() + 40 > screen.bottom())
                at.setY(window.top() - box.height() - 48);
            box.move(at);
        }
        box.exec();
        return QUBRAdialogAnswer{};
    });
}

QString QUBRAgetOpenFileName(const QString& title, const QString& filter, const QString& folder) {
    QUBRAdialogRequest request{QUBRAdialogKind::OpenFile, title, filter, {}, folder};
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        QUBRAdialogAnswer a;
        QFileDialog chooser(nullptr, title, folder, filter);
        chooser.setFileMode(QFileDialog::ExistingFile);
        QUBRAjapaneseFileChooser(chooser);
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
            a.path = chooser.selectedFiles().constFirst();
        a.accepted = !a.path.isEmpty();
        return a;
    });
    return answer.accepted ? answer.path : QString();
}

void QUBRAquit(int code) {
    std::function<void(int)> hook;
    std::vector<std::function<void()>> steps;
    {
        QMutexLocker lock(&seamMutex);
        hook = quitHook;
        steps = quitSteps;
    }
    for (const std::function<void()>& step : steps) step();
    if (hook) hook(code);  // a test hook throws and never comes back
    // The run's own threads end before the database layer goes with the process; one left
    // waiting on a server that does not answer would meet that layer torn down.
    const bool joined = QUBRAserverSession::endRun();
    QUBRA_SYS_DBclose();
    if (!joined) std::_Exit(code);
    std::exit(code);
}
