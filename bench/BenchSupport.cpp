/*
 * Holds the run's one open company and the bare SQL that benchmarks are measured against.
 * benchConfigure settles the target first; after it the generated company or a scratch one is
 * opened, each opening closing what was open before, so the two are never open together. The
 * ledger and slip helpers prepare or restore rows on whichever company is open, through the
 * library's calls, while the baselines go straight to QSqlQuery on the same connection. The engine
 * is asked of that connection when a statement depends on it, so a company has to be open by then.
 */
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "bench/generator/BenchCompanyGenerator.h"
#include "bench/generator/BenchTarget.h"
#include "data/DruntimeDefUnique.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTmotoP.h"
#include "data/SlipCodes.h"
#include "ledger/LedgerPass.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/TestAppContext.h"

namespace {
// Folder of the scratch company; destroying the object deletes the folder, so the database in it
// has to be closed first.
std::unique_ptr<QTemporaryDir> dir;
BenchTarget target;
// Set only at the successful end of benchConfigure; until then benchOpenGeneratedCompany refuses.
bool haveCompany = false;
// Tells the generated company from a scratch one, since QUBRAdbIsOpen() alone is true for both.
bool companyOpen = false;
// Only compared, never dereferenced: any address that is unique to the caller will do. Null means
// no scratch company can be reused.
const void* scratchOwner = nullptr;
}  // namespace

QString benchConfigure(int& argc, char** argv) {
    // Comes before the options are looked at, so it is in place for runs without a company too.
    BenchTarget::installQuietSeam();
    const bool named = [&] {
        // A prefix test, so "--dir=x" and "--dir x" both count. An option such as --scale on its
        // own does not ask for a company.
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]).startsWith("--dir") || QByteArray(argv[i]).startsWith("--engine"))
                return true;
        return false;
    }();
    // Leaves argv as it came, because takeOptions has not run yet.
    if (!named) return {};  // no generated company: only the benchmarks with data of their own run
    if (QString error = target.takeOptions(argc, argv); !error.isEmpty()) return error;
    // Only a private server starts out empty and is filled here; for other targets nothing is
    // opened until a benchmark asks for it.
    if (target.privateServer()) {
        QElapsedTimer clock;
        clock.start();
        if (QString error = target.open(true); !error.isEmpty()) return error;
        BenchCompanyGenerator generator(target.scale, target.seed);
        const bool ok = generator.generate([&](const QString& step) {
            std::fprintf(stderr, "%7.1f s  %s\n", clock.elapsed() / 1000.0, qPrintable(step));
        });
        if (!ok) return QStringLiteral("generation on the private server failed");
        std::fprintf(stderr, "mariadb: company of scale %g generated in %.1f s\n", target.scale,
                     clock.elapsed() / 1000.0);
        // The generating connection ends here; benchOpenGeneratedCompany opens the company again
        // with open(false), without generating it anew.
        QUBRA_SYS_DBclose();
    }
    haveCompany = true;
    return {};
}

QString benchEngineName() {
    return target.engineName();
}

bool benchOpenGeneratedCompany() {
    if (!haveCompany) return false;
    // Both tests are needed: the flag says which company was opened last, the library whether its
    // connection still stands.
    if (companyOpen && QUBRAdbIsOpen()) return true;
    // Drops a scratch company together with its owner, so the next benchReuseLocalCompany has to
    // fill a new one.
    benchCloseCompany();
    companyOpen = target.open(false).isEmpty();
    return companyOpen;
}

void benchOpenLocalCompany() {
    // Closing first also removes the previous folder, before `dir` takes the new one.
    benchCloseCompany();
    dir = std::make_unique<QTemporaryDir>();
    target.openScratch(dir->path());
}

bool benchReuseLocalCompany(const void* owner) {
    if (scratchOwner == owner && QUBRAdbIsOpen()) return true;
    benchOpenLocalCompany();
    // Has to follow benchOpenLocalCompany, whose closing step clears the owner. Set earlier, it
    // would be lost and each call would open an empty company.
    scratchOwner = owner;
    return false;
}

