#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <memory>

#include "testsupport/CompanyClose.h"
#include "testsupport/MoneyCompare.h"
#include "lib/SlipWindow.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTunit.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/TestAppContext.h"

// A stand-in slip window: notes how it was started and answers its slip code.
class StandInSlip : public QWidget, public SlipWindow {
public:
    // Nothing else owns the window: closing it schedules its deletion, so a pointer to it must not
    // be used after the close.
    explicit StandInSlip(int kind) : kind_(kind) { setAttribute(Qt::WA_DeleteOnClose); }
    QWidget* asWidget() override { return this; }
    // The index is kept because closeEvent hands it back to the registry with the kind.
    void start(int slipCode, int registryIndex) override {
        WINarrayNum = registryIndex;
        startedWith = slipCode;
    }
    // A new slip, started with 0, and any negative code both answer 0; 12 answers 12.
    int currentSlipCode() const override { return startedWith > 0 ? startedWith : 0; }
    int startedWith = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        App().WINdenpyoClose(kind_, WINarrayNum);
        QWidget::closeEvent(event);
    }

private:
    int kind_;
};

// A company with the slip tables, a test application context with its table objects and
// stand-in slip windows for every kind, and builders for slips and their lines.
class SlipTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        app_ = std::make_unique<TestAppContext>();
        app_->MSTcust->checkTable();
        app_->MSTprod->checkTable();
        app_->MSThead->checkTable();
        app_->MSTmeisai->checkTable();
        requireDone(app_->MSTunit->checkTable(false));
        // The factory captures the fixture and logs to `opened` at each creation, so it must not
        // run once the fixture is gone.
        for (int kind = 1; kind <= 7; ++kind)
            app_->registerSlipWindow(kind, [this, kind] {
                auto* w = new StandInSlip(kind);
                opened.append({kind, 0});
                return w;
            });
    }
    void TearDown() override {
        // Index 0 is closed again and again, so the loop ends only because closeEvent reports each
        // window to the registry and the count falls.
        for (int kind = 1; kind <= 7; ++kind)
            while (app_->WINdenpyoCount(kind) > 0) app_->WINdenpyo(kind, 0)->asWidget()->close();
        // Qt defers the deletion of a closed window, so the pending ones are finished before the
        // context goes.
        deleteTheClosedWindows();
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    // What a save through the store reads besides the slip tables (the staff member's
    // branch), and a clock in a fixed year.
    void readyForSaves() {
        requireDone(app_->MSTshiten->checkTable(false));
        requireDone(app_->MSTstaff->checkTable(false));
        QUBRAsetClock(QDateTime(QDate(2026, 11, 10), QTime(9, 30, 0)));
    }

    // `date` must have the form "yyyy-MM-dd HH:mm:ss"; other text parses to an invalid QDateTime.
    // The amounts are independent inputs, and nothing sums them from lines.
    struct Slip {
        int dcat = 4;
        QString date = QStringLiteral("2026-11-10 00:00:00");
        int cust = 0;
        QString cust1{};
        QString cust2{};
        double price1 = 0, price2 = 0, price3 = 0, profit = 0;
        QString kenmei{};
        QString memo{};
        bool invalid = false;
        bool closed = false;
        int printNo = 0;
        QString dno{};
        QString dnoFree{};
    };
    int addSlip(const Slip& s) {
        DMSThead h;
        h.Dcat = s.dcat;
        h.date1 = QDateTime::fromString(s.date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        h.cust1U_CODE = s.cust;
        h.cust1Name = s.cust1;
        h.cust2Name = s.cust2;
        h.price1 = QUBRAcurrency::fromDouble(s.price1);
        h.price2 = QUBRAcurrency::fromDouble(s.price2);
        h.price3 = QUBRAcurrency::fromDouble(s.price3);
        h.X_profit = QUBRAcurrency::fromDouble(s.profit);
        h.kenmei = s.kenmei;
        h.memo = s.memo;
        h.X_FLGinvalidData = s.invalid;
        h.FLGtimeOut = s.closed;
        h.printNo = s.printNo;
        h.X_Dno = s.dno;
        h.DnoFree = s.dnoFree;
        // The search text joins the first customer name, `kenmei` and `memo`; `cust2` is not part
        // of it.
        h.X_SearchStr = QUBRAmakeSearchStr(s.cust1 + s.kenmei + s.memo);
        return insertedKey(app_->MSThead->insertRecord(h));
    }
    struct Line {
        int slip = 0;
        int dcat = 4;
        int no = 1;
        int cust = 0;
        int supplier = 0;
        int prod = 0;
        QString name{};
        double tanka = 0, genka = 0, count = 1, price = 0;
        QString memo{};
        int unit = 0;
        QString kataban{};
    };
    // Stores `price` as given: tanka 100 with count 3 still gives a price of 0 unless the test
    // sets 300. The slip's own kind and totals are left alone, so `dcat` has to be matched by the
    // caller.
    int addLine(const Line& l) {
        DMSTmeisai m;
        m.U_U_CODE = l.slip;
        m.X_Dcat = l.dcat;
        m.no = l.no;
        m.custU_CODE = l.cust;
        m.custU_CODE2 = l.supplier;
        m.prodU_CODE = l.prod;
        m.prodName = l.name;
        m.prodTanka = QUBRAcurrency::fromDouble(l.tanka);
        m.prodGenka = QUBRAcurrency::fromDouble(l.genka);
        m.prodCount = QUBRAcurrency::fromDouble(l.count);
        m.prodPrice = QUBRAcurrency::fromDouble(l.price);
        m.prodMemo = l.memo;
        m.prodUnit = l.unit;
        m.prodKataban = l.kataban;
        m.X_searchStr = QUBRAmakeSearchStr(l.name + l.memo);
        return insertedKey(app_->MSTmeisai->insertRecord(m));
    }
    int addCust(const QString& name, const QString& shortName = QString()) {
        DMSTcust c;
        c.name = name;
        c.shortName = shortName;
        // Only the full name goes into the search text, not the short name.
        c.X_searchStr = QUBRAmakeSearchStr(name);
        return insertedKey(app_->MSTcust->insertRecord(c));
    }
    int addProd(const QString& name) {
        DMSTprod p;
        p.Name = name;
        p.X_searchStr = QUBRAmakeSearchStr(name);
        return insertedKey(app_->MSTprod->insertRecord(p));
    }
    // Answers the first ten characters of the row's update date, or an empty string when there is
    // not exactly one row or the date is null.
    static QString mark(const QString& table, int code) {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select X_updateDate from ") + table +
                                  QStringLiteral(" where U_CODE=") + QUBRAsq(QString::number(code)));
        if (rs.RecordCount() != 1 || QUBRAfield(rs.row(0)[0], rs.localFile()).isNull()) return QString();
        return QUBRAfield(rs.row(0)[0], rs.localFile()).DateXvalue().left(10);
    }
    // Counts the stored row whatever its flags, so a slip marked invalid still counts.
    int slipCount(int code) {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead where U_CODE=") +
                                     QUBRAsq(QString::number(code)))
            .RecordCount();
    }
    int lineCount(int slip) {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLmeisai where U_U_CODE=") +
                                     QUBRAsq(QString::number(slip)))
            .RecordCount();
    }

    std::unique_ptr<TestAppContext> app_;
    // One entry per window created, in order of opening: the kind, then a constant 0 rather than
    // the slip code.
    QVector<QPair<int, int>> opened;
};
