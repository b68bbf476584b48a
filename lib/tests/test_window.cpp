#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <vector>

#include "lib/PMqubra.h"
#include "lib/QUBRAfont.h"
#include "lib/QUBRAfontList.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindow.h"
#include "lib/QUBRAwindowLook.h"
#include "lib/ScreenArea.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A window laid out at a fixed size, or one that may shrink to `smallest`, with a field
// at its top and one at its bottom.
class LaidOut : public QUBRAwindow {
public:
    explicit LaidOut(QSize size, QSize smallest = {}) {
        layOut(QStringLiteral("配置"), size, Qt::white);
        if (smallest.isValid()) {
            setMinimumSize(smallest);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        top = new QLineEdit(this);
        top->setGeometry(10, 10, 100, 20);
        bottom = new QLineEdit(this);
        bottom->setGeometry(size.width() - 110, size.height() - 30, 100, 20);
        hidden = new QLineEdit(this);
        hidden->hide();
        setTabOrder(bottom, top);
    }
    QLineEdit* top;
    QLineEdit* bottom;
    QLineEdit* hidden;
};

class ScreenStandIn {
public:
    explicit ScreenStandIn(QList<ScreenArea> screens) { setScreenAreasForTests(std::move(screens)); }
    ~ScreenStandIn() { setScreenAreasForTests(std::nullopt); }
};

TEST(WindowPlaceTest, AFrameStaysWhereItFitsAndMovesUpOrLeftWhereNot) {
    const QRect area(0, 28, 1366, 740);
    struct Case {
        QPoint wanted;
        QSize size;
        QPoint placed;
    } cases[] = {
        {{100, 100}, {600, 400}, {100, 100}},  // fits where it is
        {{900, 449}, {600, 470}, {766, 298}},  // past the right and bottom edges
        {{-50, 0}, {600, 400}, {0, 28}},       // above and left of the area
        {{100, 100}, {1500, 900}, {0, 28}},    // larger than the area: its top-left corner
        {{766, 298}, {600, 470}, {766, 298}},  // touching both edges exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeInside(c.wanted, c.size, area), c.placed) << c.wanted.x() << ',' << c.wanted.y();

    ScreenStandIn screens(
        {{QRect(0, 0, 1366, 768), area}, {QRect(1366, 0, 1024, 768), QRect(1366, 0, 1024, 768)}});
    EXPECT_EQ(screenAreaAt({1400, 10}).geometry.left(), 1366);
    EXPECT_EQ(screenAreaAt({-10, 10}).geometry.left(), 0) << "off every screen: the main one";
    EXPECT_EQ(screenAreaOf(QRect(1200, 600, 754, 554)).geometry.left(), 1366) << "the most of it";
    EXPECT_EQ(screenAreaOf(QRect(-900, 900, 100, 100)).geometry.left(), 0);
}

TEST(WindowPlaceTest, WindowsOpenInsideTheAreaOfTheirScreen) {
    ScreenStandIn screens({{QRect(0, 0, 1366, 768), QRect(0, 28, 1366, 740)},
                           {QRect(1366, 0, 1024, 768), QRect(1366, 0, 1024, 768)}});
    // With no place of its own, centred over the window in use.
    LaidOut opener({500, 514});
    opener.move(200, 100);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    LaidOut dialog({300, 200});
    dialog.show();
    EXPECT_LE((dialog.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(dialog.scrolledArea(), nullptr);

    // Placed low down on the main screen: moved up; on the second screen: stays on it.
    LaidOut slip({750, 550});
    slip.move(300, 365);
    slip.show();
    EXPECT_EQ(slip.frameGeometry().bottom(), 767);
    EXPECT_EQ(slip.x(), 300);
    slip.hide();
    slip.move(2000, 600);
    slip.show();
    EXPECT_EQ(slip.frameGeometry().right(), 2389);
    EXPECT_EQ(slip.frameGeometry().bottom(), 767);
}

TEST(WindowPlaceTest, AWindowLargerThanTheScreenShrinksOrScrolls) {
    ScreenStandIn screens({{QRect(0, 0, 800, 480), QRect(0, 0, 800, 480)}});
    // A window that may shrink takes the room there is.
    LaidOut list({900, 600}, {300, 200});
    list.show();
    EXPECT_EQ(list.scrolledArea(), nullptr);
    EXPECT_TRUE(QRect(0, 0, 800, 480).contains(list.frameGeometry()));

    // A fixed one is shown whole in a scrolled area: every control still there, in its
    // place on the page, in its keyboard order, and brought into sight when it takes the keyboard.
    LaidOut slip({750, 550});
    slip.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&slip));
    const QRect at = slip.frameGeometry();
    EXPECT_TRUE(QRect(0, 0, 800, 480).contains(at)) << at.width() << 'x' << at.height();
    QScrollArea* scroll = slip.scrolledArea();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget()->size(), QSize(750, 550));
    EXPECT_EQ(slip.bottom->parentWidget(), scroll->widget());
    EXPECT_EQ(slip.bottom->geometry(), QRect(640, 520, 100, 20));
    EXPECT_TRUE(slip.top->isVisible());
    EXPECT_TRUE(slip.hidden->isHidden());
    EXPECT_EQ(slip.bottom->nextInFocusChain(), slip.top);
    slip.top->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    slip.bottom->setFocus();
    QApplication::processEvents();
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        slip.bottom->mapTo(scroll->viewport(), slip.bottom->rect().bottomRight())));

    // On a screen with the room, the window is as laid out again.
    slip.hide();
    setScreenAreasForTests(QList<ScreenArea>{{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}});
    slip.show();
    EXPECT_EQ(slip.scrolledArea(), nullptr);
    EXPECT_EQ(slip.size(), QSize(750, 550));
    EXPECT_EQ(slip.minimumSize(), slip.maximumSize());
    EXPECT_EQ(slip.bottom->parentWidget(), &slip);
    EXPECT_EQ(slip.bottom->geometry(), QRect(640, 520, 100, 20));
    EXPECT_EQ(slip.bottom->nextInFocusChain(), slip.top);
}

