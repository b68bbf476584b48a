#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

// The user's typing in window tests.

// Types a text key by key as the keyboard (or the input method, for kana and kanji) gives
// it: ASCII by key code, anything else as key text, a character outside the BMP whole.
inline void typeText(QWidget* w, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F)
            QTest::keyClick(w, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// Replaces a field's text as the user does: all selected, then typed over.
inline void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
}

// Types lines into a multi-line field, Return between them.
inline void typeLines(QPlainTextEdit* field, const QStringList& lines) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(field, Qt::Key_Return);
        typeText(field, lines[i]);
    }
}

// Chooses a popup's row with the keys.
inline void choose(QComboBox* popup, int row) {
    popup->setFocus();
    QTest::keyClick(popup, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(popup, Qt::Key_Down);
    ASSERT_EQ(popup->currentIndex(), row);
}

// One click on a list's cell, where the user points at it.
inline void clickCell(QAbstractItemView* list, int row, int column) {
    list->scrollTo(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, column)).center());
}

// A double-click at a point of a widget as the window system delivers it: each press and
// release goes to the widget under the pointer by then, so the second click lands on an
// editor that the first one opened over a list's cell.
inline void doubleClickAt(QWidget* w, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
}

// Types a text into whatever has the keyboard, key by key: each key goes where the one
// before it left the focus.
inline void typeAtFocus(const QString& text) {
    for (const QChar c : text) typeText(QApplication::focusWidget(), QString(c));
}

// Opens a widget's own menu as the keyboard's menu key does (or a right click at `at`)
// and clicks the entry of a standard command in it; the entries name their shortcut
// after a tab, in any language. Fails when there is no menu or the entry is off.
[[nodiscard]] inline ::testing::AssertionResult useOwnMenu(
    QWidget* w, QKeySequence::StandardKey command,
    QContextMenuEvent::Reason reason = QContextMenuEvent::Keyboard, QPoint at = {-1, -1}) {
    if (at.x() < 0) at = w->rect().center();
    QContextMenuEvent opening(reason, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &opening);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return ::testing::AssertionFailure() << "no menu opened";
    if (!QTest::qWaitForWindowExposed(menu)) return ::testing::AssertionFailure() << "the menu never showed";
    const QString shortcut = u'\t' + QKeySequence(command).toString(QKeySequence::NativeText);
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith(shortcut)) chosen = a;
    if (!chosen || !chosen->isEnabled()) {
        menu->close();
        return ::testing::AssertionFailure() << "no entry for " << shortcut.toStdString() << " that is on";
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ::testing::AssertionSuccess();
}

// How replaceWhole puts its text in place, once Ctrl+A has selected all of the field's.
enum class ReplaceBy { Keys, MenuPaste };

inline const char* nameOf(ReplaceBy how) {
    return how == ReplaceBy::Keys ? "Ctrl+A and keys" : "Ctrl+A, the menu key and its paste";
}

// Puts a text in place of the whole of a field's as the user does: all selected with
// Ctrl+A, then the text typed, or pasted from the clipboard through the field's own menu.
inline void replaceWhole(QLineEdit* field, const QString& text, ReplaceBy how) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (how == ReplaceBy::Keys) {
        typeText(field, text);
        return;
    }
    QApplication::clipboard()->setText(text);
    ASSERT_TRUE(useOwnMenu(field, QKeySequence::Paste));
}

// Drags a text from another program over a widget and drops it at `at`, as the window
// system delivers the drag's coming in, its move and its drop.
inline void dropText(QWidget* w, const QString& text, QPoint at) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &drop);
}
