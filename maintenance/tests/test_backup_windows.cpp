// The backup and restore windows as a user meets them: the backup writes the Desktop
// file and says so only once it is complete; the restore asks for the file, refuses
// a broken one with the data untouched, and ends the program after a good one.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <atomic>

#include "data/MSTschemaSetUp.h"
#include "data/MSTsryCondition.h"
#include "data/MSTtableRegistry.h"
#include "data/MSTunit.h"
#include "ledger/LedgerClaimJournal.h"
#include "lib/QUBRAdb.h"
#include "maintenance/BackupWriter.h"
#include "maintenance/WbackupData.h"
#include "maintenance/WrestoreData.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/ResultAssertions.h"
#include "testsupport/WaitFor.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class BackupWindows : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        // The edition tables, where there are some.
        MSTschemaSetUp::closingSteps();
        QFile::remove(BackupWriter::desktopPath());
        QFile::remove(pricesPath());
    }
    static QString pricesPath() { return BackupWriter::desktopPath(QStringLiteral("BKUPsry.DAT")); }
    static qint64 rows(const QString& table) {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + table)
            .IdxField(1)
            .IntegerValue();
    }
    static qint64 units() { return rows(QStringLiteral("TBLunit")); }

    // Backs the company up, adds a unit (and a process price condition where the company
    // carries them) and restores: the program ends and the company is as backed up.
    void backupThenRestore() {
        const bool prices = MSTtableRegistry::processPriceTablesOn();
        auto* backup = new WbackupData;
        backup->show();
        EXPECT_EQ(backup->windowTitle(), QStringLiteral("データ退避"));
        backup->waitForEnd();
        EXPECT_EQ(backup->STmessage->text(),
                  QStringLiteral("正常に処理が完了しました。「閉じる」ボタンを押してください。"));
        EXPECT_EQ(backup->PBreturn->text(), QStringLiteral("閉じる"));
        EXPECT_TRUE(backup->STinfoData->text().isEmpty());
        backup->PBreturn->click();
        const QString path = BackupWriter::desktopPath();
        ASSERT_TRUE(QFile::exists(path));
        ASSERT_EQ(QFile::exists(pricesPath()), prices);

        const qint64 before = units();
        MSTunit unit;
        ASSERT_DONE(unit.insertDataP(QStringLiteral("Name"), {QStringLiteral("後から")}));
        const QString conditions = QStringLiteral("TBLsryCondition");
        const qint64 conditionsBefore = prices ? rows(conditions) : 0;
        if (prices) {
            ASSERT_DONE(MSTsryCondition().insertDataP(QStringLiteral("name"), {QStringLiteral("後から")}));
        }
        DialogScript dialogs;
        dialogs.acknowledgeNotices().path(QStringLiteral("BKUP ("), path);
        if (prices) dialogs.path(QStringLiteral("単価テーブル"), pricesPath());
        // The file choosers open where the backup was written.
        QStringList folders;
        dialogs.whenShown([&](const QUBRAdialogRequest& r) {
            if (r.kind == QUBRAdialogKind::OpenFile) folders << r.folder;
        });
        // The program's start has made its own file beside a local data file; the end
        // after the restore takes it away.
        ASSERT_TRUE(LedgerClaimJournal::takeBackLeftClaims().ok());
        const QDir folder(QUBRAruntimeDefSys.filePathData);
        const QStringList runFile{QStringLiteral("TALVEX.rsd.*.run")};
        EXPECT_EQ(folder.entryList(runFile, QDir::Files).size(), server() ? 0 : 1);
        auto* restore = new WrestoreData;
        restore->show();
        EXPECT_EQ(restore->windowTitle(), QStringLiteral("データ復旧"));
        ASSERT_TRUE(restore->start());
        EXPECT_QUITS_NORMALLY(restore->waitForEnd());
        EXPECT_TRUE(folder.entryList(runFile, QDir::Files).isEmpty());
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("いったんシステムを終了します")));
        EXPECT_EQ(dialogs.wasShown(QStringLiteral("単価テーブル")), prices);
        EXPECT_EQ(folders, QStringList(prices ? 2 : 1, QFileInfo(path).absolutePath()));
        reopen();
        EXPECT_EQ(units(), before);
        if (prices) {
            EXPECT_EQ(rows(conditions), conditionsBefore);
        }
        delete restore;
    }
};

