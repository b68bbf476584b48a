/*
 * Installs a message handler of its own in place of the current one, keeps the matching lines
 * under a mutex, and puts the earlier handler back when destroyed.
 */
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The log of this process while it lives, from every thread: the lines that hold one of `parts`.
class LogLines {
public:
    explicit LogLines(const char* part) : LogLines(QStringList{QString::fromUtf8(part)}) {}
    explicit LogLines(const QStringList& parts) {
        {
            const QMutexLocker lock(&mutex());
            seen().clear();
            wanted() = parts;
        }
        // Qt takes a plain function pointer here, so the lambda can capture nothing and its state
        // lives in statics. Two objects alive together would share one list, which the second
        // empties on construction.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            const QMutexLocker lock(&mutex());
            for (const QString& part : wanted())
                if (line.contains(part)) {
                    seen() << line;
                    return;
                }
        });
    }
    ~LogLines() { qInstallMessageHandler(previous_); }
    QStringList lines() const {
        const QMutexLocker lock(&mutex());
        return seen();
    }

private:
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    static QStringList& wanted() {
        static QStringList w;
        return w;
    }
    QtMessageHandler previous_ = nullptr;
};
