#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <vector>

#include "lib/QUBRAdialog.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAfitField.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "testsupport/DialogScript.h"
#include "testsupport/UserTyping.h"
#include "testsupport/WaitingDialog.h"

namespace {

const QString kEsc(QChar(27));

// A list as its subclasses see it.
class TestList : public QUBRAlistBox {
public:
    using QUBRAlistBox::LIBCheckDataChanged;
    using QUBRAlistBox::LIBeditCell;
    using QUBRAlistBox::LIBgetNextEditableCell;
    using QUBRAlistBox::LIBresetDataChanged;
    QString backup() const { return stringBkup; }
};

// A list edited in place, moving up and down between editable cells as the lists of slips do.
class MovingList : public TestList {
protected:
    bool CellKeyDown(int row, int column, const QString& key) override {
        const int direction = key == QString(QChar(30)) ? 1 : key == QString(QChar(31)) ? 3 : 0;
        if (direction == 0) return QUBRAlistBox::CellKeyDown(row, column, key);
        const int next = LIBgetNextEditableCell(row, column, direction);
        if (next != -1) LIBeditCell(next, column);
        return true;
    }
};

// Rows of "r<row>c<col>" with the middle column editable in the given rows.
void fill(TestList& list, int rows, const std::vector<int>& editableRows) {
    list.setColumnCount(3);
    QVector<QStringList> data;
    for (int r = 0; r < rows; ++r)
        data.append(
            {QStringLiteral("r%1c0").arg(r), QStringLiteral("r%1c1").arg(r), QStringLiteral("r%1c2").arg(r)});
    list.AddRows(data);
    for (int r : editableRows) list.setCellType(r, 1, QUBRAlistModel::TypeEditable);
}

void showActive(QWidget& w) {
    w.resize(400, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(ListBoxTest, EditingSelectsAllTracksChangesAndEscapeRestores) {
    TestList list;
    fill(list, 5, {0, 1, 2});
    QSignalSpy opened(&list, &QUBRAlistBox::Open);
    QSignalSpy gotFocus(&list, &QUBRAlistBox::CellGotFocus);
    QSignalSpy textChanged(&list, &QUBRAlistBox::CellTextChange);
    std::vector<QString> keys;
    bool consumeEscape = false;
    list.setCellKeyDownHandler([&](int row, int column, const QString& key) {
        keys.push_back(QStringLiteral("%1,%2:").arg(row).arg(column) + key);
        return key == kEsc && consumeEscape;
    });
    showActive(list);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(list.LIBCheckDataChanged());

    list.EditCell(1, 1);
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(gotFocus.count(), 1);
    EXPECT_EQ(gotFocus.first(), (QList<QVariant>{1, 1}));
    EXPECT_EQ(list.backup(), QStringLiteral("r1c1"));
    EXPECT_EQ(list.ActiveCell()->selectedText(), QStringLiteral("r1c1"));

    // Typing replaces the selected text and counts as a change of the list's data.
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("xy"));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("xy"));
    EXPECT_EQ(textChanged.count(), 2);
    EXPECT_TRUE(list.LIBCheckDataChanged());

    // Escape puts the text back, a change those who follow the cell hear of; the handler
    // still gets the key and, declining it, lets the editor close.
    QTest::keyClick(list.ActiveCell(), Qt::Key_Escape);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("r1c1"));
    EXPECT_EQ(textChanged.count(), 3);
    EXPECT_EQ(textChanged.last(), (QList<QVariant>{1, 1}));
    EXPECT_EQ(keys.back(), QStringLiteral("1,1:") + kEsc);
    EXPECT_EQ(list.ActiveCell(), nullptr);
    EXPECT_TRUE(list.LIBCheckDataChanged());
    list.LIBresetDataChanged();
    EXPECT_FALSE(list.LIBCheckDataChanged());

    // Escape on a cell left as it was changes nothing.
    list.EditCell(1, 1);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Escape);
    EXPECT_EQ(textChanged.count(), 3);

    // A handler that takes Escape keeps the editor open, showing the restored text.
    consumeEscape = true;
    list.EditCell(2, 1);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("zz"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Escape);
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.ActiveCell()->text(), QStringLiteral("r2c1"));
    EXPECT_EQ(list.Cell(2, 1), QStringLiteral("r2c1"));

    // EditCell opens any cell, but makes it editable for that once only.
    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    list.EditCell(3, 0);
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.backup(), QStringLiteral("r3c0"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.ActiveCell() == nullptr; }));  // Return closes it queued
    EXPECT_FALSE(list.model()->flags(list.model()->index(3, 0)) & Qt::ItemIsEditable);

    // Text set by the program is no change of the user's.
    list.LIBresetDataChanged();
    list.setCell(4, 1, QStringLiteral("program"));
    EXPECT_FALSE(list.LIBCheckDataChanged());
    list.hide();
    list.show();
    EXPECT_EQ(opened.count(), 1);  // opened once only
}

