// A window that goes while it has the keyboard hands it on before the window system unmaps
// it, to the window that takes the keys next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "lib/QUBRAkeyboardHandOver.h"
#include "testsupport/HiddenWindows.h"
#include "testsupport/ServerPrograms.h"

namespace {

struct HandedOver {
    QWidget* to = nullptr;
    QWidget* going = nullptr;
    bool goingStillShown = false;  // the going window's native window not yet hidden
};

class KeyboardHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUBRAkeyboardHandOver::install();
        QUBRAkeyboardHandOver::setSink([this](QWidget* to, QWidget* going) {
            handed_.push_back({to, going, !hiddenNow_.hidden(going)});
        });
    }
    void TearDown() override {
        QUBRAkeyboardHandOver::setSink({});
        windows_.clear();
    }
    QWidget* window(bool modal) {
        auto w = std::make_unique<QWidget>();
        w->setWindowFlag(modal ? Qt::Dialog : Qt::Window);
        if (modal) w->setWindowModality(Qt::ApplicationModal);
        w->resize(200, 100);
        windows_.push_back(std::move(w));
        return windows_.back().get();
    }
    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    HiddenWindows hiddenNow_;
    std::vector<HandedOver> handed_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(KeyboardHandOverTest, AWindowGoingWithTheKeysHandsThemOnBeforeItIsHidden) {
    QWidget* screen = window(false);
    QWidget* tender = window(true);
    QWidget* question = window(true);
    activate(screen);
    activate(tender);
    activate(question);

    // A question over a modal window gives the keys back to that window, which gives them to
    // the screen; each while its own window is still shown.
    question->hide();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].to, tender);
    EXPECT_EQ(handed_[0].going, question);
    EXPECT_TRUE(handed_[0].goingStillShown);
    activate(handed_[0].to);  // as the window system then does
    tender->hide();
    ASSERT_EQ(handed_.size(), 2u);
    EXPECT_EQ(handed_[1].to, screen);
    EXPECT_TRUE(handed_[1].goingStillShown);
}

// On a loaded machine the toolkit may tell a window's activation only once it has gone: the keys
// stay with the window they were handed to, which hands them on in its turn as it goes.
TEST_F(KeyboardHandOverTest, AnActivationToldOnceTheWindowHasGoneLeavesTheKeysWhereTheyWereHanded) {
    QWidget* screen = window(false);
    QWidget* tender = window(true);
    QWidget* dialog = window(true);
    activate(screen);
    activate(tender);
    activate(dialog);
    dialog->hide();
    ASSERT_EQ(handed_.size(), 1u);
    ASSERT_EQ(handed_[0].to, tender);
    QEvent late(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog, &late);
    tender->hide();
    ASSERT_EQ(handed_.size(), 2u) << "the window handed the keys went without handing them on";
    EXPECT_EQ(handed_[1].going, tender);
    EXPECT_EQ(handed_[1].to, screen);
}

TEST_F(KeyboardHandOverTest, AWindowWithoutTheKeysOrLeftForAnotherHandsNothing) {
    QWidget* screen = window(false);
    QWidget* report = window(false);
    QWidget* list = window(false);
    activate(screen);
    activate(report);
    activate(list);
    // Hidden while another window has the keys.
    report->hide();
    // Left for another window, and minimized: it stays.
    activate(screen);
    list->showMinimized();
    EXPECT_TRUE(handed_.empty());
    // A window whose earlier window has gone meanwhile hands the keys to the one before that.
    activate(list);
    list->hide();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].to, screen);
}

#if defined(TALVEX_HANDOVER_WORKER)
// An X server of its own on a free display (the server picks it), with a window manager.
class XServer {
public:
    XServer(const QString& xvfb, const QString& wm) {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), home_.path());
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env_.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        server_.setProcessEnvironment(env_);
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(10000)) number += server_.readAllStandardOutput();
        if (!number.contains('\n')) {
            error_ = "Xvfb named no display: " + server_.readAllStandardError().toStdString();
            return;
        }
        env_.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
        wm_.setProcessEnvironment(env_);
        wm_.start(wm, {QStringLiteral("--sm-disable")});
        if (!wm_.waitForStarted(10000)) error_ = "openbox did not start";
    }
    ~XServer() {
        for (QProcess* p : {&wm_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    const std::string& error() const { return error_; }
    // The environment of a program shown on this server.
    QProcessEnvironment environment() const {
        QProcessEnvironment e = env_;
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The keyboard library reads its keymap's names with strndup from buffers that are not
        // terminated, which the sanitizer's strict string checks take for an overflow.
        if (e.contains(QStringLiteral("ASAN_OPTIONS")))
            e.insert(QStringLiteral("ASAN_OPTIONS"),
                     e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        return e;
    }

private:
    QTemporaryDir home_;
    QProcessEnvironment env_;
    QProcess server_;
    QProcess wm_;
    std::string error_;
};

// On a real X server with a window manager: a key the server had sent a window that went, before
// the toolkit destroyed it, reaches the window that takes the keys next.
TEST(KeyboardHandOverOnX, AKeySentAWindowThatWentReachesTheNextWindow) {
    const QString xvfb = serverProgram(QStringLiteral("Xvfb"));
    const QString wm = serverProgram(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || wm.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh installs them)";
    const XServer x(xvfb, wm);
    ASSERT_TRUE(x.error().empty()) << x.error();
    QProcess worker;
    worker.setProcessEnvironment(x.environment());
    worker.start(QStringLiteral(TALVEX_HANDOVER_WORKER), {});
    ASSERT_TRUE(worker.waitForFinished(60000)) << "the worker never ended";
    const QString out = QString::fromUtf8(worker.readAllStandardOutput());
    EXPECT_TRUE(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0)
        << "exit " << worker.exitCode() << ": " << out.toStdString() << worker.readAllStandardError().toStdString();
    EXPECT_EQ(out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("a key sent a window that went, read after it: ok")}));
}
#endif

}  // namespace
