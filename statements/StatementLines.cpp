/*
 * Reads a period's slip lines with a single select and copies each row by column position into a
 * Stored record, leaving all formatting to the caller. SlipCheck supplies both the date bounds and
 * the slip kinds.
 */
#include "statements/StatementLines.h"

#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "statements/SlipCheck.h"

QVector<StatementPrintData::Stored> StatementLines::read(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                                                         bool closingDayBasis) {
    const auto [from, to] = SlipCheck::period(targetYM);
    const QString date = closingDayBasis ? QStringLiteral("TBLhead.date2") : QStringLiteral("TBLhead.date1");
    // The inner join drops a line that has no header, while the left join keeps a line whose unit
    // has no row in TBLunit. Only the date column and the kind condition are spliced into the
    // text; the code and both bounds are bound in the order of the question marks.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select TBLhead.Dcat,TBLhead.date1,TBLhead.X_Dno,TBLhead.DnoFree,TBLhead.taxRise,"
            "TBLhead.price2,TBLmeisai.prodName,TBLmeisai.prodTanka,TBLmeisai.prodCount,TBLunit.name,"
            "TBLmeisai.prodPrice,TBLmeisai.prodTax,TBLmeisai.FLGlastMeisai,TBLmeisai.prodMemo"
            " from TBLmeisai inner join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE"
            " left join TBLunit on TBLunit.U_CODE=TBLmeisai.prodUnit"
            " where (TBLmeisai.custU_CODE=?) and (") +
            date + QStringLiteral(">=?) and (") + date + QStringLiteral("<=?) and ") +
            SlipKindTraits::sqlMatch(u"TBLhead.Dcat", SlipCheck::statementKinds(salesSide)) +
            QStringLiteral(
                " order by TBLhead.date1,TBLhead.X_Dno,TBLhead.U_CODE,TBLmeisai.no,TBLmeisai.U_CODE"),
        {custU_CODE, from, to});
    QVector<StatementPrintData::Stored> lines;
    lines.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        // Takes the position in the select list counted from 1, so f(1) is Dcat and f(14) is
        // prodMemo. A column inserted into the select shifts every number after it.
        const auto f = [&](int c) { return QUBRAfield(rs.row(i)[c - 1], rs.localFile()); };
        StatementPrintData::Stored s;
        s.Dcat = qint32(f(1).IntegerValue());
        // The pattern includes the time, so a text without one would give an invalid date.
        s.date1 = QDateTime::fromString(f(2).DateXvalue(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        s.X_Dno = f(3).UTF8value();
        s.DnoFree = f(4).UTF8value();
        s.taxRise = qint32(f(5).IntegerValue());
        s.price2 = f(6).DoubleValue();
        s.prodName = f(7).UTF8value();
        s.prodTanka = f(8).DoubleValue();
        s.prodCount = f(9).DoubleValue();
        s.unitName = f(10).UTF8value();
        s.prodPrice = f(11).DoubleValue();
        s.prodTax = f(12).DoubleValue();
        s.FLGlastMeisai = f(13).BooleanValue();
        s.prodMemo = f(14).UTF8value();
        lines.append(s);
    }
    return lines;
}
