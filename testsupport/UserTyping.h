#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
