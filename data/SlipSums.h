#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

#include "data/SlipKindTraits.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAresult.h"

class MSTprintTEMP;

// Which rows of the slips are summed: the lines (TBLmeisai, dated and kinded on the line
// by X_Ddate and X_Dcat), the headers (TBLhead, by date1 and Dcat), or the lines dated and
// kinded by their header (joined to it; a line without a header counts nowhere).
enum class SlipSumRows { Lines, Heads, LinesByHead };

// Sums of slip rows grouped by a master (products, categories, customers, staff) as a
// declared query, every master row kept: those without a row in the period read their
// sums as 0. The rows are grouped first, in one pass, and the master is outer-joined to
// the grouped result once: no engine groups or scans the rows again for each master. The kinds come from
// their traits; a period is a half-open range of days; further keys (a customer beside each product) and the
// month split the groups more finely. Sums are exact amounts (QUBRAcurrency).
//
//   SlipSums(SlipSumRows::Lines, [](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; })
//       .master(u"TBLprod", u"TBLmeisai.prodU_CODE")
//       .masterColumn(C::shown(u"prodNAME", u"商品名").from(u"TBLprod.name"))
//       .measure(C::shown(u"price", u"金額").from(u"TBLmeisai.prodPrice").amount(kWhole).counted())
//       .period(from, until)
class SlipSums {
public:
    SlipSums(SlipSumRows rows, std::function<bool(const SlipKindTraits&)> kinds);

    // Every product's lines of the kinds month by month as the scratch table holds them:
    // the product ("prodU_CODE"), its name and its category's name ("prodNAME",
    // "prodCatNAME"), and the amount, gross profit and quantity ("price", "profit",
    // "count"), in product order.
    static SlipSums productMonths(std::function<bool(const SlipKindTraits&)> kinds,
                                  const QUBRAmonthColumns& span);

    // The master whose every row is kept (`table`, its key `masterKey`), and the
    // expression on the summed rows (and their joins) that names a row's master.
    SlipSums& master(QStringView table, QStringView rowKey, QStringView masterKey = u"U_CODE");
    // A column of the master row; its source names the master or a table it joins.
    SlipSums& masterColumn(QUBRAcolumn column);
    // A join of the master (" left join TBLcatProd on TBLcatProd.U_CODE=TBLprod.PcatU_CODE").
    SlipSums& masterJoin(QStringView join);
    // A join of the summed rows (" join TBLprod P on P.U_CODE=TBLmeisai.prodU_CODE").
    SlipSums& rowJoin(QStringView join);
    // A further key of the groups; its source is an expression on the summed rows.
    SlipSums& key(QUBRAcolumn column);
    // A sum; its source is the summed expression on the rows ("TBLmeisai.prodPrice").
    SlipSums& measure(QUBRAcolumn column);
    // The days summed: from `from` up to, not including, `until`.
    SlipSums& period(const QDate& from, const QDate& until);
    // The months of `span` as the period, the groups split by month too: a column "ym"
    // (year × 100 + month; a master without rows reads the first month, its sums 0).
    SlipSums& months(const QUBRAmonthColumns& span);
    // A condition on the summed rows, or on the master, with its bound values.
    SlipSums& where(QStringView condition, const QVariantList& values = {});
    SlipSums& whereMaster(QStringView condition, const QVariantList& values = {});
    // The order of the master rows (SQL terms; the master's key when none); the rows of
    // one master follow in the order of the further keys, then of the months.
    SlipSums& orderBy(QStringView terms);
    // Only the master rows with summed rows in the period (their sums may still be 0);
    // every master row otherwise.
    SlipSums& withRowsOnly() {
        rowsOnly_ = true;
        return *this;
    }

    // The columns: the master's, the keys, "ym" when split by month, the measures.
    QUBRAquery query() const;
    QUBRAstatement statement() const;
    // The rows; `ok` (when given) false when the select failed (reported unless silenced).
    QUBRAresultTable run(bool* ok = nullptr) const;
    // The same rows one at a time, as they are read (QUBRAquery::each); false when the
    // select failed.
    bool each(const QUBRAquery::Completion& take) const;

    // The grouped rows alone, before any master is joined: every group, also one whose
    // master row is missing or whose rows name none. The columns: "k0" the master's key as
    // the rows name it (none when they name none), the further keys, "ym" when split by
    // month, the measures. The master's columns, joins, conditions and order play no part.
    QUBRAquery groupQuery() const;
    QUBRAstatement groupStatement() const;
    QUBRAresultTable runGroups(bool* ok = nullptr) const;

    // After months(), without further keys: a row per master with each measure per month
    // and for the whole span ("price01" … "price13", as QUBRAmonthColumns::pivot names
    // them), in the order of the master rows.
    QUBRAresultTable monthTable(bool* ok = nullptr) const;
    // After months(): the multi-month run. The month table is read outside any lock, then
    // written to the scratch table and read back into `scratch.dat` in `order`
    // (MSTprintTEMP::run), which locks the scratch table alone.
    [[nodiscard]] QUBRAresult monthRun(MSTprintTEMP& scratch, QStringView order) const;

private:
    // " where (…) and (…)" of the master conditions, their values added to `values`.
    QString masterConditions(QVariantList& values) const;

    struct Condition {
        QString sql;
        QVariantList values;
    };
    // The summed rows' date and kind columns.
    QString dateColumn() const;
    QString kindColumn() const;

    SlipSumRows rows_;
    std::function<bool(const SlipKindTraits&)> kinds_;
    QString master_;
    QString masterKey_;
    QString rowKey_;
    QString masterJoins_;
    QString rowJoins_;
    QVector<QUBRAcolumn> masterColumns_;
    QVector<QUBRAcolumn> keys_;
    QVector<QUBRAcolumn> measures_;
    QDate from_;
    QDate until_;
    std::optional<QUBRAmonthColumns> span_;
    QVector<Condition> rowConditions_;
    QVector<Condition> masterConditions_;
    QString order_;
    bool rowsOnly_ = false;
};
