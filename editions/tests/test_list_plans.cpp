// Every list, look-up and print reads a generated company as the engines plan it right
// after a full ledger rebuild: no grouped read worked out again for each master row, and
// no whole read of a table that grows with the years where an index serves.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "controls/CustLookupQuery.h"
#include "controls/ProdLookupHDMRQuery.h"
#include "controls/ProdLookupQuery.h"
#include "controls/SlipHistoryQuery.h"
#include "editions/KTHMstockFile.h"
#include "ledger/LedgerPass.h"
#include "ledger/MotoKsetRebuild.h"
#include "ledger/MotoPsetRebuild.h"
#include "lib/QUBRAdb.h"
#include "masters/CustAddressExport.h"
#include "masters/CustListQuery.h"
#include "masters/ProdGridQuery.h"
#include "masters/ProdHistoryQuery.h"
#include "masters/ProdListQuery.h"
#include "slips/MoneyHistoryQuery.h"
#include "slips/OrderLookupQuery.h"
#include "slips/SlipListQuery.h"
#include "slips/SlipTransferQuery.h"
#include "statements/MotoKlistQuery.h"
#include "statements/StatementCustQuery.h"
#include "statements/StatementLinesQuery.h"
#include "stock/ProdCheckListQuery.h"
#include "stock/ProdMovementQuery.h"
#include "stock/StockAtDateQuery.h"
#include "stock/StockListQuery.h"
#include "testsupport/GeneratedCompanyTest.h"
#include "testsupport/MariaDbServer.h"

namespace {

// The tables that grow with every slip and month.
const QStringList kGrowing = {QStringLiteral("TBLmeisai"), QStringLiteral("TBLhead"),
                              QStringLiteral("TBLmotoK"), QStringLiteral("TBLmotoP")};

// One select as it was caught: the list that issued it, and its text with the bound values, so
// that it can be explained later.
struct Seen {
    QString list;
    QUBRAstatement statement;
};

// The first column of the first row as a number, or 0 when the select finds no row.
qint64 first(const QString& sql) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
    return rs.RecordCount() ? QUBRAfield(rs.row(0)[0], rs.localFile()).IntegerValue() : 0;
}

// The table each name of a statement stands for: a table's own name, or its alias.
QHash<QString, QString> tablesByName(const QString& sql) {
    // The second group takes the word after a table name, which may be an alias or just the next
    // keyword. In "from TBLhead h left join TBLmeisai on" it catches "h" and "on"; the word list
    // below drops "on", so the result maps TBLhead and h to TBLhead, and TBLmeisai to itself.
    static const QRegularExpression named(QStringLiteral("\\b(TBL\\w+)(?:\\s+(?:as\\s+)?([A-Za-z]\\w*))?"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList words = {"on",  "where", "left", "join",  "inner", "cross", "group", "order",
                                      "set", "using", "as",   "limit", "union", "and",   "or",    "force"};
    QHash<QString, QString> tables;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The table's own name is entered too, since a plan uses it where the statement gives no
        // alias.
        tables.insert(m.captured(1), m.captured(1));
        if (!m.captured(2).isEmpty() && !words.contains(m.captured(2).toLower()))
            tables.insert(m.captured(2), m.captured(1));
    }
    return tables;
}

// What is wrong with a statement's plan: one line per fault, empty when none.
QStringList planFaults(const QUBRAstatement& s, bool server, const QStringList& wholeAllowed, QString& plan) {
    const QHash<QString, QString> tables = tablesByName(s.sql);
    // A name the statement does not give to a table, such as a derived one, maps to an empty text
    // and so never counts as growing. The exemptions in wholeAllowed work only through this
    // lambda; the index check further down asks kGrowing directly and is not softened by them.
    const auto growing = [&](const QString& name) {
        const QString t = tables.value(name);
        return kGrowing.contains(t) && !wholeAllowed.contains(t);
    };
    QStringList faults;
    if (server) {
        // The same values are bound again, because the server may plan differently for other
        // values.
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(QStringLiteral("explain ") + s.sql, s.values);
        for (int r = 0; r < rs.RecordCount(); ++r) {
            // A column absent from the result reads as an empty text, so the tests below simply do
            // not match.
            auto field = [&](const char* name) {
                const int c = rs.columnIndex(QString::fromLatin1(name));
                return c < 0 ? QString() : QUBRAfield(rs.row(r)[c], rs.localFile()).StringValue();
            };
            const QString kind = field("select_type"), table = field("table"), type = field("type");
            plan += kind + u' ' + table + u' ' + type + u' ' + field("key") + u' ' + field("Extra") + u'\n';
            // MariaDB uses this type for a grouped subquery that it fills again for each row of
            // the outer table.
            if (kind == QLatin1String("LATERAL DERIVED"))
                faults << QStringLiteral("worked out per row: ") + table;
            // ALL is the server's word for reading every row of the table without an index.
            if (type == QLatin1String("ALL") && growing(table))
                faults << QStringLiteral("whole read: ") + table;
            // The whole of an index walked in its order, each row then fetched by its key:
            // slower than reading the table itself once it no longer fits in memory.
            if (type == QLatin1String("index") && !field("Extra").contains(QLatin1String("Using index")) &&
                kGrowing.contains(tables.value(table)))
                faults << QStringLiteral("whole index walked, every row fetched: ") + table;
        }
    } else {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("explain query plan ") + s.sql, s.values);
        // Anchored at both ends, so only a bare scan matches: "SCAN m" is a whole read, while
        // "SCAN m USING INDEX ..." goes through an index and passes. On SQLite this is the only
        // fault looked for.
        static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)$"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const QString detail =
                QUBRAfield(rs.row(r)[rs.columnIndex(QStringLiteral("detail"))], true).StringValue().trimmed();
            // Every step is kept, faulty or not, for the message of a failed check.
            plan += detail + u'\n';
            if (const QRegularExpressionMatch m = scan.match(detail); m.hasMatch() && growing(m.captured(1)))
                faults << QStringLiteral("whole read: ") + tables.value(m.captured(1));
        }
    }
    return faults;
}

}  // namespace

