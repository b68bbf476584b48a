/*
 * Normalises a product record in memory. Each step uses the one before it: the folded name fills a
 * blank short name, and the search text comes last because it joins the folded fields with the
 * fresh X_shortProdNum.
 */
#include "data/DMSTprod.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

// The last `digits` characters of zeros followed by the number: longer numbers lose their front.
QString lastDigits(qint64 number, int digits) {
    // 7 with two digits becomes "007", then "07"; 123 becomes "23".
    return (QString(digits, u'0') + QString::number(number)).right(digits);
}

}  // namespace

void DMSTprod::makeCorrectData() {
    Name = QUBRAzenToHan(Name).trimmed();
    QString model = QUBRAzenToHan(kataban);
    model.replace(QStringLiteral("ー"), QStringLiteral("-"));
    kataban = QUBRAtrimAll(model);
    yomikana = QUBRAtrimAll(QUBRAzenToHan(yomikana));

    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select no from TBLcatProd where U_CODE=?"), {PcatU_CODE});
    // A PcatU_CODE without a row takes the other branch, where the long number has no category
    // prefix (10 digits, not 12).
    if (rs.RecordCount() == 1) {
        const QString category = lastDigits(rs.IdxField(1).IntegerValue(), 2);
        X_longProdNum = category + lastDigits(NoInPCAT, 10);
        X_shortProdNum = category + u'-' + lastDigits(NoInPCAT, 5);
    } else {
        X_longProdNum = lastDigits(NoInPCAT, 10);
        X_shortProdNum = QStringLiteral("00-") + lastDigits(NoInPCAT, 5);
    }

    if (QUBRAtrimAll(shortName).isEmpty()) shortName = QUBRAtrimAll(QUBRAzenToHan(Name));
    X_searchStr = QUBRAmakeSearchStr(Name + u'/' + kataban + u'/' + yomikana + u'/' + X_shortProdNum);
}
