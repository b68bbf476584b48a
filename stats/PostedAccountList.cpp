/*
 * Lists the slips not yet marked as posted to accounting, and reads or sets that mark for a single
 * slip. The same `posting` test limits the select and the kind text, so both agree on which kinds
 * take part. setPosted writes to the database and leaves a table already read as it was; a new run
 * is needed to see the change.
 */
#include "stats/PostedAccountList.h"

#include "data/MSThead.h"
#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "data/TableObjects.h"

namespace {

using C = QUBRAcolumn;

// The slips that are posted to accounting at all.
bool posting(const SlipKindTraits& t) {
    return t.kind == SlipKind::Sale || t.kind == SlipKind::Receipt || t.kind == SlipKind::Purchase ||
           t.kind == SlipKind::Payment;
}

}  // namespace

QUBRAquery PostedAccountList::query() {
    // The 済 column has no source: the statement selects only slips whose mark is not set.
    return QUBRAquery({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLhead.U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"kind", u"区分")
            .wide(u"60")
            .tagged({QStringLiteral("Dcat")})
            .computed(
                [](const QUBRAresultRow& row) -> QVariant { return kindText(row.value(KindCode).toInt()); }),
        C::shown(u"date1", u"日付").from(u"TBLhead.date1").date(u"yyyy-MM-dd").wide(u"100").aligned(1),
        C::shown(u"X_Dno", u"伝票No").from(u"TBLhead.X_Dno").wide(u"100"),
        C::shown(u"cust1Name", u"取引先").from(u"TBLhead.cust1Name"),
        C::shown(u"posted", u"済").flag().wide(u"40").aligned(2),
        C::carried(u"Dcat").from(u"TBLhead.Dcat").whole(),
    });
}

QUBRAstatement PostedAccountList::statement() {
    // A mark that was never set is null and counts as not posted.
    return {QStringLiteral("select ") + query().selectList() +
            QStringLiteral(" from TBLhead where ((TBLhead.FLGpostedAccount is null) or "
                           "(TBLhead.FLGpostedAccount is false)) and ") +
            SlipKindTraits::sqlMatch(u"TBLhead.Dcat", posting) +
            QStringLiteral(" order by TBLhead.Dcat,TBLhead.date1 DESC")};
}

QUBRAresultTable PostedAccountList::run(bool* ok) {
    const QUBRArecordSet rs = statement().select();
    // Tells a failed select from a list that is simply empty.
    if (ok) *ok = rs.ok();
    return query().read(rs);
}

QString PostedAccountList::kindText(int dcat) {
    // A known kind that is not posted gets the fallback text too, just like an unknown code.
    for (SlipKind k : kAllSlipKinds)
        if (storedValue(k) == dcat && posting(SlipKindTraits::of(k)))
            return QString::fromUtf8(SlipKindTraits::of(k).word);
    return QStringLiteral("×異常×");
}

QUBRAresult PostedAccountList::setPosted(int slipCode, bool posted) {
    return Tables().MSThead->updateColumn(slipCode, QStringLiteral("FLGpostedAccount"), posted);
}

std::optional<bool> PostedAccountList::posted(int slipCode) {
    return Tables().MSThead->flagOf(QStringLiteral("FLGpostedAccount"), slipCode);
}
