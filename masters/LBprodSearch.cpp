/*
 * Finds products by search text and turns them into the look-up's rows, priced for a customer if
 * one is given. loadData runs select, which reads the customer's price pattern and rate and then
 * the products, and hands all of it to makeRows for the cell texts. The pattern decides both the
 * columns select asks for and the ones makeRows reads, so the two must change together.
 */
#include "masters/LBprodSearch.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"
#include "masters/LBprodMaster.h"

namespace {

// Judged on the fixed-point amount, not on the double itself.
bool hasFraction(double v) {
    return QUBRAcurrency::fromDouble(v).units() % QUBRAcurrency::kScale != 0;
}

}  // namespace

LBprodSearch::LBprodSearch(QWidget* parent) : LBlookupList(parent) {
    setColumnCount(5);
    setColumnWidths(QStringLiteral("0,*,90,90,90"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this, {false, true, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBprodSearch::LBprodSearch_Open);
    // Called directly as well, so the headings are there before any Open signal.
    LBprodSearch_Open();
}

void LBprodSearch::LBprodSearch_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("商品名"), QStringLiteral("定価"),
                                  QStringLiteral("売価"), QStringLiteral("仕入")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

QString LBprodSearch::priceText(double value, bool twoDecimals) {
    // "###" writes no digit before the point.
    const QString text = twoDecimals ? QUBRAformat::number(value, u"###,###,###.00;-###,###,###.00;0.00")
                                     : QUBRAformat::number(value, u"###,###,###;-###,###,###;0");
    // Padding does not cut: a text longer than 15 characters stays whole. 1234 without decimals
    // becomes "1,234" behind ten blanks.
    return text.rightJustified(15, u' ');
}

QUBRArecordSet LBprodSearch::select(const QString& searchText, int custU_CODE, int* pricePattern,
                                    double* priceRatio, bool* customerFound) {
    // The customer's pattern and rate are the same for every row: read once.
    *pricePattern = 0;
    *priceRatio = 0.0;
    *customerFound = false;
    // A code below 1 means no customer. A code without a row also leaves customerFound false, and
    // the rows then show Uprice2.
    if (custU_CODE >= 1) {
        const QUBRArecordSet c = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE,URpricePat,URpriceRatio from TBLcust where U_CODE=?"),
            {custU_CODE});
        // IdxField counts columns from 1, while the row vectors in makeRows count from 0.
        if (c.RecordCount() > 0) {
            *customerFound = true;
            *pricePattern = int(c.IdxField(2).IntegerValue());
            *priceRatio = c.IdxField(3).DoubleValue();
        }
    }
    QVariantList values;
    QString sql = QStringLiteral("select U_CODE,name,Uprice1,Uprice2,Sprice,FLGretire");
    // This seventh column exists under the same condition as makeRows reads r[6]. Its placeholder
    // stands before the one of the search text, so the customer's code must enter the values
    // first.
    if (*customerFound && *pricePattern == 0) {
        // The newest own-price row, so a doubled pair still gives one price.
        sql += QStringLiteral(
            ",(select price from TBLprice where (U_CODEc=?) and (U_CODEp=TBLprod.U_CODE) "
            "order by DATEmodify desc,U_CODE desc limit 1)");
        values << custU_CODE;
    }
    sql += QStringLiteral(" from TBLprod");
    // A blank search text sets no condition and lists all products.
    if (!QUBRAtrimAll(searchText).isEmpty()) {
        sql += QStringLiteral(" where (X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) + u')';
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    // Products not retired come first; U_CODE at the end settles the order of rows equal in the
    // rest.
    sql += QStringLiteral(" order by FLGretire,X_longProdNum,yomikana,name,U_CODE");
    return QUBRA_SYS_DBsqlSelectP(sql, values);
}

QVector<QStringList> LBprodSearch::makeRows(const QUBRArecordSet& rs, int pattern, double ratio,
                                            bool customer) {
    const bool local = rs.localFile();
    // One flag per list column, kept from row to row: once set it stays set for the rest of the
    // list.
    bool two[5] = {false, false, false, false, false};
    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    // A column turns to two decimals at its first fractional amount; the rows already
    // made get ".00" behind their text.
    auto format = [&](int column, double v) {
        // With purchase prices 100 and then 12.5, the first row is made as "100", the second sets
        // the flag, "100" becomes "100.00" and the second shows "12.50". The row being made is not
        // in rows yet, so it gets no second suffix.
        if (!two[column] && hasFraction(v)) {
            two[column] = true;
            for (QStringList& r : rows)
                if (r[column] != QLatin1String("-----") && !r[column].isEmpty())
                    r[column] += QStringLiteral(".00");
        }
        return priceText(v, two[column]);
    };
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        const double listPrice = QUBRAfield(r[2], local).DoubleValue();
        const double purchase = QUBRAfield(r[4], local).DoubleValue();
        bool hasShown = true;
        double shownPrice = QUBRAfield(r[3], local).DoubleValue();
        // Pattern 0 takes the customer's own price, where null means none; pattern 2 takes the
        // list price times the rate, so 1000 at 0.8 gives 800. Other patterns, and no customer,
        // keep Uprice2.
        if (customer) {
            if (pattern == 0) {
                hasShown = !r[6].isNull();
                shownPrice = QUBRAfield(r[6], local).DoubleValue();
            } else if (pattern == 2) {
                shownPrice = listPrice * ratio;
            }
        }
        QString name = QUBRAtrimAll(QUBRAzenToHan(QUBRAfield(r[1], local).UTF8value()));
        if (QUBRAfield(r[5], local).BooleanValue()) name = LBprodMaster::retiredMark() + name;
        QStringList row = {QString::number(QUBRAfield(r[0], local).IntegerValue()), name, QString(),
                           QString(), QString()};
        row[4] = format(4, purchase);
        row[2] = format(2, listPrice);
        // A missing price skips format, so it cannot switch the column to two decimals.
        row[3] = hasShown ? format(3, shownPrice) : QStringLiteral("-----");
        rows.append(row);
    }
    return rows;
}

int LBprodSearch::loadData(const QString& searchText, int custU_CODE) {
    int pattern = 0;
    double ratio = 0.0;
    bool customer = false;
    const QUBRArecordSet rs = select(searchText, custU_CODE, &pattern, &ratio, &customer);
    const bool local = rs.localFile();
    // One match is answered with its code before the list is touched. No match goes on, empties
    // the list and answers 0 like several matches do.
    if (rs.RecordCount() == 1) return int(QUBRAfield(rs.row(0)[0], local).IntegerValue());

    showFound(makeRows(rs, pattern, ratio, customer), {3, 1, 3, 3, 3});
    return 0;
}
