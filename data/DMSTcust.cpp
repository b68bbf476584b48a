/*
 * Normalises a partner record's texts, then derives its number, short name and search text from
 * them. The order matters: the search text takes in the cleaned telephone and the fresh number.
 * Looking up the branch is the one database read.
 */
#include "data/DMSTcust.h"

#include <utility>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

const std::pair<const char*, const char*> kShortNames[] = {
    {"株式会社", "(株)"}, {"有限会社", "(有)"}, {"合資会社", "(資)"}, {"合名会社", "(名)"},
    {"合同会社", "(同)"}, {"社団法人", "(社)"}, {"財団法人", "(財)"}, {"医療法人", "(医)"},
    {"宗教法人", "(宗)"}, {"NPO法人", "(N)"},   {"学校法人", "(学)"}, {"公益法人", "(益)"},
    {"農業法人", "(農)"}, {"労働組合", "(労)"}, {"協同組合", "(協)"}, {"協業組合", "(業)"},
    {"出張所", "(出)"},   {"営業所", "(営)"},
};

QString compact(const QString& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text));
}

QString phoneNumber(const QString& text) {
    QString out = QUBRAzenToHan(text);
    out.replace(QStringLiteral("ー"), QStringLiteral("-"));
    return QUBRAtrimAll(out);
}

}  // namespace

void DMSTcust::makeCorrectData() {
    name = QUBRAzenToHan(name).trimmed();
    yomikana = QUBRAzenToHan(yomikana).trimmed();
    addzip1 = compact(addzip1);
    addzip2 = compact(addzip2);
    add1 = compact(add1);
    add2 = compact(add2);
    add3 = compact(add3);
    addTel = phoneNumber(addTel);
    addFax = phoneNumber(addFax);

    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select no from TBLshiten where U_CODE=?"), {shitenU_CODE});
    // No matching row, or more than one, counts as branch 0, giving the prefix "00".
    const qint64 branchNo = rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : 0;
    // Branch 7 with NoInShiten 123 gives "070000000123".
    X_number = (QStringLiteral("000") + QString::number(branchNo)).right(2) +
               (QStringLiteral("0000000000") + QString::number(NoInShiten)).right(10);

    // A short name already entered is kept; one of spaces alone counts as blank.
    if (QUBRAtrimAll(shortName).isEmpty()) shortName = makeShortName(name);
    X_searchStr = QUBRAmakeSearchStr(name + u'/' + yomikana + u'/' + X_number + u'/' + addTel);
}

// Replaces the words wherever they stand: "株式会社東京営業所" becomes "(株)東京(営)".
QString DMSTcust::makeShortName(const QString& name) const {
    QString out = name;
    for (const auto& [word, mark] : kShortNames)
        out.replace(QString::fromUtf8(word), QString::fromUtf8(mark));
    return QUBRAtrimAll(out);
}
