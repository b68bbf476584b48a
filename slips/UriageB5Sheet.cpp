#include "slips/UriageB5Sheet.h"

#include <QDate>

#include "data/TableObjects.h"
#include "data/MSTcust.h"
#include "data/MSTunit.h"
#include "data/SlipKindTraits.h"
#include "ledger/LedgerFreshness.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/SlipPrintData.h"

UriageB5Sheet::Period UriageB5Sheet::periodOf(const QString& billingDate) {
    Period p;
    if (QUBRAisBlank(billingDate) || !QUBRAcheckDateFormat(billingDate)) return p;
    const QDate d = QDate::fromString(QUBRAmakeDateFormat(billingDate), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return p;
    const QDate first(d.year(), d.month(), 1);
    p.year = d.year();
    p.month = d.month();
    p.daysInMonth = d.daysInMonth();
    p.start = first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    p.end =
        first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    return p;
}

QString UriageB5Sheet::closingText(const Period& p, int closingDay) {
    const int day = closingDay >= 28 ? p.daysInMonth : closingDay;
    return QString::number(p.year) + u'年' + QString::number(p.month) + u'月' + QString::number(day) +
           QStringLiteral("日締切分");
}

MSTmotoK::BalanceLine UriageB5Sheet::balanceOf(qint32 custU_CODE, int ledgerMonth) {
    return MSTmotoK::balanceLine(custU_CODE, ledgerMonth, true, true);
}

bool UriageB5Sheet::load(qint32 custU_CODE, const QString& billingDate, bool withReceipts) {
    TableObjects& app = Tables();
    period = periodOf(billingDate);
    if (period.start.isEmpty()) {
        QUBRAprintJob::errorNotice(QStringLiteral("請求日が正しくありません"));
        return false;
    }
    app.MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {custU_CODE});
    // Exactly one row, read right away: a search that found nothing leaves no earlier customer here.
    if (custU_CODE < 1 || app.MSTcust->recordCount != 1) {
        QUBRAprintJob::errorNotice(QStringLiteral("請求先の顧客データが見つかりません"));
        return false;
    }
    cust = app.MSTcust->dat[0];
    // The print button has just saved the slip, which marks the customer: the ledger is
    // brought up to date first, so the balance box includes the slip. Only the invoice
    // sheet has the box.
    // A customer held by another pass is not waited for (the window would freeze): the
    // sheet is refused until its balance is final.
    if (withReceipts) {
        QUBRAresult failure;
        if (!LedgerFreshness::bringUp(LedgerFreshness::Side::Accounts, {custU_CODE}, 50, &failure)
                 .isEmpty()) {
            QUBRAprintJob::errorNotice(LedgerFreshness::refusal(LedgerFreshness::Side::Accounts,
                                                                LedgerFreshness::Use::Print, failure));
            return false;
        }
        balance = balanceOf(custU_CODE, period.ledgerMonth());
    }

    // The line's own customer and its slip's billing date place it on the sheet; the
    // where clause on TBLhead drops lines without a header, so the join can be inner.
    const QString ofMonth =
        QStringLiteral(
            "from TBLmeisai inner join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE where "
            "(TBLmeisai.custU_CODE=?) and (TBLhead.date2>=?) and (TBLhead.date2<=?) and ") +
        SlipKindTraits::sqlLedger(u"TBLhead.Dcat", SlipPartnerSide::Customer,
                                  withReceipts ? SlipLedgerFigure::None : SlipLedgerFigure::Goods);
    const QVariantList values{custU_CODE, period.start, period.end};
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select TBLhead.date1,TBLhead.X_Dno,TBLhead.DnoFree,TBLmeisai.prodName,"
                       "TBLmeisai.prodTanka,TBLmeisai.prodCount,TBLmeisai.prodUnit,TBLmeisai.prodPrice,"
                       "TBLmeisai.prodTax,TBLhead.Dcat,TBLhead.taxRise,TBLhead.price2,"
                       "TBLmeisai.FLGlastMeisai,TBLmeisai.U_CODE ") +
            ofMonth +
            QStringLiteral(
                " order by TBLhead.date1,TBLhead.X_Dno,TBLhead.U_CODE,TBLmeisai.no,TBLmeisai.U_CODE"),
        values);
    const QHash<qint32, QString> processes =
        SlipPrintData::processRowsOn()
            ? SlipPrintData::processesOf(
                  QStringLiteral("U_U_CODE in (select TBLmeisai.U_CODE ") + ofMonth + u')', values)
            : QHash<qint32, QString>();
    lines.clear();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto f = [&](int c) { return QUBRAfield(rs.row(i)[c - 1], rs.localFile()); };
        Line l;
        l.date1 = f(1).DateXvalue();
        l.X_Dno = f(2).UTF8value();
        l.DnoFree = f(3).UTF8value();
        l.prodName = f(4).UTF8value();
        l.prodTanka = f(5).CurrencyValue();
        l.prodCount = f(6).CurrencyValue();
        l.prodUnit = qint32(f(7).IntegerValue());
        l.prodPrice = f(8).CurrencyValue();
        l.prodTax = f(9).CurrencyValue();
        l.Dcat = qint32(f(10).IntegerValue());
        l.taxRise = qint32(f(11).IntegerValue());
        l.price2 = f(12).CurrencyValue();
        l.FLGlastMeisai = f(13).BooleanValue();
        l.U_CODE = qint32(f(14).IntegerValue());
        l.hasProcesses = processes.contains(l.U_CODE);
        l.processes = processes.value(l.U_CODE);
        lines.append(l);
    }
    const DMSTdefParm settings = app.MSTdefParam ? app.MSTdefParam->dat.value(0) : DMSTdefParm{};
    ownAddress = settings.printGadd;
    bank = settings.printGbank;
    unitNames = app.MSTunit->LIBnames();
    return true;
}
