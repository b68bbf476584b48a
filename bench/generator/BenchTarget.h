#pragma once

#include <QString>

// Where a generated company lives and how big it is, as given on the command line
// of the generator and of the benchmarks, and how the library opens it. Nothing
// here reads or writes the user's settings folder: the library is pointed at the
// folder or server database directly.
class BenchTarget {
public:
    enum class Engine { Sqlite, MariaDb };

    Engine engine = Engine::Sqlite;
    QString dir;   // SQLite: the folder that holds TALVEX.rsd
    QString host;  // MariaDB: the server; empty starts a private server in a temporary folder
    int dbNo = 1;  // MariaDB: the company's database number (qubra_talvex_NN)
    double scale = 1.0;
    quint64 seed = 1;

    // Takes the options it knows out of argv, "--name=value" or "--name value":
    // --engine sqlite|mariadb, --dir, --host, --port, --db-no, --scale, --seed.
    // Returns an error text, empty when all is well.
    QString takeOptions(int& argc, char** argv);

    QString engineName() const;
    bool privateServer() const { return engine == Engine::MariaDb && host.isEmpty(); }

    // Points the library at the company and opens it. With `fresh` the company is
    // emptied first: the local file removed, the server database created again (on
    // a private server) or its tables dropped (on a given one). Returns an error
    // text, empty on success. The quit hook and dialog script must be installed.
    QString open(bool fresh) const;

    // An empty scratch company on the same engine for benchmarks that bring their
    // own data: a local file in `tempDir`, or database number 98 on the server.
    QString openScratch(const QString& tempDir) const;

    // Installs a dialog script that prints notices to stderr and a quit hook that
    // throws, so a fatal path ends the command with a message instead of a window.
    static void installQuietSeam();

private:
    QString openServer(int number, bool fresh) const;
};
