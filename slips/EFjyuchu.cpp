#include "slips/EFjyuchu.h"

#include <QPalette>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "slips/WsearchJyuchu.h"

namespace {
const QColor kSearching(0xFF, 0xFF, 0xEE);
const QColor kSet(0xFF, 0xFF, 0xFF);
const QColor kError(0xFF, 0xEE, 0xEE);
}  // namespace

EFjyuchu::EFjyuchu(QWidget* parent) : EFbase(parent) {}

QString EFjyuchu::shownText(const QString& cust1Name, const QString& kenmei, const QString& memo) {
    return u'(' + cust1Name + u')' + kenmei + u' ' + memo;
}

void EFjyuchu::paint(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void EFjyuchu::Event_Open() {
    setText(QString());
    jyuchuU_CODE = 0;
    FLGsearchEnable = true;
    FLGneedWait = false;
    emit open();
}

bool EFjyuchu::Event_KeyDown(const QString& key) {
    if (key != QString(QChar(13)) && key != QString(QChar(3))) {
        keyDown(key);
        return false;
    }
    if (!FLGsearchEnable) {
        keyDown(key);
        return true;
    }
    int n = 0;
    {
        WsearchJyuchu dialog;
        n = dialog.mainLoop(QUBRAmakeSearchStr(text()));
    }
    if (n < 1) {
        setFocus();
        return true;
    }
    jyuchuU_CODE = n;
    MSThead_.searchDataP(QStringLiteral("cust1Name,kenmei,memo"), QStringLiteral("where U_CODE=?"), {n});
    FLGsearchEnable = false;
    if (MSThead_.recordCount == 1) {
        const DMSThead& h = MSThead_.dat[0];
        setText(shownText(h.cust1Name, h.kenmei, h.memo));
        paint(kSet);
    } else {
        setText(QStringLiteral("※　検索異常　※"));
        paint(kError);
    }
    emit changeJyuchuU_CODE();
    if (!FLGneedWait) keyDown(key);
    setCursorPosition(int(text().size()));
    return true;
}

void EFjyuchu::Event_TextChange() {
    if (text().isEmpty()) {
        FLGsearchEnable = true;
        jyuchuU_CODE = 0;
        emit changeJyuchuU_CODE();
    }
    paint(FLGsearchEnable ? kSearching : kSet);
}

void EFjyuchu::setJyuchuData(int code) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select cust1Name,kenmei,memo from TBLhead where U_CODE=?"), {code});
    QString shown;
    if (rs.RecordCount() == 1)
        shown = shownText(rs.IdxField(1).UTF8value(), rs.IdxField(2).UTF8value(), rs.IdxField(3).UTF8value());
    else
        code = 0;
    setText(shown);
    jyuchuU_CODE = code;
    FLGsearchEnable = code == 0;
    paint(FLGsearchEnable ? kSearching : kSet);
    emit changeJyuchuU_CODE();
}
