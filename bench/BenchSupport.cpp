#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "bench/generator/BenchCompanyGenerator.h"
#include "bench/generator/BenchTarget.h"
#include "lib/QUBRAdb.h"
#include "testsupport/MariaDbServer.h"

namespace {
std::unique_ptr<QTemporaryDir> dir;
BenchTarget target;
bool haveCompany = false;
bool companyOpen = false;
}  // namespace

QString benchConfigure(int& argc, char** argv) {
    BenchTarget::installQuietSeam();
    const bool named = [&] {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]).startsWith("--dir") || QByteArray(argv[i]).startsWith("--engine"))
                return true;
        return false;
    }();
    if (!named) return {};  // no generated company: only the benchmarks with data of their own run
    if (QString error = target.takeOptions(argc, argv); !error.isEmpty()) return error;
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
    if (companyOpen && QUBRAdbIsOpen()) return true;
    benchCloseCompany();
    companyOpen = target.open(false).isEmpty();
    return companyOpen;
}

void benchOpenLocalCompany() {
    benchCloseCompany();
    dir = std::make_unique<QTemporaryDir>();
    target.openScratch(dir->path());
}

void benchCloseCompany() {
    QUBRA_SYS_DBclose();
    companyOpen = false;
    dir.reset();
}

void benchShutdown() {
    benchCloseCompany();
    MariaDbServer::stopIfRunning();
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
    out.flush();
}

void benchRequire(const QUBRAresult& result) {
    if (result.ok()) return;
    qFatal("benchmark set-up failed: %s -- %s", qPrintable(result.statement()), qPrintable(result.message()));
}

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
