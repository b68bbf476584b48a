// The order profitability and posting check windows, offscreen: their lists, the lines
// of an order, the slips they open and the ticks they store.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"
#include "slips/SlipWindowBase.h"
#include "stats/LBcalcJmeisai.h"
#include "stats/LBpostedAccount.h"
#include "stats/OrderProfit.h"
#include "stats/PostedAccountList.h"
#include "stats/WcalcJ.h"
#include "stats/WlistPostedAccount.h"
#include "stats/tests/OrderStatsTest.h"
#include "testsupport/DialogScript.h"

namespace {

[[nodiscard]] bool settle(WcalcJ* w) {
    return QTest::qWaitFor([w] { return !w->calculating() && w->LBlist->isVisible(); }, 20000);
}

int rowWithKey(QUBRAlistBox* list, int key) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0).toInt() == key) return r;
    return -1;
}

class OrderWindow : public OrderStatsTest {};

// Opening computes the list; an order's lines fill the lists below, whose slips open on a
// double click; printing goes with an order that has lines.
TEST_P(OrderWindow, OrdersTheirLinesAndSlips) {
    const QDateTime d = at(2008, 3, 1);
    const int big = order(d, false, oddName(), 5000, 100);
    const int empty = order(at(2008, 2, 1), std::nullopt);
    const int sale = headOf(4, d);
    booked(big, 4, sale, d, 1234567890);
    booked(big, 6, headOf(6, d), d, 100000);
    booked(big, 6, -4, d, 5);

    WcalcJ* w = WcalcJ::open();
    EXPECT_EQ(app_->WINcalcJ, w);
    ASSERT_TRUE(settle(w));
    ASSERT_EQ(w->LBlist->ListCount(), 2);
    const int r = rowWithKey(w->LBlist, big);
    EXPECT_EQ(w->LBlist->Cell(r, 1), QStringLiteral("2008-03-01 ") + oddName() + QStringLiteral("件"));
    EXPECT_EQ(w->LBlist->Cell(r, 3), QStringLiteral("1,234,567,890"));
    EXPECT_EQ(w->LBlist->Cell(r, 5), QStringLiteral("1,234,467,885"));
    EXPECT_EQ(w->LBlist->Cell(r, 7), QStringLiteral("100%"));
    EXPECT_EQ(w->LBlist->Cell(rowWithKey(w->LBlist, empty), 7), QStringLiteral("---"));
    EXPECT_EQ(w->LBlist->ListIndex(), -1);
    EXPECT_FALSE(w->PBprint->isEnabled());

    w->LBlist->setListIndex(r);
    ASSERT_EQ(w->LBmeisaiU->ListCount(), 1);
    ASSERT_EQ(w->LBmeisaiS->ListCount(), 2);
    EXPECT_EQ(w->LBmeisaiU->Cell(0, 3), QStringLiteral("1,234,567,890"));
    EXPECT_TRUE(w->PBprint->isEnabled());
    EXPECT_TRUE(w->CBprintType->isEnabled());

    // A double click opens the line's slip; one of a slip still being entered opens nothing.
    w->LBmeisaiU->setListIndex(0);
    emit w->LBmeisaiU->DoubleClick();
    const int temporary = rowWithKey(w->LBmeisaiS, -4);
    w->LBmeisaiS->setListIndex(temporary);
    emit w->LBmeisaiS->DoubleClick();
    w->LBmeisaiS->setListIndex(1 - temporary);
    emit w->LBmeisaiS->DoubleClick();
    ASSERT_EQ(app_->opened.size(), 2);
    EXPECT_EQ(app_->opened[0], std::make_pair(4, sale));
    EXPECT_EQ(app_->opened[1].first, 6);
    EXPECT_GT(app_->opened[1].second, 0);

    // An order without lines: nothing below, nothing to print; the tick stays as it was.
    w->CBprintType->setChecked(true);
    w->LBlist->setListIndex(rowWithKey(w->LBlist, empty));
    EXPECT_EQ(w->LBmeisaiU->ListCount() + w->LBmeisaiS->ListCount(), 0);
    EXPECT_FALSE(w->PBprint->isEnabled());
    EXPECT_FALSE(w->CBprintType->isEnabled());
    EXPECT_TRUE(w->CBprintType->isChecked());

    // The button again only brings the window forward, its selection kept.
    w->LBlist->setListIndex(r);
    EXPECT_EQ(WcalcJ::open(), w);
    EXPECT_EQ(w->LBlist->ListIndex(), r);
    EXPECT_FALSE(w->calculating());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app_->WINcalcJ, nullptr);
}