void benchCommitFill(QUBRAtransaction& tx, const QStringList& tables) {
    benchRequire(tx.commit());
    QUBRArefreshStatistics(tables);
}

// The connection goes before the folder, which may hold the open database file. Calling it with
// nothing open is normal: each opening function starts with it.
void benchCloseCompany() {
    QUBRA_SYS_DBclose();
    companyOpen = false;
    scratchOwner = nullptr;
    dir.reset();
}

void benchShutdown() {
    benchCloseCompany();
    MariaDbServer::stopIfRunning();
}

bool benchOnServer() {
    return !QUBRAdbConnection().driverName().contains(QLatin1String("SQLITE"));
}

QUBRAstatement benchAsTheEngineRunsIt(QUBRAstatement s) {
    const bool server = benchOnServer();
    // The closing bracket belongs to the pattern: "(FLG is true)" becomes "(FLG='true')", while an
    // "is true" followed by anything else stays as it is.
    if (!server) s.sql.replace(QStringLiteral(" is true)"), QStringLiteral("='true')"));
    // Bound booleans have to take the same form as the text above, or the comparison would set a
    // flag against a value of another type.
    for (QVariant& v : s.values)
        if (v.typeId() == QMetaType::Bool)
            v = server ? QVariant(v.toBool() ? 1 : 0)
                       : QVariant(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    return s;
}

qint64 benchReadPlainly(const QUBRAstatement& s) {
    QSqlQuery q(QUBRAdbConnection());
    // Has to be set before the query runs; it spares the driver from caching rows for going
    // backwards, which would add to the measured time.
    q.setForwardOnly(true);
    q.prepare(s.sql);
    for (const QVariant& v : s.values) q.addBindValue(v);
    q.exec();
    // The rows are kept until the end so that the baseline pays for holding the whole result, not
    // just for walking over it.
    QVector<QVector<QVariant>> out;
    const int columns = q.record().count();
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) row[c] = q.value(c);
        out.append(row);
    }
    return out.size();
}

QUBRAmonthColumns benchLastSalesMonths(int months) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(X_Ddate) from TBLmeisai where X_Dcat=?"), {storedValue(SlipKind::Sale)});
    // Only the date part is parsed, whether or not a time follows it.
    const QDate last = QDate::fromString(rs.IdxField(1).DateXvalue().left(10), QStringLiteral("yyyy-MM-dd"));
    // The last month counts as one of them: with a last sale on 2026-03-17 and 3 months,
    // addMonths(-2) gives January and the columns start at 202601. Without a valid last date they
    // start at 202501.
    const QDate first = last.isValid() ? last.addMonths(1 - months) : QDate(2025, 1, 1);
    return QUBRAmonthColumns(first.year() * 100 + first.month(), months);
}

void BenchScratchRows::measure(benchmark::State& state, const QUBRAstatement& grouped) {
    // Overwritten in each iteration, so the counter reports the rows of one reading, not a sum.
    qint64 read = 0;
    for (auto _ : state) {
        read = benchReadPlainly(grouped);
        if (!write()) return state.SkipWithError("the bare insert failed");
    }
    state.counters["grouped"] = double(read);
    state.counters["rows"] = double(rows());
}

// Picks the columns and converts the values once, so that write() spends its time on binding and
// inserting alone.
BenchScratchRows::BenchScratchRows(const QUBRAresultTable& table) {
    // The columns the scratch table has; a key of the table's own (a category's code) stays out.
    static const QRegularExpression scratch(
        QStringLiteral("^((price|profit|count)\\d\\d|prodU_CODE|prodNAME|prodCatNAME)$"));
    // Positions of the kept columns in the table, parallel to names_; each row is built in this
    // order and so matches the insert's column list.
    QVector<int> from;
    for (int c = 0; c < table.columns().size(); ++c) {
        if (!scratch.match(table.columns()[c].name).hasMatch()) continue;
        names_ << table.columns()[c].name;
        from << c;
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        QVariantList row;
        for (int c : from) {
            const QVariant& v = table.row(r)[c];
            // The library's currency type is turned into a plain double for binding; other values
            // go in unchanged.
            row << (v.metaType() == QMetaType::fromType<QUBRAcurrency>()
                        ? QVariant(v.value<QUBRAcurrency>().toDouble())
                        : v);
        }
        rows_ << row;
    }
    // Aims at no more than 2000 placeholders a statement: 39 columns give 51 rows, or 1989
    // placeholders. The inner qMax avoids a division by zero without columns, the outer one keeps
    // write()'s loop advancing.
    batch_ = qMax(1, 2000 / int(qMax<qsizetype>(1, names_.size())));
}