// A press in another window ends an open edit with what was typed, as a click elsewhere
// in the list's window does, even where that window takes no focus; a press in the
// list's own window is left to the focus.
TEST(ListBoxTest, APressInAnotherWindowEndsTheEdit) {
    TestList list;
    fill(list, 2, {1});
    QSignalSpy lost(&list, &QUBRAlistBox::CellLostFocus);
    showActive(list);
    QWidget display(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    display.setAttribute(Qt::WA_ShowWithoutActivating);
    display.resize(100, 50);
    display.show();
    list.EditCell(0, 1);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("xy"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    list.EditCell(1, 1);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("zz"));
    const int before = int(lost.count());
    QTest::mouseClick(&display, Qt::LeftButton);
    EXPECT_EQ(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("zz"));
    EXPECT_EQ(lost.count(), before + 1);
    EXPECT_EQ(lost.last(), (QList<QVariant>{1, 1}));
    QTest::mouseClick(&display, Qt::LeftButton);
    EXPECT_EQ(lost.count(), before + 1);
}

// A box that the key handling of an edited cell opens, answered each way a user can, leaves
// the edit open on its cell: a key the answer leaves to the cell goes into it, one the
// answer takes does not, and typing goes on in the cell.
TEST(ListBoxTest, ABoxOpenedByACellsKeyKeepsTheEdit) {
    const RealDialogs real({QUBRAdialogKind::LibraryDialog});
    struct Case {
        const char* name;
        std::function<void(QUBRAdialog&)> answer;
        QString cell;
    };
    const std::vector<Case> cases = {
        {"いいえ clicked", [](QUBRAdialog& d) { QTest::mouseClick(d.PByes, Qt::LeftButton); },
         QStringLiteral("ab=c")},
        {"Return", [](QUBRAdialog& d) { press(d, Qt::Key_Return); }, QStringLiteral("ab=c")},
        {"Escape, then いいえ",
         [](QUBRAdialog& d) {
             press(d, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible()) << "no cancel button: Escape answers nothing";
             QTest::mouseClick(d.PByes, Qt::LeftButton);
         },
         QStringLiteral("ab=c")},
        {"は　い clicked", [](QUBRAdialog& d) { QTest::mouseClick(d.PBno, Qt::LeftButton); },
         QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list;
        fill(list, 2, {0});
        QSignalSpy lost(&list, &QUBRAlistBox::CellLostFocus);
        int answer = 0;
        list.setCellKeyDownHandler([&](int, int, const QString& key) {
            if (key != QStringLiteral("=")) return false;
            answer = QUBRAdialogSheet::shared().mainLoop(
                QStringLiteral("確認"), QStringLiteral("統一しますか？"), QStringLiteral("いいえ"),
                QStringLiteral("は　い"), QString());
            return answer == 2;
        });
        showActive(list);
        clickCell(&list, 0, 1);
        typeAtFocus(QStringLiteral("ab"));
        QLineEdit* editor = list.ActiveCell();
        ASSERT_NE(editor, nullptr);
        whenWaiting(c.answer);
        QTest::keyClick(editor, '=');
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_NE(answer, 0);
        ASSERT_EQ(list.ActiveCell(), editor) << "the same edit goes on";
        EXPECT_EQ(lost.count(), 0);
        // Back in the list's window, as the window manager gives it back.
        QApplication::setActiveWindow(&list);
        typeAtFocus(QStringLiteral("c"));
        EXPECT_EQ(list.Cell(0, 1), c.cell);
        EXPECT_EQ(editor->text(), c.cell);
    }
}

// Paste, cut and undo chosen with the mouse from the cell editor's own menu act on the
// edit, which stays open; the cell holds what the editor shows.
TEST(ListBoxTest, TheEditorsMenuChosenByMouseEditsTheCell) {
    struct Case {
        QKeySequence::StandardKey action;
        QString cell;
    };
    const std::vector<Case> cases = {
        {QKeySequence::Paste, QStringLiteral("pasted")},
        {QKeySequence::Cut, QString()},
        {QKeySequence::Undo, QStringLiteral("r0c1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.action).toString().toStdString());
        TestList list;
        fill(list, 2, {0});
        QSignalSpy lost(&list, &QUBRAlistBox::CellLostFocus);
        showActive(list);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        clickCell(&list, 0, 1);
        typeAtFocus(QStringLiteral("ab"));
        QLineEdit* editor = list.ActiveCell();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        ASSERT_TRUE(useOwnMenu(editor, c.action, QContextMenuEvent::Mouse));
        ASSERT_EQ(list.ActiveCell(), editor) << "the press in the menu is the edit's own";
        EXPECT_EQ(lost.count(), 0);
        EXPECT_EQ(editor->text(), c.cell);
        EXPECT_EQ(list.Cell(0, 1), c.cell);
        if (c.action == QKeySequence::Cut) {
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
        }
    }
}

// One click on an editable cell opens it at once, so the keys typed next edit it, replacing
// its text, however soon or late they follow, a click on its row before or not; keys typed
// on a cell that is not editable edit nothing.
TEST(ListBoxTest, AClickOnAnEditableCellThenTypingEditsIt) {
    TestList list;
    fill(list, 3, {1});
    QSignalSpy textChanged(&list, &QUBRAlistBox::CellTextChange);
    showActive(list);
    clickCell(&list, 1, 1);
    ASSERT_NE(list.ActiveCell(), nullptr) << "the click opens the cell";
    EXPECT_EQ(list.ListIndex(), 1);
    typeAtFocus(QStringLiteral("42"));
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("42"));
    EXPECT_EQ(textChanged.count(), 2);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.ActiveCell() == nullptr; }));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("42"));

    // The row chosen first, then its cell, and the key a moment later: still that cell's,
    // and nothing opens over it once the double-click time has passed.
    clickCell(&list, 1, 0);
    clickCell(&list, 1, 1);
    QTest::qWait(300);
    typeAtFocus(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(QApplication::doubleClickInterval());
    EXPECT_EQ(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("7"));
    EXPECT_EQ(textChanged.count(), 3);

    clickCell(&list, 2, 1);
    typeAtFocus(QStringLiteral("9"));
    EXPECT_EQ(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(2, 1), QStringLiteral("r2c1"));
    EXPECT_EQ(textChanged.count(), 3);
}

