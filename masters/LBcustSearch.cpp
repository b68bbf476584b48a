/*
 * Looks up partners by search words and an optional category, and either settles on one at once or
 * offers a list to pick from. loadData has select read the records; a single hit returns its
 * U_CODE and leaves the list as it was. Otherwise makeRows turns the records into cell texts,
 * showFound replaces the rows and the result is 0. makeRows goes by the order of the five selected
 * fields, so the two must change together.
 */
#include "masters/LBcustSearch.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "lib/QUBRAtext.h"
#include "masters/LBheadingSort.h"

namespace {
QString shown(const QString& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text));
}
}  // namespace

LBcustSearch::LBcustSearch(QWidget* parent) : LBlookupList(parent) {
    setColumnCount(4);
    setColumnWidths(QStringLiteral("0,200,300,150"));
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this, {false, true, true, true});
    connect(this, &QUBRAlistBox::Open, this, &LBcustSearch::LBcustSearch_Open);
    LBcustSearch_Open();
}

void LBcustSearch::LBcustSearch_Open() {
    const QStringList headings = {QStringLiteral("U_CODE"), QStringLiteral("取引先名"),
                                  QStringLiteral("住所"), QStringLiteral("TEL")};
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
}

QUBRArecordSet LBcustSearch::select(const QString& searchText, int custCat) {
    QString condition;
    // Category 1 keeps partners with URflag, 2 those with SHflag. Another value adds no condition,
    // so with a blank search text the query has no where clause and returns the whole table.
    if (custCat == 1) condition = QStringLiteral("(URflag is true)");
    if (custCat == 2) condition = QStringLiteral("(SHflag is true)");
    QVariantList values;
    if (!QUBRAtrimAll(searchText).isEmpty()) {
        if (!condition.isEmpty()) condition += QStringLiteral(" and ");
        // The words pass through QUBRAmakeSearchStr and are bound as a value rather than joined
        // into the SQL text.
        condition += QStringLiteral("(X_searchStr like ?") + QLatin1String(QUBRAlikeEscape) + u')';
        values << QUBRAlikeContains(QUBRAmakeSearchStr(searchText));
    }
    if (!condition.isEmpty()) condition = QStringLiteral(" where ") + condition;
    return QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE,name,add1,add2,addTel from TBLcust ") +
                                      condition + QStringLiteral(" order by yomikana,name,X_number"),
                                  values);
}

QVector<QStringList> LBcustSearch::makeRows(const QUBRArecordSet& rs) {
    QVector<QStringList> rows;
    rows.reserve(rs.RecordCount());
    const bool localFile = rs.localFile();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        rows.append({QString::number(QUBRAfield(r[0], localFile).IntegerValue()),
                     shown(QUBRAfield(r[1], localFile).UTF8value()),
                     shown(QUBRAfield(r[2], localFile).UTF8value() + QUBRAfield(r[3], localFile).UTF8value()),
                     shown(QUBRAfield(r[4], localFile).UTF8value())});
    }
    return rows;
}

int LBcustSearch::loadData(const QString& searchText, int custCat) {
    const QUBRArecordSet rs = select(searchText, custCat);
    if (rs.RecordCount() == 1) return int(QUBRAfield(rs.row(0)[0], rs.localFile()).IntegerValue());

    showFound(makeRows(rs), {3, 1, 1, 1});
    return 0;
}
