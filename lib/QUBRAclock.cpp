#include "lib/QUBRAclock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex clockMutex;
QDateTime fixedNow;
}  // namespace

QDateTime QUBRAnow()
{
    QMutexLocker lock(&clockMutex);
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

QDate QUBRAtoday() { return QUBRAnow().date(); }

void QUBRAsetClock(const QDateTime& fixed)
{
    QMutexLocker lock(&clockMutex);
    fixedNow = fixed;
}