// A double-click on a number cell opens it with its whole number taken, wherever in the
// number the pointer is, so the digits typed then replace all of it and not the group
// between two commas ("2,800.00" with 2900 typed over "800" is 2900, not 2,2900.00).
TEST(ListBoxTest, ADoubleClickOnANumberCellTakesTheWholeNumber) {
    using Kind = QUBRAnumberValidator::Kind;
    const struct {
        QString shown;
        Kind kind;
        int alignment;  // as setCellAlignment takes it: 1 left, 3 right
        int pointAt;    // the character under the pointer, inside a later group
    } cases[] = {
        {QStringLiteral("2,800.00"), Kind::Decimal, 1, 3},
        {QStringLiteral("2,800.00"), Kind::Decimal, 3, 3},
        {QStringLiteral("-12,345,678"), Kind::Integer, 3, 8},
        {QStringLiteral("22,500,800"), Kind::WholeAmount, 1, 8},
    };
    QUBRAlistBox list;
    list.setColumnCount(2);
    for (const auto& c : cases) list.AddRow({QStringLiteral("x"), c.shown});
    showActive(list);
    list.setColumnWidth(1, 200);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " aligned " + std::to_string(c.alignment));
        list.setRowNumbers(row, c.kind);
        list.setCellType(row, 1, QUBRAlistModel::TypeEditable);
        list.setCellAlignment(row, 1, c.alignment);
        const QRect cell = list.visualRect(list.model()->index(row, 1));
        const QFontMetrics m = list.fontMetrics();
        const int half = m.horizontalAdvance(c.shown[c.pointAt]) / 2;
        const int x = c.alignment == 1
                          ? cell.left() + 3 + m.horizontalAdvance(c.shown.left(c.pointAt)) + half
                          : cell.right() - 3 - m.horizontalAdvance(c.shown.mid(c.pointAt + 1)) - half;
        doubleClickAt(list.viewport(), QPoint(x, cell.center().y()));
        ASSERT_NE(list.ActiveCell(), nullptr);
        EXPECT_EQ(list.ActiveCell()->selectedText(), c.shown);
        typeAtFocus(QStringLiteral("2900"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.ActiveCell() == nullptr; }));
        EXPECT_EQ(list.Cell(row, 1), QStringLiteral("2900"));
        ++row;
    }

    // A fitted column's cell whose entry its window checks when it is left (no number kind
    // of its own, padded as the ledgers' corrections are) is taken whole too.
    const int padded = list.AddRow({QStringLiteral("x"), QStringLiteral("   1,234,567")});
    list.setColumnFitted(1, true);
    list.setCellType(padded, 1, QUBRAlistModel::TypeEditable);
    list.setCellAlignment(padded, 1, 3);
    const QRect cell = list.visualRect(list.model()->index(padded, 1));
    doubleClickAt(list.viewport(),
                  QPoint(cell.right() - 3 - list.fontMetrics().horizontalAdvance(QStringLiteral("67")),
                         cell.center().y()));
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.ActiveCell()->selectedText(), QStringLiteral("   1,234,567"));
}

// A figure typed into a narrow cell of numbers, or of a fitted column whose entry its window
// checks, shows whole in the cell's editor, at the list's own size again once it fits.
TEST(ListBoxTest, AFigureTypedIntoANarrowCellShowsWholeInItsEditor) {
    for (const bool numbers : {true, false}) {
        SCOPED_TRACE(numbers ? "numbers" : "fitted");
        TestList list;
        fill(list, 1, {0});
        if (numbers)
            list.setRowNumbers(0, QUBRAnumberValidator::Kind::WholeAmount);
        else
            list.setColumnFitted(1, true);
        showActive(list);
        list.setColumnWidth(1, 70);
        clickCell(&list, 0, 1);
        typeAtFocus(QStringLiteral("-99999999999999"));
        QLineEdit* editor = list.ActiveCell();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("-99999999999999"));
        EXPECT_LT(QFontMetrics(editor->font()).horizontalAdvance(editor->text()),
                  QUBRAfitField::textRoom(editor));
        editor->setText(QStringLiteral("7"));
        EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), QFontInfo(list.viewport()->font()).pixelSize());
    }
}

