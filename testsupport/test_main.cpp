// The main of every test binary: a private home folder, an offscreen application,
// a quit hook that ends the test's call instead of the process, a programming error
// that throws (so the test reaching it fails), a dialog no test
// expects failing that test at once, the skipped tests written down for the ctest
// run, and the MariaDB and print servers (if a test started one) stopped at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "editions/EditionHooks.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAstatementWatch.h"
#include "testsupport/CupsServer.h"
#include "testsupport/DialogScript.h"
#include "testsupport/MariaDbServer.h"

namespace {

// The mouse's buttons released, as a person's hand leaves them between two tests: QtTest's
// double click on a widget leaves its button held, for itself and for the application, and
// the next test's mouse moves would drag.
void releaseTheMouse() {
    struct Nobody : QWidget {
        void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    };
    const Qt::MouseButtons held = QGuiApplication::mouseButtons() | QTestPrivate::qtestMouseButtons;
    if (held == Qt::NoButton) return;
    Nobody nobody;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & button) QTest::mouseRelease(&nobody, button);
}

// Each test starts with the default dialog answerer, whatever the last test left on the seam,
// and with the mouse released.
class DefaultDialogs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        DialogScript::installDefault();
        releaseTheMouse();
    }
};

// GoogleTest counts a skip as a pass; the ctest run reads this file (named by
// TALVEX_SKIPPED_TESTS) to show which tests did not run, and why.
class SkippedTests : public ::testing::EmptyTestEventListener {
public:
    explicit SkippedTests(QString file) : file_(std::move(file)) {}

    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult& result = *info.result();
        if (!result.Skipped()) return;
        QString reason = QStringLiteral("(no reason given)");
        for (int i = 0; i < result.total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result.GetTestPartResult(i);
            const QString message = QString::fromUtf8(part.message()).simplified();
            if (part.skipped() && !message.isEmpty()) reason = message;
        }
        lines_ << QStringLiteral("%1.%2: %3")
                      .arg(QString::fromUtf8(info.test_suite_name()), QString::fromUtf8(info.name()), reason);
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (file_.isEmpty() || lines_.isEmpty()) return;
        QDir().mkpath(QFileInfo(file_).absolutePath());
        QFile out(file_);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        out.write((lines_.join(u'\n') + u'\n').toUtf8());
    }

private:
    QString file_;
    QStringList lines_;
};

}  // namespace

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
    // No test reaches the machine's print server; a test that needs one starts its own here.
    qputenv("CUPS_SERVER", h + "/cups.sock");
    qunsetenv("TALVEX_DB_USER");
    qunsetenv("TALVEX_DB_PASSWORD");
    qunsetenv("TALVEX_DB_PORT");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    QUBRAseam::setQuitHook([](int code) { throw QUBRAquitRequested(code); });
    QUBRAseam::setProgrammingErrorHook([](const QString& what) { throw QUBRAprogrammingError(what); });
    DialogScript::installDefault();
    installEditionHooks(builtEditions());

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new DefaultDialogs);
    listeners.Append(new SkippedTests(qEnvironmentVariable("TALVEX_SKIPPED_TESTS")));
    const int result = RUN_ALL_TESTS();
    // The run's own threads end before its servers stop and the database layer goes; one left
    // waiting on a server that does not answer fails the run, which ends without the teardown.
    const bool joined = QUBRAserverSession::endRun();
    MariaDbServer::stopIfRunning();
    CupsServer::stopIfRunning();
    if (!joined) {
        std::fflush(nullptr);
        std::_Exit(result ? result : 1);
    }
    return result;
}
