// Generates a company of realistic size on either engine; kUsage below says how.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "lib/QUBRAclock.h"
#include "bench/generator/BenchCompanyGenerator.h"
#include "bench/generator/BenchTarget.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

namespace {

// Messages go to stderr, so stdout carries nothing but the text of --help.
void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

const char kUsage[] =
    "Usage:\n"
    "  talvex_gen --engine sqlite --dir FOLDER [--scale S] [--seed N] [--reuse]\n"
    "  talvex_gen --engine mariadb --host HOST [--port N] --db-no NN [--scale S] [--seed N]\n"
    "  talvex_gen --verify --engine sqlite --dir FOLDER | --engine mariadb --host HOST --db-no NN\n"
    "  talvex_gen --check\n"
    "  talvex_gen --help\n"
    "\n"
    "Generates a company of realistic size: partners, products, prices, opening stock\n"
    "and sales slips with their lines.\n"
    "  --engine sqlite|mariadb  where the company is written (default sqlite)\n"
    "  --dir FOLDER             sqlite: the data folder; TALVEX.rsd is written inside it\n"
    "  --host HOST              mariadb: the server; its database qubra_talvex_NN must exist\n"
    "  --port N                 mariadb: the server's port (default 3306)\n"
    "  --db-no NN               mariadb: the company's database number, 1 to 99 (default 1)\n"
    "  --scale S                size, above 0 and at most 5 (default 1: 5,000 partners,\n"
    "                           20,000 products, 200,000 slips with 1,000,000 lines)\n"
    "  --seed N                 seed of the generated data (default 1)\n"
    "  --reuse                  sqlite: keep a company generated before with the same\n"
    "                           scale and seed\n"
    "  --verify                 open the company given as the program opens it and check it\n"
    "  --check                  generate a company of scale 0.01 in a temporary folder and\n"
    "                           check it\n"
    "The server account comes from TALVEX_DB_USER and TALVEX_DB_PASSWORD or from\n"
    "~/.config/talvex/server.conf.\n";

// The stamp beside a local company file that says what it was made from. Raise the
// generator's number whenever what it writes changes, so older companies are not reused.
QString stampText(const BenchTarget& t) {
    // The slip and line counts are worked out from the scale, so a change in either formula makes
    // an older stamp differ even when the generator's number stays the same.
    return QStringLiteral("generator=6 scale=%1 seed=%2 slips=%3 lines=%4\n")
        .arg(t.scale)
        .arg(t.seed)
        .arg(BenchCompanyGenerator::slipsFor(t.scale))
        .arg(BenchCompanyGenerator::linesFor(t.scale));
}

// The name is joined straight onto the folder, so dir has to end with a slash.
QString stampPath(const BenchTarget& t) {
    return t.dir + QStringLiteral("generated.txt");
}

// The whole text must be equal, so another scale, seed or generator number refuses reuse. A stamp
// that can't be opened counts as no match, and so does a stamp whose company file is gone.
bool stampMatches(const BenchTarget& t) {
    QFile f(stampPath(t));
    return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()) == stampText(t) &&
           QFile::exists(t.dir + QStringLiteral("TALVEX.rsd"));
}