// Keys typed on a list that is read, not edited, choose no row by their text: the row
// clicked stays the one that Return and a double-click act on.
TEST(ListBoxTest, TypedKeysSelectNoRowByText) {
    TestList list;
    fill(list, 4, {});
    for (int r = 0; r < 4; ++r) list.setCell(r, 0, QString::number(r * 5));  // 0 5 10 15
    QStringList acted;
    list.setKeyDownHandler([&](const QString& key) {
        if (key == QString(QChar(13))) acted << list.Cell(list.ListIndex(), 0);
        return false;
    });
    QObject::connect(&list, &QUBRAlistBox::DoubleClick, [&] { acted << list.Cell(list.ListIndex(), 0); });
    showActive(list);
    clickCell(&list, 0, 0);
    for (const QString& typed : {QStringLiteral("5"), QStringLiteral("15"), QStringLiteral("r3")}) {
        SCOPED_TRACE(typed.toStdString());
        typeAtFocus(typed);
        EXPECT_EQ(list.ListIndex(), 0);
    }
    QTest::keyClick(&list, Qt::Key_Return);
    const QPoint first = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, first);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, first);  // the double click's end
    EXPECT_EQ(acted, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

// Tab in an edited cell moves the edit to the next editable cell, Shift+Tab back; past the
// last, the focus goes on to the next control.
TEST(ListBoxTest, TabMovesTheEditToTheNextEditableCell) {
    QWidget window;
    auto* list = new TestList;
    auto* after = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(after);
    fill(*list, 4, {0, 2, 3});
    showActive(window);
    clickCell(list, 0, 1);
    typeAtFocus(QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list->ActiveCell());
    EXPECT_EQ(list->currentIndex(), list->model()->index(2, 1));
    EXPECT_EQ(list->ListIndex(), 2);
    typeAtFocus(QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(list->currentIndex(), list->model()->index(0, 1));
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("5"));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("6"));
    list->EditCell(3, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->ActiveCell() == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(ListBoxTest, KeysReachTheHandlersAsTexts) {
    TestList list;
    fill(list, 3, {0});
    QString cellKey;
    list.setCellKeyDownHandler([&](int, int, const QString& key) {
        cellKey = key;
        return true;
    });
    QString listKey;
    bool consumeListKey = true;
    list.setKeyDownHandler([&](const QString& key) {
        listKey = key;
        return consumeListKey;
    });
    showActive(list);

    struct KeyCase {
        Qt::Key key;
        QString text;
    };
    const std::vector<KeyCase> cases = {
        {Qt::Key_Enter, QString(QChar(3))},   {Qt::Key_Backspace, QString(QChar(8))},
        {Qt::Key_Tab, QString(QChar(9))},     {Qt::Key_Return, QString(QChar(13))},
        {Qt::Key_Escape, QString(QChar(27))}, {Qt::Key_Left, QString(QChar(28))},
        {Qt::Key_Right, QString(QChar(29))},  {Qt::Key_Up, QString(QChar(30))},
        {Qt::Key_Down, QString(QChar(31))},   {Qt::Key_Delete, QString(QChar(127))},
        {Qt::Key_A, QStringLiteral("a")},
    };
    list.EditCell(0, 1);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        cellKey.clear();
        ASSERT_NE(list.ActiveCell(), nullptr);
        QTest::keyClick(list.ActiveCell(), c.key);
        EXPECT_EQ(cellKey, c.text);
        EXPECT_EQ(list.Cell(0, 1), QStringLiteral("r0c1"));  // a consumed key does nothing else
        // ...but Return and Enter, taken without moving the edit, still confirm the cell.
        if (c.key == Qt::Key_Return || c.key == Qt::Key_Enter) {
            EXPECT_EQ(list.ActiveCell(), nullptr);
            list.EditCell(0, 1);
        }
    }
    EXPECT_EQ(listKey, QString());  // keys of the cell editor are not the list's

    list.setFocus();
    list.setListIndex(0);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        listKey.clear();
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(listKey, c.text);
        EXPECT_TRUE(list.hasFocus());  // Tab too is the list's to consume
    }
    // A declined key keeps its usual meaning.
    consumeListKey = false;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 1);
}