// A click on a heading sorts the figures by value, a second click on it reverses them;
// the 案件 column holds its longest text whole, the list scrolling sideways for it.
TEST_P(OrderWindow, HeadingsSortByValueBothWaysAndNamesShowWhole) {
    const QDateTime d = at(2008, 3, 1);
    const QString longName = QStringLiteral("株式会社とても長い名前の得意先ホールディングス関東支社");
    const int small = order(d, false, QStringLiteral("A社"));
    const int large = order(d, false, longName);
    const int none = order(d, false, QStringLiteral("B社"));
    booked(small, 4, headOf(4, d), d, 9);
    booked(large, 4, headOf(4, d), d, 100);

    WcalcJ* w = WcalcJ::open();
    ASSERT_TRUE(settle(w));
    ASSERT_EQ(w->LBlist->ListCount(), 3);
    QHeaderView* heading = w->LBlist->horizontalHeader();
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(column) + 5, heading->height() / 2));
    };
    const auto keys = [&] {
        QList<int> k;
        for (int r = 0; r < w->LBlist->ListCount(); ++r) k << w->LBlist->Cell(r, 0).toInt();
        return k;
    };
    clickHeading(3);
    EXPECT_EQ(keys(), (QList<int>{none, small, large}));
    clickHeading(3);
    EXPECT_EQ(keys(), (QList<int>{large, small, none}));
    clickHeading(3);
    EXPECT_EQ(keys(), (QList<int>{none, small, large}));

    const int r = rowWithKey(w->LBlist, large);
    const QString name = w->LBlist->Cell(r, 1);
    EXPECT_TRUE(name.endsWith(longName + QStringLiteral("件"))) << name.toStdString();
    EXPECT_GE(w->LBlist->columnWidth(1), w->LBlist->fontMetrics().horizontalAdvance(name));
    EXPECT_TRUE(QUBRAlistDelegate::cutText(w->LBlist->cellOption(r, 1)).isEmpty());
}

// Closing while the list is computed asks nothing and leaves nothing running.
TEST_P(OrderWindow, ClosesWhileComputing) {
    for (int i = 0; i < 30; ++i) order(at(2008, 3, 1), false);
    WcalcJ* w = WcalcJ::open();
    EXPECT_TRUE(w->calculating());
    EXPECT_FALSE(w->LBlist->isVisible());
    w->close();
    QUBRAjobRunner::stopAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app_->WINcalcJ, nullptr);
}

// On a generated company every listed order's figures are those of a plain sum of its
// lines, and its lines are those the sums count.
TEST_P(OrderWindow, GeneratedCompanyFiguresEqualPlainSums) {
    ASSERT_TRUE(generate());
    WcalcJ* w = WcalcJ::open();
    ASSERT_TRUE(settle(w));
    ASSERT_GT(w->LBlist->ListCount(), 0);
    const QString limit = QUBRAnow().addMonths(-12).toString(u"yyyy-MM-dd HH:mm:ss");
    const QUBRArecordSet expected =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from TBLhead where Dcat=2 and "
                                              "(FLGtimeOut is null or FLGtimeOut is false or date1>?)"),
                               {limit});
    EXPECT_EQ(w->LBlist->ListCount(), expected.IdxField(1).IntegerValue());
    int linked = 0;
    const auto shown = [](qint64 v) {
        return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    for (int r = 0; r < w->LBlist->ListCount(); ++r) {
        const int o = w->LBlist->Cell(r, 0).toInt();
        qint64 sums[2] = {};
        for (int k = 0; k < 2; ++k) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
                QStringLiteral(
                    "select sum(prodPrice),count(*) from TBLmeisai where preStageU_CODE=? and X_Dcat=?"),
                {o, k == 0 ? 4 : 6});
            sums[k] = rs.IdxField(1).CurrencyValue().roundedWhole();
            linked += int(rs.IdxField(2).IntegerValue());
        }
        EXPECT_EQ(w->LBlist->Cell(r, 3), shown(sums[0])) << o;
        EXPECT_EQ(w->LBlist->Cell(r, 4), shown(sums[1])) << o;
        EXPECT_EQ(w->LBlist->Cell(r, 5), shown(sums[0] - sums[1])) << o;
        const QString rate =
            sums[0] == 0
                ? QStringLiteral("---")
                : QString::number(qRound64(100.0 * double(sums[0] - sums[1]) / double(sums[0]))) + u'%';
        EXPECT_EQ(w->LBlist->Cell(r, 7), rate) << o;
        if (sums[0] + sums[1] != 0 && r % 7 == 0) {
            w->LBlist->setListIndex(r);
            EXPECT_EQ(w->LBmeisaiU->table().sum(OrderProfit::LinePrice).roundedWhole(), sums[0]) << o;
            EXPECT_EQ(w->LBmeisaiS->table().sum(OrderProfit::LinePrice).roundedWhole(), sums[1]) << o;
        }
    }
    EXPECT_GT(linked, 0);
}

TALVEX_BOTH_ENGINES(OrderWindow);

class PostingWindow : public OrderStatsTest {
protected:
    static void tick(WlistPostedAccount* w, int row, bool on) {
        QAbstractItemModel* m = w->LBlist->model();
        m->setData(m->index(row, PostedAccountList::Posted), on ? Qt::Checked : Qt::Unchecked,
                   Qt::CheckStateRole);
    }
};

