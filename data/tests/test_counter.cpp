// The temporary slip code counter: steps 1..9999 and round again, never hands out 0
// or a code in use, recreates a lost settings row, clears lines an abandoned slip
// left under the code, and gives two connections drawing at once different codes;
// a counter it cannot store hands out nothing.
#include <gtest/gtest.h>

#include <QThread>

#include <set>

#include "data/MSTdefParam.h"
#include "data/tests/DataTest.h"

namespace {

class CounterTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_DONE(params.checkTable(true));
        // The slip-line table as far as the counter touches it.
        exec(QStringLiteral(
            "CREATE TABLE TBLmeisai(U_CODE integer not null primary key auto_increment,U_U_CODE integer)"));
    }
    qint64 storedCounter() {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select machineSerial from TBLdefParam where U_CODE='1'"))
            .IdxField(1)
            .IntegerValue();
    }
    MSTdefParam params;
};

TEST_P(CounterTest, StepsThroughTheCodesAndNeverHandsOutZero) {
    struct Case {
        int stored;
        int code;
        int storedAfter;
    };
    const Case cases[] = {{1, -2, 2},  {9998, -9999, 9999}, {9999, -1, 1}, {20000, -1, 1},
                          {-5, -1, 1}, {-1, -1, 1},         {0, -1, 1},    {41, -42, 42}};
    for (const Case& c : cases) {
        exec(QStringLiteral("update TBLdefParam set machineSerial='%1' where U_CODE='1'").arg(c.stored));
        EXPECT_EQ(params.LIBmakeMachineSerialNo().key(), c.code) << c.stored;
        EXPECT_EQ(storedCounter(), c.storedAfter) << c.stored;
        EXPECT_EQ(params.dat[0].machineSerial, c.stored) << c.stored;  // the row as read under the lock
    }
}

TEST_P(CounterTest, ALostSettingsRowIsRecreatedAndCountingGoesOn) {
    exec(QStringLiteral("delete from TBLdefParam"));
    EXPECT_EQ(params.LIBmakeMachineSerialNo().key(), -2);
    EXPECT_EQ(params.LIBmakeMachineSerialNo().key(), -3);
    params.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(params.recordCount, 1);
    EXPECT_EQ(params.dat[0].U_CODE, 1);
    EXPECT_EQ(params.dat[0].machineSerial, 3);
    EXPECT_EQ(params.dat[0].SlimitDay, 31);  // back with its defaults
    EXPECT_TRUE(params.dat[0].UuseFixPrice);
}

TEST_P(CounterTest, LinesLeftUnderTheCodeAreRemovedWhenItIsHandedOut) {
    for (const int parent : {-2, -2, -3, 2, 5})
        exec(QStringLiteral("insert into TBLmeisai(U_U_CODE) values('%1')").arg(parent));
    EXPECT_EQ(params.LIBmakeMachineSerialNo().key(), -2);
    QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_U_CODE from TBLmeisai order by U_CODE"));
    QList<qint64> left;
    for (; !rs.EOF_(); rs.MoveNext()) left << rs.IdxField(1).IntegerValue();
    EXPECT_EQ(left, (QList<qint64>{-3, 2, 5}));
}

TEST_P(CounterTest, TwoConnectionsDrawingAtOnceNeverGetTheSameCode) {
    const int calls = 60;
    QList<int> first, second;
    auto draw = [calls](QList<int>& out) {
        return QThread::create([calls, &out] {
            MSTdefParam own;  // a table object belongs to its thread, as the connection does
            for (int i = 0; i < calls; ++i) {
                const QUBRAresult drawn = own.LIBmakeMachineSerialNo();
                requireDone(drawn);
                out << int(drawn.key());
            }
        });
    };
    QThread* a = draw(first);
    QThread* b = draw(second);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;

    std::set<int> codes;
    for (const QList<int>* list : {&first, &second}) {
        EXPECT_EQ(list->size(), calls);
        for (int code : *list) {
            EXPECT_LT(code, 0);
            codes.insert(code);
        }
    }
    EXPECT_EQ(int(codes.size()), 2 * calls);
    EXPECT_EQ(storedCounter(), 1 + 2 * calls);
}

// Without the slip-line table the code's lines cannot be cleared (nor, on the server,
// locked): the caller gets the failure and no code, a raised counter is rolled back,
// the user is told once, and the program goes on.
TEST_P(CounterTest, ADatabaseThatCannotStoreTheCounterHandsOutNothing) {
    exec(QStringLiteral("drop table TBLmeisai"));
    dialogs_->acknowledgeNotices();
    QUBRAresult drawn;
    EXPECT_NO_THROW(drawn = params.LIBmakeMachineSerialNo());
    EXPECT_FAILED(drawn);
    EXPECT_TRUE(drawn.reported());
    EXPECT_EQ(drawn.key(), 0);
    EXPECT_TRUE(drawn.statement().contains(QLatin1String("TBLmeisai"))) << drawn.statement().toStdString();
    EXPECT_EQ(dialogs_->shown().size(), 1);
    EXPECT_TRUE(
        dialogs_->wasShown(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。")));
    EXPECT_TRUE(QUBRAdbIsOpen());
    EXPECT_EQ(storedCounter(), 1);  // nothing handed out, nothing stored
    // Nothing is left locked or refusing writes: the next write goes through.
    exec(QStringLiteral("update TBLdefParam set machineSerial='5' where U_CODE='1'"));
    EXPECT_EQ(storedCounter(), 5);
}

TALVEX_BOTH_ENGINES(CounterTest);

}  // namespace