// For two columns and three rows the text ends in "values(?,?),(?,?),(?,?)", so the values are
// bound row after row.
QString BenchScratchRows::insertText(int rows) const {
    const QString values = QStringLiteral("(?") + QStringLiteral(",?").repeated(names_.size() - 1) + u')';
    QString sql =
        QStringLiteral("insert into TBLprintTEMP(") + names_.join(u',') + QStringLiteral(") values");
    for (int i = 0; i < rows; ++i) sql += (i ? QStringLiteral(",") : QString()) + values;
    return sql;
}

bool BenchScratchRows::write() {
    QSqlDatabase db = QUBRAdbConnection();
    db.transaction();
    QSqlQuery(QStringLiteral("delete from TBLprintTEMP"), db).exec();
    // With 120 rows and a batch of 51 the statements take 51, 51 and 18 rows.
    for (qsizetype first = 0; first < rows_.size(); first += batch_) {
        const int n = int(qMin<qsizetype>(batch_, rows_.size() - first));
        // Kept from one call to the next, so preparing it costs only the first iteration. It
        // belongs to the connection of that first call, so the object must not be used after that
        // company is closed.
        if (!full_) {
            full_ = std::make_shared<QSqlQuery>(db);
            full_->prepare(insertText(batch_));
        }
        QSqlQuery rest(db);
        // A short last batch has fewer placeholders and needs a statement of its own.
        QSqlQuery& q = n == batch_ ? *full_ : rest;
        if (n != batch_) q.prepare(insertText(n));
        // Runs on across the rows of a batch, as the placeholders do: with 39 columns the second
        // row starts at 39.
        int at = 0;
        for (int i = 0; i < n; ++i)
            for (const QVariant& v : rows_[first + i]) q.bindValue(at++, v);
        if (!q.exec()) {
            // Takes back the emptying of the table as well as the batches already inserted.
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

void benchStreamRows(const QString& select, QIODevice& file) {
    QTextStream out(&file);
    QSqlQuery q(QUBRAdbConnection());
    q.setForwardOnly(true);
    q.exec(select);
    const int columns = q.record().count();
    while (q.next()) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            line += q.value(c).toString();
            line += u'\t';
        }
        out << line << u'\n';
    }
    // Pushes the stream's buffer into `file` before returning, so that the writing falls within
    // the call.
    out.flush();
}

void benchRequire(const QUBRAresult& result) {
    if (result.ok()) return;
    // qFatal ends the process, so callers go on without checking anything.
    qFatal("benchmark set-up failed: %s -- %s", qPrintable(result.statement()), qPrintable(result.message()));
}

// Expects `q` already executed and still before its first row. Counts values, not rows: 10 rows of
// 4 columns give 40.
qint64 benchReadAll(QSqlQuery& q) {
    qint64 values = 0;
    const int columns = q.record().count();
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) row[c] = q.value(c);
        values += row.size();
    }
    return values;
}

qint64 benchHighestKey(const char* table) {
    // A table name cannot be bound as a value, so it goes into the text.
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from %1").arg(QLatin1String(table)))
        .IdxField(1)
        .IntegerValue();
}

// Each table is cut by its own key, and the lines go first so that none is left without its
// header. Everything above the keys goes, whoever added it, so they must be taken before the first
// insert.
void benchRemoveSlipsAfter(qint64 head, qint64 lines) {
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE>?"), {lines}));
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE>?"), {head}));
}

