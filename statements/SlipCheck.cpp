/*
 * Looks for one slip whose header total contradicts its lines and, if there is one, holds up the
 * print. CheckDenpyo() runs find(), shows message() in a dialog, opens the slip and then calls the
 * caller's close function; its true result means stop.
 */
#include "statements/SlipCheck.h"

#include "data/SlipKindTraits.h"
#include "lib/AppContext.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialog.h"
#include "statements/StatementPeriod.h"

QList<SlipKind> SlipCheck::statementKinds(bool salesSide) {
    const SlipPartnerSide side = salesSide ? SlipPartnerSide::Customer : SlipPartnerSide::Supplier;
    // Kinds with no ledger figure are left out, so a disagreement in such a slip does not stop a
    // print.
    return SlipKindTraits::kindsWhere(
        [side](const SlipKindTraits& t) { return t.side == side && t.ledger != SlipLedgerFigure::None; });
}

std::optional<SlipCheck::Found> SlipCheck::find(qint32 custU_CODE, qint32 targetYM, bool salesSide) {
    const StatementPeriod period = StatementPeriod::of(targetYM);
    // Both ends are inclusive and are bound twice, first for date2 and then for date1; one of the
    // two dates in the month is enough. A header of 1,000 with lines of 600 and 300 is found, with
    // 600 and 400 it is not.
    const QString from = period.start(), to = period.end();
    // One row per header, so nothing is grouped; a header without lines sums to 0, and
    // a difference of a fraction of a yen counts, a binary rounding artefact does not.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE,Dcat,X_Dno from TBLhead where ") +
            SlipKindTraits::sqlMatch(u"Dcat", statementKinds(salesSide)) +
            QStringLiteral(
                " and (cust1U_CODE=?) and (((date2>=?) and (date2<=?)) or ((date1>=?) and (date1<=?)))"
                " and (abs(price1-coalesce((select sum(prodPrice) from TBLmeisai"
                " where TBLmeisai.U_U_CODE=TBLhead.U_CODE),0))>0.000001)"
                " order by date1,U_CODE limit 1"),
        {custU_CODE, from, to, from, to});
    if (rs.RecordCount() < 1) return std::nullopt;
    // Counts columns from 1, so f(1), f(2) and f(3) have to follow the select list: U_CODE, Dcat,
    // X_Dno.
    const auto f = [&](int c) { return QUBRAfield(rs.row(0)[c - 1], rs.localFile()); };
    return Found{qint32(f(1).IntegerValue()), SlipKind(f(2).IntegerValue()), f(3).UTF8value()};
}

QString SlipCheck::message(const Found& found) {
    return QString::fromUtf8(SlipKindTraits::of(found.kind).word) + QStringLiteral("伝票 No.") + found.X_Dno +
           QStringLiteral(" に異常があります。調査してください");
}

bool SlipCheck::CheckDenpyo(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                            const std::function<void()>& closeWindow) {
    const std::optional<Found> found = find(custU_CODE, targetYM, salesSide);
    if (!found) return false;
    QUBRAdialog::shared().mainLoop(QStringLiteral("伝票異常"), message(*found), QStringLiteral("伝票を開く"),
                                   QString(), QString());
    // The slip opens before the statement window is asked to close. closeWindow may be empty, in
    // which case the print still stops.
    App().WINdenpyoOpen(int(found->kind), found->U_CODE);
    if (closeWindow) closeWindow();
    return true;
}
