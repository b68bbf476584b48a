/*
 * Prepares a database and application object for tests and offers helpers that write rows directly
 * by SQL and read them back as text. SetUp fills the shared rows and keeps their generated codes
 * in branch, brand and directory, which product then uses as defaults. The fixed clock, now and
 * the stock month written by product all stand for the same day and have to be changed together.
 */
#pragma once

#include <QDateTime>

#include <memory>

#include "testsupport/CompanyClose.h"
#include "testsupport/TestAppContext.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"

// A company of the HDMR edition's marketplace: brand and directory categories, products
// with their stock of this month, a tax rate, the settings row, and the application
// object with its table objects. Today is 10 November 2026.
class MarketplaceTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2026, 11, 10), QTime(9, 0)));
        // A failed assertion leaves SetUp here, before the application object or any row exists.
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        app_ = std::make_unique<TestAppContext>();
        app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
        // Rates already in the table are removed, so the 10 percent from October 2019 is the only
        // one a test can meet.
        exec("delete from TBLtax", {});
        exec("insert into TBLtax(startDate,rate,DATEcreate,DATEmodify) values(?,?,?,?)",
             {QStringLiteral("2019-10-01 00:00:00"), 0.1, now(), now()});
        branch = key("insert into TBLshiten(No,Name,DATEcreate,DATEmodify) values(?,?,?,?)",
                     {1, QStringLiteral("本店"), now(), now()});
        brand = category(1, QStringLiteral("ABC：エービーシー"));
        directory = category(200, QStringLiteral("100371:バッグ"));
    }
    // Windows go first, while the application object still exists, and the base class comes last.
    // The clock is given an invalid time so that the fixed date does not stay for the next test.
    void TearDown() override {
        deleteTheClosedWindows();
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    static QString now() { return QStringLiteral("2026-11-10 09:00:00"); }
    static void exec(const char* sql, const QVariantList& values) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QString::fromUtf8(sql), values));
    }
    // The id is read directly after the insert; another insert in between would give the wrong
    // code.
    static qint32 key(const char* sql, const QVariantList& values) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QString::fromUtf8(sql), values));
        return qint32(QUBRAlastInsertId());
    }
    qint32 category(int no, const QString& name, bool noRakuten = false) {
        return key("insert into TBLcatProd(No,Name,FLGnoRakuten,DATEcreate,DATEmodify) values(?,?,?,?,?)",
                   {no, name, noRakuten, now(), now()});
    }
    // A product, with its stock of this month at the one branch when `stock` is not 0.
    qint32 product(const QString& kataban, const QString& name, double list, double sell, int stock,
                   qint32 brandU_CODE = -1, bool retired = false) {
        // A negative brand code, the default, stands for the brand made in SetUp.
        const qint32 code =
            key("insert into "
                "TBLprod(kataban,name,memo,Uprice1,Uprice2,PcatU_CODE,PcatU_CODE3,FLGretire,X_updateDate,"
                "RKTNcategoryDiff,DATEcreate,DATEmodify) values(?,?,?,?,?,?,?,?,?,'',?,?)",
                {kataban, name, QString(), list, sell, brandU_CODE < 0 ? brand : brandU_CODE, directory,
                 retired, QStringLiteral("1900-01-01 00:00:00"), now(), now()});
        // With a stock of 0 no ledger row is written at all, which is not the same as a row with
        // total 0. The month is year times 100 plus month: 2026 and 11 give 202611.
        if (stock != 0)
            exec(
                "insert into TBLmotoP(prodU_CODE,targetYM,shitenU_CODE,total,DATEcreate,DATEmodify) "
                "values(?,?,?,?,?,?)",
                {code, 202611, branch, stock, now(), now()});
        return code;
    }
    // The texts of a select, row by row, NULL as "<null>".
    static QVector<QStringList> rows(const QString& sql, const QVariantList& values = {}) {
        QVector<QStringList> out;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList r;
            for (const QVariant& v : rs.row(i)) {
                // NULL is tested first, so that it stays distinct from an empty text. Date values
                // get a fixed format to make comparisons exact.
                if (v.isNull())
                    r << QStringLiteral("<null>");
                else if (v.typeId() == QMetaType::QDateTime)
                    r << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                else
                    r << QUBRAfield(v, rs.localFile()).UTF8value();
            }
            out << r;
        }
        return out;
    }
    static QString text(const QString& sql, const QVariantList& values = {}) {
        const QVector<QStringList> r = rows(sql, values);
        return r.isEmpty() ? QStringLiteral("<none>") : r[0].value(0);
    }

    std::unique_ptr<TestAppContext> app_;
    qint32 branch = 0, brand = 0, directory = 0;
};