TEST_P(BackupWindows, BackupThenRestoreEndsTheProgram) {
    const MSTprocessPriceTablesScope off(false);
    backupThenRestore();
}

// A company that carries the process prices has them written to a file of their own
// after the first; the restore asks for it too and takes them back from it.
TEST_P(BackupWindows, TheProcessPricesGoToASecondFileAndComeBack) {
    const MSTprocessPriceTablesScope on(true);
    MSTschemaSetUp::closingSteps();
    backupThenRestore();
}

// Each refused file is told once, with why and that nothing was changed; the window
// then offers to close and the program goes on.
TEST_P(BackupWindows, ABrokenFileIsRefusedAndTheWindowOffersToClose) {
    const QString path = BackupWriter::desktopPath();
    ASSERT_DONE(BackupWriter::write(path, nullptr));
    QByteArray good;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    const QByteArray body = good.mid(good.indexOf('\n') + 1);
    // The units' header with another count; the branches' header follows the units' rows.
    const qsizetype header = good.indexOf("\nTBLunit\t") + 1;
    const qsizetype headerEnd = good.indexOf('\n', header);
    const int rows = good.mid(header + 8, headerEnd - header - 8).toInt();
    ASSERT_GT(rows, 1);
    const auto counting = [&](int n) {
        return QByteArray(good).replace(header, headerEnd - header, "TBLunit\t" + QByteArray::number(n));
    };
    const QString miscounted = QStringLiteral(
        "バックアップファイルの TBLunit の件数（%1 件）が行の数と合わないため，処理を継続できません。");
    const QString nothing = QStringLiteral("データは何も変更していません。");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    const Case cases[] = {
        {"a row more than counted", counting(rows - 1), miscounted.arg(rows - 1) + nothing},
        {"a row fewer than counted", counting(rows + 1), miscounted.arg(rows + 1) + nothing},
        {"a table of no backup", "Version\t78\nTBLprintTEMP\t0\nU_CODE\n",
         QStringLiteral("バックアップファイルの 2 行目のテーブル名が不正なため，処理を継続できません。") +
             nothing},
        {"a newer version", "Version\t79\n" + body,
         QStringLiteral(
             "データのバージョンが現在のプログラムのバージョンより新しいため，処理を継続できません。") +
             nothing},
        {"no version", "Version\t\n" + body,
         QStringLiteral("データのバージョンが不正なため，処理を継続できません。") + nothing},
    };
    const qint64 before = units();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        DialogScript dialogs;
        dialogs.acknowledgeNotices().path(QStringLiteral("BKUP ("), path);
        if (MSTtableRegistry::processPriceTablesOn()) dialogs.path(QStringLiteral("単価テーブル"), QString());
        auto* restore = new WrestoreData;
        restore->show();
        ASSERT_TRUE(restore->start());
        restore->waitForEnd();
        QStringList notices;
        for (const QUBRAdialogRequest& r : dialogs.shown())
            if (r.kind == QUBRAdialogKind::MessageBox) notices << r.text;
        EXPECT_EQ(notices, QStringList{c.says});
        // A refused file is no cancel.
        EXPECT_EQ(
            restore->STmessage->text(),
            QStringLiteral(
                "ファイルを受け付けませんでした。データは元のままです。「閉じる」ボタンを押してください。"));
        EXPECT_EQ(restore->PBreturn->text(), QStringLiteral("閉じる"));
        EXPECT_EQ(units(), before);
        restore->PBreturn->click();
    }

    // No file chosen is one.
    DialogScript none;
    none.path(QStringLiteral("BKUP ("), QString());
    auto* cancelled = new WrestoreData;
    cancelled->show();
    EXPECT_FALSE(cancelled->start());
    EXPECT_EQ(cancelled->STmessage->text(),
              QStringLiteral("キャンセルされました。「閉じる」ボタンを押してください。"));
    cancelled->PBreturn->click();
}