TEST(ListBoxTest, MovingBetweenEditableCellsFromCellKeyDown) {
    MovingList list;
    fill(list, 6, {0, 2, 5});
    showActive(list);
    list.EditCell(0, 1);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("5"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Down);
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("5"));
    EXPECT_EQ(list.backup(), QStringLiteral("r2c1"));
    EXPECT_EQ(list.ActiveCell()->selectedText(), QStringLiteral("r2c1"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Up);
    EXPECT_EQ(list.backup(), QStringLiteral("5"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Up);  // nothing above: stays
    ASSERT_NE(list.ActiveCell(), nullptr);
    EXPECT_EQ(list.ActiveCell()->text(), QStringLiteral("5"));
}

TEST(ListBoxTest, NextEditableCell) {
    TestList list;
    list.setColumnCount(4);
    for (int r = 0; r < 7; ++r) list.AddRow(QString::number(r));
    list.setCellType(2, 2, QUBRAlistModel::TypeEditable);
    list.setCellType(5, 2, QUBRAlistModel::TypeEditable);
    list.setCellType(3, 0, QUBRAlistModel::TypeEditable);
    list.setCellType(3, 3, QUBRAlistModel::TypeEditable);
    list.setCellType(4, 2, QUBRAlistModel::TypeCheckbox);  // only type 3 is editable
    struct Case {
        int row, column, direction, expected;
    };
    const std::vector<Case> cases = {
        {0, 2, 1, -1}, {4, 2, 1, 2},  {6, 2, 1, 5}, {2, 2, 1, -1}, {3, 3, 2, -1}, {3, 0, 2, 3},
        {3, 1, 2, 3},  {7, 0, 2, -1}, {2, 2, 3, 5}, {5, 2, 3, -1}, {6, 2, 3, -1}, {0, 2, 3, 2},
        {3, 0, 4, -1}, {3, 3, 4, 0},  {3, 2, 4, 0}, {2, 2, 0, -1}, {2, 2, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.LIBgetNextEditableCell(c.row, c.column, c.direction), c.expected)
            << c.row << "," << c.column << " direction " << c.direction;
}

// Rows area of exactly `rows` rows of 20 pixels, columns of 100 pixels, 200 pixels wide.
void sizeRowsArea(QUBRAlistBox& list, int rows) {
    list.setDefaultRowHeight(20);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (int pass = 0; pass < 2; ++pass)  // the second pass settles the scroll bars
        list.resize(200 + list.width() - list.viewport()->width(),
                    20 * rows + list.height() - list.viewport()->height());
    ASSERT_EQ(list.viewport()->height(), 20 * rows);
    ASSERT_EQ(list.viewport()->width(), 200);
}

bool rowShown(const QUBRAlistBox& list, int row) {
    return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
}

TEST(ListBoxTest, ScrollToRow) {
    for (bool heading : {false, true}) {
        SCOPED_TRACE(heading ? "with heading" : "without heading");
        TestList list;
        list.setColumnCount(2);
        list.setColumnWidths(QStringLiteral("100,100"));
        list.setHasHeading(heading);
        for (int r = 0; r < 100; ++r) list.AddRow(QString::number(r));
        sizeRowsArea(list, 10);

        struct Case {
            int top, row, expectedTop;
        };
        const std::vector<Case> cases = {
            {10, 4, 4},  {10, 15, 10}, {10, 10, 10},  {10, 19, 10}, {10, 20, 11},
            {0, 50, 41}, {10, -1, 10}, {10, 100, 10}, {0, 99, 90},
        };
        for (const Case& c : cases) {
            list.setScrollPosition(c.top);
            ASSERT_EQ(list.ScrollPosition(), c.top);
            list.LIBscrollTo(c.row);
            EXPECT_EQ(list.ScrollPosition(), c.expectedTop) << "row " << c.row << " from " << c.top;
            if (c.row >= 0 && c.row < 100) {
                EXPECT_TRUE(rowShown(list, c.row)) << c.row;
            }
        }
    }
}

TEST(ListBoxTest, ScrollToColumn) {
    TestList list;
    list.setColumnCount(6);
    list.setColumnWidths(QStringLiteral("100,100,100,100,100,100"));
    for (int r = 0; r < 3; ++r) list.AddRow(QString::number(r));
    sizeRowsArea(list, 3);

    struct Case {
        int x, column, expectedX;
    };
    const std::vector<Case> cases = {
        {250, 1, 99},   // starts left of the view: one pixel before its left edge
        {50, 0, 0},     // never below 0
        {0, 3, 201},    // right of the view: its right edge comes in
        {150, 2, 150},  // already shown
        {100, 2, 101},  // on the very last pixel it counts as not shown yet
        {0, -1, 0},    {0, 6, 0},
    };
    for (const Case& c : cases) {
        list.setScrollPositionX(c.x);
        ASSERT_EQ(list.ScrollPositionX(), c.x);
        list.LIBscrollToX(c.column);
        EXPECT_EQ(list.ScrollPositionX(), c.expectedX) << "column " << c.column << " from " << c.x;
        if (c.column >= 0 && c.column < 6) {
            const int left = list.columnViewportPosition(c.column);
            EXPECT_GE(left, 0);
            EXPECT_LE(left + list.columnWidth(c.column), list.viewport()->width());
            list.LIBscrollToX(c.column);  // once shown, it stays put
            EXPECT_EQ(list.ScrollPositionX(), c.expectedX);
        }
    }
}

// The rows read again while the list is hidden take its vertical scroll bar away and give
// it back once shown: a list scrolled to its right end is still there, its last column whole
// beside the bar; one scrolled elsewhere stays where it was.
TEST(ListBoxTest, TheRightEndScrolledToOutlastsTheVerticalScrollBarGoingAndComing) {
    QTabWidget tabs;
    auto* list = new TestList;
    tabs.addTab(list, QStringLiteral("list"));
    tabs.addTab(new QWidget, QStringLiteral("other"));
    list->setColumnCount(6);
    list->setColumnWidths(QStringLiteral("100,100,100,100,100,100"));
    const auto fillRows = [list] {
        for (int r = 0; r < 40; ++r) list->AddRow(QString::number(r));
    };
    fillRows();
    tabs.resize(420, 300);
    tabs.show();
    QCoreApplication::processEvents();
    QScrollBar* sideways = list->horizontalScrollBar();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    const int end = sideways->maximum();
    struct Case {
        int from, expected;
    };
    for (const Case& c : {Case{end, end}, Case{end - 30, end - 30}, Case{0, 0}}) {
        SCOPED_TRACE(c.from);
        sideways->setValue(c.from);
        tabs.setCurrentIndex(1);
        // As a load does: emptied, filled, at its first row.
        list->DeleteAllRows();
        list->setScrollPosition(0);
        fillRows();
        list->setScrollPosition(0);
        tabs.setCurrentIndex(0);
        QCoreApplication::processEvents();
        ASSERT_EQ(sideways->maximum(), end);
        EXPECT_EQ(sideways->value(), c.expected);
    }
    sideways->setValue(end);
    EXPECT_EQ(list->columnViewportPosition(5) + list->columnWidth(5), list->viewport()->width());
}

TEST(ListBoxTest, HeaderWidthChangedOncePerChange) {
    TestList list;
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("100,100,100"));
    list.setHasHeading(true);
    // The open handling sets other widths than the list opened with.
    QObject::connect(&list, &QUBRAlistBox::Open, &list,
                     [&] { list.setColumnWidths(QStringLiteral("50,150,*")); });
    QSignalSpy changed(&list, &QUBRAlistBox::headerWidthChanged);
    QSignalSpy moved(&list, &QUBRAlistBox::MouseMove);
    showActive(list);
    EXPECT_EQ(changed.count(), 0);

    QTest::mouseMove(list.viewport(), QPoint(10, 10));
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseMove(list.viewport(), QPoint(20, 12));
    QTest::mouseMove(list.horizontalHeader()->viewport(), QPoint(30, 5));
    EXPECT_EQ(changed.count(), 1);

    list.setColumnWidths(QStringLiteral("80,80,80"));  // by program
    EXPECT_EQ(changed.count(), 1);                     // reported at the next movement
    QTest::mouseMove(list.horizontalHeader()->viewport(), QPoint(40, 6));
    EXPECT_EQ(changed.count(), 2);
    list.horizontalHeader()->resizeSection(0, 120);  // as a dragged border
    QTest::mouseMove(list.viewport(), QPoint(15, 15));
    QTest::mouseMove(list.viewport(), QPoint(16, 15));
    EXPECT_EQ(changed.count(), 3);
    ASSERT_EQ(moved.count(), 6);
    // MouseMove gives the list's own coordinates.
    const QPoint expected = list.viewport()->mapTo(&list, QPoint(16, 15));
    EXPECT_EQ(moved.last(), (QList<QVariant>{expected.x(), expected.y()}));
}

TEST(ListBoxTest, ColumnWidthsText) {
    struct Case {
        QString text;
        int columns, available;
        QVector<int> expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("30,160,*,0"), 4, 400, {30, 160, 210, 0}},
        {QStringLiteral("*,*"), 2, 101, {50, 51}},
        {QString(), 3, 300, {100, 100, 100}},
        {QStringLiteral("100"), 3, 300, {100, 100, 100}},
        {QStringLiteral("50%,*"), 2, 300, {150, 150}},
        {QStringLiteral("2*, *"), 2, 300, {200, 100}},
        {QStringLiteral("500,*"), 2, 300, {500, 0}},
        {QStringLiteral("0,30,160,*,30,*,*,*,*,*"), 10, 500, {0, 30, 160, 46, 30, 46, 46, 46, 46, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QUBRAlistBox::columnWidthsFor(c.text, c.columns, c.available), c.expected)
            << c.text.toStdString();

    // Read back, the text gives pixels; a "0" column is hidden.
    TestList list;
    list.setColumnCount(4);
    list.setColumnWidths(QStringLiteral("30,160,*,0"));
    list.AddRow(QStringLiteral("a"));
    sizeRowsArea(list, 3);
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("30,160,10,0"));
    EXPECT_TRUE(list.isColumnHidden(3));
    // A border the user drags stays where it was put when the list is resized.
    list.horizontalHeader()->resizeSection(0, 40);
    list.resize(list.width() + 100, list.height());
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("40,160,10,0"));
}

