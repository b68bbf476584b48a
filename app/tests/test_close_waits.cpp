// The main window's close (切替, 終了) while its ledger passes' thread is busy: it says what it
// waits for from the first second, and a pass held by a server gone silent is given up in the
// time any statement of the window would be.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>
#include <optional>

#include "app/WmainMenu.h"
#include "app/tests/ShellTest.h"
#include "data/DMSTcust.h"
#include "data/DMSTprod.h"
#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTprod.h"
#include "ledger/LedgerPass.h"
#include "ledger/LedgerSlices.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwindowWait.h"
#include "testsupport/EnvScope.h"
#include "testsupport/LogLines.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/SlowRelay.h"
#include "testsupport/TablesHeld.h"
#include "testsupport/WaitInput.h"

namespace {

const QString kServerWait = QStringLiteral("データベースサーバーの応答を待っています");
const QString kGivenUp =
    QStringLiteral("データベースサーバーが応答しないため，元帳の再計算を途中でやめました。");
const QString kStopping = QStringLiteral("元帳の再計算を区切りのところで止めています。");

// The lines shown over the main window, each with when it was first seen (ms after start()).
class LinesSeen {
public:
    explicit LinesSeen(const QPointer<WmainMenu>& window) : window_(window) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    }
    void start() {
        clock_.start();
        poll_.start(20);
    }
    void stop() { poll_.stop(); }
    // When a line holding `text` was first seen (any line: an empty one), -1 if never.
    qint64 firstMs(const QString& text) const {
        for (const auto& [ms, line] : seen_)
            if (line.contains(text)) return ms;
        return -1;
    }
    QStringList lines() const {
        QStringList out;
        for (const auto& [ms, line] : seen_) out << QStringLiteral("%1 ms: %2").arg(ms).arg(line);
        return out;
    }
    // The first line whose count says more than what was left of `boundMs` when it was seen
    // (a second's slack: counts are whole seconds), empty when there is none.
    QString countPastBound(qint64 boundMs) const {
        for (const auto& [ms, seconds] : counts())
            if (seconds * 1000 > boundMs - ms + 1000)
                return QStringLiteral("%1 ms: （あと %2 秒）").arg(ms).arg(seconds);
        return {};
    }
    // Where the line stopped saying one thing at a time, empty when it never did: a count said
    // that went up again, or said again after the close's own words had taken its place (they
    // take it once, when the server answers).
    QString notOneThingAtATime() const {
        static const QRegularExpression count(QStringLiteral("（あと (\\d+) 秒）"));
        int last = -1;
        bool gaveWay = false;
        for (const auto& [ms, line] : seen_) {
            if (line.contains(kStopping)) gaveWay = gaveWay || last >= 0;
            const QRegularExpressionMatch m = count.match(line);
            if (!m.hasMatch()) continue;
            const int seconds = m.captured(1).toInt();
            if (gaveWay) return QStringLiteral("%1 ms: a count again after the close's words").arg(ms);
            if (last >= 0 && seconds > last) return QStringLiteral("%1 ms: the count gone up").arg(ms);
            last = seconds;
        }
        return {};
    }
    // The counts said ("（あと N 秒）"), each with when it was seen.
    QList<std::pair<qint64, int>> counts() const {
        static const QRegularExpression count(QStringLiteral("（あと (\\d+) 秒）"));
        QList<std::pair<qint64, int>> out;
        for (const auto& [ms, line] : seen_)
            if (const QRegularExpressionMatch m = count.match(line); m.hasMatch())
                out.append({ms, m.captured(1).toInt()});
        return out;
    }
    // The highest count said ("（あと N 秒）").
    int highestCount() const {
        int highest = -1;
        for (const auto& [ms, seconds] : counts()) highest = qMax(highest, seconds);
        return highest;
    }

private:
    void look() {
        if (!window_) return;
        for (const QLabel* label : window_->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QString text = label->text();
            if (!text.contains(kServerWait) && !text.contains(kStopping) &&
                text != QUBRAwindowWait::closeRefusedText())
                continue;
            if (seen_.isEmpty() || seen_.last().second != text) seen_.append({clock_.elapsed(), text});
        }
    }
    QPointer<WmainMenu> window_;
    QTimer poll_;
    QElapsedTimer clock_;
    QList<std::pair<qint64, QString>> seen_;
};

