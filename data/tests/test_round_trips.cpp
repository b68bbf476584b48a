// Each table class's records: every column written, changed and read back into the
// field of its name, with text exactly as typed.
#include <gtest/gtest.h>

#include <QHash>

#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTdefParam.h"
#include "data/MSTprinterList.h"
#include "data/MSTshiten.h"
#include "data/MSTtax.h"
#include "data/MSTunit.h"
#include "data/MSTversion.h"
#include "data/tests/DataTest.h"

namespace {

// One text with what quoting and encoding tend to spoil: an apostrophe, line breaks, a tab, a
// backslash, a character outside the Basic Multilingual Plane that takes four bytes in UTF-8, and
// the word true, which must stay text.
const QString kText = QStringLiteral("O'Brien\r\n\t\\ 𠮷 true");

class RoundTripTest : public DataTest {};

// The values to write are generated from the table's own column list, but the fields to check are
// listed by hand. A column added to the table is written without further work and needs its own
// check line below.
TEST_P(RoundTripTest, SettingsRowEveryField) {
    MSTdefParam params;
    ASSERT_DONE(params.checkTable(true));
    // Every column but the key gets a value of its own.
    QStringList set;
    QVariantList values;
    QHash<QString, QVariant> given;
    int n = 0;
    for (const MSTschema::Column& c : MSTdefParam::tableSchema().columns()) {
        if (c.name == QLatin1String("U_CODE")) continue;
        ++n;
        QVariant v;
        switch (c.kind) {
            case MSTkind::Integer:
                // n counts the columns without the key, so each integer column gets a different
                // number from 1001 up, and an exchange of two fields shows.
                v = 1000 + n;
                break;
            case MSTkind::Boolean:
                v = n % 2 == 0;
                break;
            case MSTkind::Text:
                v = kText + QString::number(n);
                break;
            case MSTkind::DateTime:
                // The digits of the time are not format letters and are copied as they stand. With
                // n = 31 the text is 2000-02-01 01:02:03, so a lost time of day would show too.
                v = QDate(2000, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd 01:02:03"));
                break;
            case MSTkind::Double:
                v = n + 0.5;
                break;
        }
        set << c.name + QStringLiteral("=?");
        values << v;
        given.insert(c.name, v);
    }
    // The placeholders are filled by position. Each column and its value were appended together,
    // and the key is appended last, for the question mark in the condition. The update needs the
    // row with key 1 that checkTable(true) leaves behind.
    ASSERT_DONE(params.updateDataP(set.join(u','), QStringLiteral("U_CODE=?"), values << 1));
    params.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    ASSERT_EQ(params.recordCount, 1);
    const DMSTdefParm& p = params.dat[0];
    // The loop gave DATEmodify a value as well. This insert replaces that entry, since the stamp
    // has to win over the value in the set list; DATEcreate keeps the value it was given.
    given.insert(QStringLiteral("DATEmodify"), kNowText);  // the update stamps it

// The field name is turned into the key of given, so field and column must be spelled alike. An
// unknown name yields an empty QVariant, which converts to 0 and fails against the numbers above
// 1000.
#define INT(f) EXPECT_EQ(p.f, given.value(QStringLiteral(#f)).toInt()) << #f
#define BOOL(f) EXPECT_EQ(p.f, given.value(QStringLiteral(#f)).toBool()) << #f
#define TEXT(f) EXPECT_EQ(p.f, given.value(QStringLiteral(#f)).toString()) << #f
#define DATE(f)                                                    \
    EXPECT_EQ(p.f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), \
              given.value(QStringLiteral(#f)).toString())          \
        << #f
    BOOL(UcustCat);
    INT(Utax1);
    INT(Utax2);
    INT(UlimitDay);
    INT(UincomeMonth);
    INT(UincomeDay);
    BOOL(UuseFixPrice);
    INT(Stax1);
    INT(Stax2);
    INT(SlimitDay);
    INT(SpayMonth);
    INT(SpayDay);
    INT(PuTax);
    INT(PsTax);
    BOOL(Pcalc1);
    BOOL(Pcalc2);
    BOOL(Pcalc3);
    BOOL(printDef1);
    BOOL(printDef2);
    BOOL(printDef3);
    BOOL(printDef4);
    BOOL(printDef5);
    BOOL(printDef6);
    BOOL(printDef7);
    DATE(DATEcreate);
    DATE(DATEmodify);
    EXPECT_EQ(p.U_CODE, 1);
    INT(UcalcRaise);
    INT(ScalcRaise);
    TEXT(printGname);
    TEXT(printGadd);
    TEXT(printGbank);
    TEXT(printGadvr);
    INT(updatedMonth);
    DATE(updatedDATE);
    INT(paperTypeUS);
    INT(machineSerial);
    DATE(updatedDATEp);
    INT(updatedMonthP);
    INT(sealX);
    INT(sealY);
    BOOL(FLGmemoPrint);
    INT(POScustU_CODE);
    INT(POSnebikiProdU_CODE);
    TEXT(POSimagePath);
    TEXT(POSmessage);
    INT(POSprintLeftOffset);
    TEXT(POSmessageU);
    INT(POSincomeCat1);
    INT(POSincomeCat2);
    INT(POSincomeCat3);
    DATE(RKTNdateLastSend);
    INT(UDpaperType);
    TEXT(printerFont);
    INT(POScustU_CODE3);
    INT(POScustU_CODE2);
    BOOL(POSflgNEBIKIanytime);
    BOOL(POSflgUstart);
    INT(POSincomeCat4);
    INT(POSsubDisplayX);
    INT(POSsubDisplayY);
    INT(POScalcProdCat1);
    INT(POScalcProdCat2);
    INT(POScalcProdCat3);
    INT(POScalcProdCat4);
    INT(POScalcProdCat5);
    INT(POScalcProdCat6);
    INT(POScalcProdCat7);
    BOOL(POSincomeFLGproDiv1);
    BOOL(POSincomeFLGproDiv2);
    BOOL(POSincomeFLGproDiv3);
    BOOL(POSincomeFLGproDiv4);
#undef INT
#undef BOOL
#undef TEXT
#undef DATE
}

TEST_P(RoundTripTest, VersionAndPageSetupRows) {
    MSTversion v;
    ASSERT_DONE(v.checkTable(true));
    ASSERT_DONE(v.updateDataP(QStringLiteral("versionSerial=?,STRpassword=?"), QStringLiteral("U_CODE=?"),
                              {77, kText, 1}));
    v.searchData(QString(), QStringLiteral("where U_CODE='1'"));
    EXPECT_EQ(v.dat[0].versionSerial, 77);
    EXPECT_EQ(v.dat[0].STRpassword, kText);
    // The creation stamp dates from the row checkTable(true) wrote under the test clock; the
    // update must leave it alone.
    EXPECT_EQ(v.dat[0].DATEcreate, kNow);

    MSTprinterList p;
    p.checkTable();
    ASSERT_DONE(p.insertDataP(QStringLiteral("INTosType,STRipAddress,STRsetupString,STRoutputName"),
                              {2, kText + u'a', kText + u'b', kText + u'c'}));
    p.searchData(QString(), QString());
    ASSERT_EQ(p.recordCount, 1);
    EXPECT_EQ(p.dat[0].INTosType, 2);
    EXPECT_EQ(p.dat[0].STRipAddress, kText + u'a');
    EXPECT_EQ(p.dat[0].STRsetupString, kText + u'b');
    EXPECT_EQ(p.dat[0].STRoutputName, kText + u'c');
    EXPECT_EQ(p.dat[0].U_CODE, 1);
}

TEST_P(RoundTripTest, BranchUnitMoneyAndCategoryRows) {
    MSTshiten s;
    // With false the table is created without starting rows. The inserted row then gets key 1,
    // which the update below and the read of dat[0] count on.
    ASSERT_DONE(s.checkTable(false));
    ASSERT_DONE(
        s.insertData(QStringLiteral("no,name,FLGclose"), QStringLiteral("'7',") + QUBRAsq(kText) + ",true"));
    ASSERT_DONE(s.updateData(QStringLiteral("no='8'"), QStringLiteral("U_CODE='1'")));
    s.searchData(QString(), QString());
    EXPECT_EQ(s.dat[0].No, 8);
    EXPECT_EQ(s.dat[0].Name, kText);
    EXPECT_TRUE(s.dat[0].FLGclose);
    s.searchData(QStringLiteral("max(no)"), QString());
    EXPECT_EQ(s.dat[0].No, 8);

    MSTunit u;
    ASSERT_DONE(u.checkTable(false));
    ASSERT_DONE(u.insertData(QStringLiteral("name"), QUBRAsq(kText)));
    u.searchData(QString(), QString());
    EXPECT_EQ(u.dat[0].Name, kText);
    EXPECT_EQ(u.dat[0].U_CODE, 1);

    MSTcatMoney m;
    ASSERT_DONE(m.checkTable(false));
    ASSERT_DONE(m.insertData(QStringLiteral("name"), QUBRAsq(kText)));
    // Writing the text twice over makes the updated value differ from the inserted one, so an
    // update that did nothing would be noticed.
    ASSERT_DONE(m.updateData(QStringLiteral("name=") + QUBRAsq(kText + kText), QStringLiteral("U_CODE='1'")));
    m.searchData(QString(), QString());
    EXPECT_EQ(m.dat[0].name, kText + kText);

    MSTcatProd c;
    ASSERT_DONE(c.checkTable(false));
    ASSERT_DONE(c.insertDataP(QStringLiteral("no,name,FLGnoRakuten"), {42, kText, true}));
    ASSERT_DONE(c.updateData(QStringLiteral("FLGnoRakuten=false"), QStringLiteral("U_CODE='1'")));
    c.searchData(QString(), QString());
    EXPECT_EQ(c.dat[0].No, 42);
    EXPECT_EQ(c.dat[0].Name, kText);
    EXPECT_FALSE(c.dat[0].FLGnoRakuten);
    // The flag is set back to true so that the condition has a row to find; both engines must
    // understand "is true" in a where clause.
    ASSERT_DONE(c.updateData(QStringLiteral("FLGnoRakuten=true"), QStringLiteral("U_CODE='1'")));
    c.searchData(QStringLiteral("FLGnoRakuten"), QStringLiteral("where FLGnoRakuten is true"));
    EXPECT_EQ(c.recordCount, 1);
    EXPECT_TRUE(c.dat[0].FLGnoRakuten);
}

TEST_P(RoundTripTest, TaxRowsKeepTheirRateExactly) {
    MSTtax t;
    ASSERT_DONE(t.checkTable(false));
    ASSERT_DONE(
        t.insertData(QStringLiteral("startDate,rate"), QStringLiteral("'2025-04-01 00:00:00','0.085'")));
    ASSERT_DONE(t.updateDataP(QStringLiteral("startDate=?"), QStringLiteral("U_CODE=?"),
                              {QStringLiteral("2025-05-01 00:00:00"), 1}));
    t.searchData(QString(), QString());
    // 0.085 has no exact binary form. Equality holds only if the database turns the quoted text
    // into the same nearest double and the update of the start date leaves the rate alone.
    EXPECT_EQ(t.dat[0].rate, 0.085);
    EXPECT_EQ(t.dat[0].startDate, QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    EXPECT_EQ(t.dat[0].DATEmodify, kNow);
}

TALVEX_BOTH_ENGINES(RoundTripTest);

}  // namespace