// Only a "0" hides a column. Where the others' least widths and fixed widths leave a
// column of shares no room, it keeps its own least and its heading, and the list
// scrolls sideways to it; where there is room, the shares fill the list as before.
TEST(ListBoxTest, ColumnsOfSharesAreNeverSqueezedAway) {
    const QString widths = QStringLiteral("0,30,160,*,30,*,*,*,*,*");
    // A short carried balance beside five 14-digit figures, as the totals row gives them.
    const QVector<int> leasts = {0, 0, 0, 60, 0, 140, 140, 140, 140, 140};
    const QStringList headings = {QStringLiteral("U_CODE"),
                                  QStringLiteral("締"),
                                  QStringLiteral("取引先"),
                                  QStringLiteral("前月残"),
                                  QString(),
                                  QStringLiteral("入金"),
                                  QStringLiteral("残高"),
                                  QStringLiteral("売上"),
                                  QStringLiteral("消費税"),
                                  QStringLiteral("当月請求")};
    struct Case {
        bool leasts;
        int available;
        bool scrolls;
    };
    const std::vector<Case> cases = {{true, 1400, false}, {true, 760, true},  {true, 520, true},
                                     {true, 300, true},   {false, 300, true}, {false, 900, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.leasts ? "leasts, " : "no leasts, ") << k.available);
        TestList list;
        list.setColumnCount(10);
        list.setHasHeading(true);
        for (int c = 0; c < 10; ++c) list.setHeading(c, headings[c]);
        list.setColumnWidths(widths);
        if (k.leasts) list.setColumnLeasts(leasts);
        list.AddRow(QStringList(10, QStringLiteral("1")));
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        for (int pass = 0; pass < 2; ++pass)  // the second pass settles the scroll bars
            list.resize(k.available + list.width() - list.viewport()->width(), 200);
        ASSERT_EQ(list.viewport()->width(), k.available);

        const QHeaderView* heading = list.horizontalHeader();
        const int margin = heading->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
        EXPECT_TRUE(list.isColumnHidden(0));
        int sum = 0;
        for (int c = 1; c < 10; ++c) {
            SCOPED_TRACE(headings[c].toStdString());
            EXPECT_FALSE(list.isColumnHidden(c));
            EXPECT_GT(list.columnWidth(c), 0);
            EXPECT_GE(list.columnWidth(c),
                      heading->fontMetrics().horizontalAdvance(headings[c]) + 2 * margin);
            if (k.leasts) {
                EXPECT_GE(list.columnWidth(c), leasts[c]);
            }
            sum += list.columnWidth(c);
        }
        if (!k.scrolls) {
            EXPECT_EQ(sum, k.available);
            EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
            continue;
        }
        EXPECT_GT(sum, k.available);
        EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
        // The carried balance comes into view when scrolled to.
        list.setScrollPositionX(list.horizontalScrollBar()->maximum());
        list.LIBscrollToX(3);
        const QRect shown = list.visualRect(list.model()->index(0, 3));
        EXPECT_TRUE(list.viewport()->rect().contains(shown));
    }
}

