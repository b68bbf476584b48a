/*
 * Turns the printer dialog's choices into a command line for the external `lp` program, runs it
 * and passes on the reason when it fails; a second program, `lpstat`, tells whether the print
 * server is up. Both are waited for through endsWithin(), which blocks briefly and then keeps the
 * window system answered by way of waitForServer(). The queue's own options are one flat list held
 * by the print engine, so takeOption() must run before submit() for a removed option to stay off
 * the command line.
 */
#include "lib/QUBRAprintQueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "lib/QUBRAwindowWait.h"

namespace {
// Whether `p` ends within `ms`; on the window's thread the window system is answered once it
// takes longer than a moment (a print server that answers at once is just waited for). Keys
// typed meanwhile into the window in front are kept for it, as they are in the moment: a
// register's next scans come while its receipt goes to a slow server.
bool endsWithin(QProcess& p, int ms) {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    constexpr int kMomentMs = 250;
    if (!app || QThread::currentThread() != app->thread() || ms <= kMomentMs) return p.waitForFinished(ms);
    if (p.waitForFinished(kMomentMs)) return true;
    bool ended = false;
    const QMetaObject::Connection end = QObject::connect(&p, &QProcess::finished, [&ended] { ended = true; });
    // A process that could not start emits no finished(), so its state is tested too: the wait
    // then stops at once and the answer stays false.
    QUBRAprintQueue::waitForServer([&] { return ended || p.state() == QProcess::NotRunning; }, ms);
    QObject::disconnect(end);
    return ended;
}

// The key under which the printer dialog keeps a queue's own options (name, value, …).
constexpr auto kQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QString sides(const QPrinter& printer, const QPageLayout& layout) {
    switch (printer.duplex()) {
        case QPrinter::DuplexNone:
            return QStringLiteral("one-sided");
        // Automatic duplex is settled by the orientation of the layout, not of the printer:
        // portrait turns on the long edge, landscape on the short one.
        case QPrinter::DuplexAuto:
            return layout.orientation() == QPageLayout::Portrait ? QStringLiteral("two-sided-long-edge")
                                                                 : QStringLiteral("two-sided-short-edge");
        case QPrinter::DuplexLongSide:
            return QStringLiteral("two-sided-long-edge");
        case QPrinter::DuplexShortSide:
            return QStringLiteral("two-sided-short-edge");
    }
    return QStringLiteral("one-sided");
}
}  // namespace

// Two collated copies of an A4 landscape layout on "Office/draft", with automatic duplex and no
// document name, give: -d Office -o media=A4 -n 2 -o Collate=True -o sides=two-sided-short-edge -o
// landscape, then the queue's own options and the file.
QStringList QUBRAprintQueue::arguments(const QPrinter& printer, const QPageLayout& layout,
                                       const QString& pdf) {
    // A printer instance ("queue/instance") prints on its queue.
    QStringList args{QStringLiteral("-d"), printer.printerName().section(u'/', 0, 0)};
    if (!printer.docName().isEmpty()) args << QStringLiteral("-t") << printer.docName();
    args << QStringLiteral("-o") << QStringLiteral("media=") + layout.pageSize().key();
    const int copies = printer.copyCount();
    if (copies > 1) {
        args << QStringLiteral("-n") << QString::number(copies);
        if (printer.collateCopies()) args << QStringLiteral("-o") << QStringLiteral("Collate=True");
    }
    args << QStringLiteral("-o") << QStringLiteral("sides=") + sides(printer, layout);
    if (layout.orientation() == QPageLayout::Landscape)
        args << QStringLiteral("-o") << QStringLiteral("landscape");
    const QStringList own =
        printer.printEngine() ? printer.printEngine()->property(kQueueOptions).toStringList() : QStringList();
    // Names and values alternate; a last name without a value is left out: of five entries, the
    // pairs at 0 and 2 are taken.
    for (qsizetype i = 0; i + 1 < own.size(); i += 2)
        args << QStringLiteral("-o") << own.at(i) + u'=' + own.at(i + 1);
    args << pdf;
    return args;
}

QString QUBRAprintQueue::takeOption(QPrinter& printer, const QString& name) {
    QPrintEngine* engine = printer.printEngine();
    if (!engine) return {};
    QStringList own = engine->property(kQueueOptions).toStringList();
    QString value;
    bool found = false;
    // Removing a pair moves the next one to `i`, so the index advances only past pairs that are
    // kept. Where the name occurs twice, both pairs go and the later value is answered.
    for (qsizetype i = 0; i + 1 < own.size();) {
        if (own.at(i) == name) {
            value = own.at(i + 1);
            own.remove(i, 2);
            found = true;
        } else {
            i += 2;
        }
    }
    if (found) engine->setProperty(kQueueOptions, own);
    return value;
}

bool QUBRAprintQueue::serverAnswers() {
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty()) return false;
    QProcess p;
    // Its answer in its own words, whatever language the system speaks.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(lpstat, {QStringLiteral("-r")});
    if (!endsWithin(p, 10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // lpstat can also end normally to say that the scheduler is not running, so the words are
    // tested besides the exit code.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           p.readAllStandardOutput().contains("scheduler is running");
}

void QUBRAprintQueue::waitForServer(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::KeptForTheWindow, QUBRAwindowWait::Connection::Free);
    while (!done() && clock.elapsed() < ms) answering.answer(20);
}

bool QUBRAprintQueue::submit(const QPrinter& printer, const QPageLayout& layout, const QString& pdf,
                             QString* error) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        if (error) *error = QStringLiteral("lp is not installed");
        return false;
    }
    QProcess p;
    p.start(lp, arguments(printer, layout, pdf));
    if (!endsWithin(p, 60000) || p.exitStatus() != QProcess::NormalExit) {
        // The reason is read before kill(), which would put that of a crash in its place.
        if (error) *error = p.errorString();
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Exit code 0 means that the queue took the job, not that it is printed.
    if (p.exitCode() == 0) return true;
    if (error) *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return false;
}
