// Choosing the company: the start-up road up to the choice, the list's keys and
// clicks, adding, editing and choosing a company in the real windows.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/WmainMenu.h"
#include "app/tests/ShellTest.h"
#include "lib/QUBRAseam.h"
#include "testsupport/QuitAssertions.h"

namespace {

class CompanySelectTest : public ShellTest {};

TEST_F(CompanySelectTest, FreshHomeRegistersEditsAndChoosesTheFirstCompany) {
    // An existing folder, so the editor takes it without asking whether to create it.
    QTemporaryDir data;
    const QString folder = data.path() + u'/';
    DialogScript dialogs;
    // The first question comes before the window because there is no company yet, the second after
    // the choice because the folder holds no database file.
    dialogs.button(QStringLiteral("処理する会社を新規登録してください"), 1)
        .button(QStringLiteral("データベースファイルが存在しないため新規に作成します"), 1);

    ModalSteps steps;
    steps
        .inSelect("empty list: only 新規 and 終了",
                  [](WcompanySelect& w) {
                      EXPECT_EQ(w.LBlist->ListCount(), 0);
                      EXPECT_EQ(w.LBlist->Heading(3), QStringLiteral("データ場所"));
                      EXPECT_FALSE(w.PBedit->isEnabled());
                      EXPECT_FALSE(w.PBdelete->isEnabled());
                      QTest::mouseClick(w.PBadd, Qt::LeftButton);
                  })
        .inEditor("type the new company",
                  [&](WcompanyEdit& e) {
                      EXPECT_TRUE(e.EFcompName->text().isEmpty());
                      EXPECT_TRUE(e.RBsel1->isChecked());
                      EXPECT_TRUE(e.Bselect->isEnabled());
                      // QTest::keyClicks treats its characters as Latin-1, so the Japanese name
                      // goes in through typeText.
                      typeText(e.EFcompName, QStringLiteral("山田商店"));
                      QTest::keyClicks(e.EFfilePath, folder);
                      QTest::keyClick(e.EFfilePath, Qt::Key_Return);  // Return is "決定"
                  })
        .inSelect("the new row is selected; edit it",
                  [](WcompanySelect& w) {
                      EXPECT_EQ(w.LBlist->ListCount(), 1);
                      EXPECT_EQ(w.LBlist->ListIndex(), 0);
                      EXPECT_EQ(w.LBlist->Cell(0, 0), QStringLiteral("    1"));
                      EXPECT_EQ(w.LBlist->Cell(0, 2), QStringLiteral("単独"));
                      EXPECT_TRUE(w.PBedit->isEnabled());
                      QTest::mouseClick(w.PBedit, Qt::LeftButton);
                  })
        .inEditor("rename it",
                  [&](WcompanyEdit& e) {
                      EXPECT_EQ(e.EFcompName->text(), QStringLiteral("山田商店"));
                      EXPECT_EQ(e.EFfilePath->text(), folder);
                      // With the old name selected, typing replaces it. Otherwise the new text
                      // would be added to it.
                      e.EFcompName->selectAll();
                      typeText(e.EFcompName, QStringLiteral("山田商店 本店"));
                      QTest::mouseClick(e.Bdone, Qt::LeftButton);
                  })
        .inSelect("choose it with Return", [](WcompanySelect& w) {
            EXPECT_EQ(w.LBlist->Cell(0, 1), QStringLiteral("山田商店 本店"));
            QTest::keyClick(w.LBlist, Qt::Key_Return);
        });

    // The whole sequence of steps runs inside this call, which returns after the company has been
    // chosen and opened.
    app_->Event_Open();

    // Makes sure that no step was left over, as the checks inside a step that never ran could not
    // fail.
    EXPECT_TRUE(steps.done());
    // The editor answers a local company with an empty database number, and the list stores 0 for
    // it.
    EXPECT_EQ(readFile(listPath()), QByteArray("1\t山田商店 本店\t") + folder.toUtf8() + "\t0\t0\n");
    EXPECT_EQ(QUBRAruntimeDefSys.systemID, 1);
    EXPECT_EQ(QUBRAruntimeDefSys.filePathSysUnique, settingsFolder() + QStringLiteral("_def01.dat"));
    ASSERT_TRUE(app_->WINmainMenu);
    EXPECT_EQ(app_->WINmainMenu->windowTitle(), QStringLiteral("山田商店 本店"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("TALVEX.rsd")));
}

TEST_F(CompanySelectTest, OneCompanyIsTakenWithoutTheWindowOnlyAtStartUp) {
    // A server company whose last field is empty.
    writeList("1\t本社\tdb.example\t1\t\n");
    DialogScript dialogs;
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(true), 1);  // no step: a shown window would be a failure
    EXPECT_FALSE(WcompanySelect::shared().isVisible());
    // The company's settings are filled in here just as after a choice in the window.
    EXPECT_EQ(QUBRAruntimeDefSys.companyName, QStringLiteral("本社"));
    EXPECT_TRUE(QUBRAruntimeDefSys.FLGuseStyle);
    // No database number in the list: none is made up (the opening refuses it).
    EXPECT_EQ(QUBRAruntimeDefSys.dbNo, 0);
    EXPECT_EQ(QUBRAruntimeDefSys.dbNoText, QString());
    EXPECT_TRUE(QUBRAruntimeDefSys.filePathSysUnique.endsWith(QStringLiteral("/QUBRA/TALVEX/_def01.dat")));

