#pragma once

#include "data/DMSTmeisai.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"
#include "lib/QUBRAresultTable.h"

#include <QDateTime>
#include <QIODevice>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QWidget;

namespace benchmark {
class State;
}
class QUBRAtransaction;
class TestAppContext;

// The company a benchmark runs on. The run's options (--engine sqlite|mariadb,
// --dir, --host, --db-no, --scale, --seed; see bench/generator/BenchTarget.h)
// choose the engine and the generated company.

// Takes the run's options out of argv and, for MariaDB without --host, starts a
// private server and generates the company on it. An error text, empty when all is well.
QString benchConfigure(int& argc, char** argv);
QString benchEngineName();

// The generated company, opened once and kept open; false (and the benchmark
// skipped with an error) when the run has none.
bool benchOpenGeneratedCompany();
// A fresh empty company on the run's engine: a local file in a temporary folder,
// or a scratch database on the server.
void benchOpenLocalCompany();
// The fresh company a benchmark file fills once for all its benchmarks (`owner`: the file's
// set-up): true when it is still open as that file filled it, false when an empty one was
// opened for the caller to fill. Google Benchmark runs a benchmark again to settle its
// iterations and for each repetition; the rows are made once.
bool benchReuseLocalCompany(const void* owner);
// Commits the fill of such a company and has the server count its `tables` afresh:
// filled in one go, they would otherwise be planned as the server last counted them,
// perhaps still empty, until its background update comes to them.
void benchCommitFill(QUBRAtransaction& tx, const QStringList& tables);
void benchCloseCompany();
// Closes the company and stops a private server; call before the application object goes.
void benchShutdown();

// A benchmark's set-up step: a failure stops the run with its statement and message,
// since what follows would measure something else.
void benchRequire(const QUBRAresult& result);

// True when the open company is on the server.
bool benchOnServer();
// A list's statement as the engine receives it from the library: booleans in the form
// the engine stores them ('true' in the local file), without the library's reading.
QUBRAstatement benchAsTheEngineRunsIt(QUBRAstatement statement);
// The bare baseline of a list: the statement run and every value of every row read
// into memory, nothing more. The rows read.
qint64 benchReadPlainly(const QUBRAstatement& statement);

// The months that end with the latest sales line's month: `months` of them.
QUBRAmonthColumns benchLastSalesMonths(int months);

// The bare baseline of a multi-month run's writing: the rows of a month table (its
// columns named as the scratch table's), as the scratch table's bulk insert binds them,
// written into TBLprintTEMP by multi-row inserts of as many rows a statement, the table
// emptied first, in one transaction. False when an insert failed.
class BenchScratchRows {
public:
    explicit BenchScratchRows(const QUBRAresultTable& table);
    bool write();
    qint64 rows() const { return rows_.size(); }
    // The benchmark's loop: `grouped` read plainly, then the rows written.
    void measure(benchmark::State& state, const QUBRAstatement& grouped);

private:
    QString insertText(int rows) const;

    QStringList names_;
    QVector<QVariantList> rows_;
    int batch_ = 1;
    std::shared_ptr<QSqlQuery> full_;  // the insert of a whole batch, prepared once
};

// The bare baseline of a backup block: the rows of one select written to the
// file as text, each value followed by a TAB, one line per row.
void benchStreamRows(const QString& select, QIODevice& file);

// The generated company has slips but no stock ledger: its rows are made once from
// the sales and purchase lines, one per product, month with lines and each of the two
// lowest-numbered branches, as the recalculation keeps them (the figures are the
// month's movements, the closing stock what they leave). The latest month with rows.
int benchStockLedger();
// The same, with no product marked for a rebuild, as a full rebuild leaves the company
// (the generated company marks every product from the beginning).
int benchWholeStockLedger();

// The latest month of the accounts ledger, rebuilt in full first when it has no rows.
int benchAccountsLedgerMonth();

// The application's table objects with `month` (yyyymm) as the working month, which a
// ledger window opens on as its last use leaves it.
std::unique_ptr<TestAppContext> benchApplication(int month);

// A key pressed and released in `w`, as the keyboard sends it to the focused field.
void benchPressKey(QWidget* w, int key, const QString& text);

// `loop` run until it quits, for at most two minutes, so that a window's work that never
// ends stops its benchmark rather than the run; false when the time ran out.
bool benchRunLoop(QEventLoop& loop);

// The bare side of a window's held-ledger check: the rows of `table` (TBLcust or TBLprod)
// marked for a rebuild, read once; the rows read.
qint64 benchReadMarkedRows(const char* table);

// The bare read of a select's result: every value of every row, as a window would read
// it before showing the list; the number of values read.
qint64 benchReadAll(QSqlQuery& q);

// The slips a benchmark saves into the shared company: the highest keys before it, and
// taking out what came after them, so the company stays as generated.
qint64 benchHighestKey(const char* table);
void benchRemoveSlipsAfter(qint64 head, qint64 lines);
// A bare insert into `table` of `columns`, one bound value each.
QSqlQuery benchPreparedInsert(QSqlDatabase& db, const char* table, const QStringList& columns);

// The first customer (or supplier) of the generated company by code.
struct BenchPartner {
    qint32 code = 0;
    QString name;
};
BenchPartner benchFirstPartner(bool supplier);

// `count` slip lines numbered from 1 over the first products by code (repeated when there
// are fewer), each with its name, model number and unit, `price` × `quantity` whole yen.
QVector<DMSTmeisai> benchProductLines(int count, int price, int quantity);

// Values bound bare as the engine keeps them: a stamp as its text, a flag as 1/0 on the
// server and as the texts 'true'/'false' in the local file.
QVariant benchStamp(const QDateTime& d);
QVariant benchFlag(bool b);

// One new slip written bare per iteration, as the store's statements run: the branch of
// the staff member, the year's highest number of the kind, then in one transaction the
// header and each line. `head` and `line` give the values in the columns' order; the
// rows added are removed afterwards, and a failing statement ends the run with its text.
struct BenchBareSlip {
    qint32 staff = 0;
    qint32 dcat = 0;
    int lineCount = 0;
    QStringList headColumns;
    QStringList lineColumns;
    std::function<QVariantList(qint64 no, const QString& dno, const QVariant& now)> head;
    std::function<QVariantList(int index, const QVariant& code, const QString& dno, const QVariant& now)>
        line;
    // Slips written after this one in the same transaction, each paying it (a receipt):
    // the value of its header column `paidColumn` is this slip's new key.
    std::vector<BenchBareSlip> paying = {};
    int paidColumn = -1;
    // Bare reads each iteration runs before the slip's statements (the look-ups that found
    // its lines); false when one failed.
    std::function<bool()> reads = {};
};
void benchBareSlipInserts(benchmark::State& state, const BenchBareSlip& slip);
