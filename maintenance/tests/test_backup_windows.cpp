// The backup and restore windows as a user meets them: the backup writes the Desktop
// file and says so only once it is complete; the restore asks for the file, refuses
// a broken one with the data untouched, and ends the program after a good one.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include "data/MSTschemaSetUp.h"
#include "data/MSTunit.h"
#include "lib/QUBRAdb.h"
#include "maintenance/BackupWriter.h"
#include "maintenance/WbackupData.h"
#include "maintenance/WrestoreData.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/QuitAssertions.h"
#include "testsupport/ResultAssertions.h"

namespace {

class BackupWindows : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        // The edition tables, where there are some.
        MSTschemaSetUp::closingSteps();
        QFile::remove(BackupWriter::desktopPath());
    }
    static qint64 units() {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLunit"))
            .IdxField(1)
            .IntegerValue();
    }
};

TEST_P(BackupWindows, BackupThenRestoreEndsTheProgram) {
    auto* backup = new WbackupData;
    backup->show();
    backup->waitForEnd();
    EXPECT_EQ(backup->STmessage->text(),
              QStringLiteral("正常に処理が完了しました。「閉じる」ボタンを押してください。"));
    EXPECT_EQ(backup->PBreturn->text(), QStringLiteral("閉じる"));
    EXPECT_TRUE(backup->STinfoData->text().isEmpty());
    backup->PBreturn->click();
    const QString path = BackupWriter::desktopPath();
    ASSERT_TRUE(QFile::exists(path));

    const qint64 before = units();
    MSTunit unit;
    ASSERT_DONE(unit.insertDataP(QStringLiteral("Name"), {QStringLiteral("後から")}));

    DialogScript dialogs;
    dialogs.acknowledgeNotices().path(QStringLiteral("BKUP ("), path);
    if (TALVEX_SRY)
        dialogs.path(QStringLiteral("単価テーブル"),
                     BackupWriter::desktopPath(QStringLiteral("BKUPsry.DAT")));
    auto* restore = new WrestoreData;
    restore->show();
    ASSERT_TRUE(restore->start());
    EXPECT_QUITS_NORMALLY(restore->waitForEnd());
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("いったんシステムを終了します")));
    reopen();
    EXPECT_EQ(units(), before);
    delete restore;
}

TEST_P(BackupWindows, ABrokenFileIsRefusedAndTheWindowOffersToClose) {
    const QString path = BackupWriter::desktopPath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Version\t78\nTBLprintTEMP\t0\nU_CODE\n");
    }
    const qint64 before = units();
    DialogScript dialogs;
    dialogs.acknowledgeNotices().path(QStringLiteral("BKUP ("), path);
    if (TALVEX_SRY) dialogs.path(QStringLiteral("単価テーブル"), QString());
    auto* restore = new WrestoreData;
    restore->show();
    ASSERT_TRUE(restore->start());
    restore->waitForEnd();
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("テーブル名が不正です")));
    // A refused file is no cancel.
    EXPECT_EQ(
        restore->STmessage->text(),
        QStringLiteral(
            "ファイルを受け付けませんでした。データは元のままです。「閉じる」ボタンを押してください。"));
    EXPECT_EQ(restore->PBreturn->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(units(), before);
    restore->PBreturn->click();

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

TALVEX_BOTH_ENGINES(BackupWindows);

}  // namespace
