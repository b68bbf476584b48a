/*
 * Prepares a company database for product tests, then lets a test seed rows and read back what was
 * stored. Setup has the tables checked before it renumbers a category and inserts the second
 * branch, whose generated key it keeps for the tests. The builders insert through the
 * application's own table objects and return the new key, while the readers query the tables
 * directly with SQL.
 */
#pragma once

#include <QString>
#include <QVariantList>

#include "data/MSTcatProd.h"
#include "data/MSTdefParam.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTshiten.h"
#include "slips/tests/SlipTest.h"

// A company with products, categories (通常商品 numbered 7 here), two branches (本社 and
// 大阪), opening stock and slips, and readers of what the product windows write.
class ProdMasterTest : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        requireDone(app_->MSTcatProd->checkTable(true));
        requireDone(app_->MSTshiten->checkTable(true));
        requireDone(app_->MSTdefParam->checkTable(true));
        app_->MSTdefParam->searchData(QString(), QString());
        app_->MSTmotoPfirst->checkTable();
        // Key 1 and number 7 differ, so a test can tell a category's key from its number.
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcatProd set no=7 where U_CODE=1")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(
            QStringLiteral("insert into TBLshiten(no,name,FLGclose) values(2,'大阪',false)")));
        // Must directly follow the insert, since a later insert would replace the id.
        osaka = int(QUBRAlastInsertId());
    }

    // The column name is joined into the statement, so pass only fixed names; the code is bound. A
    // missing product gives an invalid QVariant, which toInt() turns into 0.
    QVariant prodValue(int code, const QString& column) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select ") + column + QStringLiteral(" from TBLprod where U_CODE=?"), {code});
        return rs.RecordCount() == 1 ? rs.row(0)[0] : QVariant();
    }
    QString prodText(int code, const QString& column) {
        return QUBRAfield(prodValue(code, column), false).UTF8value();
    }
    int prodCount() {
        return int(
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from TBLprod")).IdxField(1).IntegerValue());
    }
    // "branch:count" of a product's opening-stock rows in key order.
    QStringList stockRows(int prod) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select shitenU_CODE,no from TBLmotoPfirst where prodU_CODE=? order by U_CODE"),
            {prod});
        QStringList out;
        // Rows (1, 5) and (2, 3) give "1:5", "2:3"; no rows give an empty list.
        for (int i = 0; i < rs.RecordCount(); ++i)
            out << QString::number(rs.row(i)[0].toLongLong()) + u':' +
                       QString::number(rs.row(i)[1].toLongLong());
        return out;
    }
    // Takes the branch's key, such as osaka, not its number.
    int addStock(int prod, int branch, int count) {
        DMSTmotoPfirst s;
        s.prodU_CODE = prod;
        s.shitenU_CODE = branch;
        s.no = count;
        return insertedKey(app_->MSTmotoPfirst->insertRecord(
            s, {&DMSTmotoPfirst::prodU_CODE, &DMSTmotoPfirst::shitenU_CODE, &DMSTmotoPfirst::no}));
    }
    int addPricedProd(const QString& name, double list, double sell, const QString& model = QString()) {
        DMSTprod p;
        p.Name = name;
        p.yomikana = name;
        p.kataban = model;
        p.Uprice1 = list;
        p.Uprice2 = sell;
        // The category's key, not the 7 set in SetUp.
        p.PcatU_CODE = 1;
        p.X_searchStr = QUBRAmakeSearchStr(name + u'/' + model);
        return insertedKey(app_->MSTprod->insertRecord(p));
    }

    int honsha = 1;
    int osaka = 0;
};

// Text that must reach its column exactly.
inline const QString kHostile = QStringLiteral("O'Brien', memo='x \\ truncate %_ 𠮷");
