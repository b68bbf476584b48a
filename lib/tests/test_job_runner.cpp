// The end of a run reaches a window that is still there: a window closed as its run ends
// stays until the end's handlers have returned, a box of theirs included, and goes then.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>

#include "lib/QUBRAjobRunner.h"
#include "testsupport/WaitFor.h"

namespace {

// What the loop of a box does: the events waiting are handled in it.
void boxLoop() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// A window that stops its run as it closes and waits for its end, as a run window does.
class RunWindow : public QWidget {
public:
    std::atomic<bool> closing{false};
    QUBRAjobRunner* runner = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        closing = true;
        runner->wait();
        event->accept();
    }
};

TEST(JobRunnerEnd, AWindowClosedAsItsRunEndsStaysUntilTheEndsHandlerHasReturned) {
    struct Case {
        const char* name;
        bool inPage;  // the runner belongs to a page of the window, not to the window itself
    };
    for (const Case& c : {Case{"the window's runner", false}, Case{"a page's runner", true}}) {
        SCOPED_TRACE(c.name);
        auto* window = new RunWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject* owner = c.inPage ? new QWidget(window) : window;
        auto* runner = window->runner = new QUBRAjobRunner(owner);
        const QPointer<QWidget> alive(window);
        bool handled = false, aliveAfterBox = false;
        QObject::connect(runner, &QUBRAjobRunner::finished, owner, [&](bool ok, const QString& message) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(message, QStringLiteral("中止しました"));
            boxLoop();
            aliveAfterBox = !alive.isNull();
            // The end as the window shows it, after its box.
            window->setWindowTitle(message);
            handled = true;
        });
        window->show();
        ASSERT_TRUE(runner->start([window](QUBRAjobContext& context) {
            EXPECT_TRUE(waitFor([window] { return window->closing.load(); }));
            return QUBRAresult::failure(QString(),
                                        context.stopRequested() ? QStringLiteral("中止しました") : QString());
        }));
        // Closed from the window's modal wait, which then ends.
        QEventLoop modal;
        QTimer::singleShot(0, window, [&] {
            window->runner->requestStop();
            window->close();
            modal.quit();
        });
        modal.exec();
        ASSERT_TRUE(handleEventsUntil([&] { return alive.isNull(); }));
        EXPECT_TRUE(handled);
        EXPECT_TRUE(aliveAfterBox);
    }
}

}  // namespace
