#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include "lib/EFnumDBL.h"
#include "lib/QUBRAfitField.h"
#include "lib/QUBRAscreenFont.h"

namespace {

int advance(const QLineEdit& field) {
    return QFontMetrics(field.font()).horizontalAdvance(field.text());
}

}  // namespace

// A held field shows its whole figure however it comes (typed, set, the field resized):
// smaller while the figure is too wide at the field's own size, that size again once it fits.
TEST(FitField, AFigureTooWideIsShownSmallerAndTheFieldsSizeComesBack) {
    EFnumDBL field;
    QUBRAsetScreenFont(&field, 12);
    field.resize(80, 22);
    QUBRAfitField::hold(&field);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    EXPECT_EQ(field.font().pixelSize(), 12);

    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("12345678901234"));
    EXPECT_EQ(field.text(), QStringLiteral("12345678901234"));
    EXPECT_LT(field.font().pixelSize(), 12);
    EXPECT_LT(advance(field), QUBRAfitField::textRoom(&field));

    field.setText(QStringLiteral("-99,999,999,999,999.99"));
    EXPECT_LT(advance(field), QUBRAfitField::textRoom(&field));

    // Room enough again: the field's own size, never larger.
    field.resize(300, 22);
    EXPECT_EQ(field.font().pixelSize(), 12);
    field.resize(80, 22);
    EXPECT_LT(advance(field), QUBRAfitField::textRoom(&field));
    field.setText(QStringLiteral("1,000"));
    EXPECT_EQ(field.font().pixelSize(), 12);
}
