/*
 * Takes one typed-date case through a focused field, first the keys and then Return, counting
 * beeps as differences so that earlier ones don't matter.
 */
#include "testsupport/TypedDates.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QTest>

#include "lib/EFdate.h"
#include "lib/QUBRAseam.h"

void typeDateAndReturn(EFdate* field, const TypedDateCase& c) {
    const QString text = QString::fromLatin1(c.text);
    SCOPED_TRACE(c.text);
    // A failed ASSERT leaves only this function; the caller runs on.
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    const int beforeKeys = QUBRAseam::beepCount();
    QTest::keyClicks(field, text);
    // One beep per refused key: "abc" expects 3, while "2026-02-30" expects none until Return.
    EXPECT_EQ(QUBRAseam::beepCount() - beforeKeys, c.typed == TypedDate::NoKeys ? int(text.size()) : 0)
        << "a refused key beeps";
    EXPECT_EQ(field->text(), c.landed());

    const int beforeReturn = QUBRAseam::beepCount();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(QUBRAseam::beepCount() - beforeReturn, c.impossible() ? 1 : 0);
    if (c.impossible()) {
        EXPECT_TRUE(field->hasFocus()) << "Return is refused";
        EXPECT_EQ(field->text(), text);
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xEE));
        EXPECT_FALSE(field->FLGvalid);
    }
}