// The unposted slips with their partner's name; a tick and an untick are stored at once,
// the list is not reloaded; Return opens the selected slip, without a selection nothing.
TEST_P(PostingWindow, TicksAreStoredAndSlipsOpen) {
    const int sale = headOf(4, at(2008, 3, 1), oddName());
    const int payment = headOf(7, at(2008, 3, 2));
    headOf(2, at(2008, 3, 3));
    // Never set, as the slip windows leave it.
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLhead set FLGpostedAccount=null")));
    WlistPostedAccount* w = WlistPostedAccount::open();
    EXPECT_EQ(app_->WINpostedAccount, w);
    ASSERT_EQ(w->LBlist->ListCount(), 2);
    EXPECT_EQ(w->LBlist->Cell(0, 4), oddName());
    EXPECT_EQ(w->LBlist->Cell(1, 1), QStringLiteral("支払"));
    EXPECT_FALSE(w->LBlist->CellCheck(0, PostedAccountList::Posted));
    // Loading wrote no flag.
    EXPECT_EQ(
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLhead where FLGpostedAccount is null"))
            .IdxField(1)
            .IntegerValue(),
        3);

    tick(w, 0, true);
    EXPECT_EQ(PostedAccountList::posted(sale), std::optional<bool>(true));
    EXPECT_EQ(PostedAccountList::posted(payment), std::optional<bool>(false));
    tick(w, 0, false);
    EXPECT_EQ(PostedAccountList::posted(sale), std::optional<bool>(false));
    tick(w, 1, true);
    EXPECT_EQ(w->LBlist->ListCount(), 2);
    EXPECT_EQ(WlistPostedAccount::open(), w);
    EXPECT_TRUE(w->LBlist->CellCheck(1, PostedAccountList::Posted));

    w->LBlist->setListIndex(-1);
    QTest::keyClick(w->LBlist, Qt::Key_Return);
    EXPECT_TRUE(app_->opened.isEmpty());
    w->LBlist->setListIndex(1);
    QTest::keyClick(w->LBlist, Qt::Key_Return);
    ASSERT_EQ(app_->opened.size(), 1);
    EXPECT_EQ(app_->opened[0], std::make_pair(7, payment));

    // The next window no longer lists the posted slip.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = WlistPostedAccount::open();
    ASSERT_EQ(w->LBlist->ListCount(), 1);
    EXPECT_EQ(w->LBlist->Cell(0, 0).toInt(), sale);
}

// A write the database refuses: the user is told and the tick shows what is stored.
TEST_P(PostingWindow, ARefusedWriteRestoresTheTick) {
    const int sale = headOf(4, at(2008, 3, 1));
    WlistPostedAccount* w = WlistPostedAccount::open();
    refuseWrites(QStringLiteral("update"), QStringLiteral("TBLhead"));
    {
        DialogScript script;
        script.acknowledgeNotices();
        tick(w, 0, true);
        EXPECT_FALSE(script.shown().isEmpty());
    }
    EXPECT_FALSE(w->LBlist->CellCheck(0, PostedAccountList::Posted));
    EXPECT_EQ(PostedAccountList::posted(sale), std::optional<bool>(false));
}

// A slip open in its window while it is ticked: its save finds it changed and offers the
// three choices, so the window cannot put the old flag back unseen.
TEST_P(PostingWindow, ASlipOpenWhileTickedIsNotSavedOverIt) {
    ASSERT_TRUE(generate());
    app_->realSlips = true;
    app_->registerSlipWindows();
    WlistPostedAccount* w = WlistPostedAccount::open();
    ASSERT_GT(w->LBlist->ListCount(), 0);
    ASSERT_EQ(w->LBlist->Cell(0, 1), QStringLiteral("売上"));
    const int code = w->LBlist->Cell(0, 0).toInt();
    w->LBlist->setListIndex(0);
    w->LBlist->openSelected();
    ASSERT_EQ(app_->WINdenpyoCount(4), 1);
    auto* slip = dynamic_cast<SlipWindowBase*>(app_->WINdenpyo(4, 0));
    ASSERT_NE(slip, nullptr);
    QUBRAsetClock(QUBRAnow().addSecs(5));
    tick(w, 0, true);
    ASSERT_EQ(PostedAccountList::posted(code), std::optional<bool>(true));
    {
        DialogScript script;
        script.acknowledgeNotices()
            .button(slip->saveQuestion(), 1)
            .button(QStringLiteral("開いた後に他のパソコンまたは他のウィンドウで変更されました"), 3);
        EXPECT_EQ(slip->saveData(), -1);
    }
    EXPECT_EQ(PostedAccountList::posted(code), std::optional<bool>(true));
}

TALVEX_BOTH_ENGINES(PostingWindow);

}  // namespace
