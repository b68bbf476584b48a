/*
 * Opens the program's modal dialogs in real windows and checks the answer, captions, layout,
 * placement and nesting of each run. Nearly every test registers a callback with whenWaiting and
 * only then calls mainLoop, which blocks until that callback has pressed a key or clicked a
 * button. What the callback saw is copied into locals and checked after mainLoop returns, when the
 * dialog is hidden again. DialogGuard supplies the asking window and a time limit, and its
 * settle() puts that window back in front between questions. The shared dialog instances outlive a
 * single question, so several tests ask twice to show that nothing of the earlier question
 * remains.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAseam.h"
#include "lib/ScreenArea.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/WaitingDialog.h"

namespace {

// Dialogs are asked from a window in use, as in the program; and a broken test must
// fail, not hang: after a while every waiting dialog is let go.
class DialogGuard {
public:
    // The host has to be active before a test asks anything, because placement and the return of
    // the focus are judged against it. Activation is asynchronous, hence the wait.
    DialogGuard() {
        host_.resize(200, 100);
        host_.show();
        host_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host_));
        safety_.setSingleShot(true);
        QObject::connect(&safety_, &QTimer::timeout, [] {
            // Going through the top-level widgets also reaches a nested question, which has a
            // window of its own. ADD_FAILURE does not leave the function, so one timeout reports
            // and hides all the dialogs still visible.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QUBRAdialog*>(w); d && d->isVisible()) {
                    ADD_FAILURE() << "dialog left waiting: " << d->windowTitle().toStdString();
                    d->hide();
                }
        });
        // The ten seconds run from the guard's construction and cover the whole test, not one
        // question: the cases of a table share them. The timer can fire during a question because
        // the waiting dialog keeps events running.
        safety_.start(10000);
    }
    QUBRAwindow& host() { return host_; }
    // Back in the asking window, as the user is before the next question.
    void settle() {
        // When a dialog closes, the window system decides which window comes next. Asking again
        // before the host is active would start the next question from an unknown window.
        host_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host_));
    }

private:
    // Members are destroyed in reverse order, so the timer goes first, then the host, and the
    // real-dialog setting is held until both are gone.
    RealDialogs real_{QUBRAdialogKind::LibraryDialog};
    QUBRAwindow host_;
    QTimer safety_;
};

// GoogleTest builds a new fixture for each test, so each one starts with a fresh host window and a
// full time limit.
class DialogTest : public ::testing::Test {
protected:
    DialogGuard guard_;
};

// A copy of what the dialog showed while it waited. It is needed because the widgets' visibility
// can no longer be read once the answer has hidden the window.
struct Shown {
    QString title;
    QString yes, no, cancel;
    bool noShown = false, cancelShown = false;
    bool labelShown = false, fieldShown = false;
    QString label;
    // True only if the dialog itself holds the keyboard focus; focus on one of its buttons or on
    // the text field gives false.
    bool focusOnWindow = false;
};

// Call this inside the waiting callback and before any key or click. A child's isVisible() is
// false as soon as its window is hidden, so a later look would report no buttons at all.
Shown look(QUBRAdialog& d) {
    Shown s;
    s.title = d.windowTitle();
    s.yes = d.PByes->text();
    s.no = d.PBno->text();
    s.cancel = d.PBcancel->text();
    s.noShown = d.PBno->isVisible();
    s.cancelShown = d.PBcancel->isVisible();
    s.labelShown = d.STmessage->isVisible();
    s.fieldShown = d.EFmessage->isVisible();
    s.label = d.STmessage->text();
    s.focusOnWindow = QApplication::focusWidget() == &d;
    return s;
}

TEST_F(DialogTest, AsksTheSeamFirstWithTheCallersTexts) {
    DialogScript script;
    // The answer is prepared before the call because no window opens here for a callback to act
    // on; the script alone supplies the 2 that mainLoop returns.
    script.button(QStringLiteral("削除"), 2);
    const int answer =
        QUBRAdialog::shared().mainLoop(QStringLiteral("　"), QStringLiteral("削除しますか？"),
                                       QStringLiteral("いいえ"), QStringLiteral("は　い"), QString());
    EXPECT_EQ(answer, 2);
    // An ASSERT, not an EXPECT: first() on an empty list is undefined, so the test must stop here
    // if nothing was recorded.
    ASSERT_EQ(script.shown().size(), 1);
    const QUBRAdialogRequest& r = script.shown().first();
    EXPECT_EQ(r.kind, QUBRAdialogKind::LibraryDialog);
    EXPECT_EQ(r.title, QStringLiteral("　"));  // as passed, not its default
    EXPECT_EQ(r.buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("は　い"), QString()}));
    EXPECT_FALSE(QUBRAdialog::shared().isVisible());

    script.button(QStringLiteral("保存"), 3);
    EXPECT_EQ(QUBRAdialogSheet::shared().mainLoop(QString(), QStringLiteral("保存しますか？"),
                                                  QStringLiteral("は　い"), QStringLiteral("いいえ"),
                                                  QStringLiteral("戻　る")),
              3);
}

// One modal run of the real dialog: what it showed, then the keys or clicks, then the answer.
struct KeyCase {
    const char* name;
    QString yes, no, cancel;
    // Runs while the dialog waits and has to finish with something that answers it; otherwise the
    // run lasts until the guard's timer hides the dialog.
    std::function<void(QUBRAdialog&)> act;
    int expected;
    bool noShown, cancelShown;
    // The place Escape answers. With 0, Escape answers 3 if the cancel button shows and is ignored
    // if it does not; 1 or 2 makes it answer that place.
    int escape = 0;
};

TEST_F(DialogTest, ButtonsAndKeysAnswerByPlace) {
    // The key is captured by value because the returned function runs long after this call has
    // ended.
    auto key = [](Qt::Key k) { return [k](QUBRAdialog& d) { press(d, k); }; };
    const QString hai = QStringLiteral("は　い"), iie = QStringLiteral("いいえ"),
                  back = QStringLiteral("戻　る");
    const std::vector<KeyCase> cases = {
        {"all blank: only the right button, Escape ignored", QString(), QString(), QString(),
         [](QUBRAdialog& d) {
             // With no cancel button and no place given, Escape must leave the dialog open. The
             // Return that follows is what ends the run, with 1.
             press(d, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             press(d, Qt::Key_Return);
         },
         1, false, false},
        {"Return answers 1 with the focus on the middle button", iie, hai, QString(),
         [](QUBRAdialog& d) {
             // The focus is moved first so that a button reacting to Return by itself would give
             // 2; the expected 1 shows that Return belongs to the right button wherever the focus
             // is.
             d.PBno->setFocus();
             press(d, Qt::Key_Return);
         },
         1, true, false},
        {"Enter answers 1 with the focus on the cancel button", hai, iie, back,
         [](QUBRAdialog& d) {
             d.PBcancel->setFocus();
             press(d, Qt::Key_Enter);
         },
         1, true, true},
        {"Escape answers 3 while cancel shows", hai, iie, back, key(Qt::Key_Escape), 3, true, true},
        {"no blank: Escape still answers 3", QStringLiteral("OK"), QStringLiteral("　 "), back,
         key(Qt::Key_Escape), 3, false, true},
        {"Escape answers the place it is given, no cancel shown", iie, hai, QString(), key(Qt::Key_Escape), 1,
         true, false, 1},
        {"Escape answers the middle place where given it", hai, iie, QString(), key(Qt::Key_Escape), 2, true,
         false, 2},
        {"a click on the middle button answers 2", hai, iie, back,
         [](QUBRAdialog& d) { QTest::mouseClick(d.PBno, Qt::LeftButton); }, 2, true, true},
        {"a window-manager close does not end the wait", hai, iie, back,
         [](QUBRAdialog& d) {
             // close() returns false when the widget refuses the close event. The dialog is then
             // still waiting, so the click below has to supply the answer, 3.
             EXPECT_FALSE(d.close());
             EXPECT_TRUE(d.isVisible());
             QTest::mouseClick(d.PBcancel, Qt::LeftButton);
         },
         3, true, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        whenWaiting([&](QUBRAdialog& d) {
            shown = look(d);
            c.act(d);
        });
        const int answer = QUBRAdialog::shared().mainLoop(
            QStringLiteral("確認"), QStringLiteral("よろしいですか？"), c.yes, c.no, c.cancel, c.escape);
        guard_.settle();
        EXPECT_EQ(answer, c.expected);
        // The answer stays readable in returnValue after the dialog has been hidden.
        EXPECT_EQ(QUBRAdialog::shared().returnValue, c.expected);
        EXPECT_FALSE(QUBRAdialog::shared().isVisible());
        EXPECT_TRUE(shown.focusOnWindow);
        // Blank means more than empty here: the middle caption made of a full-width and an
        // ordinary space is not an empty string, yet its button is expected to stay hidden.
        EXPECT_EQ(shown.noShown, c.noShown);
        EXPECT_EQ(shown.cancelShown, c.cancelShown);
        // Captions exactly as passed, full-width spaces kept; a blank yes is "はい".
        EXPECT_EQ(shown.yes, c.yes.isEmpty() ? QStringLiteral("はい") : c.yes);
        if (c.noShown) {
            EXPECT_EQ(shown.no, c.no);
        }
        if (c.cancelShown) {
            EXPECT_EQ(shown.cancel, c.cancel);
        }
    }
    // The buttons never move: a hidden middle button leaves its place empty.
    const QUBRAdialog& d = QUBRAdialog::shared();
    // Places count from the right edge of the 400 wide box: 400 - 100 = 300, 400 - 192 = 208, 400
    // - 284 = 116. Each step of 92 is a button of 80 and a gap of 12.
    EXPECT_EQ(d.PByes->geometry(), QRect(300, 105, 80, 25));
    EXPECT_EQ(d.PBno->geometry(), QRect(208, 105, 80, 25));
    EXPECT_EQ(d.PBcancel->geometry(), QRect(116, 105, 80, 25));
    EXPECT_EQ(d.size(), QSize(400, 150));
}

// A message goes to the label, the box grown (taller, or wider for a word too long to
// wrap) until the label holds it whole and the buttons stand below it; only a message
// the screen's room cannot hold goes to the scrolling field.
TEST_F(DialogTest, MessageGoesToTheLabelOrTheScrollingField) {
    const QRect room(0, 0, 1366, 740);
    // A fixed screen makes the border between label and scrolling field independent of the machine
    // that runs the test. The available area is 28 pixels shorter than the screen, and the box is
    // measured against the smaller one.
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), room}});
    // A shared_ptr calls its deleter even for a null pointer, which a unique_ptr would not. So the
    // real screens come back on every way out of the test.
    const std::shared_ptr<void> realScreens(nullptr, [](void*) { setScreenAreasForTests(std::nullopt); });
    const QString staleEdit = QStringLiteral(
        "この伝票は，開いた後に他のパソコンまたは他のウィンドウで変更されました。"
        "この画面の内容は保存されていません。\n"
        "「新規保存」はこの画面の内容を新しい伝票として保存します。"
        "「開き直す」は保存されている伝票を開き直します（この画面の変更は失われます）。");
    struct MessageCase {
        QString title, message;
        QString shownTitle;
        bool inLabel;
        QString shownText = {};  // empty: the message as given
    };
    // The pairs probe both directions of growth: 12 lines still fit by making the box taller and
    // 200 do not; a word of 100 letters fits by making it wider and one of 400 does not. A title
    // of spaces alone counts as missing and gets the default.
    const std::vector<MessageCase> cases = {
        {QStringLiteral("在庫"), QStringLiteral("<b>在庫</b>がありません。"), QStringLiteral("在庫"), true},
        {QStringLiteral(" 　 "), QString(), QStringLiteral("メッセージ"), true},
        {QStringLiteral("保存の確認"), staleEdit, QStringLiteral("保存の確認"), true},
        {QString(), QStringLiteral("行\n").repeated(12), QStringLiteral("メッセージ"), true},
        {QStringLiteral("長い"), QString(100, u'x'), QStringLiteral("長い"), true},
        {QString(), QStringLiteral("行\n").repeated(200), QStringLiteral("メッセージ"), false},
        {QStringLiteral("長い"), QString(400, u'x'), QStringLiteral("長い"), false},
        // The program's texts break their lines with CR; they show broken there.
        {QStringLiteral("確認"), QStringLiteral("一行目\r二行目\r\n三行目"), QStringLiteral("確認"), true,
         QStringLiteral("一行目\n二行目\n三行目")},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.message.left(20).toStdString());
        Shown shown;
        QString fieldText;
        QRect label, field, box, yes, no, cancel;
        whenWaiting([&](QUBRAdialog& d) {
            shown = look(d);
            fieldText = d.EFmessage->toPlainText();
            label = d.STmessage->geometry();
            field = d.EFmessage->geometry();
            box = d.frameGeometry();
            yes = d.PByes->geometry();
            no = d.PBno->geometry();
            cancel = d.PBcancel->geometry();
            // Return in the editable field still answers, and types nothing.
            if (!c.inLabel) d.EFmessage->setFocus();
            press(d, Qt::Key_Return);
        });
        QUBRAdialog::shared().mainLoop(c.title, c.message, QString(), QString(), QString());
        guard_.settle();
        EXPECT_EQ(shown.title, c.shownTitle);
        EXPECT_EQ(shown.labelShown, c.inLabel);
        EXPECT_EQ(shown.fieldShown, !c.inLabel);
        const QUBRAdialog& d = QUBRAdialog::shared();
        if (c.inLabel) {
            // Measures the text wrapped at the label's real width, with a height so large that it
            // never limits the result. A word that cannot wrap makes the rectangle wider than the
            // label, a text that is too long makes it taller, so the two checks below catch either
            // kind of cut.
            const QRect needed = d.STmessage->fontMetrics().boundingRect(
                QRect(0, 0, label.width(), 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                d.STmessage->text());
            EXPECT_LE(needed.width(), label.width());
            EXPECT_LE(needed.height(), label.height());
        }
        EXPECT_GE(label.width(), 360);
        EXPECT_GE(label.height(), 79);
        // Label and field occupy the same rectangle, so the choice between them does not affect
        // where the buttons stand.
        EXPECT_EQ(field, label);
        // Only the size is tested: the frame is laid at the corner of the available area, wherever
        // the box really stood.
        EXPECT_TRUE(room.contains(QRect(room.topLeft(), box.size())));
        // The buttons under the message, at their places from the right edge.
        EXPECT_EQ(yes, QRect(d.width() - 100, label.bottom() + 13, 80, 25));
        EXPECT_EQ(no.topLeft(), QPoint(d.width() - 192, yes.top()));
        EXPECT_EQ(cancel.topLeft(), QPoint(d.width() - 284, yes.top()));
        // QRect::bottom() is the last row inside the rectangle, hence the 1. In the smallest box
        // the button starts at 105 and is 25 high, so bottom() is 129 and 129 + 1 + 20 gives the
        // height of 150.
        EXPECT_EQ(d.height(), yes.bottom() + 1 + 20);
        const QString expectedText = c.message.isEmpty()     ? QStringLiteral("選択してください")
                                     : c.shownText.isEmpty() ? c.message
                                                             : c.shownText;
        EXPECT_EQ(shown.label, expectedText);  // plain text, never read as markup
        // Both widgets receive the text whichever of them is shown, so code reading the field gets
        // the message even when the label displays it.
        EXPECT_EQ(fieldText, expectedText);
        EXPECT_EQ(QUBRAdialog::shared().EFmessage->toPlainText(), expectedText);
    }
    EXPECT_EQ(QUBRAdialog::shared().STmessage->textFormat(), Qt::PlainText);
}

// A box stands over the window that asks, wherever that window is now: the shared box
// shown before somewhere else, or a box that has just closed over that window, does not
// take it elsewhere (to the screen's edge).
TEST_F(DialogTest, TheBoxStandsOverTheWindowThatAsks) {
    const QRect screen = screenAreas().value(0).available;
    QWidget justClosed(nullptr, Qt::Dialog);
    justClosed.resize(150, 80);
    const struct {
        const char* how;
        QPoint hostAt;
        bool boxJustClosed;
    } cases[] = {
        {"first", screen.topLeft() + QPoint(320, 160), false},
        {"the window moved since", screen.center() + QPoint(60, 20), false},
        {"a box over it has just closed", screen.topLeft() + QPoint(300, 200), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        guard_.host().move(c.hostAt);
        guard_.settle();
        if (c.boxJustClosed) {
            // winId() forces the native window into being; before that windowHandle() is null and
            // no transient parent could be set.
            justClosed.winId();
            justClosed.windowHandle()->setTransientParent(guard_.host().windowHandle());
            justClosed.show();
            justClosed.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&justClosed));
            // No settle() after this hide: the question must come at the moment when the window
            // system may not yet have made the host active again.
            justClosed.hide();
        }
        QPoint boxCentre;
        whenWaiting([&](QUBRAdialog& d) {
            boxCentre = d.frameGeometry().center();
            press(d, Qt::Key_Return);
        });
        QUBRAdialog::shared().mainLoop(QStringLiteral("接続エラー"), QStringLiteral("接続できません。"),
                                       QStringLiteral("再接続"), QStringLiteral("終了"), QString());
        guard_.settle();
        const QPoint hostCentre = guard_.host().frameGeometry().center();
        // manhattanLength() adds the horizontal and vertical distances, so 2 and 2 pass while 3
        // and 2 fail. The small allowance absorbs the rounding of centres to whole pixels.
        EXPECT_LE((boxCentre - hostCentre).manhattanLength(), 4)
            << "box at " << boxCentre.x() << "," << boxCentre.y() << ", window at " << hostCentre.x() << ","
            << hostCentre.y();
    }
}

// A print's own dialog closes, then the notice that refuses the print comes and is answered:
// the window the user printed from is in front again with the keyboard, not another window
// of the program (the main menu) that the closing dialog left the window system to choose.
TEST_F(DialogTest, AfterAPrintDialogAndItsNoticeTheAskingWindowIsActiveAgain) {
    QUBRAwindow menu;
    menu.resize(200, 100);
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // The menu has just been active and stays open, which makes it a rival for the activation once
    // the dialogs close. The host is brought forward only now, as the window the user prints from.
    guard_.settle();
    const RealDialogs real({QUBRAdialogKind::Print});
    QUBRAseam::ask({QUBRAdialogKind::Print, QStringLiteral("印刷"), QString(), {}, {}}, [] {
        QDialog printDialog;
        // The zero timer fires once exec() runs its event loop, so the dialog really opens and
        // then accepts itself. It must be set before exec(), which blocks.
        QTimer::singleShot(0, &printDialog, [&printDialog] { printDialog.accept(); });
        QUBRAdialogAnswer a;
        a.accepted = printDialog.exec() == QDialog::Accepted;
        return a;
    });
    whenWaiting([](QUBRAdialog& d) { press(d, Qt::Key_Return); });
    QUBRAprintJob::errorNotice(QStringLiteral("偶数ページはありません。\n全部で 1 ページです。"));
    // Lets pending activation events arrive before the check. settle() would be wrong here, since
    // it activates the host itself and would hide the very result being tested.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &guard_.host());
}

TEST_F(DialogTest, SecondCallShowsAndHidesButtonsAnew) {
    Shown first, second;
    whenWaiting([&](QUBRAdialog& d) {
        first = look(d);
        press(d, Qt::Key_Return);
    });
    QUBRAdialogSheet::shared().mainLoop(QString(), QStringLiteral("一"), QStringLiteral("はい"), QString(),
                                        QString());
    guard_.settle();
    // The same sheet now gets three captions where it had one. Escape answering 3 shows that the
    // cancel button came back in function as well as in sight.
    whenWaiting([&](QUBRAdialog& d) {
        second = look(d);
        press(d, Qt::Key_Escape);
    });
    EXPECT_EQ(QUBRAdialogSheet::shared().mainLoop(QString(), QStringLiteral("二"), QStringLiteral("はい"),
                                                  QStringLiteral("いいえ"), QStringLiteral("やめる")),
              3);
    EXPECT_FALSE(first.noShown);
    EXPECT_FALSE(first.cancelShown);
    EXPECT_TRUE(second.noShown);
    EXPECT_TRUE(second.cancelShown);
    // The sheet's field is read-only, the dialog's editable; each class has its own instance.
    EXPECT_TRUE(QUBRAdialogSheet::shared().EFmessage->isReadOnly());
    EXPECT_FALSE(QUBRAdialog::shared().EFmessage->isReadOnly());
    EXPECT_NE(static_cast<QUBRAdialog*>(&QUBRAdialogSheet::shared()), &QUBRAdialog::shared());
}

TEST_F(DialogTest, CallWhileWaitingGetsItsOwnWindow) {
    QUBRAdialog& shared = QUBRAdialog::shared();
    int inner = 0;
    Shown outerAfter;
    whenWaiting([&](QUBRAdialog& outer) {
        // The outer dialog is handed over because it is still waiting too, and this callback is
        // meant for the other one.
        whenWaiting(
            [&](QUBRAdialog& nested) {
                EXPECT_NE(&nested, &outer);
                EXPECT_EQ(nested.STmessage->text(), QStringLiteral("内側"));
                press(nested, Qt::Key_Escape);
            },
            &outer);
        // Blocks inside the outer dialog's callback until the nested question is answered. The
        // inner wait therefore ends first, and the outer one goes on afterwards.
        inner = QUBRAdialog::shared().mainLoop(QStringLiteral("DB エラー"), QStringLiteral("内側"),
                                               QStringLiteral("はい"), QString(), QStringLiteral("やめる"));
        outerAfter = look(outer);
        // The outer answer, 2, differs from the inner 3, so an answer reaching the wrong caller
        // would be noticed.
        QTest::mouseClick(outer.PBno, Qt::LeftButton);
    });
    const int answer = shared.mainLoop(QStringLiteral("外側"), QStringLiteral("外側の質問"),
                                       QStringLiteral("は　い"), QStringLiteral("いいえ"), QString());
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(outerAfter.title, QStringLiteral("外側"));
    EXPECT_EQ(outerAfter.label, QStringLiteral("外側の質問"));
    EXPECT_TRUE(outerAfter.noShown);
    EXPECT_FALSE(outerAfter.cancelShown);
}

TEST_F(DialogTest, WorkerThreadCallIsShownOnTheInterfaceThread) {
    int answer = 0;
    bool onGuiThread = false;
    whenWaiting([&](QUBRAdialog& d) {
        onGuiThread = d.thread() == qApp->thread();
        press(d, Qt::Key_Return);
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        answer = QUBRAdialog::shared().mainLoop(QStringLiteral("DB エラー"), QStringLiteral("worker"),
                                                QStringLiteral("はい"), QString(), QString());
    }));
    QEventLoop loop;
    // Connected before the thread starts, so a worker that ends quickly cannot finish unnoticed
    // and leave the loop running.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The interface thread must process events here, because the dialog lives on it while the
    // worker blocks for the answer. Calling wait() straight away would leave each thread waiting
    // for the other.
    loop.exec();
    // finished is emitted shortly before the thread has really ended. wait() joins it, so answer
    // can be read without a race and the QThread is not destroyed while running.
    worker->wait();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(onGuiThread);
}

// A failing statement's error report, raised while a dialog waits, comes in a window of its own.
class DialogDbTest : public CompanyTest {};

TEST_P(DialogDbTest, DatabaseErrorUnderAnOpenDialog) {
    // A local guard, since this fixture derives from CompanyTest and not from DialogTest.
    DialogGuard guard;
    QString reportTitle, reportText;
    bool failed = false;
    QString outerLabel;
    whenWaiting([&](QUBRAdialog& outer) {
        whenWaiting(
            [&](QUBRAdialog& report) {
                reportTitle = report.windowTitle();
                reportText = report.EFmessage->toPlainText();
                press(report, Qt::Key_Return);
            },
            &outer);
        // The table does not exist, so the statement fails and its report opens within this call.
        // The call returns only after the callback above has answered the report.
        failed = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into NoSuchTable (a) values (1)")).failed();
        // Read after the report has closed, to show that the report did not overwrite the waiting
        // question's message.
        outerLabel = outer.STmessage->text();
        press(outer, Qt::Key_Escape);
    });
    const int answer = QUBRAdialog::shared().mainLoop(
        QStringLiteral("確認"), QStringLiteral("保存しますか？"), QStringLiteral("は　い"),
        QStringLiteral("いいえ"), QStringLiteral("戻　る"));
    EXPECT_TRUE(failed);
    EXPECT_EQ(reportTitle, QStringLiteral("DB エラー"));
    EXPECT_TRUE(reportText.contains(QStringLiteral("NoSuchTable"))) << reportText.toStdString();
    EXPECT_EQ(outerLabel, QStringLiteral("保存しますか？"));
    EXPECT_EQ(answer, 3);
}

TALVEX_BOTH_ENGINES(DialogDbTest);

}  // namespace
