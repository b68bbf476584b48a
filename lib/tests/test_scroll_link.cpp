#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscrollLink.h"

namespace {

QUBRAlistBox* rowsList(QWidget* parent, int rows, QRect place) {
    auto* list = new QUBRAlistBox(parent);
    list->setColumnCount(8);
    list->setColumnWidths(QStringLiteral("100,100,100,100,100,100,100,100"));
    list->setDefaultRowHeight(20);
    list->setGeometry(place);
    for (int r = 0; r < rows; ++r) list->AddRow(QStringList(8, QString::number(r)));
    return list;
}

}  // namespace

// Lists and a bar linked in a direction stand at one place whichever of them is moved,
// by its bar, by the wheel or by a cell made current; a part whose range ends sooner
// stops at its end and takes the common place again once its range allows it.
TEST(ScrollLink, PartsMoveAsOneAndAShorterPartStopsAtItsEnd) {
    QWidget window;
    window.resize(700, 300);
    QUBRAlistBox* left = rowsList(&window, 100, {0, 0, 300, 220});
    QUBRAlistBox* right = rowsList(&window, 100, {300, 0, 300, 220});
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setGeometry(600, 0, 16, 220);
    bar->setRange(0, 50);
    QUBRAscrollLink rows(Qt::Vertical, &window);
    rows.add(left);
    rows.add(right);
    rows.add(bar);
    QUBRAscrollLink columns(Qt::Horizontal, &window);
    columns.add(left);
    columns.add(right);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto tops = [&] {
        return std::array<int, 3>{left->ScrollPosition(), right->ScrollPosition(), bar->value()};
    };

    left->verticalScrollBar()->setValue(30);
    EXPECT_EQ(tops(), (std::array<int, 3>{30, 30, 30}));
    bar->setValue(12);
    EXPECT_EQ(tops(), (std::array<int, 3>{12, 12, 12}));
    right->setCurrentIndex(right->model()->index(99, 0));
    const int last = right->verticalScrollBar()->maximum();
    ASSERT_GT(last, 50);
    EXPECT_EQ(tops(), (std::array<int, 3>{last, last, 50}));
    EXPECT_EQ(rows.value(), last);
    bar->setMaximum(100);
    EXPECT_EQ(tops(), (std::array<int, 3>{last, last, last}));
    const QPointF at(10, 40);
    QWheelEvent turn(at, right->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(right->viewport(), &turn);
    EXPECT_LT(left->ScrollPosition(), last);
    EXPECT_EQ(tops(),
              (std::array<int, 3>{left->ScrollPosition(), left->ScrollPosition(), left->ScrollPosition()}));

    right->horizontalScrollBar()->setValue(170);
    EXPECT_EQ(left->ScrollPositionX(), 170);
    left->scrollTo(left->model()->index(0, 7));
    EXPECT_EQ(right->ScrollPositionX(), left->ScrollPositionX());
    EXPECT_GT(right->ScrollPositionX(), 170);
}
