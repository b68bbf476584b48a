#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QTest>

#include <memory>
#include <utility>

#include "testsupport/TestAppContext.h"
#include "bench/generator/BenchCompanyGenerator.h"
#include "data/DruntimeDefUnique.h"
#include "data/MSTcatMoney.h"
#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "data/MSTschemaSetUp.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "testsupport/CompanyTest.h"

// The application with the slip opener recorded, the slip windows opened only when asked.
class MoneyStatsApp : public TestAppContext {
public:
    void WINdenpyoOpen(int kind, int slipCode) override {
        opened.append({kind, slipCode});
        if (realSlips) TestAppContext::WINdenpyoOpen(kind, slipCode);
    }
    QVector<std::pair<int, int>> opened;
    bool realSlips = false;  // the slip windows opened too
};

// A company with every table and none of the default money categories, the
// test context's table objects, and builders for categories, partners, products, prices
// and slips; generate() fills it as the benchmarks' generator does instead.
class MoneyStatsTest : public CompanyTest {
protected:
    // The name that must come through every list and print unchanged.
    static QString oddName() { return QStringLiteral("O'Brien 'x \\ 𠮷"); }

    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2008, 3, 15), QTime(9, 0)));
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        app_ = std::make_unique<MoneyStatsApp>();
        if (!app_->DruntimeDefUnique) app_->DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
        app_->DruntimeDefUnique->useYear = 2008;
        app_->DruntimeDefUnique->useMonth = 3;
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLcatMoney")));
    }
    void TearDown() override {
        QUBRAjobRunner::stopAll();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }
    // The generator books its receipts and payments under the default categories.
    bool generate() {
        if (QUBRA_SYS_DBsqlExecute(QStringLiteral("drop table TBLcatMoney")).failed()) return false;
        if (app_->MSTcatMoney->checkTable(true).failed()) return false;
        QUBRAsetClock(QDateTime(QDate(2026, 11, 10), QTime(9, 0)));
        return BenchCompanyGenerator(0.003, 7).generate();
    }

    int addCategory(const QString& name) {
        DMSTcatMoney c;
        c.name = name;
        return insertedKey(app_->MSTcatMoney->insertRecord(c));
    }
    int addPartner(const QString& name, const QString& reading = QString()) {
        DMSTcust c;
        c.name = name;
        c.shortName = name;
        c.yomikana = reading;
        return insertedKey(app_->MSTcust->insertRecord(c));
    }
    int addProdCategory(int no, const QString& name) {
        DMSTcatProd c;
        c.No = no;
        c.Name = name;
        return insertedKey(app_->MSTcatProd->insertRecord(c));
    }
    int addProd(const QString& name, int category, const QString& shortNum) {
        DMSTprod p;
        p.Name = name;
        p.PcatU_CODE = category;
        p.X_shortProdNum = shortNum;
        return insertedKey(app_->MSTprod->insertRecord(p));
    }
    int addPrice(int cust, int prod, double price, const QDateTime& modified = {}) {
        DMSTprice p;
        p.U_CODEc = cust;
        p.U_CODEp = prod;
        p.price = price;
        const int key = insertedKey(app_->MSTprice->insertRecord(p));
        if (modified.isValid())
            requireDone(
                QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLprice set DATEmodify=? where U_CODE=?"),
                                        {modified.toString(u"yyyy-MM-dd HH:mm:ss"), key}));
        return key;
    }
    struct Line {
        int code;  // the money category or the product
        qint64 amount;
        double tanka = 0;
    };
    // A slip of `kind` of `partner` dated `at`, with its lines; `number` its display number.
    int slip(int kind, const QDateTime& at, int partner, const QList<Line>& lines,
             const QString& number = QStringLiteral("08-00001")) {
        DMSThead h;
        h.Dcat = kind;
        h.date1 = at;
        h.cust1U_CODE = partner;
        h.X_Dno = number;
        const int head = insertedKey(app_->MSThead->insertRecord(h));
        int no = 1;
        for (const Line& l : lines) line(head, kind, at, partner, l, no++);
        return head;
    }
    int line(int head, int kind, const QDateTime& at, int partner, const Line& l, int no = 1) {
        DMSTmeisai m;
        m.U_U_CODE = head;
        m.X_Dcat = kind;
        m.X_Ddate = at;
        m.custU_CODE = partner;
        m.prodU_CODE = l.code;
        m.prodPrice = QUBRAcurrency::fromWhole(l.amount);
        m.prodTanka = QUBRAcurrency::fromDouble(l.tanka);
        m.no = no;
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }
    static QDateTime at(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
        return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
    }

    std::unique_ptr<MoneyStatsApp> app_;
};
