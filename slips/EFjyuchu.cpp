#include "slips/EFjyuchu.h"

#include "lib/QUBRAdb.h"
#include "slips/WsearchJyuchu.h"

// The order field arms its search on light yellow.
EFjyuchu::EFjyuchu(QWidget* parent) : EFcodeSearch(parent, QColor(0xFF, 0xFF, 0xEE), true) {}

QString EFjyuchu::shownText(const QString& cust1Name, const QString& kenmei, const QString& memo) {
    return u'(' + cust1Name + u')' + kenmei + u' ' + memo;
}

int EFjyuchu::runSearch(const QString& searchStr) {
    WsearchJyuchu dialog;
    return dialog.mainLoop(searchStr);
}

bool EFjyuchu::readShown(int code, QString* shown) {
    MSThead_.searchDataP(QStringLiteral("cust1Name,kenmei,memo"), QStringLiteral("where U_CODE=?"), {code});
    if (MSThead_.recordCount != 1) return false;
    const DMSThead& h = MSThead_.dat[0];
    *shown = shownText(h.cust1Name, h.kenmei, h.memo);
    return true;
}

void EFjyuchu::setJyuchuData(int code) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select cust1Name,kenmei,memo from TBLhead where U_CODE=?"), {code});
    QString shown;
    if (rs.RecordCount() == 1)
        shown = shownText(rs.IdxField(1).UTF8value(), rs.IdxField(2).UTF8value(), rs.IdxField(3).UTF8value());
    else
        code = 0;
    showCode(code, shown);
}
