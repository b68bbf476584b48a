// The company list in the selection window: its rows, the window fitted to them,
// the editor's results, and deleting with the settings files following their companies.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>

#include "app/tests/ShellTest.h"
#include "lib/QUBRAseam.h"

namespace {

// Adds nothing to ShellTest. The separate fixture name groups these tests, so they can be run
// alone with the filter CompanyListTest.*.
class CompanyListTest : public ShellTest {};

// Shows the window on the list in the file and looks at it, then ends with "終了".
void look(const std::function<void(WcompanySelect&)>& at) {
    // The step is set up before getCompanyNo because that call does not return until the window
    // has closed. The callback must leave the window open for the click on PBend. An ASSERT that
    // fails inside the callback leaves only the callback, so the window is still ended.
    ModalSteps steps;
    steps.inSelect("look", [&](WcompanySelect& w) {
        at(w);
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    // With false the window is shown even for a list of one company. 0 is the answer when it ends
    // without a choice.
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
}

TEST_F(CompanyListTest, RowsShowTheEntriesAsTheListReadsThem) {
    // The fields are number, name, location, use style and database number, separated by TABs. The
    // lines cover the edges: an empty last field, blanks around a name with a CR LF ending, and a
    // six-digit number with a surplus sixth field.
    writeList(
        "1\t本社\t/data/a/\t0\t\n"
        "2\t 大阪 \tdb.example\t1\t-3\r\n"
        "123456\t札幌\t/data/b/\t01\t9\textra\n");
    DialogScript dialogs;
    look([](WcompanySelect& w) {
        ASSERT_EQ(w.LBlist->ListCount(), 3);
        // The number column is five characters wide, so 1 is filled up with four blanks on the
        // left. The same width is why 123456 below loses its first digit.
        const QStringList row0 = {w.LBlist->Cell(0, 0), w.LBlist->Cell(0, 1), w.LBlist->Cell(0, 2),
                                  w.LBlist->Cell(0, 3)};
        EXPECT_EQ(row0, (QStringList{QStringLiteral("    1"), QStringLiteral("本社"), QStringLiteral("単独"),
                                     QStringLiteral("/data/a/")}));
        EXPECT_EQ(w.LBlist->Cell(1, 1), QStringLiteral(" 大阪 "));  // blanks stay
        EXPECT_EQ(w.LBlist->Cell(1, 2), QStringLiteral("複数"));
        EXPECT_EQ(w.LBlist->Cell(2, 0), QStringLiteral("23456"));  // the last five digits
        EXPECT_EQ(w.LBlist->Cell(2, 2), QStringLiteral("単独"));   // only "1" is the server
        EXPECT_EQ(w.LBlist->CellAlignment(0, 0), 3);
        EXPECT_EQ(w.LBlist->CellAlignment(0, 1), 1);
        // This holds for rows loaded from the file. A row added by hand gets 1 in this column,
        // which ServerEntryWithoutNumberGetsItsCompanyNumberAtOnce checks.
        EXPECT_EQ(w.LBlist->CellAlignment(0, 2), 2);
        EXPECT_EQ(w.LBlist->DefaultRowHeight(), 20);
        // A server line's database number is taken as written, never made up from its place.
        EXPECT_EQ(w.companies()[1].dbNoText, QStringLiteral("-3"));
        // dbNoText keeps the text of the line while dbNo() gives the number, and the negative -3
        // comes out as 0.
        EXPECT_EQ(w.companies()[1].dbNo(), 0);
    });
}

TEST_F(CompanyListTest, WindowGrowsToShowManyCompaniesAndLaysOutOnResize) {
    const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
    struct Case {
        int companies;
        int height;  // 0: left as it was
    };
    // A row takes 20 pixels and the window 34 more, so 14 companies need 14 * 20 + 34 = 314 and 60
    // need 1234. Thirteen need 294, which fits the 300 already there. When the need exceeds the
    // available height less 80, the height is the available height less 114: with 1080 available,
    // 1234 is more than 1000 and the window gets 966.
    const Case cases[] = {
        {13, 0},
        {14, available - 80 < 314 ? available - 114 : 314},
        {60, available - 80 < 1234 ? available - 114 : 1234},
    };
    DialogScript dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companies);
        WcompanySelect& w = WcompanySelect::shared();
        // shared() gives the same window in each round, so the height grown for one case has to be
        // undone before the next. The case of 13 companies also relies on starting at 300.
        w.resize(600, 300);
        writeList(companies(c.companies));
        look([&](WcompanySelect& shown) {
            if (c.height == 0) {
                EXPECT_EQ(shown.height(), 300);
            } else {
                // Qt holds a resize within maximumHeight(), so the expected value is held to it as
                // well.
                EXPECT_EQ(shown.height(), std::min(c.height, shown.maximumHeight()));
                EXPECT_EQ(shown.y(), 60);
            }
        });
    }

    writeList(companies(2));
    look([](WcompanySelect& w) {
        w.resize(800, 500);
        // List and buttons keep 20 pixels free at the right and bottom. At 800 by 500 the buttons
        // start at 800 - 89 = 711 and end at 780, the list ends 12 before them at 699, and both
        // the list and PBend end at 480.
        EXPECT_EQ(w.LBlist->geometry(), QRect(20, 14, 679, 466));
        EXPECT_EQ(w.PBadd->geometry(), QRect(711, 14, 69, 22));
        EXPECT_EQ(w.PBdelete->geometry(), QRect(711, 80, 69, 22));
        EXPECT_EQ(w.PBend->geometry(), QRect(711, 458, 69, 22));
        w.resize(500, 200);
        // 500 by 200 is below the smallest size, so the window stops at 600 by 300 and the layout
        // follows that size, not the one asked for: 600 - 89 = 511 and 300 - 42 = 258.
        EXPECT_EQ(w.size(), QSize(600, 300));
        EXPECT_EQ(w.PBend->geometry(), QRect(511, 258, 69, 22));
    });
}

// One run of the editor: what is typed, then "決定" (or Escape), then what it answers.
struct EditCase {
    const char* name;
    QString companyName;
    QString location;
    // Passed to startEdit as the use style. It also decides whether Bselect, the folder chooser,
    // is enabled, since a server has no local folder to choose.
    bool server;
    QString result;  // empty: refused (still open after 決定) or cancelled
    // A refusal and a cancel both leave the result empty, so this flag tells them apart.
    bool cancel = false;
    QString told = {};  // the one notice of a refusal, where it says one
};

TEST_F(CompanyListTest, EditorAnswersAndRefusals) {
    QTemporaryDir data;
    // The folder is made beforehand because a missing one would bring up the question whether to
    // create it.
    const QString spaced = data.path() + QStringLiteral("/my data/co 1/");
    ASSERT_TRUE(QDir().mkpath(spaced));
    const QString d = data.path() + u'/';
    const std::vector<EditCase> cases = {
        {"server typed with spaces of both widths", QStringLiteral("本社"),
         QStringLiteral(" 192.168.1.20 :　3 "), true, QStringLiteral("本社\t192.168.1.20\t1\t3")},
        {"server without a number", QStringLiteral("本社"), QStringLiteral("192.168.1.20"), true,
         QStringLiteral("本社\t192.168.1.20\t1\t")},
        {"local folder keeps its spaces", QStringLiteral("支店"), spaced, false,
         QStringLiteral("支店\t") + spaced + QStringLiteral("\t0\t")},
        {"a name of spaces counts as filled", QStringLiteral("　"), d, false,
         QStringLiteral("　\t") + d + QStringLiteral("\t0\t")},
        {"empty name", QString(), QStringLiteral("/d/"), false, QString()},
        {"empty location", QStringLiteral("本社"), QString(), false, QString()},
        {"TAB in the name", QStringLiteral("本\t社"), QStringLiteral("/d/"), false, QString()},
        {"line break in the location", QStringLiteral("本社"), QStringLiteral("/d/\n"), false, QString()},
        {"database number 100", QStringLiteral("本社"), QStringLiteral("db:100"), true, QString()},
        {"database number 0", QStringLiteral("本社"), QStringLiteral("db:0"), true, QString()},
        {"database number that is no number", QStringLiteral("本社"), QStringLiteral("db:x"), true,
         QString()},
        {"number without a host", QStringLiteral("本社"), QStringLiteral(":3"), true, QString(), false,
         QStringLiteral("サーバーのホスト名または IP アドレスを入力してください（例 192.168.1.20:1）。")},
        {"spaces for a host", QStringLiteral("本社"), QStringLiteral("　 :3"), true, QString(), false,
         QStringLiteral("サーバーのホスト名または IP アドレスを入力してください（例 192.168.1.20:1）。")},
        {"Escape cancels", QStringLiteral("本社"), QStringLiteral("/d/"), false, QString(), true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        // The count goes on across the cases, so a refusal is recognised by its growth and not by
        // its value.
        const int beepsBefore = QUBRAseam::beepCount();
        const bool refused = c.result.isEmpty() && !c.cancel;
        ModalSteps steps;
        steps.inEditor("fill in and decide", [&](WcompanyEdit& e) {
            EXPECT_EQ(e.Bselect->isEnabled(), !c.server);
            // setText can put a TAB or a line break into the field. A pressed Tab key would move
            // the focus instead.
            e.EFcompName->setText(c.companyName);
            e.EFfilePath->setText(c.location);
            if (c.cancel) {
                // Escape closes the editor, so the step ends here and never reaches the click on
                // Bdone.
                QTest::keyClick(e.EFcompName, Qt::Key_Escape);
                return;
            }
            QTest::mouseClick(e.Bdone, Qt::LeftButton);
            // A refused entry leaves the editor open with a beep. Bcancel then has to close it, or
            // startEdit below would not return.
            if (refused) {
                EXPECT_TRUE(e.isVisible());
                EXPECT_GT(QUBRAseam::beepCount(), beepsBefore);
                QTest::mouseClick(e.Bcancel, Qt::LeftButton);
            }
        });
        EXPECT_EQ(WcompanyEdit::shared().startEdit(QString(), QString(), c.server), c.result);
        if (!c.told.isEmpty()) {
            // Exactly one notice is expected, so a second message for the same refusal fails the
            // case too.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].text, c.told);
        }
    }
}

// A local data location is kept as a folder whatever its ending; a missing one is made
// after a question, a file in its place refused. A location left as it was is not judged.
TEST_F(CompanyListTest, DataLocationIsKeptAsAFolder) {
    QTemporaryDir data;
    const QString root = data.path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/shop")));
    // An ordinary file that occupies the name of a folder. It serves both as a typed location and
    // as a parent in which no folder can be made.
    QFile file(root + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString currentBefore = QDir::currentPath();
    // The current folder belongs to the whole process, so the old one is kept in currentBefore and
    // put back at the end of the test.
    ASSERT_TRUE(QDir::setCurrent(root));  // where a relative location is taken from

    struct Case {
        const char* name;
        // When the typed text equals this one, the location counts as unchanged and is answered
        // exactly as it stands.
        QString start;  // the location the editor opens with
        QString typed;
        // 1 creates the folder and 2 declines.
        int answer;      // to the question to create the folder; 0: none asked
        QString notice;  // words of the notice that refuses it; empty: taken
        QString kept;    // the location the editor answers
        QString made;    // a folder that exists afterwards
    };
    const QString shop = root + QStringLiteral("/shop/");
    // With "/new/co" both levels are missing, answer 1 makes them, and the slash is added to the
    // result. "/plain/" is refused without a question because the name is taken by a file.
    // "/plain/sub" does get the question, but creating it fails below a file. "/nowhere/co" does
    // not exist either, yet it comes back untouched, without a slash, because it equals the start.
    const Case cases[] = {
        {"existing folder with its slash", QString(), shop, 0, QString(), shop, shop},
        {"existing folder without its slash", QString(), root + QStringLiteral("/shop"), 0, QString(), shop,
         shop},
        {"relative folder, an existing company's slip", shop, QStringLiteral("shop"), 0, QString(), shop,
         shop},
        {"missing folder, created", QString(), root + QStringLiteral("/new/co"), 1, QString(),
         root + QStringLiteral("/new/co/"), root + QStringLiteral("/new/co/")},
        {"missing folder, not created", QString(), root + QStringLiteral("/never"), 2, QString(), QString(),
         QString()},
        {"a file in its place", QString(), root + QStringLiteral("/plain/"), 0,
         QStringLiteral("ファイルです"), QString(), QString()},
        {"a folder that cannot be made", QString(), root + QStringLiteral("/plain/sub"), 1,
         QStringLiteral("作成できませんでした"), QString(), QString()},
        {"a location left as the list has it", QStringLiteral("/nowhere/co"), QStringLiteral("/nowhere/co"),
         0, QString(), QStringLiteral("/nowhere/co"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript dialogs;
        // The answer is scripted only where the question is expected, so a question in one of the
        // other cases is an unscripted dialog and fails.
        if (c.answer) dialogs.button(QStringLiteral("作成しますか"), c.answer);
        if (!c.notice.isEmpty()) dialogs.acknowledgeNotices();
        ModalSteps steps;
        steps.inEditor("type the location and decide", [&](WcompanyEdit& e) {
            e.EFfilePath->setText(c.typed);
            QTest::mouseClick(e.Bdone, Qt::LeftButton);
            // An accepted location has already closed the editor. After a refusal or a declined
            // question it is still open and must be cancelled for startEdit to return.
            if (e.isVisible()) QTest::mouseClick(e.Bcancel, Qt::LeftButton);
        });
        const QString answer = WcompanyEdit::shared().startEdit(QStringLiteral("店"), c.start, false);
        EXPECT_EQ(answer,
                  c.kept.isEmpty() ? QString() : QStringLiteral("店\t") + c.kept + QStringLiteral("\t0\t"));
        // Checked in both directions: the question has to come where an answer is given and must
        // stay away where it is 0.
        EXPECT_EQ(dialogs.wasShown(QStringLiteral("作成しますか")), c.answer != 0);
        EXPECT_TRUE(c.notice.isEmpty() || dialogs.wasShown(c.notice));
        EXPECT_TRUE(c.made.isEmpty() || QFileInfo(c.made).isDir());
        // An answer still waiting here would mean that an expected dialog never came.
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Declining the question must leave nothing behind on the disk.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/never")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("shopTALVEX.rsd")));
    ASSERT_TRUE(QDir::setCurrent(currentBefore));
}

// A company whose list line names its folder without the final "/" keeps its database
// file inside that folder, never beside it.
TEST_F(CompanyListTest, DatabaseFileLandsInsideAFolderNamedWithoutItsSlash) {
    QTemporaryDir data;
    const QString folder = data.path() + QStringLiteral("/shop");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is written without its final slash. Plain joining would then turn ".../shop" and
    // "TALVEX.rsd" into ".../shopTALVEX.rsd", the name checked last.
    writeList("1\t店\t" + folder.toUtf8() + "\t0\t0\n");
    DialogScript dialogs;
    dialogs.button(QStringLiteral("データベースファイルが存在しないため新規に作成します"), 1);
    // A single company is taken at start-up without the selection window, so no steps are needed
    // and only the question about the new database file appears.
    app_->Event_Open();
    ASSERT_TRUE(app_->WINmainMenu);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/TALVEX.rsd")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("TALVEX.rsd")));
}

TEST_F(CompanyListTest, FolderChooserStartsInTheSettingsFolderAndStyleSwitchKeepsTheText) {
    DialogScript quiet;
    // Has to succeed without a dialog before the editor is opened, as the chooser is expected to
    // start in the settings folder.
    ASSERT_TRUE(QUBRA_SYS_checkFirstDefineFile());
    QTemporaryDir chosen;
    DialogScript dialogs;
    // The two answers are used in order: the first click on Bselect gets the empty path, which
    // means cancelled, and the second gets the chosen folder.
    dialogs
        .path(QStringLiteral("データ場所"), QString())  // cancelled
        .path(QStringLiteral("データ場所"), chosen.path());
    ModalSteps steps;
    steps.inEditor("choose a folder, then switch use styles", [&](WcompanyEdit& e) {
        EXPECT_TRUE(e.RBsel2->isChecked());
        EXPECT_FALSE(e.Bselect->isEnabled());
        QTest::mouseClick(e.RBsel1, Qt::LeftButton);
        EXPECT_TRUE(e.Bselect->isEnabled());
        EXPECT_EQ(e.EFfilePath->text(), QStringLiteral("db.example:4"));  // the text stays
        // With the field empty the chooser has no location to start from and falls back to the
        // settings folder, which the last lines check.
        e.EFfilePath->clear();
        QTest::mouseClick(e.Bselect, Qt::LeftButton);
        EXPECT_EQ(e.EFfilePath->text(), QString());  // cancelled: as it was
        QTest::mouseClick(e.Bselect, Qt::LeftButton);
        // The chooser gives the folder without a final slash and the editor adds it.
        EXPECT_EQ(e.EFfilePath->text(), chosen.path() + u'/');
        QTest::mouseClick(e.Bdone, Qt::LeftButton);
    });
    // The edit starts as a server entry, but the answer follows the style selected at the end: use
    // style 0 and no database number, with nothing left of the 4 from "db.example:4".
    EXPECT_EQ(WcompanyEdit::shared().startEdit(QStringLiteral("本社"), QStringLiteral("db.example:4"), true),
              QStringLiteral("本社\t") + chosen.path() + QStringLiteral("/\t0\t"));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text + u'/',
              settingsFolder());  // an empty field starts in the settings folder
    // The cancelled choice left the field empty, so the second chooser starts in the same folder
    // as the first.
    EXPECT_EQ(dialogs.shown()[1].text, settingsFolder().chopped(1));
}

TEST_F(CompanyListTest, ServerEntryWithoutNumberGetsItsCompanyNumberAtOnce) {
    // Four companies are there already, so the one added below becomes number 5 in row index 4.
    writeList(companies(4));
    DialogScript dialogs;
    ModalSteps steps;
    // The steps follow the windows in the order they appear: PBadd opens the editor, Bdone returns
    // to the list, PBedit opens the editor again.
    steps.inSelect("add", [](WcompanySelect& w) { QTest::mouseClick(w.PBadd, Qt::LeftButton); })
        .inEditor("a server company without a number",
                  [](WcompanyEdit& e) {
                      typeText(e.EFcompName, QStringLiteral("共有"));
                      QTest::mouseClick(e.RBsel2, Qt::LeftButton);
                      EXPECT_FALSE(e.Bselect->isEnabled());
                      QTest::keyClicks(e.EFfilePath, QStringLiteral("db.example"));
                      QTest::mouseClick(e.Bdone, Qt::LeftButton);
                  })
        .inSelect("edit it",
                  [](WcompanySelect& w) {
                      EXPECT_EQ(w.LBlist->Cell(4, 2), QStringLiteral("複数"));
                      EXPECT_EQ(w.LBlist->CellAlignment(4, 2), 1);  // rows added by hand are left-aligned
                      QTest::mouseClick(w.PBedit, Qt::LeftButton);
                  })
        .inEditor("host and number shown together",
                  [](WcompanyEdit& e) {
                      EXPECT_TRUE(e.RBsel2->isChecked());
                      // No number was typed, so the 5 is the company's own number. The editor
                      // joins host and number with a colon, the same form in which it reads them.
                      EXPECT_EQ(e.EFfilePath->text(), QStringLiteral("db.example:5"));
                      QTest::mouseClick(e.Bdone, Qt::LeftButton);
                  })
        .inSelect("choose it", [](WcompanySelect& w) { QTest::keyClick(w.LBlist, Qt::Key_Return); });
    // The return value is the company number. That dbNo below is also 5 comes from the missing
    // number being filled in, not from a fixed link between the two.
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 5);
    EXPECT_TRUE(QUBRAruntimeDefSys.FLGuseStyle);
    EXPECT_EQ(QUBRAruntimeDefSys.dbNo, 5);
    EXPECT_TRUE(readFile(listPath()).endsWith("5\t共有\tdb.example\t1\t5\n"));
}

TEST_F(CompanyListTest, DeletingMovesTheLaterCompaniesWithTheirSettingsFiles) {
    // The database numbers 7 and 8 differ from the company numbers, so a delete that wrongly
    // renewed them along with the places would show in the file.
    writeList(
        "1\tA\t/a/\t0\t0\n"
        "2\tB\t/b/\t0\t0\n"
        "3\tC\tc.example\t1\t7\n"
        "4\tD\td.example\t1\t8\n"
        "5\tE\t/e/\t0\t0\n");
    // Each settings file holds the number it started with, so its content tells afterwards which
    // company it came from.
    for (int n = 1; n <= 5; ++n) {
        QFile f(QUBRAcompanySettingsPath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("settings of " + QByteArray::number(n));
    }
    DialogScript dialogs;
    // The two answers for C are used one after the other: the first click on PBdelete keeps the
    // company and the second deletes it. The button that deletes is the second one.
    dialogs
        .button(QStringLiteral("【C】を本当に削除しますか？"), 1)  // Return: "中止"
        .button(QStringLiteral("【C】を本当に削除しますか？"), 2)
        .button(QStringLiteral("【A】"), 2);
    ModalSteps steps;
    steps.inSelect("delete the third, first kept by 中止", [](WcompanySelect& w) {
        clickRow(w.LBlist, 2);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        EXPECT_EQ(w.LBlist->ListCount(), 5);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        EXPECT_EQ(w.LBlist->ListCount(), 4);
        EXPECT_EQ(w.LBlist->ListIndex(), 1);  // the row above
        EXPECT_EQ(w.LBlist->Cell(2, 0), QStringLiteral("    3"));
        EXPECT_EQ(w.LBlist->Cell(2, 1), QStringLiteral("D"));
        // Row 0 has no row above it, so after this delete the selection stays at index 0, where B
        // has moved up.
        clickRow(w.LBlist, 0);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        EXPECT_EQ(w.LBlist->ListIndex(), 0);  // the new first row
        EXPECT_EQ(w.LBlist->Cell(0, 1), QStringLiteral("B"));
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
    // Deleting C leaves A, B, D, E as 1 to 4, and deleting A then leaves B, D, E as 1 to 3. D
    // changes its company number from 4 to 2 but keeps its database number 8, which names its data
    // on the server.
    EXPECT_EQ(readFile(listPath()), QByteArray("1\tB\t/b/\t0\t0\n"
                                               "2\tD\td.example\t1\t8\n"
                                               "3\tE\t/e/\t0\t0\n"));
    EXPECT_EQ(readFile(QUBRAcompanySettingsPath(1)), QByteArray("settings of 2"));
    EXPECT_EQ(readFile(QUBRAcompanySettingsPath(2)), QByteArray("settings of 4"));
    EXPECT_EQ(readFile(QUBRAcompanySettingsPath(3)), QByteArray("settings of 5"));
    // Settings are found by company number, so a file left at 4 or 5 would pass to the next
    // company that gets that number.
    EXPECT_FALSE(QFile::exists(QUBRAcompanySettingsPath(4)));
    EXPECT_FALSE(QFile::exists(QUBRAcompanySettingsPath(5)));
}

// The program reads 99 companies; a longer list keeps the lines it did not read, byte
// for byte, through every rewrite.
TEST_F(CompanyListTest, RewritingAListLongerThanTheProgramReadsKeepsTheRest) {
    QByteArray rest;
    for (int i = 100; i <= 5000; ++i)
        rest += QByteArray::number(i) + "\t会社" + QByteArray::number(i) + "\t/data/" +
                QByteArray::number(i) + "/\t0\t0" + (i % 2 ? "\n" : "\r\n");
    writeList(companies(99) + rest);
    DialogScript dialogs;
    dialogs.button(QStringLiteral("【会社3】を本当に削除しますか？"), 2);
    ModalSteps steps;
    steps.inSelect("delete the third company", [](WcompanySelect& w) {
        ASSERT_EQ(w.LBlist->ListCount(), 99);
        clickRow(w.LBlist, 2);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        // The open window does not fill up from the unread lines. Company 100 appears only when
        // the list is read again.
        EXPECT_EQ(w.LBlist->ListCount(), 98);
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);

    // The expected first 98 lines. Places after the deleted one move up by one while name and
    // folder stay, so company 4 becomes "3", "会社4", "/data/4/". The unread lines that follow keep
    // their old numbers.
    QByteArray shown;
    for (int i = 1; i <= 99; ++i) {
        if (i == 3) continue;
        const int place = i < 3 ? i : i - 1;
        shown += QByteArray::number(place) + "\t会社" + QByteArray::number(i) + "\t/data/" +
                 QByteArray::number(i) + "/\t0\t0\n";
    }
    EXPECT_TRUE(readFile(listPath()) == shown + rest);  // 4,999 lines: not printed on failure

    // The first unread company now comes into the list; an edit keeps the rest as well.
    ModalSteps editing;
    editing
        .inSelect("edit the first company",
                  [](WcompanySelect& w) {
                      // 98 remaining companies and the first unread line make 99 again.
                      ASSERT_EQ(w.LBlist->ListCount(), 99);
                      EXPECT_EQ(w.LBlist->Cell(98, 1), QStringLiteral("会社100"));
                      clickRow(w.LBlist, 0);
                      QTest::mouseClick(w.PBedit, Qt::LeftButton);
                  })
        .inEditor("rename it",
                  [](WcompanyEdit& e) {
                      e.EFcompName->setText(QStringLiteral("本社"));
                      QTest::mouseClick(e.Bdone, Qt::LeftButton);
                  })
        .inSelect("end", [](WcompanySelect& w) { QTest::mouseClick(w.PBend, Qt::LeftButton); });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
    // Company 100, read now, is written as the program writes lines (LF, not its CRLF).
    const qsizetype firstLine = rest.indexOf('\n') + 1;
    EXPECT_TRUE(readFile(listPath()) == "1\t本社\t/data/1/\t0\t0\n" + shown.mid(shown.indexOf('\n') + 1) +
                                            rest.left(firstLine - 2) + "\n" + rest.mid(firstLine));
}

TEST_F(CompanyListTest, DeletingTheOnlyCompanyEmptiesListAndFile) {
    writeList(companies(1));
    DialogScript dialogs;
    dialogs.button(QStringLiteral("本当に削除しますか？"), 2);
    ModalSteps steps;
    steps.inSelect("delete it", [](WcompanySelect& w) {
        // No row is clicked first, because the window opens with the first row selected and
        // PBdelete acts on it.
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        EXPECT_EQ(w.LBlist->ListCount(), 0);
        // With no row left there is nothing to edit or delete, so both buttons go off.
        EXPECT_FALSE(w.PBedit->isEnabled());
        EXPECT_FALSE(w.PBdelete->isEnabled());
        QTest::keyClick(w.LBlist, Qt::Key_Return);  // nothing to choose
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
    EXPECT_EQ(readFile(listPath()), QByteArray());
}

// A delete whose list cannot be written changes nothing; a settings file that cannot
// follow its company is named, and the files after it stay where they were.
TEST_F(CompanyListTest, DeletingThatCannotBeWrittenIsToldAndChangesNothing) {
    const QByteArray list = "1\tA\t/a/\t0\t0\n2\tB\t/b/\t0\t0\n3\tC\t/c/\t0\t0\n";
    writeList(list);
    for (int n = 1; n <= 3; ++n) {
        QFile f(QUBRAcompanySettingsPath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("settings of " + QByteArray::number(n));
    }
    DialogScript dialogs;
    // The answers follow the order of the deletes, B and then A. The failures are reported by
    // notices, which are only acknowledged.
    dialogs.button(QStringLiteral("【B】を本当に削除しますか？"), 2)
        .button(QStringLiteral("【A】を本当に削除しますか？"), 2)
        .acknowledgeNotices();
    ModalSteps steps;
    steps.inSelect("delete B with the list file blocked, then A", [&](WcompanySelect& w) {
        // The list file is replaced by a folder: the new list cannot be put in its place.
        ASSERT_TRUE(QFile::remove(listPath()));
        // The entry inside matters: an empty folder might be replaced by a file, one with content
        // cannot.
        ASSERT_TRUE(QDir().mkpath(listPath() + QStringLiteral("/held")));
        clickRow(w.LBlist, 1);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        EXPECT_EQ(w.LBlist->ListCount(), 3);
        EXPECT_EQ(w.LBlist->Cell(1, 1), QStringLiteral("B"));
        // B stays in the list, so its settings must stay as well. Had the files moved before the
        // list was written, B would now be using those of C.
        EXPECT_EQ(readFile(QUBRAcompanySettingsPath(2)), QByteArray("settings of 2"));

        // The list file is put back with its old content, so that the second delete can write it
        // and fails only at the settings files.
        ASSERT_TRUE(QDir(listPath()).removeRecursively());
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(list);
        // Closing brings the content to the disk before the delete below replaces the file.
        f.close();
        // The first company's settings "file" is now a folder with something in it: it cannot go.
        ASSERT_TRUE(QFile::remove(QUBRAcompanySettingsPath(1)));
        ASSERT_TRUE(QDir().mkpath(QUBRAcompanySettingsPath(1) + QStringLiteral("/held")));
        clickRow(w.LBlist, 0);
        QTest::mouseClick(w.PBdelete, Qt::LeftButton);
        // The list was written this time, so A is gone even though the settings files could not
        // follow.
        EXPECT_EQ(w.LBlist->ListCount(), 2);
        QTest::mouseClick(w.PBend, Qt::LeftButton);
    });
    EXPECT_EQ(WcompanySelect::shared().getCompanyNo(false), 0);
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("_def01.dat を移動できませんでした")));
    EXPECT_EQ(readFile(listPath()), QByteArray("1\tB\t/b/\t0\t0\n2\tC\t/c/\t0\t0\n"));
    // Nothing moved past the file that could not go.
    EXPECT_EQ(readFile(QUBRAcompanySettingsPath(2)), QByteArray("settings of 2"));
    // Moving 3 to 2 after the failed step would have overwritten the settings of B, which never
    // left place 2.
    EXPECT_EQ(readFile(QUBRAcompanySettingsPath(3)), QByteArray("settings of 3"));
}

}  // namespace
