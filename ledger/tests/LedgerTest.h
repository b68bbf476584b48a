/*
 * Seeds a company's tables straight through the table classes, so that a ledger rebuild has rows
 * to work on. The builders for customers, products and branches return the new row's key, which
 * addSlip takes, so they run first. addSlip also keeps each slip in memory, and from those
 * LedgerModel computes the expected rows. A derived class that overrides SetUp calls this one
 * before it adds anything.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

#include "testsupport/MoneyCompare.h"
#include "data/DMSTcust.h"
#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "data/DMSTmotoPfirst.h"
#include "data/DMSTprod.h"
#include "data/DMSTshiten.h"
#include "data/DMSTtax.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/MSTtax.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "testsupport/CompanyTest.h"

// A company with the slip, master and ledger tables, and builders that seed
// slips as table rows (purchase and payment slips have no window to save them).
class LedgerTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        MSTcust().checkTable();
        MSTprod().checkTable();
        MSThead().checkTable();
        MSTmeisai().checkTable();
        MSTmotoK().checkTable();
        MSTmotoP().checkTable();
        MSTmotoPfirst().checkTable();
        requireDone(MSTtax().checkTable(false));
        requireDone(MSTshiten().checkTable(false));
    }
    // A test may fix the clock in its SetUp; the next one starts on the real one.
    void TearDown() override {
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    static QDateTime at(const QString& text) {
        // Ten characters are taken as a date at midnight; other text must be complete to the
        // second, or the result is an invalid time.
        return QDateTime::fromString(text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text,
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    int addCust(int ur1, int ur2, int sh1, int sh2, int urTaxRise = 0, int shTaxRise = 0) {
        DMSTcust c;
        c.URstartMoney1 = ur1;
        c.URstartMoney2 = ur2;
        c.SHstartMoney1 = sh1;
        c.SHstartMoney2 = sh2;
        c.URtaxRise = urTaxRise;
        c.SHtaxRise = shTaxRise;
        // The value of a row without a mark, so a new customer is not pending until the test marks
        // it.
        c.X_updateDate = at(QStringLiteral("1900-01-01"));
        return insertedKey(MSTcust().insertRecord(c));
    }
    int addProd() {
        DMSTprod p;
        p.X_updateDate = at(QStringLiteral("1900-01-01"));
        return insertedKey(MSTprod().insertRecord(p));
    }
    int addBranch(int no) {
        DMSTshiten s;
        s.No = no;
        s.Name = QStringLiteral("支店%1").arg(no);
        return insertedKey(MSTshiten().insertRecord(s));
    }
    // The rate is a fraction, 0.05 for 5 percent, while LedgerModel::percentIn counts in whole
    // percents.
    void addRate(const QString& start, double rate) {
        DMSTtax t;
        t.startDate = at(start);
        t.rate = rate;
        requireDone(MSTtax().insertRecord(t));
    }
    // Not kept with the slips: a test that compares with LedgerModel has to pass the same figure
    // in as the branch's opening.
    void addOpeningStock(int prod, int branch, int no) {
        DMSTmotoPfirst f;
        f.prodU_CODE = prod;
        f.shitenU_CODE = branch;
        f.no = no;
        requireDone(MSTmotoPfirst().insertRecord(f));
    }

public:
    // A seeded slip and its lines, kept so the test can compute the ledgers itself.
    struct Line {
        int prod = 0;
        qint64 count = 0;
        qint64 taxable = 0;
    };
    // Tests fill this by position, so moving a field would shift their values into other fields.
    struct Slip {
        int kind = 4;
        int cust = 0;
        QString date1, date2;
        qint64 price1 = 0, price2 = 0, price3 = 0;
        int taxRise = 0;
        // The key addBranch returns, not the branch number.
        int branch = 0;
        QVector<Line> lines{};
    };

protected:
    QVector<Slip> slips;
    int addSlip(const Slip& s) {
        DMSThead h;
        h.Dcat = s.kind;
        h.cust1U_CODE = s.cust;
        h.date1 = at(s.date1);
        h.date2 = at(s.date2.isEmpty() ? s.date1 : s.date2);
        h.price1 = QUBRAcurrency::fromWhole(s.price1);
        h.price2 = QUBRAcurrency::fromWhole(s.price2);
        h.price3 = QUBRAcurrency::fromWhole(s.price3);
        h.taxRise = s.taxRise;
        h.X_shitenU_CODE = s.branch;
        const int head = insertedKey(MSThead().insertRecord(h));
        int no = 1;
        for (const Line& l : s.lines) {
            DMSTmeisai m;
            // The lines point at the head by its key, so the head is inserted first.
            m.U_U_CODE = head;
            m.no = no++;
            m.X_Dcat = s.kind;
            m.X_Ddate = h.date1;
            m.custU_CODE = s.cust;
            m.prodU_CODE = l.prod;
            m.prodCount = QUBRAcurrency::fromDouble(double(l.count));
            m.X_prodPriceForTax = QUBRAcurrency::fromDouble(double(l.taxable));
            requireDone(MSTmeisai().insertRecord(m));
        }
        Slip kept = s;
        // The models read both dates; an empty date2 would put the slip in month 0.
        if (kept.date2.isEmpty()) kept.date2 = kept.date1;
        slips.append(kept);
        return head;
    }

    static qint64 ask(const QString& sql, const QVariantList& values = {}) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        // Fields count from 1 here. No row gives -1, which tells a missing row from a stored 0.
        return rs.RecordCount() ? rs.IdxField(1).IntegerValue() : -1;
    }
    static QString text(const QString& sql, const QVariantList& values = {}) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        // No row gives an empty string, the same as an empty value.
        return rs.RecordCount() ? rs.IdxField(1).StringValue() : QString();
    }
};