// Steps run one after another from within whatever wait the window's thread is in, as the
// window system's events are: each posted again (and again) until its condition holds, then
// done. Timers are held by a wait that holds the connection; posted events are not.
class StepsWithinAWait : public QObject {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    explicit StepsWithinAWait(std::vector<Step> steps) : steps_(std::move(steps)) {}
    void start() { post(); }
    // Ends the steps left (the wait they were for is over).
    void end() { ended_ = true; }
    bool done() const { return next_ == steps_.size(); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (ended_ || done()) return true;
        if (steps_[next_].ready()) {
            steps_[next_].act();
            ++next_;
        } else {
            QThread::msleep(2);
        }
        post();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool ended_ = false;
};

// A server company opened through a relay, which can leave a connection's statement without
// an answer and the server without a greeting for new connections.
class CloseWaitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MariaDbServer& server = MariaDbServer::instance();
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        relay_ = std::make_unique<SlowRelay>(server.port(), 0);
        ASSERT_NE(relay_->port(), 0);
        port_ = std::make_unique<EnvScope>(
            std::initializer_list<std::pair<const char*, std::optional<QByteArray>>>{
                {"TALVEX_DB_PORT", QByteArray::number(relay_->port())}});
        ASSERT_TRUE(server.recreateDatabase(QStringLiteral("qubra_talvex_03")));
        writeList("1\t東京商事\t127.0.0.1\t1\t3\n");
        QFile defaults(settingsFolder() + QStringLiteral("_def01.dat"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("2\n3\n2023\n4\n5\n");
        QUBRAstatementWatch::setSilenceSeconds(1);
        QUBRAstatementWatch::setGreetingSeconds(kGreetingSeconds);
    }
    void TearDown() override {
        ShellTest::TearDown();
        QUBRAstatementWatch::setGreetingSeconds(60);
        port_.reset();
        relay_.reset();
    }

    // The company open, its passes idle, each pass's thread connected.
    void startUp() {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        app_->Event_Open();
        main_ = app_->WINmainMenu;
        ASSERT_TRUE(main_);
        main_->Timer1->stop();
        for (QUBRAjobRunner* pass : main_->ledgerPassRunners()) {
            pass->wait();
            pass->waitForFinished();
            ASSERT_TRUE(pass->start([](QUBRAjobContext&) {
                return QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok()
                           ? QUBRAresult()
                           : QUBRAresult::failure(QString(), QStringLiteral("not connected"));
            }));
            pass->wait();
            pass->waitForFinished();
        }
    }

    // Where a pass's statement waits: on the pass's own thread, or on a thread of a slice of
    // its rebuild (LedgerSlices), which works on a connection of its own; or on the pass's
    // thread, sent a while after the close asked the pass to stop (a step under way then); or on
    // a read of the pass on a connection of its own (LedgerSlices::readAside) that the pass's
    // thread waits for, going on with its own statements once it ends.
    enum class Holder { PassThread, Slice, SentLate, Aside };

    // A thread of the pass of `runner` sends a statement the server leaves without an answer,
    // and the server greets no new connection: silent. `inHand`: the pass holds ledgers to
    // rebuild (its progress says so), else it is still looking for marked rows.
    void holdThePassInAStatement(QUBRAjobRunner* runner, Holder holder = Holder::PassThread,
                                 bool inHand = true) {
        relay_->holdAnswersAt("talvex_held_pass", holder == Holder::SentLate ? 2 : 1);
        // The slice's connection made while the server still greets, as at a rebuild's start.
        auto connected = std::make_shared<std::atomic<bool>>(holder == Holder::PassThread);
        auto silent = std::make_shared<std::atomic<bool>>(false);
        const auto held = [connected, silent] {
            const QUBRAsilenceErrors quiet;
            if (!*connected) {
                (void)QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok();
                *connected = true;
                while (!*silent) QThread::msleep(5);
            }
            // A select with values first, prepared and kept on the connection, as a pass's are.
            (void)QUBRA_SYS_DBsqlSelectP(QStringLiteral("select ?"), {1}).ok();
            if (QUBRA_SYS_DBsqlSelect(QStringLiteral("select 'talvex_held_pass'")).ok()) return QUBRAresult();
            // Given up: as a pass does then, its marks put back, stamped by the server's clock.
            MSTcust rows;
            (void)MSTdirtyMark::lowerWithin(rows, {1}, QStringLiteral("1902-01-01"));
            return QUBRAresult::failure(QString(), QStringLiteral("given up"));
        };
        ASSERT_TRUE(runner->start([holder, held, inHand](QUBRAjobContext& context) {
            if (inHand) context.setProgress(0, 3);
            if (holder == Holder::PassThread) return held();
            if (holder == Holder::Aside) {
                std::future<QHash<qint32, qint64>> aside = LedgerSlices::readAside([held] {
                    (void)held();
                    return QHash<qint32, qint64>();
                });
                aside.wait();
                const QUBRAsilenceErrors quiet;
                return QUBRA_SYS_DBsqlSelect(QStringLiteral("select now()")).ok()
                           ? QUBRAresult()
                           : QUBRAresult::failure(QString(), QStringLiteral("given up"));
            }
            if (holder == Holder::SentLate) {
                // Beside it, a read of the pass on a connection of its own waits from before the
                // press (as the other side's statement, or a wide batch's read of its codes, may).
                std::future<QHash<qint32, qint64>> aside = LedgerSlices::readAside([held] {
                    (void)held();
                    return QHash<qint32, qint64>();
                });
                while (!context.stopRequested()) QThread::msleep(5);
                QThread::msleep(1500);
                const QUBRAresult late = held();
                aside.wait();
                return late;
            }
            // Two slices: the pass's thread has the first, and nothing to send.
            const Qt::HANDLE pass = QThread::currentThreadId();
            return LedgerSlices::run({1, 2}, {}, 1, 2, [pass, held](const QList<qint32>&, const LedgerTurn&) {
                return QThread::currentThreadId() == pass ? QUBRAresult() : held();
            });
        }));
        const bool slice = QTest::qWaitFor([&] { return connected->load(); }, 10000);
        relay_->setUnreachable(true);
        *silent = true;
        ASSERT_TRUE(slice) << "the slice never connected";
        // Sent and waiting on the server by the time the person closes.
        QThread::msleep(300);
    }

    // The next case on a company of its own: the last case's main window and company gone.
    void startAfresh() {
        if (app_->WINmainMenu) delete app_->WINmainMenu.data();
        QUBRA_SYS_DBclose();
        relay_->setUnreachable(false);
        ASSERT_TRUE(MariaDbServer::instance().recreateDatabase(QStringLiteral("qubra_talvex_03")));
    }

    // 切替 (quit false) or 終了 pressed on the main window while the server is silent, the lines
    // shown meanwhile noted in `lines`; 切替's selection chooses this company again, the server
    // back by then. How long the press took: its close.
    qint64 closeInTheOutage(bool quit, ModalSteps& steps, LinesSeen& lines) {
        if (!quit)
            steps.inSelect("the company chosen again, the server back", [this](WcompanySelect& w) {
                EXPECT_FALSE(QUBRAdbIsOpen());
                relay_->setUnreachable(false);
                QTest::keyClick(w.LBlist, Qt::Key_Return);
            });
        lines.start();
        QElapsedTimer took;
        took.start();
        try {
            QTest::mouseClick(quit ? main_->PBquit : main_->PBchangeCompany, Qt::LeftButton);
        } catch (const QUBRAquitRequested& quit) {
            ADD_FAILURE() << "the program ended, code " << quit.code;
        }
        lines.stop();
        return took.elapsed();
    }

    // 切替 pressed on the main window, its selection's steps answered: the next company's main
    // window reaches the end of its start within `ms`, and the program goes on.
    void switchUntilTheNextCompanyIsOpen(const ModalSteps& steps, const DialogScript& dialogs, int ms) {
        const QPointer<WmainMenu> first = main_;
        try {
            QTest::mouseClick(first->PBchangeCompany, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return steps.done() && app_->WINmainMenu && app_->WINmainMenu != first.data() &&
                           app_->WINmainMenu->FLGnotInStartUp;
                },
                ms));
        } catch (const QUBRAquitRequested& quit) {
            FAIL() << "the program ended, code " << quit.code << ": "
                   << (dialogs.shown().isEmpty() ? std::string() : dialogs.shown().last().text.toStdString());
        }
    }

    static constexpr int kGreetingSeconds = 3;
    // The close's one bound in an outage, from the press: the window's silence, then a greeting's time.
    static constexpr int kCloseBoundMs = (1 + kGreetingSeconds) * 1000;
    std::unique_ptr<SlowRelay> relay_;
    std::unique_ptr<EnvScope> port_;
    QPointer<WmainMenu> main_;
};

