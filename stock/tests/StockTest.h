#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

#include "testsupport/CompanyClose.h"
#include "testsupport/MoneyCompare.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTmotoP.h"
#include "data/MSTmotoPfirst.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAquery.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/TestAppContext.h"

// A company with branches, product categories, products, opening stock and sales and
// purchase slips, and a stand-in for the background recalculation that writes the
// stock ledger rows from them as the ledger's data rules say.
class StockTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(QDateTime(QDate(2009, 10, 15), QTime(9, 0)));
        app_ = std::make_unique<TestAppContext>();
        if (!app_->DruntimeDefUnique) app_->DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
        requireDone(app_->MSTshiten->checkTable(false));
        requireDone(app_->MSTcatProd->checkTable(false));
        app_->MSTprod->checkTable();
        app_->MSThead->checkTable();
        app_->MSTmeisai->checkTable();
        app_->MSTmotoP->checkTable();
        app_->MSTmotoPfirst->checkTable();
        app_->MSTprinterList->checkTable();
    }
    void TearDown() override {
        deleteTheClosedWindows();
        app_.reset();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

    int addBranch(int no, const QString& name) {
        DMSTshiten b;
        b.No = no;
        b.Name = name;
        return insertedKey(app_->MSTshiten->insertRecord(b));
    }
    int addCat(int no, const QString& name) {
        DMSTcatProd c;
        c.No = no;
        c.Name = name;
        return insertedKey(app_->MSTcatProd->insertRecord(c));
    }
    int addProd(const QString& name, int cat, int noInCat, double price, bool retired = false) {
        DMSTprod p;
        p.Name = name;
        p.PcatU_CODE = cat;
        p.NoInPCAT = noInCat;
        p.Sprice = price;
        p.FLGretire = retired;
        return insertedKey(app_->MSTprod->insertRecord(p));
    }
    void opening(int prod, int branch, int no) {
        DMSTmotoPfirst f;
        f.prodU_CODE = prod;
        f.shitenU_CODE = branch;
        f.no = no;
        requireDone(app_->MSTmotoPfirst->insertRecord(f));
        opening_[{prod, branch}] = no;
    }
    // A sales (4) or purchase (6) slip of one line.
    void slip(int dcat, int branch, QDate date, int prod, double count) {
        slipAt(dcat, branch, QDateTime(date, QTime(10, 0)), prod, {count});
        slips_.append({dcat, branch, date, prod, count});
    }
    // A slip of any kind (8 a transfer) at a moment of its own, one line per count,
    // numbered and for a counterpart when given.
    int slipAt(int dcat, int branch, const QDateTime& at, int prod, const QVector<double>& counts,
               const QString& no = {}, const QString& cust = {}) {
        DMSThead h;
        h.Dcat = dcat;
        h.date1 = at;
        h.X_shitenU_CODE = branch;
        h.X_Dno = no;
        h.cust1Name = cust;
        const int head = insertedKey(app_->MSThead->insertRecord(h));
        for (int i = 0; i < counts.size(); ++i) {
            DMSTmeisai m;
            m.U_U_CODE = head;
            m.prodU_CODE = prod;
            m.no = i + 1;
            m.prodCount = QUBRAcurrency::fromDouble(counts[i]);
            m.prodMemo = QStringLiteral("メモ%1").arg(i);
            requireDone(app_->MSTmeisai->insertRecord(m));
        }
        return head;
    }
    // A slip as slipAt, its lines carrying its kind and date as a save writes them (what a
    // real pass reads).
    int savedSlipAt(int dcat, int branch, const QDateTime& at, int prod, const QVector<double>& counts,
                    const QString& no = {}) {
        const int head = slipAt(dcat, branch, at, prod, counts, no);
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmeisai set X_Dcat=?,X_Ddate=? where U_U_CODE=?"), {dcat, at, head}));
        return head;
    }
    // A stock ledger row as it stands, its opening in effect following the correction.
    void ledgerRow(int prod, int branch, int ym, int beforeCount, bool repaired, int repair, int in, int out,
                   int total) {
        DMSTmotoP row;
        row.prodU_CODE = prod;
        row.shitenU_CODE = branch;
        row.targetYM = ym;
        row.beforeCount = beforeCount;
        row.FLGbeforeRepair = repaired;
        row.beforeRepair = repair;
        row.beforeReal = repaired ? repair : beforeCount;
        row.inNo = in;
        row.outNo = out;
        row.total = total;
        requireDone(app_->MSTmotoP->insertRecord(row));
    }
    // A hand correction of the opening stock of a month, as the recalculation keeps it.
    void correct(int prod, int branch, int ym, int stock) { corrections_[{prod, branch, ym}] = stock; }

    // The stand-in recalculation: per product the months with slip lines in any branch,
    // a row for every branch in each, quantities summed from the lines, the stock
    // carried from the opening stock and the corrections kept.
    void buildLedger() {
        requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLmotoP")));
        const QUBRArecordSet lines = QUBRA_SYS_DBsqlSelect(QStringLiteral(
            "select m.prodU_CODE,h.X_shitenU_CODE,h.Dcat,h.date1,m.prodCount from TBLmeisai m join TBLhead h "
            "on m.U_U_CODE=h.U_CODE"));
        std::map<int, std::map<int, std::map<int, std::pair<qint64, qint64>>>> moves;  // prod, ym, branch
        for (int i = 0; i < lines.RecordCount(); ++i) {
            const auto& r = lines.row(i);
            const QDate d = QUBRAquery::typed(QUBRAvalueKind::Date, r[3], !server()).toDate();
            const int ym = d.year() * 100 + d.month();
            auto& m = moves[r[0].toInt()][ym][r[1].toInt()];
            (r[2].toInt() == 6 ? m.first : m.second) += qRound64(r[4].toDouble());
        }
        app_->MSTshiten->searchData(QString(), QStringLiteral("order by no,U_CODE"));
        for (const auto& [prod, months] : moves) {
            for (int b = 0; b < app_->MSTshiten->recordCount; ++b) {
                const int branch = app_->MSTshiten->dat[b].U_CODE;
                qint64 carried = opening_.value({prod, branch});
                for (const auto& [ym, byBranch] : months) {
                    DMSTmotoP row;
                    row.prodU_CODE = prod;
                    row.shitenU_CODE = branch;
                    row.targetYM = ym;
                    row.beforeCount = qint32(carried);
                    const auto c = corrections_.find({prod, branch, ym});
                    row.FLGbeforeRepair = c != corrections_.end();
                    row.beforeRepair = row.FLGbeforeRepair ? c->second : 0;
                    row.beforeReal = row.FLGbeforeRepair ? row.beforeRepair : row.beforeCount;
                    const auto mv = byBranch.find(branch);
                    row.inNo = mv == byBranch.end() ? 0 : qint32(mv->second.first);
                    row.outNo = mv == byBranch.end() ? 0 : qint32(mv->second.second);
                    row.total = row.beforeReal + row.inNo - row.outNo;
                    carried = row.total;
                    requireDone(app_->MSTmotoP->insertRecord(row));
                }
            }
        }
    }

    struct Slip {
        int dcat, branch;
        QDate date;
        int prod;
        double count;
    };
    QVector<Slip> slips_;
    std::unique_ptr<TestAppContext> app_;
    QMap<std::pair<int, int>, int> opening_;
    std::map<std::tuple<int, int, int>, int> corrections_;
};
