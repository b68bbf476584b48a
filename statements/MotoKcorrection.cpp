#include "statements/MotoKcorrection.h"

#include "data/MSTcust.h"
#include "data/MSTmotoK.h"
#include "lib/AppContext.h"
#include "lib/LedgerJobs.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

namespace {

struct Members {
    bool DMSTmotoK::*flag;
    QUBRAcurrency DMSTmotoK::*amount;
};

Members members(MotoKgroup g) {
    if (g.salesSide)
        return g.closingDayBasis ? Members{&DMSTmotoK::UD02FLGbeforeRepair, &DMSTmotoK::UD02beforeRepair}
                                 : Members{&DMSTmotoK::UM02FLGbeforeRepair, &DMSTmotoK::UM02beforeRepair};
    return g.closingDayBasis ? Members{&DMSTmotoK::SD02FLGbeforeRepair, &DMSTmotoK::SD02beforeRepair}
                             : Members{&DMSTmotoK::SM02FLGbeforeRepair, &DMSTmotoK::SM02beforeRepair};
}

}  // namespace

QString MotoKcorrection::refusalWord() {
    return QUBRAformat::pastRangeWord(QStringLiteral("訂正額"), -QUBRAcurrency::kLargestWhole,
                                      QUBRAcurrency::kLargestWhole);
}

bool MotoKcorrection::withdraws(std::optional<qint64> entered, QUBRAcurrency carried) {
    return !entered || QUBRAcurrency::fromWhole(*entered) == carried;
}

QUBRAresult MotoKcorrection::write(qint32 ledgerU_CODE, qint32 custU_CODE, int monthKey, MotoKgroup group,
                                   std::optional<qint64> entered, QUBRAcurrency carried) {
    // Cut to the range it would store a figure the user did not type.
    if (entered && !QUBRAcurrency::holdsWhole(*entered)) return QUBRArefusal(refusalWord());
    const Members m = members(group);
    DMSTmotoK rec;
    rec.U_CODE = ledgerU_CODE;
    const bool off = withdraws(entered, carried);
    rec.*m.flag = !off;
    rec.*m.amount = off ? QUBRAcurrency() : QUBRAcurrency::fromWhole(*entered);
    QUBRAresult r = MSTmotoK().updateRecord(rec, {m.flag, m.amount});
    // The counterpart is marked even after a failed write, so its ledger is rebuilt
    // from what is stored.
    const QString firstDay = QStringLiteral("%1-%2-01")
                                 .arg(monthKey / 100, 4, 10, QChar(u'0'))
                                 .arg(monthKey % 100, 2, 10, QChar(u'0'));
    r &= MSTcust().LIBsetUpdateDate(custU_CODE, firstDay);
    if (LedgerJobs* jobs = App().ledgerJobs()) jobs->THREADstart();
    return r;
}
