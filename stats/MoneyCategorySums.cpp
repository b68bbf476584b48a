/*
 * Builds and runs two reads over receipt and payment slips: a sum per money category, and the
 * single lines behind one category. Both take their period from monthStart and their slip kinds
 * from the same small tests, so that the lines listed match the sum above them. On these slips
 * TBLmeisai.prodU_CODE holds the money category.
 */
#include "stats/MoneyCategorySums.h"

#include "lib/QUBRAdate.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

bool isReceipt(const SlipKindTraits& t) {
    return t.kind == SlipKind::Receipt;
}

bool isPayment(const SlipKindTraits& t) {
    return t.kind == SlipKind::Payment;
}

bool isMoney(const SlipKindTraits& t) {
    return isReceipt(t) || isPayment(t);
}

// The line's amount where the slip is of the kinds, else nothing.
QString amountOf(bool (*kinds)(const SlipKindTraits&)) {
    // Summed per category, this splits one pass into two columns: a receipt line of 5,000 adds
    // 5,000 to receipts and 0 to payments.
    return QStringLiteral("case when ") + SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kinds) +
           QStringLiteral(" then TBLmeisai.prodPrice else 0 end");
}

C money(QStringView name, QStringView heading, QStringView width) {
    return C::shown(name, heading).amount(QUBRAformat::kWhole).wide(width).counted();
}

}  // namespace

QDate MoneyCategorySums::monthStart(int monthKey) {
    // 202405 gives 2024, then 202405 - 202400 = 5. The text "2024-5-01" goes through
    // QUBRAmakeDateFormat, whose result must read as yyyy-MM-dd.
    const int year = monthKey / 100;
    const int month = monthKey - year * 100;
    return QDate::fromString(
        QUBRAmakeDateFormat(QString::number(year) + u'-' + QString::number(month) + QStringLiteral("-01")),
        QStringLiteral("yyyy-MM-dd"));
}

SlipSums MoneyCategorySums::sums(int monthKey) {
    const QDate first = monthStart(monthKey);
    SlipSums s(SlipSumRows::Heads, isMoney);
    // The column order must match enum Column, since receipts and payments total by position. The
    // join gives one row per slip line and has to be there because the category key is read from
    // TBLmeisai.
    s.master(u"TBLcatMoney", u"TBLmeisai.prodU_CODE")
        .rowJoin(u"join TBLmeisai on TBLmeisai.U_U_CODE=TBLhead.U_CODE")
        .masterColumn(C::shown(u"U_CODE", u"DUMMY")
                          .from(u"TBLcatMoney.U_CODE")
                          .whole()
                          .wide(u"0")
                          .aligned(3)
                          .unsorted())
        .masterColumn(C::shown(u"name", u"種別").from(u"TBLcatMoney.name"))
        .measure(money(u"receipts", u"入金", u"100").from(amountOf(isReceipt)))
        .measure(money(u"payments", u"出金", u"100").from(amountOf(isPayment)))
        .period(first, first.addMonths(1))
        .orderBy(u"TBLcatMoney.U_CODE");
    return s;
}

QUBRAresultTable MoneyCategorySums::run(int monthKey, bool* ok) {
    return sums(monthKey).run(ok);
}

const QUBRAquery& MoneyCategorySums::lineQuery() {
    // Built once and shared; the order must match LineColumn.
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").aligned(3).unsorted(),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date(u"MM-dd").wide(u"50").aligned(1),
        C::shown(u"X_Dno", u"No").from(u"TBLhead.X_Dno").wide(u"80"),
        C::shown(u"shortName", u"相手先").from(u"TBLcust.shortName"),
        C::shown(u"prodPrice", u"金額").from(u"TBLmeisai.prodPrice").amount(QUBRAformat::kWhole).wide(u"80"),
    });
    return q;
}

QUBRAstatement MoneyCategorySums::lineStatement(int monthKey, int category, bool receipts) {
    const QDate first = monthStart(monthKey);
    // The left join keeps lines whose slip has no matching customer. The upper bound is the next
    // month's first day and is excluded, so 31 May at 23:59 still counts while 1 June does not.
    // The three values fill the question marks in the order they stand.
    return {QStringLiteral("select ") + lineQuery().selectList() +
                QStringLiteral(" from TBLhead join TBLmeisai on TBLmeisai.U_U_CODE=TBLhead.U_CODE"
                               " left join TBLcust on TBLhead.cust1U_CODE=TBLcust.U_CODE"
                               " where TBLhead.date1>=? and TBLhead.date1<? and ") +
                SlipKindTraits::sqlMatch(u"TBLhead.Dcat", receipts ? isReceipt : isPayment) +
                QStringLiteral(" and TBLmeisai.prodU_CODE=? order by "
                               "TBLhead.date1,TBLhead.X_Dno,TBLmeisai.no,TBLmeisai.U_CODE"),
            {QUBRAformat::date(first, QUBRAformat::kDate),
             QUBRAformat::date(first.addMonths(1), QUBRAformat::kDate), category}};
}

QUBRAresultTable MoneyCategorySums::lines(int monthKey, int category, bool receipts) {
    return lineQuery().run(lineStatement(monthKey, category, receipts));
}
