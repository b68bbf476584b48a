// The main of every test binary: a private home folder, an offscreen application,
// a quit hook that ends the test's call instead of the process, and the MariaDB
// server (if a test started one) stopped at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAseam.h"
#include "testsupport/MariaDbServer.h"

int main(int argc, char** argv) {
    QUBRAfixLocalTimeZone();
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/talvex-home-XXXXXX"));
    if (!home.isValid()) return 2;
    const QByteArray h = home.path().toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", h + "/.run");
    QDir().mkpath(home.path() + QStringLiteral("/.run"));
    QFile::setPermissions(home.path() + QStringLiteral("/.run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("TALVEX_DB_USER");
    qunsetenv("TALVEX_DB_PASSWORD");
    qunsetenv("TALVEX_DB_PORT");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    QUBRAseam::setQuitHook([](int code) { throw QUBRAquitRequested(code); });

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    MariaDbServer::stopIfRunning();
    return result;
}
