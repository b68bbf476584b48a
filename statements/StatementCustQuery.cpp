/*
 * Lists the counterparts of one side for the statement window, with closing day, name, address, a
 * check column and the balance to bill. One query per mode is built by make(); statement() puts
 * its select list in front of the table, filter and order, and run() executes it. Name, address
 * and closing text are computed from carried columns, so these have to be selected even though
 * they are not shown.
 */
#include "statements/StatementCustQuery.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
using Q = StatementCustQuery;

// Carried after the tag columns: what the name and address are made of.
enum Read { Yomikana = Q::ClosingTag + 1, ShortName, Add1, Add2, Add3 };

QUBRAquery make(MotoKgroup mode) {
    // Takes the balance of the newest ledger row up to the chosen month, so a counterpart without
    // a row in that month still shows its last one. With no earlier row either, the subselect
    // yields null. Its placeholder is the one that statement() binds targetYM to.
    const QString balance =
        QStringLiteral("(select ") + mode.finalBalance() +
        QStringLiteral(
            " from TBLmotoK where (TBLmotoK.targetYM<=?) and "
            "(TBLmotoK.custU_CODE=TBLcust.U_CODE) order by TBLmotoK.targetYM desc limit 1)");
    // The order has to match the column enum of the class and, after ClosingTag, the Read enum,
    // since the computed columns index the row by position.
    QVector<C> columns = {
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLcust.U_CODE").whole().wide(u"0"),
        C::shown(u"closing", u"締")
            .aligned(2)
            .wide(u"40")
            .tagged({QStringLiteral("closingTag")})
            .computed([](const QUBRAresultRow& row) {
                const qint64 day = row[Q::LimitDay].toLongLong();
                return QVariant(day > 27 ? QStringLiteral("末") : QString::number(day));
            }),
        C::shown(u"name", u"取引先名").computed([](const QUBRAresultRow& row) {
            // The first character of the trimmed reading goes before the short name: reading "ヤマ"
            // and name "山" give "ヤ）山".
            return QVariant(QUBRAtrimAll(row[Yomikana].toString()).left(1) + u'）' +
                            QUBRAtrimAll(row[ShortName].toString()));
        }),
        C::shown(u"address", u"住所").computed([](const QUBRAresultRow& row) {
            return QVariant(QUBRAtrimAll(row[Add1].toString() + row[Add2].toString() + row[Add3].toString()));
        }),
        C::shown(u"CHK", u"CHK").flag().aligned(2).wide(u"40"),
        C::shown(u"balance", u"請求金額").from(balance).amount(QUBRAformat::kWhole).wide(u"90").counted(),
        C::carried(u"limitDay").from(QStringLiteral("TBLcust.") + mode.closingDay()).whole(),
        C::carried(u"closingTag").whole().computed([](const QUBRAresultRow& row) {
            // The shown closing column refers to this one by name as its tag.
            return QVariant(qint64(Q::closingTag(row[Q::LimitDay].toLongLong())));
        }),
        C::carried(u"yomikana").from(u"TBLcust.yomikana"),
        C::carried(u"shortName").from(u"TBLcust.shortName"),
        C::carried(u"add1").from(u"TBLcust.add1"),
        C::carried(u"add2").from(u"TBLcust.add2"),
        C::carried(u"add3").from(u"TBLcust.add3"),
    };
    // The rows keep the statement's order.
    for (C& c : columns) c.sortable = false;
    return QUBRAquery(std::move(columns));
}

// The purchase side on the closing-day basis is 2 + 0 = 2, the third entry of the array in
// query(), which has to keep this order.
int index(MotoKgroup g) {
    return (g.salesSide ? 0 : 2) + (g.closingDayBasis ? 0 : 1);
}

}  // namespace

const QUBRAquery& StatementCustQuery::query(MotoKgroup mode) {
    static const QUBRAquery queries[4] = {make({true, true}), make({true, false}), make({false, true}),
                                          make({false, false})};
    return queries[index(mode)];
}

QUBRAstatement StatementCustQuery::statement(MotoKgroup mode, int targetYM) {
    const QUBRAquery& q = query(mode);
    return {QStringLiteral("select ") + q.selectList() + QStringLiteral(" from TBLcust where (TBLcust.") +
                mode.sideFlag() + QStringLiteral(" is true) order by TBLcust.") + mode.closingDay() +
                QStringLiteral(",TBLcust.yomikana,TBLcust.X_number,TBLcust.U_CODE"),
            {targetYM}};
}

QUBRAresultTable StatementCustQuery::run(MotoKgroup mode, int targetYM) {
    return query(mode).run(statement(mode, targetYM));
}

// Integer division rounds down to a multiple of 5: 17 gives 15 and 31 gives 30. Days 1 to 4 give
// 0, which becomes 31, the month's end.
int StatementCustQuery::proposedClosingDay(int dayOfMonth) {
    const int day = dayOfMonth / 5 * 5;
    return day < 1 ? 31 : day;
}

QString StatementCustQuery::countText(int checked, int all) {
    const QStringView count = u"#,###,##0";
    return QUBRAformat::number(QUBRAcurrency::fromWhole(checked), count) + QStringLiteral(" 件 / ") +
           QUBRAformat::number(QUBRAcurrency::fromWhole(all), count) + QStringLiteral(" 件中");
}