    // A company switch shows the window even for one company, that company selected.
    ModalSteps steps;
    steps.inSelect("row 1 is preselected", [](WcompanySelect& w) {
        EXPECT_EQ(w.LBlist->ListIndex(), 0);
        // The list has the focus from the start, so Return chooses the preselected company without
        // a click.
        EXPECT_EQ(QApplication::focusWidget(), w.LBlist);
        QTest::keyClick(w.LBlist, Qt::Key_Return);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 1);
}

TEST_F(CompanySelectTest, EndChoosesNothingAndEndsTheProgramWithoutAMessage) {
    // Two companies, because a single one would be taken at start-up without the window.
    writeList(companies(2));
    DialogScript dialogs;  // any dialog fails the test
    ModalSteps steps;
    steps.inSelect("first row preselected; end", [](WcompanySelect& w) {
        EXPECT_EQ(w.LBlist->ListIndex(), 0);
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_QUITS_NORMALLY(app_->Event_Open());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Ending must leave no trace of a company: neither a number nor the path of a settings file.
    EXPECT_EQ(QUBRAruntimeDefSys.systemID, 0);
    EXPECT_TRUE(QUBRAruntimeDefSys.filePathSysUnique.isEmpty());
    EXPECT_FALSE(app_->WINmainMenu);
}

TEST_F(CompanySelectTest, KeysAndClicksInTheList) {
    writeList(companies(20));
    DialogScript dialogs;
    // The window preselects the company in systemID, so setting it stands for a company that is
    // already open.
    QUBRAruntimeDefSys.systemID = 7;  // a company switch from company 7

    ModalSteps steps;
    steps
        .inSelect("company 7 preselected as the fifth row shown; Escape and letters choose nothing",
                  [](WcompanySelect& w) {
                      EXPECT_EQ(w.LBlist->ListIndex(), 6);
                      // Company 7 is row index 6. With index 2 at the top the rows 2, 3, 4, 5 and
                      // 6 come first, which makes it the fifth.
                      EXPECT_EQ(w.LBlist->ScrollPosition(), 2);
                      // A Qt dialog closes on Escape by default, so this checks that the window
                      // holds that key back.
                      QTest::keyClick(w.LBlist, Qt::Key_Escape);
                      QTest::keyClick(w.LBlist, Qt::Key_A);
                      EXPECT_TRUE(w.isVisible());
                      QTest::keyClick(w.LBlist, Qt::Key_Down);
                      EXPECT_EQ(w.selectedCompanyNo(), 8);
                      // Enter on the keypad has a key code different from Return and needs its own
                      // check.
                      QTest::keyClick(w.LBlist, Qt::Key_Enter, Qt::KeypadModifier);
                  })
        .inSelect("a double click chooses its row", [](WcompanySelect& w) {
            // visualRect gives the place of the cell in the coordinates of the viewport, so the
            // clicks go to the viewport and not to the list itself. Row index 11 is company 12.
            const QRect cell = w.LBlist->visualRect(w.LBlist->model()->index(11, 1));
            QTest::mouseClick(w.LBlist->viewport(), Qt::LeftButton, {}, cell.center());
            // A single click only selects. The window stays open until the double click.
            EXPECT_EQ(w.selectedCompanyNo(), 12);
            EXPECT_TRUE(w.PBedit->isEnabled());
            QTest::mouseDClick(w.LBlist->viewport(), Qt::LeftButton, {}, cell.center());
        });
    // Each call uses up one of the two steps, so the order of the calls must match theirs.
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 8);
    EXPECT_TRUE(QUBRAruntimeDefSys.filePathSysUnique.endsWith(QStringLiteral("_def08.dat")));
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 12);
    EXPECT_EQ(QUBRAruntimeDefSys.companyName, QStringLiteral("会社12"));
    EXPECT_EQ(QUBRAruntimeDefSys.filePathData, QStringLiteral("/data/12/"));
    EXPECT_TRUE(QUBRAruntimeDefSys.filePathSysUnique.endsWith(QStringLiteral("_def12.dat")));
}

TEST_F(CompanySelectTest, NoMoreThan99Companies) {
    // 98 companies leave room for exactly one more, so the same window shows both the last
    // accepted add and the first refused one.
    writeList(companies(98));
    QTemporaryDir data;
    const QString folder = data.path() + u'/';
    DialogScript dialogs;
    dialogs.button(QStringLiteral("これ以上会社は登録できません"), 1);
    ModalSteps steps;
    steps.inSelect("add the 99th", [](WcompanySelect& w) { QTest::mouseClick(w.PBadd, Qt::LeftButton); })
        .inEditor("its name and folder",
                  [&](WcompanyEdit& e) {
                      typeText(e.EFcompName, QStringLiteral("九十九"));
                      QTest::keyClicks(e.EFfilePath, folder);
                      QTest::mouseClick(e.Bdone, Qt::LeftButton);
                  })
        .inSelect("a 100th is refused without an editor", [](WcompanySelect& w) {
            // Row index 98 is the company just added, the 99th.
            EXPECT_EQ(w.LBlist->ListIndex(), 98);
            QTest::mouseClick(w.PBadd, Qt::LeftButton);
            EXPECT_FALSE(WcompanyEdit::shared().isVisible());
            QTest::mouseClick(w.PBend, Qt::LeftButton);
        });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("これ以上会社は登録できません")));
    const QList<QByteArray> lines = readFile(listPath()).split('\n');
    ASSERT_EQ(lines.size(), 100);  // 99 lines and the end of the last
    EXPECT_EQ(lines[98], "99\t九十九\t" + folder.toUtf8() + "\t0\t0");

    // A list whose last number is already 99 takes no further company either.
    writeList("1\t本社\t/a/\t0\t0\n99\t支店\t/b/\t0\t0\n");
    // A new script, since the answer in the first one has been used up.
    DialogScript again;
    again.button(QStringLiteral("これ以上会社は登録できません"), 1);
    ModalSteps more;
    more.inSelect("refused", [](WcompanySelect& w) {
        QTest::mouseClick(w.PBadd, Qt::LeftButton);
        // The refusal comes before the editor opens, so nothing can be typed that would then be
        // lost.
        EXPECT_FALSE(WcompanyEdit::shared().isVisible());
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
}

}  // namespace