QSqlQuery benchPreparedInsert(QSqlDatabase& db, const char* table, const QStringList& columns) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into %1 (%2) values(%3)")
                  .arg(QLatin1String(table), columns.join(u','),
                       QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    return q;
}

static qint64 countOf(const QString& sql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    // IdxField counts from 1. A result without rows counts as 0.
    return rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : 0;
}

int benchStockLedger() {
    MSTmotoP().checkTable();
    // Only an empty ledger is filled, so later calls just read the month. Fill and totals share
    // one transaction, so a half-made ledger is never taken for a finished one.
    if (countOf(QStringLiteral("select count(*) from TBLmotoP")) == 0) {
        const bool server = benchOnServer();
        // Both forms give a number yyyymm: 2025-04-10 becomes 202504. The expression is used
        // twice, as a selected value and in the grouping, and has to be the same in both.
        const QString month = server ? QStringLiteral("year(h.date1)*100+month(h.date1)")
                                     : QStringLiteral("cast(strftime('%Y%m',h.date1) as integer)");
        QUBRAtransaction tx;
        // The cross join gives each product and month a row for both branches, and the case terms
        // count a line only in its own branch's row. Five pieces sold by the first branch give
        // outNo 5 there and 0 in the second's row. The arg calls apply to the last literal only,
        // and each fills both places of its number.
        benchRequire(QUBRA_SYS_DBsqlExecute(
            QStringLiteral(
                "insert into TBLmotoP(DATEcreate,DATEmodify,prodU_CODE,shitenU_CODE,targetYM,beforeCount,"
                "beforeRepair,beforeReal,FLGbeforeRepair,inNo,outNo,total) select '2025-01-01 00:00:00',"
                "'2025-01-01 00:00:00',m.prodU_CODE,s.U_CODE,") +
            month + QStringLiteral(",0,0,0,") + (server ? QStringLiteral("0") : QStringLiteral("'false'")) +
            QStringLiteral(
                ",sum(case when h.Dcat=%1 and h.X_shitenU_CODE=s.U_CODE then m.prodCount else 0 end),"
                "sum(case when h.Dcat=%2 and h.X_shitenU_CODE=s.U_CODE then m.prodCount else 0 end),0 "
                "from TBLmeisai m join TBLhead h on m.U_U_CODE=h.U_CODE cross join (select U_CODE from "
                "TBLshiten order by no,U_CODE limit 2) s where h.Dcat in (%1,%2) group by m.prodU_CODE,"
                "s.U_CODE,")
                .arg(storedValue(SlipKind::Purchase))
                .arg(storedValue(SlipKind::Sale)) +
            month));
        // Movements of the month alone: 12 in and 5 out give 7, with nothing carried over from the
        // month before.
        benchRequire(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLmotoP set total=inNo-outNo")));
        benchRequire(tx.commit());
    }
    return int(countOf(QStringLiteral("select max(targetYM) from TBLmotoP")));
}

int benchAccountsLedgerMonth() {
    const auto count = [](const QString& sql) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
        return rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : 0;
    };
    if (count(QStringLiteral("select count(*) from TBLmotoK")) == 0) {
        // LedgerPass is given only its side, no customers, so the dates on all of TBLcust are set
        // before it runs.
        benchRequire(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("update TBLcust set X_updateDate='1902-01-01 00:00:00',X_updateDateStart=null")));
        benchRequire(LedgerPass(LedgerPass::Side::Accounts).run());
    }
    return int(count(QStringLiteral("select max(targetYM) from TBLmotoK")));
}

int benchWholeStockLedger() {
    const int month = benchStockLedger();
    // The ledger comes first, then the marks are cleared. The condition leaves unmarked products
    // alone, so a second call changes no row, and benchReadMarkedRows finds none in TBLprod
    // afterwards.
    benchRequire(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprod set X_updateDate=? where X_updateDate>?"),
                                         {MSTdirtyMark::kNoMark, MSTdirtyMark::kNoMark}));
    return month;
}