// A run stopped at a step of its own, by 中止 or by the window system's close (Alt+F4), as the
// main menu waits on its window: the window closes at once and the menu's wait ends with it;
// nothing is told after (a box's loop would handle the window's deletion); the previous
// backup or the data are as they were; the window goes once its end has been handled.
TEST_P(BackupWindows, AStopAtAStepClosesTheWindowAndLeavesEverythingAsItWas) {
    const QString path = BackupWriter::desktopPath();
    ASSERT_DONE(BackupWriter::write(path, nullptr));
    if (MSTtableRegistry::processPriceTablesOn()) {
        ASSERT_DONE(BackupWriter::writeProcessPrices(pricesPath(), nullptr));
    }
    const QByteArray previous = readAll(path);
    const qint64 before = units();
    MSTunit unit;
    ASSERT_DONE(unit.insertDataP(QStringLiteral("Name"), {QStringLiteral("後から")}));
    enum class Stop { Button, WindowSystem };
    struct Case {
        const char* name;
        bool restore;
        QString step;
        Stop stop;
    };
    const QString checking = QStringLiteral("バックアップファイルを確かめています");
    const QString loading = QStringLiteral("データを読み込んでいます");
    const QString second = QStringLiteral("（2／");
    const Case cases[] = {
        {"backup, 中止", false, second, Stop::Button},
        {"backup, closed", false, second, Stop::WindowSystem},
        {"restore checking, 中止", true, checking, Stop::Button},
        {"restore checking, closed", true, checking, Stop::WindowSystem},
        {"restore loading, 中止", true, loading, Stop::Button},
        {"restore loading, closed", true, loading, Stop::WindowSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        if (c.restore) dialogs.path(QStringLiteral("BKUP ("), path);
        if (c.restore && MSTtableRegistry::processPriceTablesOn())
            dialogs.path(QStringLiteral("単価テーブル"), pricesPath());
        // A box's own loop handles the events waiting, as a real one does.
        dialogs.whenShown([](const QUBRAdialogRequest&) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        });
        std::atomic<bool> reached{false};
        WdataRunWindow::atStep = [&](WdataRunWindow* w, const QString& step) {
            if (!step.startsWith(c.step) || reached.exchange(true)) return;
            // The person's action, taken as the window's wait handles it.
            if (c.stop == Stop::Button)
                QMetaObject::invokeMethod(w->PBreturn, &QPushButton::click, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(
                    w,
                    [w] {
                        QCloseEvent close;
                        QCoreApplication::sendEvent(w->windowHandle(), &close);
                    },
                    Qt::QueuedConnection);
            // The step goes on once the window is closing.
            EXPECT_TRUE(waitFor([w] { return w->closed(); }));
        };
        QPointer<WdataRunWindow> window;
        if (c.restore) {
            auto* restore = new WrestoreData;
            window = restore;
            restore->show();
            ASSERT_TRUE(restore->start());
            restore->runModal();
        } else {
            window = new WbackupData;
            window->runModal();
        }
        WdataRunWindow::atStep = nullptr;
        EXPECT_TRUE(reached);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->closed());
        EXPECT_FALSE(window->isVisible());
        ASSERT_TRUE(handleEventsUntil([&] { return window.isNull(); }));
        QStringList notices;
        for (const QUBRAdialogRequest& r : dialogs.shown())
            if (r.kind == QUBRAdialogKind::MessageBox) notices << r.text;
        EXPECT_EQ(notices, QStringList());
        EXPECT_EQ(readAll(path), previous);
        EXPECT_EQ(units(), before + 1);
    }
}

TALVEX_BOTH_ENGINES(BackupWindows);

}  // namespace