// Runs the queries themselves while an observer notes each select, then asks the engine for the
// plan of each one noted. A changed query is thus checked in its new form, but a new list is
// covered only once it is added to everyListsSelects.
class ListPlansAfterRebuild : public GeneratedCompanyTest {
protected:
    ListPlansAfterRebuild() : GeneratedCompanyTest(0.05, 5) {}

    // Only a statement's own refresh moves the server's statistics here, so the plans
    // are made on what a bulk rewrite leaves until the background update comes.
    void beforeGenerating() override {
        if (server()) {
            // This is a setting of the whole server, not of one connection, so it would reach
            // other tests if TearDown did not switch it back on.
            ASSERT_TRUE(
                MariaDbServer::instance().adminExec(QStringLiteral("set global innodb_stats_auto_recalc=0")));
        }
    }
    // Googletest calls this even when the set-up failed, so the setting is switched back in that
    // case too.
    void TearDown() override {
        if (server())
            MariaDbServer::instance().adminExec(QStringLiteral("set global innodb_stats_auto_recalc=1"));
        GeneratedCompanyTest::TearDown();
    }

    // Every select of every list, look-up and print, as each issues it for the company.
    QVector<Seen> everyListsSelects() {
        QVector<Seen> seen;
        QString list;
        // The observer holds references to the two locals above. It may therefore not outlive this
        // function.
        QUBRAsetSelectObserverForTesting([&](const QString& sql, const QVariantList& values) {
            seen.append({list, {sql, values}});
        });
        // Sets the name before running, so that the selects caught meanwhile carry it.
        // expectPlansSound finds its exemptions by these names, so a renamed list must be renamed
        // there as well.
        const auto watch = [&](const char* name, const std::function<void()>& run) {
            list = QString::fromUtf8(name);
            run();
        };
        // Month and codes are taken from the generated data, so the lists ask for rows that exist
        // instead of for fixed numbers.
        const int ym = int(first(QStringLiteral("select max(targetYM) from TBLmotoK")));
        const int cust = int(first(QStringLiteral("select min(custU_CODE) from TBLmotoK")));
        const int prod = int(first(QStringLiteral("select min(prodU_CODE) from TBLmotoP")));
        const int branch = int(first(QStringLiteral("select min(U_CODE) from TBLshiten")));
        const int category = int(first(QStringLiteral("select min(U_CODE) from TBLcatProd")));
        const int slip = int(first(QStringLiteral("select max(U_CODE) from TBLhead where Dcat='2'")));
        // The month number is split into year and month, the month padded to two digits: 202603
        // gives 2026 and 3, so "2026-03-01".
        const QString monthFirst = QStringLiteral("%1-%2-01").arg(ym / 100).arg(ym % 100, 2, 10, QChar(u'0'));
        // One month on and one day back finds the last day whatever the length of the month:
        // 2026-02-01 becomes 2026-03-01, then 2026-02-28.
        const QString monthLast =
            QDate::fromString(monthFirst, Qt::ISODate).addMonths(1).addDays(-1).toString(Qt::ISODate);
        // The folder and the exported file in it are deleted when the function returns.
        QTemporaryDir files;

        watch("customer look-up", [&] { CustLookupQuery::run(QStringLiteral("ｶ"), 0); });
        // Run without and with a search text, since each may lead to a different statement.
        watch("product look-up", [&] {
            ProdLookupQuery::run(QString(), cust);
            ProdLookupQuery::run(QStringLiteral("a"), cust);
        });
        watch("product look-up by model", [&] { ProdLookupHDMRQuery::run(QStringLiteral("a")); });
        watch("slip history", [&] {
            SlipHistoryQuery::select(cust, QString(), false, 4, 0);
            SlipHistoryQuery::select(cust, QStringLiteral("ｱ"), false, 6, 0);
        });
        watch("history search", [&] { SlipHistoryQuery::select(cust, QStringLiteral("ｱ"), true, 6, 0); });
        // All seven kinds are read for the month without further narrowing, then kind 4 once by
        // customer and once by text.
        watch("slip list", [&] {
            for (int kind = 1; kind <= 7; ++kind)
                SlipListQuery::run(kind, monthLast, monthFirst, 0, QString());
            SlipListQuery::run(4, monthLast, monthFirst, cust, QString());
            SlipListQuery::run(4, monthLast, monthFirst, 0, QStringLiteral("ｱ"));
        });
        watch("order look-up", [&] { OrderLookupQuery::run(QString()); });
        watch("slip transfer", [&] {
            for (int kind : {2, 4, 6}) {
                SlipTransferQuery::slips(kind);
                SlipTransferQuery::lines(kind);
                SlipTransferQuery::slipLines(slip, kind);
            }
        });
        watch("money history", [&] {
            MoneyHistoryQuery::run(cust, SlipKind::Receipt);
            MoneyHistoryQuery::run(cust, SlipKind::Payment);
        });
        watch("product grid", [&] {
            ProdGridQuery::run(ProdGridQuery::Grid::Products, category, QString());
            ProdGridQuery::run(ProdGridQuery::Grid::Stock, 0, QStringLiteral("a"), branch);
        });
        watch("customer list", [&] {
            CustListQuery::run(QString());
            CustListQuery::one(cust);
        });
        // The outcome of the export is dropped on purpose; only the selects it makes are wanted
        // here.
        watch("address export",
              [&] { CustAddressExport::write(files.filePath(QStringLiteral("address.csv"))).ignore(); });
        watch("product list", [&] {
            ProdListQuery::run(QString());
            ProdListQuery::one(prod);
        });
        watch("product history", [&] {
            ProdHistoryQuery::run(prod, true);
            ProdHistoryQuery::run(prod, false);
        });
        watch("stocktake sheet", [&] {
            // Three days before the end puts the date inside the month: for 2026-11-30 it is
            // 2026-11-27.
            StockAtDateQuery::run({QDate::fromString(monthLast, Qt::ISODate).addDays(-3), branch, false});
        });
        watch("product check list", [&] { ProdCheckListQuery::run(); });
        watch("stock list", [&] {
            StockListQuery::run({ym, 0, 0, false});
            StockListQuery::run({ym, branch, category, true});
        });
        watch("product ledger", [&] { ProdMovementQuery::run(prod, ym, branch); });
        // All four combinations of the two grouping flags.
        for (const MotoKgroup mode : {MotoKgroup{true, true}, MotoKgroup{true, false},
                                      MotoKgroup{false, true}, MotoKgroup{false, false}}) {
            watch("statement", [&] {
                StatementCustQuery::run(mode, ym);
                StatementLinesQuery::run(cust, ym, mode);
            });
            watch("accounts month list", [&] {
                MotoKlistQuery::run(mode, ym);
                MotoKlistQuery::runFor(mode, ym, {cust});
            });
        }
        watch("stock file", [&] { KTHMstockFile::run(); });
        // Taken off before the locals it refers to disappear. It also keeps the explain statements
        // that follow from being noted as lists.
        QUBRAsetSelectObserverForTesting({});
        return seen;
    }