std::unique_ptr<TestAppContext> benchApplication(int month) {
    auto app = std::make_unique<TestAppContext>();
    if (!app->DruntimeDefUnique) app->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
    // 202504 splits into year 2025 and month 4.
    app->DruntimeDefUnique->useYear = month / 100;
    app->DruntimeDefUnique->useMonth = month % 100;
    return app;
}

void benchPressKey(QWidget* w, int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent handles the event before it returns, so events on the stack are enough. `w` has to
    // outlive the press, as the release goes to it too.
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

// The work has to quit the loop while exec() is running; a quit before that has no effect, and the
// call would wait out the full time.
bool benchRunLoop(QEventLoop& loop) {
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    // The timer is local, so after an early finish it is destroyed and cannot fire into a later
    // loop.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        late = true;
        loop.quit();
    });
    limit.start(120000);
    loop.exec();
    return !late;
}

qint64 benchReadMarkedRows(const char* table) {
    return benchReadPlainly(
        {QStringLiteral("select U_CODE from %1 where X_updateDate>?").arg(QLatin1String(table)),
         {MSTdirtyMark::kNoMark}});
}

QVariant benchStamp(const QDateTime& d) {
    // Whole seconds only. Text in this form sorts in order of time, which the date ranges on
    // DATEcreate rely on in the local file.
    return QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QVariant benchFlag(bool b) {
    // The same forms that benchAsTheEngineRunsIt gives to bound booleans.
    return benchOnServer() ? QVariant(b ? 1 : 0)
                           : QVariant(b ? QStringLiteral("true") : QStringLiteral("false"));
}

namespace {

// One slip's bare statements, prepared once: the staff member's branch, the year's highest
// number of the kind, the header, each line.
class BareSlipStatements {
public:
    // Keeps a reference, so `slip` must outlive the object. Its column lists fix the order in
    // which head() and line() have to return their values.
    BareSlipStatements(QSqlDatabase& db, const BenchBareSlip& slip)
        : slip_(slip),
          staff_(db),
          number_(db),
          head_(benchPreparedInsert(db, "TBLhead", slip.headColumns)),
          line_(benchPreparedInsert(db, "TBLmeisai", slip.lineColumns)) {
        staff_.prepare(QStringLiteral("select shitenU_CODE from TBLstaff where U_CODE=?"));
        number_.prepare(QStringLiteral(
            "select max(X_no) from TBLhead where (DATEcreate>=?) and (DATEcreate<=?) and Dcat=?"));
    }
    void readBranch() {
        // After an exec, addBindValue starts again at the first placeholder, which lets each
        // prepared query be used in every iteration.
        staff_.addBindValue(slip_.staff);
        staff_.exec();
        // The branch is fetched and dropped; only the cost of reading it matters.
        while (staff_.next()) {
        }
    }
    // The slip written in the open transaction, paying `paid` where it pays one; its key,
    // or nothing with the engine's message in `error`.
    QVariant write(const QVariant& now, const QVariant& paid, QString& error) {
        // The range matches the "26-" prefix below. The query runs inside the transaction, so a
        // paying slip of the same kind sees the header just written and takes the next number.
        number_.addBindValue(QStringLiteral("2026-01-01 00:00:00"));
        number_.addBindValue(QStringLiteral("2026-12-31 23:59:59"));
        number_.addBindValue(slip_.dcat);
        if (!number_.exec()) return fail(number_, error);
        // Without a slip of this kind the maximum is null and reads as 0, so numbering starts at
        // 1.
        const qint64 no = (number_.next() ? number_.value(0).toLongLong() : 0) + 1;
        // Number 42 becomes "26-00042"; from 100000 on the text simply grows longer.
        const QString dno = QStringLiteral("26-%1").arg(no, 5, 10, QLatin1Char('0'));
        QVariantList values = slip_.head(no, dno, now);
        // With the default of -1 the values stay as head() gave them.
        if (slip_.paidColumn >= 0 && slip_.paidColumn < values.size()) values[slip_.paidColumn] = paid;
        for (const QVariant& v : values) head_.addBindValue(v);
        if (!head_.exec()) return fail(head_, error);
        // Taken straight after the header's insert, before the lines' inserts replace the
        // connection's last key.
        const QVariant code = head_.lastInsertId();
        for (int i = 0; i < slip_.lineCount; ++i) {
            for (const QVariant& v : slip_.line(i, code, dno, now)) line_.addBindValue(v);
            if (!line_.exec()) return fail(line_, error);
        }
        return code;
    }

private:
    static QVariant fail(const QSqlQuery& q, QString& error) {
        // The invalid QVariant returned with the text is what the caller tests before it writes
        // the paying slips.
        error = q.lastError().text();
        return {};
    }

    const BenchBareSlip& slip_;
    QSqlQuery staff_, number_, head_, line_;
};

}  // namespace

void benchBareSlipInserts(benchmark::State& state, const BenchBareSlip& slip) {
    // Taken before the first insert, as the limit for the clean-up after the loop.
    const qint64 head = benchHighestKey("TBLhead"), lines = benchHighestKey("TBLmeisai");
    QSqlDatabase db = QUBRAdbConnection();
    BareSlipStatements first(db, slip);
    std::vector<std::unique_ptr<BareSlipStatements>> paying;
    // Statements are prepared outside the timed loop. Each object refers to its element of
    // slip.paying; the `reads` and `paying` of those elements are not used.
    for (const BenchBareSlip& p : slip.paying) paying.push_back(std::make_unique<BareSlipStatements>(db, p));
    QString error;
    for (auto _ : state) {
        // Runs before the transaction opens, but within the measured time.
        if (slip.reads && !slip.reads()) {
            state.SkipWithError("the bare reads failed");
            break;
        }
        const QVariant now = benchStamp(QUBRAnow());
        first.readBranch();
        for (auto& p : paying) p->readBranch();
        db.transaction();
        // A baseline whose statements fail measures nothing: it says so instead.
        const QVariant code = first.write(now, {}, error);
        // Skipped when the first slip failed, as there is no key to pay.
        for (auto& p : paying)
            if (code.isValid()) p->write(now, code, error);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            // Drops the whole failed group, header and lines included; groups from earlier
            // iterations are already committed.
            db.rollback();
            break;
        }
        db.commit();
    }
    // Reached after a break as well, so an aborted run also removes the slips it had committed.
    benchRemoveSlipsAfter(head, lines);
    QUBRAsetClock(QDateTime());
}

