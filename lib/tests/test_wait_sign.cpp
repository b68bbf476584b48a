#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "lib/QUBRAwaitSign.h"

namespace {

// The line over the window in front shows the whole of what it says: a line wider than the
// window is broken into lines within it, not cut at both ends; a short one keeps its own width.
TEST(WaitSignTest, TheLineShowsAllItSaysWithinItsWindow) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"short", QStringLiteral("お待ちください。")},
        {"wider than the window",
         QStringLiteral(
             "元帳の再計算を区切りのところで止めています。止まりしだい閉じます。しばらくお待ちください。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        QUBRAwaitSign sign(c.text);
        const QList<QLabel*> lines = window.findChildren<QLabel*>();
        ASSERT_EQ(lines.size(), 1);
        const QLabel* line = lines.first();
        EXPECT_EQ(line->text(), c.text);
        EXPECT_GE(line->x(), 0);
        EXPECT_LE(line->x() + line->width(), window.width());
        const QRect room = line->contentsRect();
        const int flags = Qt::AlignCenter | (line->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed = QFontMetrics(line->font()).boundingRect(room, flags, c.text);
        EXPECT_TRUE(room.contains(needed)) << "needs " << needed.width() << "x" << needed.height() << ", has "
                                           << room.width() << "x" << room.height();
    }
}

}  // namespace
