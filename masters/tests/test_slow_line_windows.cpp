#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "data/MSTstaff.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAwindow.h"
#include "masters/LBcustMaster.h"
#include "masters/LBprodMaster.h"
#include "masters/WcustMaster.h"
#include "masters/WprodMaster.h"
#include "masters/tests/ProdMasterTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"
#include "testsupport/SlowRelay.h"

namespace {

const QString kWaitLine = QStringLiteral("データベースサーバーの応答を待っています");

// A company on the server, reached through a line that can be slowed.
class SlowLineWindows : public ProdMasterTest {
protected:
    void SetUp() override {
        relay_ = std::make_unique<SlowRelay>(MariaDbServer::instance().port(), 0);
        ASSERT_NE(relay_->port(), 0);
        env_ = std::make_unique<EnvScope>(
            std::initializer_list<std::pair<const char*, std::optional<QByteArray>>>{
                {"TALVEX_DB_PORT", QByteArray::number(relay_->port())}});
        ProdMasterTest::SetUp();
        requireDone(app_->MSTstaff->checkTable(false));
    }
    void TearDown() override {
        relay_->setBytesPerSecond(0);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProdMasterTest::TearDown();
        env_.reset();
        relay_.reset();
    }
    std::unique_ptr<SlowRelay> relay_;
    std::unique_ptr<EnvScope> env_;
};

// What each drawing of a window other than `opener` showed: the wait lines over it and
// the rows of its list.
class Drawings : public QObject {
public:
    struct Drawing {
        QStringList lines;
        int rows = 0;
    };
    explicit Drawings(const QWidget* opener) : opener_(opener) { qApp->installEventFilter(this); }
    ~Drawings() override { qApp->removeEventFilter(this); }
    QList<Drawing> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || widget != widget->window() || widget == opener_)
            return false;
        Drawing d;
        for (const QLabel* line : widget->findChildren<QLabel*>())
            if (line->isVisible() && line->text().startsWith(kWaitLine)) d.lines << line->text();
        if (const auto* list = widget->findChild<QUBRAlistBox*>()) d.rows = list->ListCount();
        seen << d;
        return false;
    }

private:
    const QWidget* opener_;
};

// A master window opened while the line passes 64 KB a second is drawn, with the wait line
// over it, while its first load waits, its list empty meanwhile (nothing half read that
// could be edited); once loaded, its list holds every stored row.
TEST_P(SlowLineWindows, AMasterWindowOpeningOnASlowLineIsDrawnWithTheWaitLine) {
    const struct {
        const char* window;
        const char* fill;
        const char* table;
        std::function<QUBRAlistBox*()> open;
    } cases[] = {
        {"商品マスタ",
         "insert into TBLprod (Name, yomikana, PcatU_CODE, X_searchStr) "
         "select concat('品', seq), concat('しな', seq), 1, concat('品', seq) from seq_1_to_1500",
         "TBLprod", [] { return static_cast<QUBRAlistBox*>(WprodMaster::open()->LBlist); }},
        {"取引先マスタ",
         "insert into TBLcust (name, yomikana, X_searchStr) "
         "select concat('取引先', seq), concat('とりひきさき', seq), concat('取引先', seq) from "
         "seq_1_to_1500",
         "TBLcust",
         [this] {
             auto* list = new WcustMaster;
             app_->WINcustMaster = list;
             list->Event_Open();
             return static_cast<QUBRAlistBox*>(list->LBlist);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QString::fromUtf8(c.fill)));
        DialogScript none;
        // The window in use when the new one is asked for, drawn and active.
        QUBRAwindow opener;
        opener.resize(500, 400);
        opener.show();
        opener.activateWindow();
        QApplication::processEvents();
        relay_->setBytesPerSecond(64 * 1024);
        Drawings drawings(&opener);
        QUBRAlistBox* list = c.open();
        relay_->setBytesPerSecond(0);
        ASSERT_FALSE(drawings.seen.isEmpty()) << "drawn while it loaded";
        QStringList lines;
        for (const Drawings::Drawing& d : drawings.seen) {
            lines << d.lines;
            EXPECT_EQ(d.rows, 0) << "drawn half loaded";
        }
        EXPECT_FALSE(lines.isEmpty()) << "the wait said over the new window";
        QList<qint32> shown;
        for (int r = 0; r < list->ListCount(); ++r) shown << list->Cell(r, 0).toInt();
        std::sort(shown.begin(), shown.end());
        QList<qint32> stored = codesOf(QString::fromUtf8(c.table));
        std::sort(stored.begin(), stored.end());
        EXPECT_GE(stored.size(), 1500);
        EXPECT_EQ(shown, stored);
        EXPECT_TRUE(none.shown().isEmpty()) << none.shown().first().text.toStdString();
        list->window()->close();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Server, SlowLineWindows, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
