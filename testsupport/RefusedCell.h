#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>

#include "lib/QUBRAlistBox.h"
#include "testsupport/DialogScript.h"

// What an entry refused as its cell was left shows: one box saying `word`, the cell and its
// edit, opened again, holding the entry as typed (`whileShown` checks what must hold
// meanwhile); Escape then closes the edit on `shown`, the text of what is stored.
inline void expectRefusedAsTyped(QUBRAlistBox& list, const DialogScript& dialogs, int row, int column,
                                 const QString& typed, const QString& word, const QString& shown,
                                 const std::function<void()>& whileShown = {}) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0 && list.ActiveCell(); }));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().value(0).text, word);
    EXPECT_EQ(list.ActiveCell()->text(), typed);
    EXPECT_EQ(list.Cell(row, column), typed);
    if (whileShown) whileShown();
    QTest::keyClick(list.ActiveCell(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.ActiveCell(); }));
    EXPECT_EQ(list.Cell(row, column), shown);
}