const QString kInstalled = QStringLiteral("Noto Sans CJK JP");

TEST(WindowTest, ActivationNotesTheWindowAndRaisesActivate) {
    QUBRAwindow first, second;
    QSignalSpy firstActivated(&first, &QUBRAwindow::Activate);
    QSignalSpy secondActivated(&second, &QUBRAwindow::Activate);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    EXPECT_EQ(firstActivated.count(), 1);
    EXPECT_EQ(QUBRAwindowForIME.data(), &first);

    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_EQ(secondActivated.count(), 1);
    EXPECT_EQ(QUBRAwindowForIME.data(), &second);

    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    EXPECT_EQ(firstActivated.count(), 2);
    EXPECT_EQ(QUBRAwindowForIME.data(), &first);
}

// The window system may tell a window's activation only once the window has been closed (a
// loaded machine; the offscreen platform still counts a hidden window as focused): the closed
// window raises no Activate, so what it does on activation (a read of its counts) does not run
// after its close, nor does it become the window the input method is set for.
TEST(WindowTest, AnActivationToldOnceTheWindowIsClosedRaisesNothing) {
    QUBRAwindow open, closed;
    QSignalSpy activated(&closed, &QUBRAwindow::Activate);
    open.show();
    closed.show();
    closed.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&closed));
    ASSERT_EQ(activated.count(), 1);
    open.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
    closed.close();
    QApplication::setActiveWindow(&closed);  // its activation, told late
    ASSERT_TRUE(closed.isActiveWindow()) << "the late activation was not told";
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(QUBRAwindowForIME.data(), &open);
    QApplication::setActiveWindow(&open);
}

TEST(WindowTest, ModalWaitEndsWhenTheWindowHides) {
    QUBRAwindow window;
    bool modalWhileWaiting = false;
    QTimer::singleShot(0, &window, [&] {
        modalWhileWaiting = window.isInModalWait() && window.isModal();
        window.hide();
    });
    EXPECT_EQ(window.runModal(), 0);
    EXPECT_TRUE(modalWhileWaiting);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isInModalWait());

    // A window destroyed while it waits ends the wait too, without touching it again.
    auto* doomed = new QUBRAwindow;
    QTimer::singleShot(0, doomed, [doomed] { doomed->deleteLater(); });
    EXPECT_EQ(doomed->runModal(), -1);
}

// Records the text size of each redraw.
class RecordingPopup : public PMqubra {
public:
    std::vector<int> painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted.push_back(font().pixelSize());
        PMqubra::paintEvent(event);
    }
};

// A list window opens as tall as the screen less 80 points at its layout's width; a
// screen lower than the layout keeps the layout's height. Only a resizable one may widen.
TEST(WindowTest, ListWindowsFillTheScreenHeight) {
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(80, 80);
    const QSize low(300, 200), tall(300, area.height() + 50);
    struct Case {
        QSize layout;
        bool resizable;
        QSize size, largest;
    } cases[] = {
        {low, false, {300, area.height()}, {300, area.height()}},
        {low, true, {300, area.height()}, {std::max(300, area.width()), area.height()}},
        {tall, false, tall, tall},
    };
    for (const Case& c : cases) {
        QUBRAwindow w;
        QUBRAfillScreenHeight(&w, c.layout, c.resizable);
        EXPECT_EQ(w.size(), c.size) << c.layout.height() << ' ' << c.resizable;
        EXPECT_EQ(w.maximumSize(), c.largest) << c.layout.height() << ' ' << c.resizable;
    }
}