TEST(ListBoxTest, RowsCellsAndSelection) {
    TestList list;
    list.setColumnCount(3);
    EXPECT_EQ(list.AddRow(QStringLiteral("b")), 0);
    list.setRowTag(0, 20);
    list.AddRow(
        {QStringLiteral("c"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("past the end")});
    list.setRowTag(1, 30);
    list.InsertRow(0, QStringLiteral("a"));
    list.setRowTag(0, 10);
    EXPECT_EQ(list.LastIndex(), 0);
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.RowTag(1).toInt(), 20);  // tags move with their rows
    EXPECT_EQ(list.Cell(2, 2), QStringLiteral("c2"));
    EXPECT_EQ(list.Cell(2, 3), QString());  // outside the list: empty, writing ignored
    list.setCell(2, 3, QStringLiteral("x"));
    list.setCell(5, 0, QStringLiteral("x"));
    EXPECT_EQ(list.Cell(1, 1), QString());
    list.setCellTag(1, 1, QStringLiteral("tag"));
    list.setCellAlignment(1, 1, 3);
    list.setCellType(1, 2, QUBRAlistModel::TypeCheckbox);
    list.setCellCheck(1, 2, true);
    EXPECT_EQ(list.CellTag(1, 1).toString(), QStringLiteral("tag"));
    EXPECT_EQ(list.CellAlignment(1, 1), 3);
    EXPECT_TRUE(list.CellCheck(1, 2));
    EXPECT_EQ(list.model()->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(list.model()->index(1, 1).data(Qt::CheckStateRole).isValid());

    QSignalSpy change(&list, &QUBRAlistBox::Change);
    EXPECT_EQ(list.ListIndex(), -1);
    list.setListIndex(2);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_EQ(change.count(), 1);
    list.RemoveRow(0);
    EXPECT_EQ(list.RowTag(0).toInt(), 20);
    EXPECT_EQ(list.ListIndex(), 1);  // the selection follows its row
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.LastIndex(), -1);

    // Many rows reach the view as one insertion.
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    list.AddRows(QVector<QStringList>(50000, QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(list.ListCount(), 50000);
    EXPECT_EQ(list.LastIndex(), 49999);
}

// Every value of a number column is drawn whole in the font it is drawn with: right-aligned
// without padding, smaller where the column is narrow, and a column too narrow even for the
// smallest size grows. The padded texts of older cells lose their blanks.
TEST(ListBoxTest, NumberColumnsShowEveryValueWhole) {
    TestList list;
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("90,30,*"));
    for (int c : {0, 1}) {
        list.setColumnFitted(c, true);
        list.setColumnAlignment(c, 3);
    }
    QStringList shown;
    QVector<QStringList> rows;
    for (qint64 v = 1, n = 1; n <= 12; ++n, v = v * 10 + 1) {
        for (qint64 value : {v, v * 9, -v * 9}) {
            const QString text =
                QUBRAformat::number(QUBRAcurrency::fromUnits(value * 10000), QUBRAformat::kWhole);
            shown << text;
            rows.append({text, text, text});
        }
    }
    rows.append({QStringLiteral("   1,234.50"), QStringLiteral("    7"), QString()});
    shown << QStringLiteral("1,234.50");
    list.AddRows(rows);
    showActive(list);
    ASSERT_EQ(shown.last(), QStringLiteral("1,234.50"));

    for (int r = 0; r < list.ListCount(); ++r) list.cellOption(r, 1);  // as painting would
    QCoreApplication::processEvents();
    for (int c : {0, 1}) {
        for (int r = 0; r < list.ListCount(); ++r) {
            const QStyleOptionViewItem option = list.cellOption(r, c);
            SCOPED_TRACE(option.text.toStdString());
            EXPECT_EQ(option.text, c == 1 && r == list.ListCount() - 1 ? QStringLiteral("7") : shown[r]);
            EXPECT_EQ(option.textElideMode, Qt::ElideNone);
            EXPECT_TRUE(option.displayAlignment & Qt::AlignRight);
            EXPECT_GE(option.font.pointSizeF(), QUBRAlistDelegate::kSmallestPointSize);
            EXPECT_LE(QFontMetrics(option.font).horizontalAdvance(option.text),
                      QUBRAlistDelegate::textArea(option).width());
        }
    }
    // Short values keep the list's font; the 90-pixel column needed no more room.
    EXPECT_EQ(list.cellOption(0, 0).font, list.font());
    EXPECT_EQ(list.columnWidth(0), 90);
    EXPECT_GT(list.columnWidth(1), 30);
    // A text column is elided as before.
    EXPECT_EQ(list.cellOption(0, 2).textElideMode, Qt::ElideRight);
}

// Under a shown heading no column is narrower than its heading; a cell whose text its
// column cuts shows the whole text as a tooltip, one that fits shows none.
TEST(ListBoxTest, ColumnsHoldTheirHeadingsAndCutTextsShowWhole) {
    TestList list;
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("4,*,0"));
    list.setHeading(0, QStringLiteral("型番"));
    list.setHeading(1, QStringLiteral("商品名"));
    list.setHeading(2, QStringLiteral("隠し"));
    const QString model = QStringLiteral("ABC-1234567890-XYZ");
    list.AddRow(QStringList{model, QStringLiteral("ボルト")});
    list.AddRow(QStringList{QStringLiteral("A"), QStringLiteral("ナット")});
    showActive(list);
    EXPECT_EQ(list.columnWidth(0), 4) << "without a heading shown, the width as given";

    list.setHasHeading(true);
    const QHeaderView* heading = list.horizontalHeader();
    const int margin = heading->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
    const int least = heading->fontMetrics().horizontalAdvance(QStringLiteral("型番")) + 2 * margin;
    EXPECT_EQ(list.columnWidth(0), least);
    EXPECT_TRUE(list.isColumnHidden(2));
    // A longer heading widens its column at once.
    list.setHeading(0, QStringLiteral("メーカー型番"));
    EXPECT_GT(list.columnWidth(0), least);

    EXPECT_EQ(QUBRAlistDelegate::cutText(list.cellOption(0, 0)), model);
    EXPECT_EQ(QUBRAlistDelegate::cutText(list.cellOption(1, 0)), QString());
    EXPECT_EQ(QUBRAlistDelegate::cutText(list.cellOption(0, 1)), QString());
    // The tooltip the list shows over a cut cell.
    const QPoint at = list.visualRect(list.model()->index(0, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), model);
    QToolTip::hideText();
}

