// A new slip's date is offered from the clock its number's year comes from (the server's,
// read in the workstation's zone), whatever this workstation's own clock says; a date typed
// over it stays as typed, and one typed as month and day alone takes the year of that clock.
#include <optional>

#include "lib/QUBRAclock.h"
#include "slips/EarlySlipWindow.h"
#include "slips/SlipDayTexts.h"
#include "slips/Whachu.h"
#include "slips/Wshiire.h"
#include "slips/tests/SlipWindowTest.h"
#include "testsupport/ZoneScopes.h"

namespace {

class SlipDateByServerClock : public SlipWindowTest {
protected:
    void TearDown() override {
        SlipWindowTest::TearDown();
        QUBRAsetExtraSessionStatementsForTesting({});
        QUBRAsetClockOffset(0);
        reopen();
    }
    // This workstation's clock running from `workstation`, the server's standing at `server`.
    void clocksApart(const QDateTime& workstation, const QDateTime& server) {
        QUBRAsetClock({});
        QUBRAsetClockOffset(workstation.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch());
        QUBRAsetExtraSessionStatementsForTesting(
            {QStringLiteral("SET timestamp=%1").arg(server.toSecsSinceEpoch())});
        reopen();
    }
    static EFdate* slipDate(SlipKind kind, SlipWindowBase* w) {
        switch (kind) {
            case SlipKind::Sale:
                return dynamic_cast<Wuriage*>(w)->EFdate1();
            case SlipKind::Purchase:
                return dynamic_cast<Wshiire*>(w)->EFdate1();
            case SlipKind::PurchaseOrder:
                return dynamic_cast<Whachu*>(w)->EFdate1();
            case SlipKind::Estimate:
            case SlipKind::Order:
                return dynamic_cast<EarlySlipWindow*>(w)->EFdate1();
            case SlipKind::Receipt:
            case SlipKind::Payment:
                return w->moneyHeader().slipDate;
        }
        return nullptr;
    }
};

TEST_P(SlipDateByServerClock, ANewSlipIsDatedByTheServersDayInTheShopsZone) {
    const WorkstationZone tokyo("Asia/Tokyo");
    const ServerZone utc(QStringLiteral("+00:00"));
    // 23:59 and 00:01 in Tokyo, on either side of New Year's midnight.
    const QDateTime before(QDate(2026, 12, 31), QTime(14, 59), Qt::UTC);
    const QDateTime after(QDate(2026, 12, 31), QTime(15, 1), Qt::UTC);
    const struct {
        const char* how;
        QDateTime workstation, server;
        const char* offered;
        QDate monthDay;  // "12/31" typed
    } cases[] = {
        {"workstation 2 minutes ahead", after, before, "2026-12-31", QDate(2026, 12, 31)},
        {"workstation 2 minutes behind", before, after, "2027-01-01", QDate(2027, 12, 31)},
    };
    for (const auto& c : cases) {
        clocksApart(c.workstation, c.server);
        for (const SlipKind kind :
             {SlipKind::Estimate, SlipKind::Order, SlipKind::PurchaseOrder, SlipKind::Sale,
              SlipKind::Purchase, SlipKind::Receipt, SlipKind::Payment}) {
            SCOPED_TRACE(std::string(c.how) + " kind " + std::to_string(storedValue(kind)));
            SlipWindowBase* w = open(kind);
            ASSERT_NE(w, nullptr);
            EFdate* date = slipDate(kind, w);
            ASSERT_NE(date, nullptr);
            EXPECT_EQ(date->text(), QLatin1String(c.offered));
            // Month and day alone are a day of the year the slip is dated in, as it is stored.
            date->setFocus();
            date->selectAll();
            press(date, Qt::Key_Backspace);
            keys(date, QStringLiteral("12/31"));
            press(date, Qt::Key_Tab);
            EXPECT_EQ(SlipDayTexts::dayOf(date).date(), c.monthDay);
            // Typed over, it stays as typed when the field is left.
            date->setFocus();
            date->selectAll();
            press(date, Qt::Key_Backspace);
            keys(date, QStringLiteral("2026-12-30"));
            press(date, Qt::Key_Tab);
            EXPECT_EQ(date->text(), QStringLiteral("2026-12-30"));
            w->FLGdataChanged = false;
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Server, SlipDateByServerClock, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
