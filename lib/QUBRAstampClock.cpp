#include "lib/QUBRAstampClock.h"

#include <QElapsedTimer>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"

namespace {

// How long a measured difference to the server's clock is used before it is measured again:
// a workstation's clock is set anew now and then (by its time service, or by hand).
constexpr qint64 kMeasuredForMs = 60000;

// The server's clock less this machine's, as measured on this thread's connection (its
// session's zone is its own), with what it was measured on.
struct Difference {
    bool measured = false;
    int generation = -1;
    quint64 reopens = 0;
    qint64 ms = 0;
    QElapsedTimer age;
};
thread_local Difference difference;

// Wall-clock fields taken as they read, with no zone: both clocks are compared that way.
qint64 wallMs(const QDateTime& t) {
    return QDateTime(t.date(), t.time(), Qt::UTC).toMSecsSinceEpoch();
}

// One round trip; its mid-point is taken as the moment the server read its clock, so the
// difference is right to half the round trip. A failure keeps the last one measured (none
// yet: this workstation's clock), and the next stamp tries again.
void measure() {
    QUBRAsilenceErrors quiet;
    const qint64 before = wallMs(QDateTime::currentDateTime());
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(6),'%Y-%m-%d %H:%i:%s.%f')"));
    const qint64 after = wallMs(QDateTime::currentDateTime());
    if (!rs.ok() || rs.RecordCount() < 1) return;
    const QDateTime server = QDateTime::fromString(rs.IdxField(1).StringValue().left(23),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!server.isValid()) return;
    difference.ms = wallMs(server) - (before + after) / 2;
    difference.measured = true;
    difference.generation = QUBRAdbInternal::openGeneration.load();
    difference.reopens = QUBRAdbInternal::threadReopens;
    difference.age.start();
}

}  // namespace

QDateTime QUBRAstampNow() {
    if (QUBRAclockFixed()) {
        const QDateTime fixed = QUBRAnow();
        return fixed.addMSecs(-fixed.time().msec());
    }
    // On the server, measured again for another company, a connection opened again (perhaps to
    // a server restarted with another clock), or once it has aged.
    const bool onServer = QUBRAdbInternal::server();
    if (onServer &&
        (!difference.measured || difference.generation != QUBRAdbInternal::openGeneration.load() ||
         difference.reopens != QUBRAdbInternal::threadReopens || difference.age.elapsed() >= kMeasuredForMs))
        measure();
    // The machine's clock, whatever the program's says: the local file's engine reads it, and
    // on the server it is what the difference to the server's is measured against. Read after
    // the measure: read before, the stamp would fall behind the server's clock by its round trip.
    QDateTime now = QDateTime::currentDateTime();
    if (onServer) {
        const qint64 wall = wallMs(now) + (difference.measured ? difference.ms : 0);
        const QDateTime server = QDateTime::fromMSecsSinceEpoch(wall, Qt::UTC);
        now = QDateTime(server.date(), server.time());
    }
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString QUBRAstampText() {
    return QUBRAstampNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
