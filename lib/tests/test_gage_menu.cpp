// The progress window and the menu bar.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "lib/MmainMenuBar.h"
#include "lib/Wgage.h"

namespace {

// Walks the application's top-level widgets instead of asking Wgage, so the check cannot itself
// bring up a window. Hidden windows do not count.
bool anyGageOnScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Wgage*>(w) && w->isVisible()) return true;
    return false;
}

TEST(GageTest, EachJobStartsFromAFreshWindow) {
    // The window is shared by the whole process, so one left open earlier would spoil the fresh
    // values checked below.
    Wgage::closeIfOpen();
    EXPECT_FALSE(anyGageOnScreen());  // closing with none open puts nothing on screen

    Wgage& first = Wgage::shared();
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("処理中です..."));
    EXPECT_EQ(first.ST01->text(), QString());
    EXPECT_EQ(first.PB01->maximum(), 1);
    EXPECT_EQ(first.PB01->value(), 0);
    EXPECT_EQ(first.PB02->maximum(), 0);
    EXPECT_EQ(first.PB02->value(), 0);

    // A job: label, outer count, rows inside one unit.
    first.ST01->setText(QStringLiteral("バージョンアップのためデータ更新中です..."));
    // These values differ from the starting ones, so anything carried over would show in the
    // second window: a maximum of 78 instead of 1, or 250 instead of 0.
    first.PB01->setMaximum(78);
    first.PB01->setValue(77);
    first.PB02->setMaximum(250);
    first.PB02->setValue(100);
    first.refresh();
    EXPECT_TRUE(first.close());  // the job closes it
    EXPECT_FALSE(Wgage::isOpen());

    Wgage& second = Wgage::shared();
    // Compares addresses: the next job must get another object, not the old one with its fields
    // reset.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.ST01->text(), QString());
    EXPECT_EQ(second.PB01->maximum(), 1);
    EXPECT_EQ(second.PB02->maximum(), 0);
    Wgage::closeIfOpen();
    // Waiting runs the event loop, so a window that leaves the screen only once events are handled
    // still passes.
    EXPECT_TRUE(QTest::qWaitFor([] { return !anyGageOnScreen(); }));
}

TEST(MenuBarTest, ItemsNamesCaptionsAndShortcuts) {
    MmainMenuBar& bar = MmainMenuBar::shared();
    ASSERT_EQ(bar.actions().size(), 2);
    EXPECT_EQ(bar.actions()[0]->text(), QStringLiteral("編集"));  // the edit menu first
    EXPECT_EQ(bar.actions()[1]->text(), QStringLiteral("ウインドウ"));
    EXPECT_EQ(bar.WindowMenu->objectName(), QStringLiteral("WindowMenu"));

    // One expected menu entry; an empty shortcut means the action must have none.
    struct Item {
        const char* name;
        const char* caption;  // "-": separator
        const char* shortcut;
    };
    const Item edit[] = {
        {"EditUndo", "元に戻す", "Ctrl+Z"},  {"UntitledMenu1", "-", ""},
        {"EditCut", "カット", "Ctrl+X"},     {"EditCopy", "コピー", "Ctrl+C"},
        {"EditPaste", "貼り付け", "Ctrl+V"}, {"EditClear", "削除", ""},
        {"UntitledMenu0", "-", ""},          {"EditSelectAll", "すべてを選択", "Ctrl+A"},
    };
    const QList<QAction*> items = bar.EditMenu->actions();
    // Stops the test before the loop can index past the list. A new menu entry needs this count,
    // the table and the loop bound changed together.
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(edit[i].name);
        EXPECT_EQ(items[i]->objectName(), QString::fromLatin1(edit[i].name));
        // QByteArray compares the characters; == on two char pointers would compare addresses.
        if (QByteArray(edit[i].caption) == "-") {
            EXPECT_TRUE(items[i]->isSeparator());
        } else {
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(edit[i].caption));
            EXPECT_EQ(items[i]->shortcut(), QKeySequence(QString::fromLatin1(edit[i].shortcut)));
        }
    }
    QAction* close = bar.item(QStringLiteral("CloseWindow"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(close->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));

    // The edit commands work on the focused field.
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("abc"), &window);
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window; until then focusWidget() does not return the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
    bar.item(QStringLiteral("EditSelectAll"))->trigger();
    bar.item(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(field->text(), QString());
    // QLineEdit drops its undo history on setText(), so getting "abc" back shows that EditClear
    // removed the selection as an undoable edit.
    bar.item(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
}

}  // namespace