// 切替 and 終了 with the pass held: the wait's line within a second, counted down to no more than
// the window's bound (its silence, then a greeting's time), the box saying the pass was given
// up where it had ledgers in hand (none where it was still looking for them), then the next
// company's selection (切替) or the end (終了), the program alive throughout, and nothing said on
// the log of the connections let go of.
TEST_F(CloseWaitTest, APassHeldByASilentServerIsGivenUpAsAStatementOfTheWindowWouldBe) {
    const LogLines log({QStringLiteral("QMYSQLResult::cleanup"), QStringLiteral("removeDatabase")});
    enum class Press { Switch, Quit };
    const struct {
        Holder holder;
        Press press;
        bool inHand;
    } cases[] = {{Holder::PassThread, Press::Switch, true}, {Holder::PassThread, Press::Switch, false},
                 {Holder::PassThread, Press::Quit, true},   {Holder::Slice, Press::Switch, true},
                 {Holder::Slice, Press::Quit, true},        {Holder::SentLate, Press::Switch, true},
                 {Holder::SentLate, Press::Quit, true},     {Holder::Aside, Press::Quit, true}};
    // Each case for the pass of each side, as many as the main window runs (known once it is up).
    int sides = 1;
    bool firstCase = true;
    for (int i = 0; i < sides * int(std::size(cases)); ++i) {
        const auto& c = cases[i % std::size(cases)];
        const int side = i / int(std::size(cases));
        const Press press = c.press;
        SCOPED_TRACE(side == 0 ? "the accounts pass" : "the stock pass");
        SCOPED_TRACE(c.holder == Holder::PassThread ? "the pass's thread"
                     : c.holder == Holder::Slice    ? "a slice's thread"
                     : c.holder == Holder::Aside    ? "a read beside the pass's thread"
                                                    : "the pass's thread, sent after the press");
        SCOPED_TRACE(press == Press::Switch ? "切替" : "終了");
        SCOPED_TRACE(c.inHand ? "ledgers in hand" : "no ledger in hand");
        if (!firstCase) {
            // A fresh start for each further case.
            if (app_->WINmainMenu) delete app_->WINmainMenu.data();
            QUBRA_SYS_DBclose();
        }
        firstCase = false;
        startUp();
        sides = int(main_->ledgerPassRunners().size());
        QUBRAjobRunner* const pass = main_->ledgerPassRunners().at(side);
        holdThePassInAStatement(pass, c.holder, c.inHand);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        ModalSteps steps;
        const QPointer<WmainMenu> first = main_;
        LinesSeen lines(first);
        const qint64 took = closeInTheOutage(press == Press::Quit, steps, lines);
        // Its bound, and a look-up's shortest wait and a second more for a loaded machine.
        EXPECT_LE(took, kCloseBoundMs + 2000) << lines.lines().join(u'\n').toStdString();
        EXPECT_EQ(lines.countPastBound(kCloseBoundMs), QString()) << lines.lines().join(u'\n').toStdString();
        EXPECT_EQ(lines.notOneThingAtATime(), QString()) << lines.lines().join(u'\n').toStdString();
        const qint64 line = lines.firstMs(kServerWait);
        EXPECT_GE(line, 0) << lines.lines().join(u'\n').toStdString();
        EXPECT_LE(line, 1000) << lines.lines().join(u'\n').toStdString();
        EXPECT_GE(lines.highestCount(), 1);
        EXPECT_LE(lines.highestCount(), 1 + kGreetingSeconds) << lines.lines().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.wasShown(kGivenUp), c.inHand);
        EXPECT_FALSE(pass->running());
        relay_->setUnreachable(false);
        if (press == Press::Switch) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return anotherMainWindowReady(first); }, 15000));
            EXPECT_TRUE(steps.done());
            EXPECT_TRUE(QUBRAdbIsOpen());
            EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
        } else {
            EXPECT_FALSE(QUBRAdbIsOpen());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }));
        }
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