TEST(WindowTest, PopupBlinkBeepsAndLeavesThePopupAsItWas) {
    RecordingPopup popup;
    popup.addItems({QStringLiteral("全店"), QStringLiteral("本店"), QStringLiteral("支店")});
    popup.setCurrentIndex(2);
    QFont own = popup.font();
    own.setPixelSize(13);
    popup.setFont(own);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.painted.clear();

    const int beeps = QUBRAseam::beepCount();
    popup.LIBerrorOccured();

    EXPECT_EQ(QUBRAseam::beepCount(), beeps + 1);
    const std::vector<int> expected = {5,  10, 15, 20, 25, 30, 35, 40, 45, 50, 50,
                                       45, 40, 35, 30, 25, 20, 15, 10, 5,  13};
    EXPECT_EQ(popup.painted, expected);
    EXPECT_EQ(popup.font().pixelSize(), 13);
    EXPECT_EQ(popup.currentIndex(), 2);
    EXPECT_EQ(popup.count(), 3);
    EXPECT_EQ(popup.itemText(0), QStringLiteral("全店"));
}

TEST(FontTest, FontListRowsAndValue) {
    ASSERT_EQ(QUBRAcheckExistFont(kInstalled), kInstalled) << "fonts-noto-cjk is needed";
    QUBRAfontList list;
    const QStringList families = QFontDatabase::families();
    ASSERT_EQ(list.count(), families.size() + 1);
    EXPECT_EQ(list.itemText(0), QStringLiteral("(指定なし)"));
    for (int i = 0; i < families.size(); ++i) EXPECT_EQ(list.itemData(i + 1).toString(), families[i]);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.getValue(), QString());

    struct Case {
        QString name;
        QString value;
    };
    const std::vector<Case> cases = {
        {kInstalled, kInstalled},
        {QString(), QString()},
        {QStringLiteral("　 "), QString()},
        {QStringLiteral("No Such Font"), QString()},
        {u' ' + kInstalled + u' ', QString()},  // the name as passed, not trimmed
        {kInstalled.toLower(), QString()},
    };
    for (const Case& c : cases) {
        list.setValue(kInstalled);  // a former choice never lingers
        list.setValue(c.name);
        EXPECT_EQ(list.getValue(), c.value) << c.name.toStdString();
        EXPECT_EQ(list.currentIndex() == 0, c.value.isEmpty()) << c.name.toStdString();
    }
}

TEST(FontTest, CheckExistFont) {
    EXPECT_EQ(QUBRAcheckExistFont(QString()), QString());
    EXPECT_EQ(QUBRAcheckExistFont(QStringLiteral(" 　")), QString());
    EXPECT_EQ(QUBRAcheckExistFont(QStringLiteral("No Such Font")), QStringLiteral("NG"));
    EXPECT_EQ(QUBRAcheckExistFont(kInstalled), kInstalled);
    EXPECT_EQ(QUBRAcheckExistFont(kInstalled.toLower()), QStringLiteral("NG"));
}

TEST(FontTest, GraphicsGetFontSizeFindsTheLargestFittingSize) {
    // Every character is as wide as the point size, plus a fixed extra.
    auto measureWith = [](double extra) {
        return [extra](const QFont& f, const QString& t) { return t.size() * f.pointSize() + extra; };
    };
    struct Case {
        const char* name;
        QString text;
        int start;
        double width;
        double extra;
        int expected;
        int fontAfter;  // 0: the font keeps its size
    };
    const std::vector<Case> cases = {
        {"start below 1 leaves the font alone", QStringLiteral("abcd"), 0, 100, 0, 1, 0},
        {"negative start", QStringLiteral("abcd"), -3, 100, 0, 1, 0},
        {"fits at the start size", QStringLiteral("abcd"), 20, 100, 0, 20, 20},
        {"exactly one unit wider does not fit", QStringLiteral("abcd"), 12, 40, 1, 9, 9},
        {"half a unit wider fits", QStringLiteral("abcd"), 12, 40, 0.5, 10, 10},
        {"nothing fits: 1, the font left at 1", QStringLiteral("abcd"), 12, 0, 0, 1, 1},
        {"empty text fits a zero width", QString(), 12, 0, 0, 12, 12},
    };
    for (const Case& c : cases) {
        QFont font(kInstalled);
        font.setPointSize(33);
        EXPECT_EQ(QUBRAgraphicsGetFontSize(font, c.text, c.start, c.width, measureWith(c.extra)), c.expected)
            << c.name;
        EXPECT_EQ(font.pointSize(), c.fontAfter == 0 ? 33 : c.fontAfter) << c.name;
    }

    // On a real surface the answer is the largest size whose measured width fits.
    QImage page(400, 400, QImage::Format_RGB32);
    QFont font(kInstalled);
    const QString text = QStringLiteral("売上集計表 2024年");
    const int size = QUBRAgraphicsGetFontSize(font, text, 40, 120, &page);
    ASSERT_GT(size, 1);
    ASSERT_LT(size, 40);
    EXPECT_EQ(font.pointSize(), size);
    EXPECT_LT(QFontMetricsF(font, &page).horizontalAdvance(text) - 1, 120);
    font.setPointSize(size + 1);
    EXPECT_GE(QFontMetricsF(font, &page).horizontalAdvance(text) - 1, 120);
}

}  // namespace
