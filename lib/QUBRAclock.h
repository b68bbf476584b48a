#pragma once

#include <QDate>
#include <QDateTime>

// The program's one source of "today" and "now". Tests fix it; everything that
// needs the workstation clock reads it through here.
QDateTime QUBRAnow();
QDate QUBRAtoday();

// Fixes the clock at the given moment (an invalid value returns to the real clock).
void QUBRAsetClock(const QDateTime& fixed);

// Has the C library load the workstation's time zone once instead of re-reading
// it for every local date-time (which made reading dates slow). Call first in main.
void QUBRAfixLocalTimeZone();
