#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPageLayout;
class QPrinter;

// Hands a PDF the program wrote to the print queue that a printer of the printer
// dialog stands for, with what that dialog chose: paper, copies, sides, orientation and
// the queue's own options. The queue thus gets the same text layer as a file; the
// engine's own spool file would not have it. The job goes through the system's `lp`,
// started without a shell.
class QUBRAprintQueue {
public:
    // The arguments `lp` is given for printing `pdf`, drawn on `layout`, on `printer`.
    static QStringList arguments(const QPrinter& printer, const QPageLayout& layout, const QString& pdf);
    // Removes the queue option `name` the printer dialog set on `printer`; its value, empty
    // where none was set.
    static QString takeOption(QPrinter& printer, const QString& name);
    // Whether the print server answers, so that its queues can be listed and printed on.
    static bool serverAnswers();
    // Until `done` (at most `ms`), as a job waits for the print server: the window system answered
    // meanwhile, the keys typed into the window in front kept for it (QUBRAwindowWait).
    static void waitForServer(const std::function<bool()>& done, int ms);
    // False, with the reason in `error`, when `lp` is missing or refuses the job.
    static bool submit(const QPrinter& printer, const QPageLayout& layout, const QString& pdf,
                       QString* error);
};