// Writes the company, closes the database and, for a local company, leaves the stamp that
// stampMatches() reads on a later run. Returns 0 on success and 1 when opening or generating
// fails.
int generate(const BenchTarget& target) {
    QElapsedTimer clock;
    clock.start();
    // The old stamp goes before anything is written. A run that fails or is broken off then leaves
    // no stamp, and --reuse can't take a half-written company for a finished one.
    if (target.engine == BenchTarget::Engine::Sqlite) QFile::remove(stampPath(target));
    const QString error = target.open(true);
    if (!error.isEmpty()) {
        say(error);
        return 1;
    }
    BenchCompanyGenerator generator(target.scale, target.seed);
    // Each step is reported with the seconds since the start, which include the time taken to open
    // the database.
    const bool ok = generator.generate([&](const QString& step) {
        say(QStringLiteral("%1 s  %2").arg(clock.elapsed() / 1000.0, 7, 'f', 1).arg(step));
    });
    // Closed before the result is looked at, so that success and failure both leave the database
    // closed. The counts below come from the generator and need no open database.
    QUBRA_SYS_DBclose();
    if (!ok) {
        say(QStringLiteral("generation failed"));
        return 1;
    }
    const auto& c = generator.counts();
    say(QStringLiteral(
            "%1: %2 partners, %3 products, %4 prices, %5 opening stock rows, %6 slips, %7 lines in %8 s")
            .arg(target.engineName())
            .arg(c.customers)
            .arg(c.products)
            .arg(c.prices)
            .arg(c.openingStock)
            .arg(c.slips)
            .arg(c.lines)
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    // Written last, when the company is complete and closed. If the stamp can't be written the run
    // still succeeds; the company is just not reused next time.
    if (target.engine == BenchTarget::Engine::Sqlite) {
        QFile f(stampPath(target));
        if (f.open(QIODevice::WriteOnly)) f.write(stampText(target).toUtf8());
    }
    return 0;
}

// Opens the company as the program opens it and checks its keys; 0 when it passes.
int verify(const BenchTarget& target, qint64 expectedLines) {
    if (const QString error = target.open(false); !error.isEmpty()) {
        say(error);
        return 1;
    }
    // Faults are collected rather than returned at the first one, so a single run reports the key
    // faults and the line count together.
    QStringList faults = BenchCompanyGenerator::checkKeys();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLmeisai"));
    // A result without exactly one row is also reported as a line count fault, and the value is
    // then not read.
    if (rs.RecordCount() != 1 || rs.IdxField(1).IntegerValue() != expectedLines)
        faults << QStringLiteral("line count");
    QUBRA_SYS_DBclose();
    for (const QString& f : faults) say(QStringLiteral("fault: ") + f);
    say(faults.isEmpty() ? QStringLiteral("company check passed") : QStringLiteral("company check failed"));
    return faults.isEmpty() ? 0 : 1;
}

// The check of the taxes itself: one sale's stored tax changed by 3 yen is found, and
// only that one; 0 when it is.
int findsChangedTax(const BenchTarget& target) {
    if (const QString error = target.open(false); !error.isEmpty()) {
        say(error);
        return 1;
    }
    // The sale with the lowest U_CODE is taken, so the same company gives the same slip each time.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select min(U_CODE) from TBLhead where Dcat=%1").arg(qint32(SlipKind::Sale)));
    // 0 stands for no sale found; the update below is then skipped.
    const qint64 sale = rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : 0;
    const bool changed =
        sale > 0 &&
        QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLhead set price2=price2+3 where U_CODE=%1").arg(sale))
            .ok();
    // -1 tells a change that could not be made from a search that found nothing (0). Exactly 1
    // passes: 2 or more would mean that slips nobody changed are reported as well.
    const qint64 found = changed ? BenchCompanyGenerator::slipsWithOtherTax() : -1;
    QUBRA_SYS_DBclose();
    if (found == 1) {
        say(QStringLiteral("a changed tax is found"));
        return 0;
    }
    say(QStringLiteral("fault: a sale with a changed tax was not found (%1 found)").arg(found));
    return 1;
}

// Generates, verifies and then damages a small company, stopping at the first step that fails. The
// tax test comes last because it alters a stored slip. The temporary folder is deleted with dir on
// return, so dir must outlive all three steps.
int check() {
    QTemporaryDir dir;
    BenchTarget target;
    target.dir = dir.path() + u'/';
    target.scale = 0.01;
    target.seed = 7;
    if (generate(target) != 0) return 1;
    if (verify(target, BenchCompanyGenerator::linesFor(target.scale)) != 0) return 1;
    return findsChangedTax(target);
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before the application object exists, so it needs neither a display nor
    // valid options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QUBRAfixLocalTimeZone();
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchTarget::installQuietSeam();
    // --check wins over the remaining options, which are not even parsed: it brings its own
    // folder, scale and seed.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) return check();
    bool reuse = false;
    bool verifyOnly = false;
    // Both flags are gathered before anything acts on them, so their place on the command line
    // doesn't matter.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reuse") == 0) reuse = true;
        if (std::strcmp(argv[i], "--verify") == 0) verifyOnly = true;
    }
    BenchTarget target;
    // Bad options end with 2, while a failed generation or check ends with 1, so a script can tell
    // them apart.
    const QString error = target.takeOptions(argc, argv);
    if (!error.isEmpty()) {
        say(error);
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The expected line count follows from the target's scale, so a company made with another
    // --scale than the one in force here fails on its line count.
    if (verifyOnly && !target.privateServer())
        return verify(target, BenchCompanyGenerator::linesFor(target.scale));
    if (target.privateServer()) {
        say(QStringLiteral(
            "--engine mariadb needs --host (the benchmarks start a private server themselves)"));
        return 2;
    }
    // Only a local company has a stamp; on MariaDB --reuse has no effect and the company is
    // generated.
    if (reuse && target.engine == BenchTarget::Engine::Sqlite && stampMatches(target)) {
        say(QStringLiteral("reusing ") + target.dir + QStringLiteral("TALVEX.rsd (") +
            stampText(target).trimmed() + u')');
        return 0;
    }
    return generate(target);
}
