/*
 * Gives the current time under one mutex, so that threads can read it while another sets it. A
 * valid fixed time wins; otherwise the offset is added to the real clock.
 */
#include "lib/QUBRAclock.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {
QMutex clockMutex;
QDateTime fixedNow;
qint64 offsetSeconds = 0;
}  // namespace

QDateTime QUBRAnow() {
    QMutexLocker lock(&clockMutex);
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime().addSecs(offsetSeconds);
}

// Takes no lock itself: QUBRAnow does, and clockMutex is not recursive.
QDate QUBRAtoday() {
    return QUBRAnow().date();
}

void QUBRAsetClock(const QDateTime& fixed) {
    QMutexLocker lock(&clockMutex);
    fixedNow = fixed;
    if (!fixed.isValid()) offsetSeconds = 0;
}

void QUBRAsetClockOffset(qint64 seconds) {
    QMutexLocker lock(&clockMutex);
    offsetSeconds = seconds;
}

bool QUBRAclockFixed() {
    QMutexLocker lock(&clockMutex);
    return fixedNow.isValid();
}

void QUBRAfixLocalTimeZone() {
    // The same zone, named once: glibc then caches it instead of checking /etc/localtime each time.
    if (qEnvironmentVariableIsEmpty("TZ") && ::access("/etc/localtime", R_OK) == 0) {
        // A TZ already set is kept. The leading colon tells glibc that a file is named.
        qputenv("TZ", ":/etc/localtime");
        ::tzset();
    }
}