// 切替, 終了 and × on the main window while another window of the company waits behind it, on a
// statement whose answer the server loses on the way: 切替 is refused as any press during a wait
// is (that window is open), and the window that holds it comes to the front at once, with the
// line that says what it waits for (the main window adds nothing of its own), the company staying
// open; 終了 and × are taken: the same window comes forward, the statement ends with the close
// (not read again, nothing told of it), and the close is carried out once the wait is over, the
// list closed first.
TEST_F(CloseWaitTest, APressOnTheMainWindowHeldByAWaitBehindItBringsThatWaitToTheFront) {
    const auto lineOver = [](const QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(kServerWait)) return true;
        return false;
    };
    enum class Press { Switch, Quit, CloseBox };
    bool first = true;
    for (const Press press : {Press::Switch, Press::Quit, Press::CloseBox}) {
        SCOPED_TRACE(press == Press::Switch ? "切替" : press == Press::Quit ? "終了" : "×");
        if (!first) startAfresh();
        first = false;
        startUp();
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QTest::mouseClick(main_->PBprodList, Qt::LeftButton);
        const QPointer<QWidget> list = app_->openCompanyWindow();
        ASSERT_TRUE(list);
        const QPointer<WmainMenu> main = main_;
        QApplication::setActiveWindow(list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }));
        relay_->holdAnswersAt("talvex_held_list", 1);
        bool pressed = false;
        bool inFront = false;
        bool lineShown = false;
        StepsWithinAWait steps({
            // The list's wait says itself; the person then brings the main window in front (the
            // window manager does so at the first click on it) ...
            {[&] { return lineOver(list); }, [&] { QApplication::setActiveWindow(main); }},
            // ... and presses there.
            {[&] { return QApplication::activeWindow() == main.data(); },
             [&] {
                 if (press == Press::CloseBox)
                     postCloseRequest(main);
                 else
                     postClick(press == Press::Switch ? main->PBchangeCompany : main->PBquit);
                 pressed = true;
             }},
            // What the press showed: the window that waits, in front, with its line.
            {[&] { return pressed && QApplication::activeWindow() == list.data(); },
             [&] {
                 inFront = true;
                 lineShown = lineOver(list);
             }},
        });
        steps.start();
        QUBRArecordSet read;
        try {
            read = QUBRA_SYS_DBsqlSelect(QStringLiteral("select 'talvex_held_list'"));
        } catch (const QUBRAquitRequested& quit) {
            FAIL() << "the program ended, code " << quit.code;
        }
        steps.end();
        EXPECT_TRUE(pressed) << "the wait never said itself";
        EXPECT_TRUE(inFront) << "the window holding the press stayed behind the one pressed";
        EXPECT_TRUE(lineShown);
        EXPECT_EQ(dialogs.shown().size(), 0);
        if (press == Press::Switch) {
            EXPECT_TRUE(read.ok()) << "read again once the line was back";
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(app_->WINmainMenu.data(), main.data());
            EXPECT_TRUE(main && main->isVisible());
            EXPECT_TRUE(list && list->isVisible());
            EXPECT_TRUE(QUBRAdbIsOpen());
            list->close();
            continue;
        }
        EXPECT_FALSE(read.ok()) << "read again for a company being closed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main; }));
        EXPECT_FALSE(list && list->isVisible());
        EXPECT_FALSE(QUBRAdbIsOpen());
        EXPECT_EQ(dialogs.shown().size(), 0);
    }
}

