#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include <memory>

#include "lib/EFnumDBL.h"
#include "lib/EFnumINT.h"
#include "lib/QUBRAfitField.h"
#include "lib/QUBRAfitLabel.h"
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

// Every number field fits its figure by itself, at the size its window gives it after it
// was made (a register's tender field is 24 pixels high): a figure of fifteen digits and
// its sign shows whole, a short one at the window's size again.
TEST(FitField, EveryNumberFieldFitsAtTheSizeItsWindowGivesIt) {
    EFnumINT amount(nullptr, QUBRAnumberValidator::Kind::WholeAmount);
    EFnumDBL price;
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{&amount, &price}) {
        QUBRAsetScreenFont(field, 24);
        field->resize(120, 30);
        field->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(field));
        field->setText(QStringLiteral("-922,337,203,685,477"));
        EXPECT_LT(field->font().pixelSize(), 24);
        EXPECT_LT(advance(*field), QUBRAfitField::textRoom(field));
        field->setText(QStringLiteral("-1"));
        EXPECT_EQ(field->font().pixelSize(), 24);
        // Held again by a window that does so itself: nothing changes.
        QUBRAfitField::hold(field);
        field->setText(QStringLiteral("-922,337,203,685,477"));
        EXPECT_LT(advance(*field), QUBRAfitField::textRoom(field));
    }
}

// A figure label shows every figure width whole, however aligned: in the largest size
// that fits, its sign and digits inside the box, in the colour and frame its style gives.
TEST(FitLabel, EveryFigureWidthShowsWholeInItsOwnColourAndFrame) {
    for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})
        for (const QString& text : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-123,456,789"),
                                    QStringLiteral("-134,949,600,922"), QStringLiteral("51,375,100,000,000"),
                                    QStringLiteral("-922,337,203,685,477"), QStringLiteral("桁あふれ")}) {
            SCOPED_TRACE(text.toStdString() + " " + std::to_string(int(align)));
            QUBRAfitLabel* label = QUBRAfitLabel::place(nullptr, text, {0, 0, 90, 20}, align);
            label->setStyleSheet(QStringLiteral("color:#0000FF; border: 1px solid #FF0000;"));
            const std::unique_ptr<QUBRAfitLabel> owned(label);
            label->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
            EXPECT_EQ(label->text(), text);
            const QFontMetrics m(label->shownFont());
            EXPECT_LE(m.horizontalAdvance(text), label->textRoom().width());
            EXPECT_EQ(label->shownFont().pixelSize() == 12,
                      QFontMetrics(label->font()).horizontalAdvance(text) <= label->textRoom().width());
            // Drawn: the frame all round, the figure in blue inside it.
            const QImage shot = label->grab().toImage();
            EXPECT_EQ(shot.pixelColor(0, 10), QColor(0xFF, 0, 0));
            EXPECT_EQ(shot.pixelColor(89, 10), QColor(0xFF, 0, 0));
            int inked = 0;
            for (int y = 1; y < 19; ++y)
                for (int x = 1; x < 89; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.lightness() > 200) continue;
                    ++inked;
                    EXPECT_GT(c.blue(), c.red()) << x << "," << y;
                }
            EXPECT_GT(inked, 0);
        }
}

// A label of several lines shows each line whole at every height it may be given: the lines
// it draws, their spacing and the Japanese brackets' full height included, stay inside it, at
// its own size where they fit so and in a smaller one where they do not.
TEST(FitLabel, EveryLineOfAManyLineLabelShowsWholeAtEveryHeight) {
    const QString text = QStringLiteral(
        "【破棄】「/」「RETURN」\n【小計】「+」「RETURN」\n【値引】\n"
        "　　(例)5%OFF→「-5」「RETURN」\n【最終行を削除】\n　　「-」「RETURN」\n"
        "【最後に登録した商品の数量変更】\n　　「+」数量「RETURN」");
    for (int height = 120; height <= 280; height += 4) {
        SCOPED_TRACE(height);
        QUBRAfitLabel label(text);
        QUBRAsetScreenFont(&label, 14);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label.setGeometry(0, 0, 259, height);
        const QRect room = label.textRoom();
        const QRect drawn = QFontMetrics(label.shownFont()).boundingRect(room, int(label.alignment()), text);
        EXPECT_LE(drawn.bottom(), room.bottom());
        EXPECT_LE(drawn.right(), room.right());
        // Drawn at its own size wherever that holds every line.
        const QRect own = QFontMetrics(label.font()).boundingRect(room, int(label.alignment()), text);
        if (room.contains(own)) {
            EXPECT_EQ(label.shownFont(), label.font());
        }
    }
}
