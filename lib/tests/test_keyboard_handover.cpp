// A window that goes while it has the keyboard hands it on before the window system unmaps
// it, to the window that takes the keys next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "lib/QUBRAkeyboardHandOver.h"
#include "testsupport/HiddenWindows.h"

namespace {

struct HandedOver {
    QWidget* to = nullptr;
    QWidget* going = nullptr;
    bool goingStillShown = false;  // the going window's native window not yet hidden
};

class KeyboardHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUBRAkeyboardHandOver::install();
        QUBRAkeyboardHandOver::setSink([this](QWidget* to, QWidget* going) {
            handed_.push_back({to, going, !hiddenNow_.hidden(going)});
        });
    }
    void TearDown() override {
        QUBRAkeyboardHandOver::setSink({});
        windows_.clear();
    }
    QWidget* window(bool modal) {
        auto w = std::make_unique<QWidget>();
        w->setWindowFlag(modal ? Qt::Dialog : Qt::Window);
        if (modal) w->setWindowModality(Qt::ApplicationModal);
        w->resize(200, 100);
        windows_.push_back(std::move(w));
        return windows_.back().get();
    }
    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    HiddenWindows hiddenNow_;
    std::vector<HandedOver> handed_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(KeyboardHandOverTest, AWindowGoingWithTheKeysHandsThemOnBeforeItIsHidden) {
    QWidget* screen = window(false);
    QWidget* tender = window(true);
    QWidget* question = window(true);
    activate(screen);
    activate(tender);
    activate(question);

    // A question over a modal window gives the keys back to that window, which gives them to
    // the screen; each while its own window is still shown.
    question->hide();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].to, tender);
    EXPECT_EQ(handed_[0].going, question);
    EXPECT_TRUE(handed_[0].goingStillShown);
    activate(handed_[0].to);  // as the window system then does
    tender->hide();
    ASSERT_EQ(handed_.size(), 2u);
    EXPECT_EQ(handed_[1].to, screen);
    EXPECT_TRUE(handed_[1].goingStillShown);
}

TEST_F(KeyboardHandOverTest, AWindowWithoutTheKeysOrLeftForAnotherHandsNothing) {
    QWidget* screen = window(false);
    QWidget* report = window(false);
    QWidget* list = window(false);
    activate(screen);
    activate(report);
    activate(list);
    // Hidden while another window has the keys.
    report->hide();
    // Left for another window, and minimized: it stays.
    activate(screen);
    list->showMinimized();
    EXPECT_TRUE(handed_.empty());
    // A window whose earlier window has gone meanwhile hands the keys to the one before that.
    activate(list);
    list->hide();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].to, screen);
}

}  // namespace