// Rows written by the caller's functions: a cell is written only when it is read, by the
// row's own place among them, in a view of the same rows too; what is set on a cell wins,
// and once the rows are replaced the functions write no more.
TEST(ListBoxTest, WrittenRowsAreWrittenWhenRead) {
    TestList list;
    list.setColumnCount(3);
    for (int c = 0; c < 3; ++c) list.setColumnAlignment(c, 2);
    int written = 0;
    list.showWrittenRows(
        4,
        [&written](int r, int c) {
            ++written;
            return QStringLiteral("r%1c%2").arg(r).arg(c);
        },
        [](int, int c) { return c == 2 ? 3 : 0; });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.LastIndex(), 3);
    EXPECT_EQ(list.Cell(1, 2), QStringLiteral("r1c2"));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(list.CellAlignment(1, 2), 3);
    EXPECT_EQ(list.CellAlignment(1, 0), 2);  // the column's
    EXPECT_EQ(list.Cell(4, 0), QString());   // outside the rows
    TestList view;
    view.showModel(list.listModel());
    EXPECT_EQ(view.Cell(3, 0), QStringLiteral("r3c0"));
    EXPECT_EQ(view.CellAlignment(3, 2), 3);

    list.setCell(0, 0, QStringLiteral("set"));
    list.setCellAlignment(0, 2, 1);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("set"));
    EXPECT_EQ(list.CellAlignment(0, 2), 1);
    // A row put in before them is plain; they keep their places.
    list.InsertRow(0, QStringLiteral("new"));
    EXPECT_EQ(list.Cell(0, 1), QString());
    EXPECT_EQ(list.Cell(1, 0), QStringLiteral("set"));
    EXPECT_EQ(list.Cell(2, 1), QStringLiteral("r1c1"));
    list.RemoveRow(0);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("r1c1"));

    list.showWrittenRows(1, [](int, int) { return QStringLiteral("again"); }, {});
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("again"));
    EXPECT_EQ(list.CellAlignment(0, 2), 2);
    list.DeleteAllRows();
    list.AddRow(QStringLiteral("plain"));
    EXPECT_EQ(list.Cell(0, 1), QString());
}

TEST(ListBoxTest, FillingRowByRowStaysFast) {
    TestList list;
    list.setColumnCount(8);
    showActive(list);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 50000; ++i) {
        const int row = list.AddRow({QString::number(i), QStringLiteral("品名"), QStringLiteral("1,000")});
        list.setCellType(row, 2, QUBRAlistModel::TypeEditable);
        list.setRowTag(row, i);
    }
    EXPECT_EQ(list.ListCount(), 50000);
    EXPECT_LT(clock.elapsed(), 5000);  // about a tenth of that; a cost per row that grows is far beyond
}

}  // namespace

// A cell framed on its four sides is drawn with the frame, inside its own rectangle; set
// back to the plain style it is drawn as before.
TEST(ListBoxTest, AFramedCellIsDrawnWithItsFrameAndThePlainStyleTakesItAway) {
    QUBRAlistBox list;
    list.setColumnCount(2);
    list.AddRow(QStringList{QString(), QString()});
    list.setColumnWidths(QStringLiteral("80,80"));
    list.resize(200, 80);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const auto edge = [&list](int column) {
        const QRect r = list.visualRect(list.model()->index(0, column));
        const QImage shot = list.viewport()->grab().toImage();
        return shot.pixelColor(r.left() + r.width() / 2, r.top());
    };
    const QColor plain = edge(0), neighbour = edge(1);
    list.setCellBorders(0, 0, QUBRAlistModel::BorderFrame);
    EXPECT_EQ(list.CellBorder(0, 0, QUBRAlistModel::Right), QUBRAlistModel::BorderFrame);
    EXPECT_NE(edge(0), plain);
    EXPECT_EQ(edge(1), neighbour);
    list.setCellBorders(0, 0, QUBRAlistModel::BorderPlain);
    EXPECT_EQ(edge(0), plain);
}
