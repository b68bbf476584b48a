// A dialog that no test expects fails the running test at once and is answered
// "cancel", in every test binary: no test ever waits on a window.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "lib/QUBRAdialog.h"
#include "lib/QUBRAseam.h"
#include "testsupport/DialogScript.h"

namespace {

const char kChildVariable[] = "TALVEX_UNSCRIPTED_DIALOG_CHILD";

// Asks what the library's dialog asks, without a script, as a broken test would.
class UnscriptedChild : public ::testing::Test {
    void TestBody() override {
        const int answer = QUBRAdialog::shared().mainLoop(QStringLiteral("確認"), QStringLiteral("子の質問"),
                                                          QStringLiteral("はい"), QStringLiteral("いいえ"),
                                                          QStringLiteral("戻る"));
        EXPECT_EQ(answer, 3);
    }
};

// Present only in the child process that AChildTestFailsWithinSeconds starts.
const bool childRegistered =
    qEnvironmentVariableIsSet(kChildVariable) &&
    (::testing::RegisterTest("UnscriptedChild", "AsksTheLibraryDialog", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new UnscriptedChild; }),
     true);

// The whole way, as a broken test meets it: a test binary's own main fails the test
// that reaches a dialog and the binary ends, instead of waiting for a user.
TEST(UnscriptedDialogs, AChildTestFailsWithinSeconds) {
    ASSERT_FALSE(childRegistered);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.remove(QStringLiteral("TALVEX_SKIPPED_TESTS"));  // the list of this run is not the child's
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UnscriptedChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the child test waited on the dialog";
    }
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("unscripted dialog: [確認] 子の質問"))) << out.toStdString();
    const QRegularExpressionMatch failed =
        QRegularExpression(
            QStringLiteral(R"(\[  FAILED  \] UnscriptedChild\.AsksTheLibraryDialog \((\d+) ms\))"))
            .match(out);
    ASSERT_TRUE(failed.hasMatch()) << out.toStdString();
    EXPECT_LT(failed.captured(1).toInt(), 5000);
}

struct Case {
    const char* name;
    QString text;                        // what the failure must name
    std::function<bool()> askCancelled;  // asks the dialog; true when answered "cancel"
};

TEST(UnscriptedDialogs, FailTheTestAtOnceAndAreAnsweredCancel) {
    ASSERT_TRUE(QUBRAseam::scripted()) << "no default answerer: the dialogs below would wait";
    bool realShown = false;
    const auto real = [&] {
        realShown = true;
        return QUBRAdialogAnswer{};
    };
    const Case cases[] = {
        {"message box", QStringLiteral("在庫がありません"),
         [] {
             QUBRAmsgBox(QStringLiteral("在庫がありません"));
             return true;
         }},
        {"library dialog", QStringLiteral("削除しますか"),
         [] {
             return QUBRAdialog::shared().mainLoop(QStringLiteral("確認"), QStringLiteral("削除しますか？"),
                                                   QStringLiteral("はい"), QStringLiteral("いいえ"),
                                                   QStringLiteral("戻る")) == 3;
         }},
        {"open-file dialog", QStringLiteral("郵便番号辞書"),
         [] {
             return QUBRAgetOpenFileName(QStringLiteral("郵便番号辞書"), QStringLiteral("*.txt")).isEmpty();
         }},
        {"save-file dialog", QStringLiteral("書き出し先"),
         [&] {
             const QUBRAdialogAnswer a =
                 QUBRAseam::ask({QUBRAdialogKind::SaveFile, QStringLiteral("書き出し先"), {}, {}, {}}, real);
             return !a.accepted && a.path.isEmpty();
         }},
        {"print dialog", QStringLiteral("印刷"),
         [&] {
             return !QUBRAseam::ask(
                         {QUBRAdialogKind::Print, QStringLiteral("印刷"), QStringLiteral("uriage"), {}, {}},
                         real)
                         .accepted;
         }},
        {"page-setup dialog", QStringLiteral("ページ設定"),
         [&] {
             return !QUBRAseam::ask({QUBRAdialogKind::Print,
                                     QStringLiteral("ページ設定"),
                                     QStringLiteral("uriage"),
                                     {},
                                     {}},
                                    real)
                         .accepted;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cancelled = false;
        QElapsedTimer clock;
        clock.start();
        EXPECT_NONFATAL_FAILURE(cancelled = c.askCancelled(), "unscripted dialog");
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(realShown);
        EXPECT_FALSE(QUBRAdialog::shared().isVisible());

        // The failure carries the dialog's text.
        EXPECT_NONFATAL_FAILURE(c.askCancelled(), c.text.toStdString());
    }
}

TEST(UnscriptedDialogs, AWorkerThreadsDialogFailsTheTestToo) {
    ASSERT_TRUE(QUBRAseam::scripted()) << "no default answerer: the dialog below would wait";
    int answer = 0;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::unique_ptr<QThread> worker(QThread::create([&] {
                answer = QUBRAdialog::shared().mainLoop(QStringLiteral("DB エラー"), QStringLiteral("worker"),
                                                        QStringLiteral("はい"), QString(), QString());
            }));
            // The library's dialog is made on the interface thread: keep its events going.
            QEventLoop loop;
            QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
            worker->start();
            loop.exec();
            worker->wait();
        },
        "unscripted dialog: [DB エラー] worker");
    EXPECT_EQ(answer, 3);
}