// 切替, 終了, × and Ctrl+W pressed while a statement of the window's own thread waits on a server
// gone silent (a window's look-up or refresh): the close is taken, not refused (no beep, no
// refusal's word), the statement is given up at the close's bound (the line counting down to it
// from the press) with no reconnect and no 接続エラー box, and the close is carried out once the
// wait is over: the selection (切替, the company chosen again once the server is back), the end
// (終了, ×, Ctrl+W in the main window), or the list closed (Ctrl+W in it), the company going on and
// read again as before.
TEST_F(CloseWaitTest, ACloseAskedWhileTheWindowsOwnStatementWaitsIsTakenAndEndsIt) {
    const auto lineOn = [](const QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(kServerWait)) return label->text();
        return QString();
    };
    enum class Press { Switch, Quit, CloseBox, CloseKey, CloseKeyInAList };
    bool first = true;
    for (const Press press :
         {Press::Switch, Press::Quit, Press::CloseBox, Press::CloseKey, Press::CloseKeyInAList}) {
        SCOPED_TRACE(press == Press::Switch     ? "切替"
                     : press == Press::Quit     ? "終了"
                     : press == Press::CloseBox ? "×"
                     : press == Press::CloseKey ? "Ctrl+W in the main window"
                                                : "Ctrl+W in a list");
        if (!first) startAfresh();
        first = false;
        startUp();
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        ModalSteps selection;
        if (press == Press::Switch)
            selection.inSelect("the company chosen again, the server back", [this](WcompanySelect& w) {
                EXPECT_FALSE(QUBRAdbIsOpen());
                relay_->setUnreachable(false);
                QTest::keyClick(w.LBlist, Qt::Key_Return);
            });
        const QPointer<WmainMenu> main = main_;
        QPointer<QWidget> list;
        if (press == Press::CloseKeyInAList) {
            QTest::mouseClick(main_->PBprodList, Qt::LeftButton);
            list = app_->openCompanyWindow();
            ASSERT_TRUE(list);
        }
        QWidget* const waiting = list ? list.data() : main.data();
        QApplication::setActiveWindow(waiting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == waiting; }));
        relay_->holdAnswersAt("talvex_held_window", 1);
        relay_->setUnreachable(true);
        int beeps = 0;
        QStringList said;  // the line, each time it changed after the press
        StepsWithinAWait steps({
            {[&] { return !lineOn(waiting).isEmpty(); },
             [&] {
                 beeps = QUBRAseam::beepCount();
                 if (press == Press::CloseBox) {
                     postCloseRequest(main);
                 } else if (press == Press::CloseKey || press == Press::CloseKeyInAList) {
                     QWindow* window = waiting->windowHandle();
                     QCoreApplication::postEvent(
                         window, new QKeyEvent(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier));
                     QCoreApplication::postEvent(
                         window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier));
                 } else {
                     postClickOnItsWindow(press == Press::Switch ? main->PBchangeCompany : main->PBquit);
                 }
             }},
            // (Never ready: looks at the line until the wait is over.)
            {[&] {
                 const QString line = waiting ? lineOn(waiting) : QString();
                 if (!line.isEmpty() && (said.isEmpty() || said.last() != line)) said << line;
                 return false;
             },
             [] {}},
        });
        steps.start();
        QElapsedTimer took;
        took.start();
        QUBRArecordSet read;
        try {
            read = QUBRA_SYS_DBsqlSelect(QStringLiteral("select 'talvex_held_window'"));
        } catch (const QUBRAquitRequested& quit) {
            ADD_FAILURE() << "the program ended, code " << quit.code;
        }
        const qint64 given = took.elapsed();
        steps.end();
        const std::string lines = said.join(u'\n').toStdString();
        EXPECT_FALSE(read.ok());
        // Its bound, and a look-up's shortest wait and a second more for a loaded machine.
        EXPECT_LE(given, kCloseBoundMs + 2000) << lines;
        EXPECT_EQ(QUBRAseam::beepCount(), beeps) << "the press was refused";
        EXPECT_FALSE(said.contains(QUBRAwindowWait::closeRefusedText())) << lines;
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& line) {
            return line.contains(QStringLiteral("（あと "));
        })) << lines;
        for (const QString& line : said) {
            if (const int at = line.indexOf(QStringLiteral("（あと ")); at >= 0) {
                EXPECT_LE(line.mid(at + 4).section(u' ', 0, 0).toInt(), 1 + kGreetingSeconds) << lines;
            }
        }
        EXPECT_FALSE(dialogs.wasShown(QStringLiteral("接続")))
            << "asked about the outage as the company closes";
        // The close, carried out now.
        try {
            if (press == Press::Switch) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return anotherMainWindowReady(main); }, 15000));
                EXPECT_TRUE(selection.done());
                EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok())
                    << "the next company reads";
                main_ = app_->WINmainMenu;
            } else if (press == Press::CloseKeyInAList) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !list || !list->isVisible(); }));
                relay_->setUnreachable(false);
                EXPECT_TRUE(main && main->isVisible());
                EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok())
                    << "the company reads again";
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !main; }));
                EXPECT_FALSE(QUBRAdbIsOpen());
            }
        } catch (const QUBRAquitRequested& quit) {
            FAIL() << "the program ended, code " << quit.code;
        }
        EXPECT_FALSE(dialogs.wasShown(QStringLiteral("接続")));
    }
}

