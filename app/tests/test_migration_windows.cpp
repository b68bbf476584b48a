// The migration's windows in the running program: the progress window while the
// steps run, the branch picker of step 54 and the notice of a company without
// branches, as the start-up passes them to the migration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/MigrationWindows.h"
#include "app/WmigrationGage.h"
#include "app/WselectShitenForUpdate.h"
#include "data/MSTschemaSetUp.h"
#include "data/tests/OldSchema.h"
#include "lib/PMqubra.h"
#include "testsupport/CompanyTest.h"

namespace {

class MigrationWindowsTest : public CompanyTest {
protected:
    // The cells of a one-column select.
    static QStringList cells(const QString& sql) {
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(sql);
        EXPECT_TRUE(rs.ok()) << sql.toStdString();
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) out << rs.IdxField(1).StringValue();
        return out;
    }
    static void exec(const QString& sql) { ASSERT_DONE(QUBRA_SYS_DBsqlExecute(sql)) << sql.toStdString(); }
    void oldCompany(int version) {
        {
            QUBRAsilenceErrors quiet;
            // A table the company does not have yet cannot be dropped; that is fine.
            for (const MSTschema* s : OldSchema::schemas())
                QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table ") + s->table()).ignore();
            QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLprintTEMP")).ignore();
        }
        ASSERT_EQ(OldSchema::build(version), QString());
    }
    static ::testing::AssertionResult done(const MSTschemaSetUp::Result& r) {
        if (r.ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << r.message().toStdString();
    }
};

// The real picker: the lowest-numbered branch first, Return and Escape do nothing,
// OK keeps the branch chosen, Cancel gives -1.
TEST_P(MigrationWindowsTest, BranchPickerWindowAnswersOnlyItsButtons) {
    ASSERT_DONE(MSTshiten().checkTable(true));  // 本社, no 1
    exec("insert into TBLshiten(no,name,FLGclose) values(0,'先頭店',true)");
    exec("insert into TBLshiten(no,name,FLGclose) values(5,'末尾店',false)");
    const QStringList codes = cells("select U_CODE from TBLshiten order by no");
    const RealDialogs real({QUBRAdialogKind::Choice});  // the real window answers
    for (const bool cancel : {false, true}) {
        WselectShitenForUpdate picker;
        EXPECT_EQ(QString::number(picker.returnU_CODE), codes[0]);
        QTimer::singleShot(0, &picker, [&] {
            QTest::keyClick(&picker, Qt::Key_Escape);
            QTest::keyClick(picker.PBok, Qt::Key_Return);
            EXPECT_TRUE(picker.isVisible());
            picker.PMshiten1->setFocus();
            QTest::keyClick(picker.PMshiten1, Qt::Key_Down);
            QTest::keyClick(picker.PMshiten1, Qt::Key_Down);
            QTest::mouseClick(cancel ? picker.PBcancel : picker.PBok, Qt::LeftButton);
        });
        EXPECT_EQ(picker.mainLoop(), cancel ? -1 : codes[2].toInt());
    }
}

// The progress window is open, application-modal, only while steps run, and shows them.
TEST_P(MigrationWindowsTest, TheProgressWindowIsModalWhileTheStepsRun) {
    struct Watch : MigrationWindows {
        QStringList seen;
        void step(int number) override {
            MigrationWindows::step(number);
            seen << QStringLiteral("%1:%2:%3")
                        .arg(number)
                        .arg(gage().PB01->value())
                        .arg(gage().isVisible() && QApplication::activeModalWidget() == &gage()
                                 ? "modal"
                                 : "not modal");
        }
    };
    for (const int start : {78, 73}) {
        oldCompany(start);
        Watch windows;
        MSTschemaSetUp setUp;
        setUp.host = &windows;
        ASSERT_TRUE(done(setUp.checkTables()));
        EXPECT_EQ(windows.seen, start == 78 ? QStringList()
                                            : QStringList({"74:74:modal", "75:75:modal", "76:76:modal",
                                                           "77:77:modal", "78:78:modal"}));
        EXPECT_FALSE(windows.gage().isVisible());
        EXPECT_EQ(windows.gage().ST01->text(),
                  start == 78 ? QString() : QStringLiteral("バージョンアップのためデータ更新中です..."));
    }
}

// Step 54 asks through the picker, every branch listed by number; the answer moves
// the products' opening stock there, a cancel moves nothing.
TEST_P(MigrationWindowsTest, TheBranchPickedInThePickerKeepsTheOpeningStock) {
    for (const bool cancel : {false, true}) {
        oldCompany(53);
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(7,2,'支店B',false)");
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(8,1,'本社',false)");
        exec("insert into TBLshiten(U_CODE,no,name,FLGclose) values(9,3,'閉鎖店',true)");
        exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(1,5)");
        DialogScript dialogs;
        dialogs.path(QStringLiteral("在庫設定変更"), cancel ? QString() : QStringLiteral("支店B"));
        MigrationWindows windows;
        MSTschemaSetUp setUp;
        setUp.host = &windows;
        ASSERT_TRUE(done(setUp.checkTables()));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, QUBRAdialogKind::Choice);
        EXPECT_EQ(dialogs.shown()[0].buttons, QStringList({"本社", "支店B", "閉鎖店"}));
        EXPECT_EQ(cells("select shitenU_CODE from TBLmotoPfirst"), cancel ? QStringList() : QStringList{"7"});
    }
}

// A company without branches is told so in the library dialog, and the migration goes on.
TEST_P(MigrationWindowsTest, ACompanyWithoutBranchesIsToldSo) {
    oldCompany(53);
    exec("insert into TBLprod(U_CODE,ZAIKOstartNum) values(1,5)");
    DialogScript dialogs;
    dialogs.acknowledgeNotices();
    MigrationWindows windows;
    MSTschemaSetUp setUp;
    setUp.host = &windows;
    // The migration alone: the table creation would give the empty branch table its default row.
    ASSERT_TRUE(done(setUp.migrate()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, QUBRAdialogKind::LibraryDialog);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(
        dialogs.shown()[0].text,
        QStringLiteral("支店マスタが一件も登録されていません。これは異常です。アップデートは行われません"));
    EXPECT_EQ(dialogs.shown()[0].buttons.value(0), QStringLiteral("はい"));
    EXPECT_EQ(cells("select count(*) from TBLmotoPfirst"), QStringList{"0"});
    EXPECT_EQ(MSTschemaSetUp::storedVersion(), 78);
}

TALVEX_BOTH_ENGINES(MigrationWindowsTest);

}  // namespace