// A script answers while it lives, the newest first; the default takes over when none
// is left, whatever order they end in (a fixture replacing its script by a new one).
TEST(UnscriptedDialogs, ScriptsReplaceTheDefaultWhileTheyLive) {
    const auto ask = [] {
        return QUBRAdialog::shared().mainLoop(QStringLiteral("確認"), QStringLiteral("保存しますか？"),
                                              QStringLiteral("はい"), QStringLiteral("いいえ"),
                                              QStringLiteral("戻る"));
    };
    auto outer = std::make_unique<DialogScript>();
    outer->button(QStringLiteral("保存"), 1);
    {
        DialogScript inner;
        inner.button(QStringLiteral("保存"), 2);
        EXPECT_EQ(ask(), 2);
    }
    EXPECT_EQ(ask(), 1);

    outer->button(QStringLiteral("保存"), 1);  // still expected: the replaced script reports it
    EXPECT_NONFATAL_FAILURE(outer = std::make_unique<DialogScript>(), "expected dialog never shown");
    outer->button(QStringLiteral("保存"), 2);
    EXPECT_EQ(ask(), 2);

    outer.reset();
    ASSERT_TRUE(QUBRAseam::scripted()) << "no default answerer after the scripts ended";
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = ask(), "unscripted dialog: [確認] 保存しますか？");
    EXPECT_EQ(answer, 3);
}

// A test of real dialogs shows only the kinds it names; any other dialog (the notice that comes
// before a printer dialog when the print server does not answer) fails the test at once with its
// text, or is answered by a script that lives beside it.
TEST(UnscriptedDialogs, RealDialogsShowOnlyTheKindsTheyName) {
    bool realShown = false;
    const auto real = [&] {
        realShown = true;
        return QUBRAdialogAnswer{};
    };
    const QUBRAdialogRequest printer{
        QUBRAdialogKind::Print, QStringLiteral("印刷"), QStringLiteral("uriage"), {}, {}};
    const QUBRAdialogRequest notice{
        QUBRAdialogKind::MessageBox,
        QString(),
        QStringLiteral("印刷サーバーに接続できないため、プリンタに印刷できません。"),
        {QStringLiteral("了解")},
        {}};
    {
        const RealDialogs shown({QUBRAdialogKind::Print});
        EXPECT_TRUE(QUBRAseam::ask(printer, real).accepted);
        EXPECT_TRUE(realShown);

        realShown = false;
        QElapsedTimer clock;
        clock.start();
        EXPECT_NONFATAL_FAILURE(QUBRAseam::ask(notice, real),
                                "unscripted dialog: [] 印刷サーバーに接続できないため");
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_FALSE(realShown);
    }
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        const RealDialogs shown({QUBRAdialogKind::Print});
        QUBRAseam::ask(notice, real);
        EXPECT_FALSE(realShown);
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("印刷サーバー")));
        QUBRAseam::ask(printer, real);
        EXPECT_TRUE(realShown);
    }
    realShown = false;
    EXPECT_NONFATAL_FAILURE(QUBRAseam::ask(printer, real), "unscripted dialog: [印刷] uriage");
    EXPECT_FALSE(realShown);
}

// A real modal window that nothing answers fails the test with its text and is let go, so the
// test ends: a Qt dialog and the library's own.
TEST(UnscriptedDialogs, ARealDialogLeftWaitingFailsTheTestAndIsLetGo) {
    const int bound = RealDialogs::leftWaitingMs();
    const auto restore = qScopeGuard([bound] { RealDialogs::leftWaitingMs() = bound; });
    RealDialogs::leftWaitingMs() = 300;
    const RealDialogs real({QUBRAdialogKind::LibraryDialog});
    QElapsedTimer clock;
    clock.start();
    QDialog printer;
    printer.setWindowTitle(QStringLiteral("印刷"));
    (new QVBoxLayout(&printer))->addWidget(new QLabel(QStringLiteral("プリンタを選んでください")));
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = printer.exec(),
                            "a dialog was left waiting: [印刷] プリンタを選んでください");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(printer.isVisible());

    EXPECT_NONFATAL_FAILURE(QUBRAdialog::shared().mainLoop(
                                QStringLiteral("確認"), QStringLiteral("削除しますか？"),
                                QStringLiteral("はい"), QStringLiteral("いいえ"), QStringLiteral("戻る")),
                            "a dialog was left waiting: [確認]");
    EXPECT_FALSE(QUBRAdialog::shared().isVisible());
    EXPECT_LT(clock.elapsed(), 10000);
}

}  // namespace