// 終了 while a pass works on, on a server that answers (a long batch that looks at its stop only
// once done, or one long statement): the wait says why the window has not closed yet from its
// first second, and never counts down to a bound the server has shown it is not near (the long
// statement is not given up); the window manager's close asked for meanwhile is the one under
// way, neither refused nor told as refused; once the pass has stopped, the window closes.
TEST_F(CloseWaitTest, AQuitWhileThePassesWorkSaysWhatItWaitsFor) {
    // A long statement, also while the server is slow to greet (each look-up of the watch takes
    // a while, with the statement past its due: the server has shown it answers for it).
    enum class Work { Rows, LongStatement, LongStatementSlowGreeting };
    for (const Work work : {Work::Rows, Work::LongStatement, Work::LongStatementSlowGreeting}) {
        SCOPED_TRACE(work == Work::Rows            ? "rows"
                     : work == Work::LongStatement ? "one long statement"
                                                   : "one long statement, the server slow to greet");
        if (work != Work::Rows) {
            if (app_->WINmainMenu) delete app_->WINmainMenu.data();
            QUBRA_SYS_DBclose();
        }
        startUp();
        const auto greeting = qScopeGuard([this] { relay_->setDelayMs(0); });
        if (work == Work::LongStatementSlowGreeting) relay_->setDelayMs(1500);
        std::atomic<bool> stopSeen{false};
        std::atomic<bool> done{false};
        ASSERT_TRUE(main_->ThreadCalcMotoK->start([&stopSeen, &done, work](QUBRAjobContext& context) {
            if (work == Work::Rows)
                for (int i = 0; i < 30; ++i) QThread::msleep(50);
            else
                done = QUBRA_SYS_DBsqlSelect(work == Work::LongStatement ? QStringLiteral("select sleep(5)")
                                                                         : QStringLiteral("select sleep(8)"))
                           .ok();
            stopSeen = context.stopRequested();
            return QUBRAresult();
        }));
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const QPointer<WmainMenu> main = main_;
        LinesSeen lines(main);
        lines.start();
        QTimer::singleShot(600, main, [main] { postCloseRequest(main); });
        const int beeps = QUBRAseam::beepCount();
        QTest::mouseClick(main->PBquit, Qt::LeftButton);
        lines.stop();
        const QString seen = lines.lines().join(u'\n');
        EXPECT_TRUE(stopSeen);
        if (work != Work::Rows) {
            EXPECT_TRUE(done) << "given up on a server that answers";
        }
        const qint64 first = lines.firstMs(QString());
        EXPECT_GE(lines.firstMs(kStopping), 0) << seen.toStdString();
        EXPECT_GE(first, 0) << seen.toStdString();
        EXPECT_LE(first, 1000) << seen.toStdString();
        EXPECT_FALSE(seen.contains(QStringLiteral("（あと 0 秒）"))) << seen.toStdString();
        // The close asked for again is the one under way: not refused, not told as refused.
        EXPECT_LT(lines.firstMs(QUBRAwindowWait::closeRefusedText()), 0) << seen.toStdString();
        EXPECT_EQ(QUBRAseam::beepCount(), beeps);
        EXPECT_EQ(dialogs.shown().size(), 0);
        EXPECT_FALSE(QUBRAdbIsOpen());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main; }));
    }
}

