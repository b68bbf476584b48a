/*
 * Turns command-line options into the target of a run and points the library at it. Callers first
 * use takeOptions, which strips the options it knows from argv and leaves the rest for the
 * caller's own parser. open and openScratch then fill the library's global runtime settings for a
 * local folder or a server database and open it. Both report failure as text, which relies on the
 * quit hook from installQuietSeam turning a fatal library path into an exception they can catch.
 */
#include "bench/generator/BenchTarget.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"
#include "testsupport/MariaDbServer.h"

namespace {

// The value of option `name` at argv[i] ("--name=value" or "--name value"); moves i past it.
bool takeValue(const QString& name, int& argc, char** argv, int i, QString& value) {
    // Matches both spellings; a bare flag as the last argument has no value to take and counts as
    // no match.
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QString flag = QStringLiteral("--") + name;
    int used = 0;
    if (arg.startsWith(flag + u'=')) {
        value = arg.mid(flag.size() + 1);
        used = 1;
    } else if (arg == flag && i + 1 < argc) {
        value = QString::fromLocal8Bit(argv[i + 1]);
        used = 2;
    } else {
        return false;
    }
    // Closes the gap so that the next argument lands at i: with argc 5, i 1 and two slots used,
    // argv[3] and argv[4] move to 1 and 2 and argc becomes 3.
    for (int j = i; j + used < argc; ++j) argv[j] = argv[j + used];
    argc -= used;
    return true;
}

}  // namespace

QString BenchTarget::takeOptions(int& argc, char** argv) {
    // i advances only past arguments left for the caller; after a match the following argument has
    // already slid into position i.
    for (int i = 1; i < argc;) {
        QString v;
        bool ok = true;
        if (takeValue(QStringLiteral("engine"), argc, argv, i, v)) {
            if (v == QLatin1String("sqlite"))
                engine = Engine::Sqlite;
            else if (v == QLatin1String("mariadb"))
                engine = Engine::MariaDb;
            else
                return QStringLiteral("--engine takes sqlite or mariadb");
        } else if (takeValue(QStringLiteral("dir"), argc, argv, i, v)) {
            dir = QDir(v).absolutePath() + u'/';
        } else if (takeValue(QStringLiteral("host"), argc, argv, i, v)) {
            host = v;
        } else if (takeValue(QStringLiteral("port"), argc, argv, i, v)) {
            v.toInt(&ok);
            if (ok) qputenv("TALVEX_DB_PORT", v.toUtf8());
        } else if (takeValue(QStringLiteral("db-no"), argc, argv, i, v)) {
            dbNo = v.toInt(&ok);
            ok = ok && dbNo >= 1 && dbNo <= 99;
        } else if (takeValue(QStringLiteral("scale"), argc, argv, i, v)) {
            scale = v.toDouble(&ok);
            // Zero, negative values and NaN all fail these comparisons, as does a scale above 5.
            ok = ok && scale > 0 && scale <= 5.0;
        } else if (takeValue(QStringLiteral("seed"), argc, argv, i, v)) {
            seed = v.toULongLong(&ok);
        } else {
            ++i;
            continue;
        }
        if (!ok) return QStringLiteral("bad value: ") + v;
    }
    // Checked after the loop because options may come in any order; SQLite is the default engine,
    // so leaving out --engine needs --dir as well.
    if (engine == Engine::Sqlite && dir.isEmpty()) return QStringLiteral("--engine sqlite needs --dir");
    return {};
}

QString BenchTarget::engineName() const {
    return engine == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("mariadb");
}

QString BenchTarget::open(bool fresh) const {
    if (engine == Engine::MariaDb) return openServer(dbNo, fresh);
    QDir().mkpath(dir);
    if (fresh) QFile::remove(dir + QStringLiteral("TALVEX.rsd"));
    QUBRA_SYS_DBclose();
    // Starting from a default-built settings object keeps values of a previously opened company
    // from leaking into this one.
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.systemID = 1;
    QUBRAruntimeDefSys.filePathData = dir;
    QUBRAruntimeDefSys.FLGuseStyle = false;
    try {
        QUBRA_SYS_DBopen();
    } catch (const QUBRAquitRequested&) {
        return QStringLiteral("cannot open ") + dir + QStringLiteral("TALVEX.rsd");
    }
    return {};
}

QString BenchTarget::openScratch(const QString& tempDir) const {
    // Database 98 is emptied on every call, so nothing kept there survives a benchmark.
    if (engine == Engine::MariaDb) return openServer(98, true);
    // Works on a copy, so the target's own dir still names the real company afterwards.
    BenchTarget local = *this;
    local.dir = tempDir.endsWith(u'/') ? tempDir : tempDir + u'/';
    return local.open(true);
}

QString BenchTarget::openServer(int number, bool fresh) const {
    QString server = host;
    const QString database = QUBRAserverDatabaseName(number, true);
    if (privateServer()) {
        MariaDbServer& s = MariaDbServer::instance();
        if (!s.running()) return QStringLiteral("private MariaDB server: ") + s.error();
        server = QStringLiteral("127.0.0.1");
        // Recreated before the library connects; a given server is instead emptied through the
        // open connection further down.
        if (fresh && !s.recreateDatabase(database)) return QStringLiteral("cannot create ") + database;
    }
    QUBRA_SYS_DBclose();
    QUBRAruntimeDefSys = DruntimeDefSys();
    QUBRAruntimeDefSys.systemID = 1;
    QUBRAruntimeDefSys.filePathData = server;
    QUBRAruntimeDefSys.FLGuseStyle = true;
    QUBRAruntimeDefSys.dbNo = number;
    QUBRAdbFLGmultiCompany = true;
    try {
        QUBRA_SYS_DBopen();
    } catch (const QUBRAquitRequested&) {
        return QStringLiteral("cannot open ") + database + QStringLiteral(" on ") + server;
    }
    if (fresh && !privateServer()) {
        // A given server: the database exists (the program never creates one); empty it.
        QSqlQuery tables(QUBRAdbConnection());
        tables.exec(QStringLiteral("show tables"));
        // The names are read out completely first, so no table is dropped while the listing is
        // still being fetched.
        QStringList names;
        while (tables.next()) names << tables.value(0).toString();
        for (const QString& t : names)
            if (t.startsWith(QLatin1String("TBL")) &&
                QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table ") + t).failed())
                return QStringLiteral("cannot empty ") + database + QStringLiteral(": ") + t;
        QUBRA_SYS_DBopen();  // the postal-code table again
    }
    return {};
}

void BenchTarget::installQuietSeam() {
    QUBRAseam::setScript([](const QUBRAdialogRequest& r) {
        // Other kinds of request get the default answer without a trace on stderr.
        if (r.kind == QUBRAdialogKind::LibraryDialog)
            std::fprintf(stderr, "%s\n%s\n", qPrintable(r.title), qPrintable(r.text));
        return QUBRAdialogAnswer{};
    });
    QUBRAseam::setQuitHook([](int code) { throw QUBRAquitRequested(code); });
}