    void expectPlansSound(const char* when) {
        const QVector<Seen> seen = everyListsSelects();
        // Without this a capture that caught little or nothing would pass, because the loop below
        // would have nothing to complain about. A failure here ends only this method, not the test
        // that called it.
        ASSERT_GT(seen.size(), 40);
        for (const Seen& s : seen) {
            // Three reads have nothing to narrow them: the stock file sums every line before
            // a day long past, a history search of every counterpart looks for a text
            // anywhere inside the lines of a side, and the stocktake sheet looks through
            // every ledger row of its branch up to its month for each product's latest.
            QStringList whole;
            // An exemption covers the named tables of one list only; a whole read of another
            // growing table by the same list is still a fault.
            if (s.list == QLatin1String("stock file")) whole << QStringLiteral("TBLmeisai");
            if (s.list == QLatin1String("stocktake sheet")) whole << QStringLiteral("TBLmotoP");
            if (s.list == QLatin1String("history search"))
                whole << QStringLiteral("TBLmeisai") << QStringLiteral("TBLhead");
            QString plan;
            const QStringList faults = planFaults(s.statement, server(), whole, plan);
            EXPECT_TRUE(faults.isEmpty())
                << when << ", " << s.list.toStdString() << ": " << faults.join(u"; ").toStdString() << "\n"
                << plan.toStdString() << s.statement.sql.toStdString();
        }
    }
};