// 切替 and 終了 while the start's passes of both sides work through wide batches on a server that
// answers, the postal dictionary held meanwhile (as its load at the start holds it): each pass
// stops at its next step and puts its marks back without waiting for that lock, the company
// closes while it is still held, with no give-up box and no count run down to nothing, and every
// mark stands again as it was taken, its claim let go.
TEST_F(CloseWaitTest, ACloseDuringTheStartsPassesEndsThemAtTheirNextStep) {
    constexpr int kRows = 250;
    const QString mark = QStringLiteral("1902-01-01 00:00:00");
    MariaDbServer& server = MariaDbServer::instance();
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "終了" : "切替");
        if (!quit) startAfresh();
        startUp();
        for (int i = 0; i < kRows; ++i) {
            DMSTcust c;
            c.X_updateDate = QDateTime::fromString(mark, Qt::ISODate);
            ASSERT_TRUE(MSTcust().insertRecord(c).ok());
            DMSTprod p;
            p.X_updateDate = QDateTime::fromString(mark, Qt::ISODate);
            ASSERT_TRUE(MSTprod().insertRecord(p).ok());
        }
        const QString database = QUBRAdbConnection().databaseName();
        std::atomic<int> claimed{0};
        const struct {
            QUBRAjobRunner* runner;
            LedgerPass::Side side;
        } passes[] = {{main_->ThreadCalcMotoK, LedgerPass::Side::Accounts},
                      {main_->ThreadCalcMotoP, LedgerPass::Side::Stock}};
        for (const auto& [runner, side] : passes)
            ASSERT_TRUE(runner->start([&claimed, side](QUBRAjobContext& context) {
                LedgerPass pass(side);
                // Each holds its claimed batch until the close asks it to stop.
                pass.pause = [&](LedgerPass::Point p) {
                    if (p != LedgerPass::Point::Claimed) return;
                    ++claimed;
                    while (!context.stopRequested()) QThread::msleep(5);
                };
                return pass.run(&context);
            }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return claimed.load() == 2; }, 10000));
        TablesHeld dictionary(database, QStringLiteral("TBLqubraZIP WRITE"), 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dictionary.held(); }, 5000));
        // Once the company is closed: whether the lock was still held, and the marks as stored.
        bool closedWhileHeld = false;
        QList<int> marked, claimedStill;
        const auto closed = [&] {
            closedWhileHeld = dictionary.stillHeld();
            dictionary.letGo();
            for (const QString& table : {QStringLiteral("TBLcust"), QStringLiteral("TBLprod")}) {
                const QString rows = database + u'.' + table;
                marked << server
                              .adminValue(QStringLiteral("select count(*) from %1 where X_updateDate='%2'")
                                              .arg(rows, mark))
                              .toInt();
                claimedStill << server
                                    .adminValue(QStringLiteral("select count(*) from %1 where "
                                                               "X_updateDateStart>'1900-01-01 00:00:00'")
                                                    .arg(rows))
                                    .toInt();
            }
        };
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        ModalSteps steps;
        if (!quit)
            steps.inSelect("the company chosen again", [&](WcompanySelect& w) {
                EXPECT_FALSE(QUBRAdbIsOpen());
                closed();
                QTest::keyClick(w.LBlist, Qt::Key_Return);
            });
        const QPointer<WmainMenu> main = main_;
        LinesSeen lines(main);
        lines.start();
        if (quit) {
            QTest::mouseClick(main->PBquit, Qt::LeftButton);
            EXPECT_FALSE(QUBRAdbIsOpen());
            closed();
        } else {
            switchUntilTheNextCompanyIsOpen(steps, dialogs, 15000);
        }
        lines.stop();
        const QString seen = lines.lines().join(u'\n');
        EXPECT_TRUE(closedWhileHeld) << "the close waited for the dictionary's lock\n" << seen.toStdString();
        EXPECT_FALSE(seen.contains(QStringLiteral("（あと 0 秒）"))) << seen.toStdString();
        EXPECT_EQ(dialogs.shown().size(), 0);
        EXPECT_EQ(marked, (QList<int>{kRows, kRows}));
        EXPECT_EQ(claimedStill, (QList<int>{0, 0}));
    }
}

// 切替 and 終了 while the stock pass's wide batch, cut into slices, waits for what each product
// reads (the count of its slip lines, read on a connection of its own beside the claim) and the
// server goes silent: that read is given up with the pass, the slices it waited for are not
// started on new connections, and the close ends within the window's bound, its count never
// starting again, telling once that the rebuild was given up; 切替 asks which company to open.
TEST_F(CloseWaitTest, AWideBatchHeldByItsSideReadIsGivenUpWithThePass) {
    // Enough for two slices of a wide batch, one for each two processors.
    const int products = 4000;
    if (QThread::idealThreadCount() < 4) GTEST_SKIP() << "one slice only on fewer than four processors";
    MariaDbServer& server = MariaDbServer::instance();
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "終了" : "切替");
        if (!quit) startAfresh();
        startUp();
        const QString rows = QUBRAdbConnection().databaseName() + QStringLiteral(".TBLprod");
        const QString digit = QStringLiteral(
            "(select 0 d union all select 1 union all select 2 union all select 3 "
            "union all select 4 union all select 5 union all select 6 union all "
            "select 7 union all select 8 union all select 9)");
        ASSERT_TRUE(server.adminExec(
            QStringLiteral(
                "insert into %1 (X_updateDate, X_updateDateStart) select '1902-01-01 00:00:00', "
                "'1900-01-01 00:00:00' from %2 a, %2 b, %2 c, %2 e where a.d*1000+b.d*100+c.d*10+e.d<%3")
                .arg(rows, digit)
                .arg(products)));
        relay_->holdAnswersAt("count(*) from TBLmeisai group by", 1);
        main_->startLedgerPasses();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return server
                           .adminValue(
                               QStringLiteral("select count(*) from %1 where X_updateDateStart>'1900-01-01'")
                                   .arg(rows))
                           .toInt() == products;
            },
            10000));
        // The claim is in; the pass waits for the read. The line goes silent both ways.
        QThread::msleep(300);
        relay_->holdAnswers();
        relay_->setUnreachable(true);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        ModalSteps steps(30000);
        const QPointer<WmainMenu> first = main_;
        LinesSeen lines(first);
        const qint64 closedMs = closeInTheOutage(quit, steps, lines);
        const QString seen = lines.lines().join(u'\n');
        // Its bound, and a look-up's shortest wait and a second more for a loaded machine.
        EXPECT_LE(closedMs, kCloseBoundMs + 2000) << seen.toStdString();
        EXPECT_EQ(lines.countPastBound(kCloseBoundMs), QString()) << seen.toStdString();
        EXPECT_EQ(lines.notOneThingAtATime(), QString()) << seen.toStdString();
        EXPECT_TRUE(dialogs.wasShown(kGivenUp)) << seen.toStdString();
        EXPECT_EQ(dialogs.shown().size(), 1);
        for (QUBRAjobRunner* pass : first ? first->ledgerPassRunners() : QList<QUBRAjobRunner*>())
            EXPECT_FALSE(pass->running());
        relay_->setUnreachable(false);
        if (quit) {
            EXPECT_FALSE(QUBRAdbIsOpen());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return anotherMainWindowReady(first); }, 15000));
            EXPECT_TRUE(steps.done());
        }
    }
}