BenchPartner benchFirstPartner(bool supplier) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name from TBLcust where %1 is true order by U_CODE limit 1")
            .arg(supplier ? QStringLiteral("SHflag") : QStringLiteral("URflag")));
    return {qint32(rs.IdxField(1).IntegerValue()), rs.IdxField(2).UTF8value()};
}

QVector<DMSTmeisai> benchProductLines(int count, int price, int quantity) {
    const QUBRArecordSet prods = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select U_CODE,name,kataban,unitU_CODE from TBLprod order by U_CODE limit %1")
            .arg(count));
    QVector<DMSTmeisai> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Wraps round: with 3 products and a count of 5 the rows are 0, 1, 2, 0, 1. qMax keeps the
        // remainder from dividing by zero.
        const QVector<QVariant>& row = prods.row(i % qMax(1, prods.RecordCount()));
        DMSTmeisai l;
        l.no = i + 1;
        // Positions in a raw row start at 0, unlike IdxField's, which start at 1.
        l.prodU_CODE = qint32(QUBRAfield(row[0], prods.localFile()).IntegerValue());
        l.prodName = QUBRAfield(row[1], prods.localFile()).UTF8value();
        l.prodKataban = QUBRAfield(row[2], prods.localFile()).UTF8value();
        l.prodUnit = qint32(QUBRAfield(row[3], prods.localFile()).IntegerValue());
        l.prodTanka = QUBRAcurrency::fromWhole(price);
        l.prodCount = QUBRAcurrency::fromWhole(quantity);
        // Widened before multiplying: 100000 × 30000 is 3,000,000,000, more than a 32-bit int
        // holds.
        l.prodPrice = QUBRAcurrency::fromWhole(qint64(price) * quantity);
        lines.append(l);
    }
    return lines;
}
