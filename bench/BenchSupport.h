#pragma once

#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"

#include <QIODevice>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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

// The slip list's rows of a kind's range as one "invalid or in range" statement read
// through the kind index alone, as the list read them before it had indexes of its own.
QUBRAstatement benchSlipListByKindIndex(int kind, const QString& firstDay, const QString& lastDay);

// The bare baseline of a backup block: the rows of one select written to the
// file as text, each value followed by a TAB, one line per row.
void benchStreamRows(const QString& select, QIODevice& file);

// The generated company has slips but no stock ledger: its rows are made once from
// the sales and purchase lines, one per product, month with lines and each of the two
// lowest-numbered branches, as the recalculation keeps them (the figures are the
// month's movements, the closing stock what they leave). The latest month with rows.
int benchStockLedger();

// The latest month of the accounts ledger, rebuilt in full first when it has no rows.
int benchAccountsLedgerMonth();

// The bare read of a select's result: every value of every row, as a window would read
// it before showing the list; the number of values read.
qint64 benchReadAll(QSqlQuery& q);

// The slips a benchmark saves into the shared company: the highest keys before it, and
// taking out what came after them, so the company stays as generated.
qint64 benchHighestKey(const char* table);
void benchRemoveSlipsAfter(qint64 head, qint64 lines);
// A bare insert into `table` of `columns`, one bound value each.
QSqlQuery benchPreparedInsert(QSqlDatabase& db, const char* table, const QStringList& columns);
