// Writes of whole records from the table declaration: the columns come from the
// declaration, the key from the insert, values are bound exactly, stamps are the
// moment of writing unless named.
#include <gtest/gtest.h>

#include "testsupport/MoneyCompare.h"
#include "data/MSTbulkWriter.h"
#include "data/MSTcolumnNames.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/tests/DataTest.h"

namespace {

class RecordWriteTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        head.checkTable();
        lines.checkTable();
    }
    MSThead head;
    MSTmeisai lines;
};

TEST_P(RecordWriteTest, AWholeRecordGoesInAndComesBackAsItWas) {
    DMSTmeisai m;
    m.U_U_CODE = 12;
    m.no = 3;
    m.prodKataban = QStringLiteral("x', name='y");
    m.prodName = QStringLiteral("𠮷野家 O'Brien");
    m.prodTanka = QUBRAcurrency::fromDouble(1234.5);
    m.prodCount = QUBRAcurrency::fromDouble(-0.25);
    m.prodPrice = QUBRAcurrency::fromDouble(999999999999.0);
    m.prodMemo = QStringLiteral("ends with \\");
    m.FLGlastMeisai = true;
    m.X_Ddate = QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    m.preStageU_CODE = 77;
    const QUBRAresult first = lines.insertRecord(m);
    ASSERT_DONE(first);
    const QUBRAresult second = lines.insertRecord(m);
    ASSERT_DONE(second);
    EXPECT_EQ(second.key(), first.key() + 1);

    lines.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {first.key()});
    ASSERT_EQ(lines.recordCount, 1);
    const DMSTmeisai& r = lines.dat[0];
    EXPECT_EQ(r.U_CODE, first.key());
    EXPECT_EQ(std::tuple(r.U_U_CODE, r.no, r.prodTanka, r.prodCount, r.prodPrice, r.preStageU_CODE),
              std::tuple(12, 3.0, 1234.5, -0.25, 999999999999.0, 77));
    EXPECT_EQ(r.prodKataban, m.prodKataban);
    EXPECT_EQ(r.prodName, m.prodName);
    EXPECT_EQ(r.prodMemo, m.prodMemo);
    EXPECT_TRUE(r.FLGlastMeisai);
    EXPECT_EQ(r.X_Ddate, m.X_Ddate);
    EXPECT_EQ(r.DATEcreate, kNow);
    EXPECT_EQ(r.DATEmodify, kNow);
    // A text never written stays empty, not NULL; a date never set stays NULL.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select count(*) from TBLmeisai where X_Dno='' and X_searchStr='' and prodTaxU=0 "
                       "and DATEcreate is not null and U_CODE=?"),
        {first.key()});
    EXPECT_EQ(rs.IdxField(1).IntegerValue(), 1);
}

// A header's money is bound from its decimals: the stored values are the engine's own
// for those decimals (as the literals compare), and they come back exactly.
TEST_P(RecordWriteTest, HeaderMoneyIsStoredFromItsDecimals) {
    DMSThead h;
    h.price1 = QUBRAcurrency::fromWhole(1234567890);
    h.price2 = QUBRAcurrency::fromText(QStringLiteral("0.1"));
    h.price3 = QUBRAcurrency::fromText(QStringLiteral("12345678901.2345"));
    h.X_profit = QUBRAcurrency::fromText(QStringLiteral("-0.0001"));
    const QUBRAresult done = head.insertRecord(h);
    ASSERT_DONE(done);
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select count(*) from TBLhead where price1=1234567890 and price2=0.1 and "
                       "price3=12345678901.2345 and X_profit=-0.0001 and U_CODE=?"),
        {done.key()});
    EXPECT_EQ(rs.IdxField(1).IntegerValue(), 1);
    head.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {done.key()});
    ASSERT_EQ(head.recordCount, 1);
    const DMSThead& r = head.dat[0];
    EXPECT_EQ(std::tuple(r.price1, r.price2, r.price3, r.X_profit),
              std::tuple(h.price1, h.price2, h.price3, h.X_profit));
}

TEST_P(RecordWriteTest, AnUpdateWritesOnlyTheNamedFieldsOfItsOwnRow) {
    DMSThead h;
    h.Dcat = 4;
    h.kenmei = QStringLiteral("before");
    h.memo = QStringLiteral("kept");
    const QUBRAresult a = head.insertRecord(h);
    const QUBRAresult b = head.insertRecord(h);
    ASSERT_DONE(a);
    ASSERT_DONE(b);

    QUBRAsetClock(kNow.addSecs(60));
    h.U_CODE = qint32(a.key());
    h.kenmei = QStringLiteral("after");
    h.memo = QStringLiteral("not written");
    ASSERT_DONE(head.updateRecord(h, {&DMSThead::kenmei}));
    head.searchData(QString(), QStringLiteral("order by U_CODE"));
    ASSERT_EQ(head.recordCount, 2);
    EXPECT_EQ(head.dat[0].kenmei, QStringLiteral("after"));
    EXPECT_EQ(head.dat[0].memo, QStringLiteral("kept"));
    EXPECT_EQ(head.dat[0].DATEcreate, kNow);
    EXPECT_EQ(head.dat[0].DATEmodify, kNow.addSecs(60));
    EXPECT_EQ(head.dat[1].kenmei, QStringLiteral("before"));
    EXPECT_EQ(head.dat[1].DATEmodify, kNow);

    // A stamp named among the fields is the record's own.
    h.DATEmodify = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
    ASSERT_DONE(head.updateRecord(h, {&DMSThead::DATEmodify}));
    head.searchDataP(QStringLiteral("DATEmodify"), QStringLiteral("where U_CODE=?"), {h.U_CODE});
    EXPECT_EQ(head.dat[0].DATEmodify, h.DATEmodify);
}