// A menu button pressed while the server keeps losing its answers: its window's version check
// cannot read the version, which the connection's box tells; the window is not opened and the
// program goes on (it is no data too old to work with, which would end it).
TEST_F(CloseWaitTest, AVersionTheServerCouldNotBeAskedForEndsNothing) {
    startUp();
    QUBRAsetReconnectSeconds(2);
    const auto reconnect = qScopeGuard([] { QUBRAsetReconnectSeconds(15); });
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    // The answer lost on the way each time: on the connection now, then on each one made again.
    relay_->holdAnswers();
    relay_->holdAnswersAt("TBLversion", 6);
    try {
        main_->PBmotoKum->click();
    } catch (const QUBRAquitRequested& quit) {
        FAIL() << "the program ended, code " << quit.code << ": "
               << (dialogs.shown().isEmpty() ? std::string() : dialogs.shown().last().text.toStdString());
    }
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("データベースサーバーとの接続が切れたため")));
    EXPECT_FALSE(dialogs.wasShown(QStringLiteral("バージョン")));
    EXPECT_FALSE(app_->WINmotoKlistUM);
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(main_->isVisible());
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
}

// A company chosen while its server keeps losing its answers: its start cannot read the
// tables, which is told as the outage it is; the selection comes again, and the company opens
// once the server answers. The program goes on throughout.
TEST_F(CloseWaitTest, AStartThatMeetsAnOutageGoesBackToTheSelection) {
    startUp();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    // Each answer lost is found in a few seconds, and the start meets it four times.
    ModalSteps steps(60000);
    steps
        .inSelect("the company chosen, its server losing its answers",
                  [this](WcompanySelect& w) {
                      relay_->holdAnswersAt("TBLversion", 12);
                      QTest::keyClick(w.LBlist, Qt::Key_Return);
                  })
        .inSelect("the company chosen again, the server back", [this](WcompanySelect& w) {
            relay_->holdAnswersAt("talvex-nothing-held", 0);
            QTest::keyClick(w.LBlist, Qt::Key_Return);
        });
    ASSERT_NO_FATAL_FAILURE(switchUntilTheNextCompanyIsOpen(steps, dialogs, 60000));
    EXPECT_TRUE(dialogs.wasShown(
        QStringLiteral("データベースサーバーとの接続が切れたため，会社を開けませんでした。")));
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
}

// A company chosen while its server is silent (no greeting within the greeting's time): the open
// says what it waited for and that the company is to be chosen again, not that the program ends;
// the selection comes again, and the company opens once the server answers, on a connection of
// its own: the one that found no greeting is let go of, not left for the next open to replace.
TEST_F(CloseWaitTest, ACompanyChosenWhileItsServerIsSilentIsChosenAgain) {
    const LogLines log({QStringLiteral("addDatabase"), QStringLiteral("removeDatabase")});
    startUp();
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    ModalSteps steps(40000);
    steps
        .inSelect("the company chosen, its server silent",
                  [this](WcompanySelect& w) {
                      relay_->setUnreachable(true);
                      QTest::keyClick(w.LBlist, Qt::Key_Return);
                  })
        .inSelect("the company chosen again, the server back", [this](WcompanySelect& w) {
            relay_->setUnreachable(false);
            QTest::keyClick(w.LBlist, Qt::Key_Return);
        });
    ASSERT_NO_FATAL_FAILURE(switchUntilTheNextCompanyIsOpen(steps, dialogs, 40000));
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString text = dialogs.shown()[0].text;
    EXPECT_TRUE(text.contains(
        QStringLiteral("サーバーの応答を %1 秒待ちましたが，応答がありませんでした。").arg(kGreetingSeconds)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("会社を選び直してください。"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("プログラムを終了します"))) << text.toStdString();
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_TRUE(QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
