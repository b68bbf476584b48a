// A second workstation for the race test: runs the production ledger passes on the
// test server's company database until the writer is done and nothing is left
// marked or claimed, sleeping a little at the race points, and logs each rebuild
// with the server's times.
//
// ledger_worker WORKER_ID SEED DONE_FILE
//
// With --pass it is a workstation that dies: one pass over one side of the company on
// the local file in DATA_DIR (or on the test server for "-"), killed by its own signal
// at the NTH time it reaches POINT (claimed, between, rebuilt, released; none runs to the end), or
// with "stop" stopped there as a workstation that is alive but slow.
//
// ledger_worker --pass DATA_DIR accounts|stock WIDE_FROM POINT NTH [stop]
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <map>

#include <unistd.h>

#include "ledger/LedgerPass.h"
#include "lib/QUBRAdb.h"

namespace {
QString serverNow() {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(6),'%Y-%m-%d %H:%i:%s.%f')"));
    return rs.RecordCount() ? rs.IdxField(1).StringValue() : QString();
}

qint64 pending() {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select (select count(*) from TBLcust where X_updateDate>'1900-01-01 00:00:00' or "
                       "X_updateDateStart>'1900-01-01 00:00:00') + (select count(*) from TBLprod where "
                       "X_updateDate>'1900-01-01 00:00:00' or X_updateDateStart>'1900-01-01 00:00:00')"));
    return rs.RecordCount() ? rs.IdxField(1).IntegerValue() : -1;
}
}  // namespace

// The --pass mode; 0 once the pass ran to its end.
int passThatDies(const QStringList& args) {
    if (args.size() < 5) return 2;
    QUBRAruntimeDefSys.systemID = 1;
    QUBRAdbFLGmultiCompany = true;
    const bool server = args[0] == QStringLiteral("-");
    QUBRAruntimeDefSys.FLGuseStyle = server;
    QUBRAruntimeDefSys.filePathData = server ? QStringLiteral("127.0.0.1") : args[0] + u'/';
    QUBRAruntimeDefSys.dbNo = 1;
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBopen();
    if (!QUBRAdbIsOpen()) return 3;
    const std::map<QString, LedgerPass::Point> points{
        {QStringLiteral("claimed"), LedgerPass::Point::Claimed},
        {QStringLiteral("between"), LedgerPass::Point::BetweenMonths},
        {QStringLiteral("rebuilt"), LedgerPass::Point::Rebuilt},
        {QStringLiteral("released"), LedgerPass::Point::Released}};
    LedgerPass pass(args[1] == QStringLiteral("stock") ? LedgerPass::Side::Stock
                                                       : LedgerPass::Side::Accounts);
    pass.wideFrom = args[2].toInt();
    const auto point = points.find(args[3]);
    int left = args[4].toInt();
    const int signal = args.value(5) == QStringLiteral("stop") ? SIGSTOP : SIGKILL;
    if (point != points.end())
        pass.pause = [&](LedgerPass::Point p) {
            if (p == point->second && --left == 0) ::kill(::getpid(), signal);
        };
    const QUBRAresult ran = pass.run(nullptr, 5);
    if (ran.failed())
        std::fprintf(stderr, "pass: %s %s\n", qPrintable(ran.statement()), qPrintable(ran.message()));
    return ran.ok() ? 0 : 5;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--pass"))
        return passThatDies(app.arguments().mid(2));
    if (argc < 4) return 2;
    const int worker = QString::fromLocal8Bit(argv[1]).toInt();
    QRandomGenerator random(QString::fromLocal8Bit(argv[2]).toUInt());
    const QString doneFile = QString::fromLocal8Bit(argv[3]);

    QUBRAruntimeDefSys.systemID = 1;
    QUBRAdbFLGmultiCompany = true;
    QUBRAruntimeDefSys.FLGuseStyle = true;
    QUBRAruntimeDefSys.filePathData = QStringLiteral("127.0.0.1");
    QUBRAruntimeDefSys.dbNo = 1;
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBopen();
    if (!QUBRAdbIsOpen()) return 3;

    QHash<qint32, QString> startedAt;  // a pass rebuilds its held rows together
    const auto run = [&](LedgerPass::Side side) {
        LedgerPass pass(side);
        pass.pause = [&](LedgerPass::Point) { QThread::msleep(random.bounded(21)); };
        pass.rebuildLog = [&](qint32 code, qint32 monthKey, bool started) {
            if (started) {
                startedAt[code] = serverNow();
                return;
            }
            QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("insert into TESTrebuildLog(worker,side,code,monthKey,startAt,endAt) "
                               "values(?,?,?,?,?,?)"),
                {worker, side == LedgerPass::Side::Accounts ? 0 : 1, code, monthKey, startedAt.take(code),
                 serverNow()})
                .ignore();  // a lost log line shows up as a failed check in the test
        };
        const QUBRAresult ran = pass.run(nullptr, 5);
        if (ran.failed())
            std::fprintf(stderr, "worker %d: %s %s\n", worker, qPrintable(ran.statement()),
                         qPrintable(ran.message()));
    };
    for (int round = 0; round < 20000; ++round) {
        const bool writerDone = QFile::exists(doneFile);
        run(LedgerPass::Side::Accounts);
        run(LedgerPass::Side::Stock);
        if (writerDone && pending() == 0) return 0;
        QThread::msleep(random.bounded(5));
    }
    return 4;
}
