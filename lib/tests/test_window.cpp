#include <gtest/gtest.h>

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

namespace {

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