// The same selects are checked twice: on statistics that lag behind the data, and again after the
// ledger passes have run. Rebuilding both ledgers directly comes first, since it gives the first
// check its rows.
TEST_P(ListPlansAfterRebuild, NoListReadsAGroupPerRowOrAWholeGrowingTable) {
    // The ledgers written in bulk on statistics taken while they were empty.
    ASSERT_DONE(MotoKsetRebuild().calcMotoK(codesOf(QStringLiteral("TBLcust"))));
    ASSERT_DONE(MotoPsetRebuild().calcMotoP(codesOf(QStringLiteral("TBLprod"))));
    expectPlansSound("on stale statistics");

    // The program's own full rebuild, which leaves the statistics of what it wrote fresh.
    for (const char* table : {"TBLcust", "TBLprod"})
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("update %1 set X_updateDate='1902-01-01 00:00:00',X_updateDateStart=null")
                .arg(QLatin1String(table))));
    // Both sides are needed, because TBLmotoK and TBLmotoP are each looked at below.
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Accounts).run());
    ASSERT_DONE(LedgerPass(LedgerPass::Side::Stock).run());
    // The table of statistics read here belongs to InnoDB, so SQLite skips this part.
    if (server()) {
        for (const char* table : {"TBLmotoK", "TBLmotoP"}) {
            const qint64 rows = first(QStringLiteral("select count(*) from ") + QLatin1String(table));
            const qint64 counted =
                MariaDbServer::instance()
                    .adminValue(QStringLiteral("select n_rows from mysql.innodb_table_stats where "
                                               "database_name='qubra_talvex_01' and table_name='%1'")
                                    .arg(QLatin1String(table)))
                    .toLongLong();
            // The server's count is an estimate, so it need only exceed half: for 1000 rows 501 is
            // enough, while a count left from the empty table fails. An empty ledger fails too, as
            // 0 is not greater than 0.
            EXPECT_GT(counted, rows / 2)
                << table << ": the server still counts " << counted << " of " << rows;
        }
    }
    // Run last, so that these plans are made on the statistics just checked.
    expectPlansSound("after the full rebuild");
}

TALVEX_BOTH_ENGINES(ListPlansAfterRebuild);
