#include "data/MSTreadSnapshot.h"

#include "lib/QUBRAdb.h"

namespace {
thread_local int openViews = 0;
}  // namespace

MSTreadSnapshot::MSTreadSnapshot() {
    if (openViews > 0) return;
    QUBRAsilenceErrors quiet;
    // The local file's deferred transaction takes its view at the first read and
    // blocks no writer; the server's consistent snapshot does the same on InnoDB.
    active_ = QUBRA_SYS_DBsqlExecute(QUBRAdbFLGrealSQL
                                         ? QStringLiteral("BEGIN")
                                         : QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"))
                  .ok();
    if (active_) ++openViews;
}

MSTreadSnapshot::~MSTreadSnapshot() {
    if (!active_) return;
    --openViews;
    // Only reads happened under it: ending it cannot lose anything.
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBsqlExecute(QStringLiteral("COMMIT")).ignore();
}