TEST_P(RecordWriteTest, OnePreparedWriterServesManyRecords) {
    auto insert = lines.writer(MSTrecordWriter<DMSTmeisai>::Mode::Insert,
                               {&DMSTmeisai::U_U_CODE, &DMSTmeisai::no, &DMSTmeisai::prodName});
    EXPECT_EQ(insert.statement(),
              QStringLiteral(
                  "insert into TBLmeisai(U_U_CODE,no,prodName,DATEcreate,DATEmodify) values(?,?,?,?,?)"));
    DMSTmeisai m;
    m.U_U_CODE = 5;
    for (int i = 1; i <= 3; ++i) {
        m.no = i;
        m.prodName = QString::number(i);
        EXPECT_EQ(insert.write(m).key(), i);
    }
    // An update always has its key as the condition, never a field of its set.
    auto update = lines.writer(MSTrecordWriter<DMSTmeisai>::Mode::Update, {&DMSTmeisai::prodName});
    EXPECT_EQ(update.statement(),
              QStringLiteral("update TBLmeisai set prodName=?,DATEmodify=? where U_CODE=?"));
}

// An amount past the currency's range (a sum that saturated) is no figure: an insert, an
// update or a bulk insert that would bind one is refused with the word and writes nothing,
// so no number column is given the largest figure, 0 or the word 桁あふれ in its place.
TEST_P(RecordWriteTest, AnAmountPastTheCurrencysRangeIsNeverWritten) {
    const QUBRAcurrency past =
        QUBRAcurrency::fromWhole(QUBRAcurrency::kLargestWhole) + QUBRAcurrency::fromWhole(1);
    ASSERT_TRUE(past.pastRange());
    DMSThead h;
    h.kenmei = QStringLiteral("stored");
    h.price1 = QUBRAcurrency::fromWhole(5);
    const QUBRAresult stored = head.insertRecord(h);
    ASSERT_DONE(stored);
    const auto rows = [] {
        QVector<QVector<QVariant>> out;
        for (const char* t : {"TBLhead", "TBLmeisai"}) {
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
                QStringLiteral("select * from %1 order by U_CODE").arg(QLatin1String(t)));
            for (int i = 0; i < rs.RecordCount(); ++i) out << rs.row(i);
        }
        return out;
    };
    const auto before = rows();

    DMSThead over = h;
    over.price3 = -past;
    const QUBRAresult inserted = head.insertRecord(over);
    EXPECT_TRUE(inserted.refused());
    EXPECT_EQ(inserted.message(), MSTpastRangeWord());
    over.U_CODE = qint32(stored.key());
    over.price1 = past;
    over.kenmei = QStringLiteral("written");
    const QUBRAresult updated = head.updateRecord(over, {&DMSThead::kenmei, &DMSThead::price1});
    EXPECT_TRUE(updated.refused());

    {
        // A bulk insert runs in its caller's unit, which the refusal rolls back.
        QUBRAtransaction unit({lines.schema().table()});
        ASSERT_TRUE(unit.started());
        DMSTmeisai line;
        line.U_U_CODE = qint32(stored.key());
        MSTbulkWriter<DMSTmeisai> bulk(lines.schema().table(),
                                       MSTcolumnNames({&DMSTmeisai::U_U_CODE, &DMSTmeisai::prodPrice}),
                                       {&DMSTmeisai::U_U_CODE, &DMSTmeisai::prodPrice});
        EXPECT_TRUE(bulk.add(line));
        line.prodPrice = past;
        EXPECT_FALSE(bulk.add(line));
        line.prodPrice = QUBRAcurrency();
        EXPECT_FALSE(bulk.add(line)) << "nothing more is sent";
        const QUBRAresult bulked = bulk.finish();
        EXPECT_TRUE(bulked.refused());
        unit.rollback();
    }
    EXPECT_EQ(rows(), before);

    // A field past the range that the update does not write stops nothing.
    ASSERT_DONE(head.updateRecord(over, {&DMSThead::kenmei}));
    head.searchOfKey(over.U_CODE, QStringLiteral("kenmei,price1"));
    ASSERT_EQ(head.recordCount, 1);
    EXPECT_EQ(std::pair(head.dat[0].kenmei, head.dat[0].price1), std::pair(over.kenmei, h.price1));
}

TALVEX_BOTH_ENGINES(RecordWriteTest);

}  // namespace
