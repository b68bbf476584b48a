/*
 * Turns the customer editor's form into a TBLcust row and back, and does the inserts, updates and
 * deletes on that table. Both kinds of save go through fillRowInBranch(): fillRow() checks the
 * typed balances and normalises the texts, then the staff member's branch is looked up. saveNew()
 * goes on to number the row under a lock, while saveEdit() updates a fixed set of columns. An
 * insert whose outcome is unknown hands back its key, which saveNewOnce() settles before it writes
 * again. Nothing is remembered here between calls; the caller holds the loaded row and the
 * unsettled key.
 */
#include "masters/CustStore.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/MSTcust.h"
#include "data/MSTshiten.h"
#include "data/MSTstaff.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

namespace {

// The update date that marks opening balances as changed: the monthly totals start over.
QDateTime firstMonthMark() {
    return QDateTime::fromString(QStringLiteral("1902-01-01 00:00:00"),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Strips the two ends only, which suits names, addresses and the memo, where spaces between words
// matter.
QString plainText(const QString& text) {
    return QUBRAzenToHan(text).trimmed();
}

QString compactText(const QString& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text));
}

QString phoneText(QString text) {
    // The long vowel mark typed in place of a hyphen is replaced before the width conversion sees
    // it, so the number is stored with "-".
    text.replace(QStringLiteral("ー"), QStringLiteral("-"));
    return QUBRAtrimAll(QUBRAzenToHan(text));
}

// No range is checked here: a typed 31 is stored as 31, and CustListQuery shows any day past 28 as
// 末.
qint32 dayOf(const QString& text) {
    return qint32(QUBRAval(QUBRAzenToHan(text)));
}

QString amountText(qint32 amount) {
    return QUBRAformat::number(QUBRAcurrency::fromWhole(amount), u"###,###,###0;-###,###,##0");
}

QDateTime memorialDateOf(const QString& text) {
    // 1900-01-01 stands for "no memorial day". formOf() shows only years after 1900, so an empty
    // or malformed entry comes back as an empty field.
    if (QUBRAtrimAll(text).isEmpty() || !QUBRAcheckDateFormat(text)) return QDate(1900, 1, 1).startOfDay();
    return QDate::fromString(QUBRAmakeDateFormat(text), QStringLiteral("yyyy-MM-dd")).startOfDay();
}

// The branch of the staff member: its code and number, 0 and 0 without one.
void branchOf(int staff, qint32& shitenU_CODE, qint32& branchNo) {
    shitenU_CODE = 0;
    branchNo = 0;
    MSTstaff staffTable;
    staffTable.searchDataP(QStringLiteral("shitenU_CODE"), QStringLiteral("where U_CODE=?"), {staff});
    // Without exactly one matching staff row both results stay 0. A staff member whose branch row
    // is not found keeps the branch code, with 0 as its number.
    if (staffTable.recordCount != 1) return;
    shitenU_CODE = staffTable.dat[0].shitenU_CODE;
    MSTshiten branches;
    branches.searchDataP(QStringLiteral("no"), QStringLiteral("where U_CODE=?"), {shitenU_CODE});
    if (branches.recordCount == 1) branchNo = branches.dat[0].No;
}

// The columns an edit writes: every one the editor shows, the branch and the search key.
const MSTfields<DMSTcust> kEdited = {
    &DMSTcust::memorialDate,  &DMSTcust::addzip1,       &DMSTcust::addzip2,        &DMSTcust::add1,
    &DMSTcust::add2,          &DMSTcust::add3,          &DMSTcust::addFax,         &DMSTcust::addTel,
    &DMSTcust::FLGcompany,    &DMSTcust::FLGdmNG,       &DMSTcust::name,           &DMSTcust::yomikana,
    &DMSTcust::shortName,     &DMSTcust::tantoName,     &DMSTcust::tantoYakusyoku, &DMSTcust::memo,
    &DMSTcust::staffU_CODE,   &DMSTcust::shitenU_CODE,  &DMSTcust::SHflag,         &DMSTcust::SHlimitDay,
    &DMSTcust::SHpayMonth,    &DMSTcust::SHpayDay,      &DMSTcust::SHstartMoney1,  &DMSTcust::SHstartMoney2,
    &DMSTcust::SHtaxCalc,     &DMSTcust::SHtaxRise,     &DMSTcust::URflag,         &DMSTcust::URflgPrintBill,
    &DMSTcust::URlimitDay,    &DMSTcust::URincomeMonth, &DMSTcust::URincomeDay,    &DMSTcust::URstartMoney1,
    &DMSTcust::URstartMoney2, &DMSTcust::URtaxCalc,     &DMSTcust::URtaxRise,      &DMSTcust::URpricePat,
    &DMSTcust::URpriceRatio,  &DMSTcust::X_searchStr};

}  // namespace

CustEditForm CustStore::defaults(const DMSTdefParm& s) {
    // What is not set here keeps the form's own initial values: the purchase side is off and the
    // opening balances are empty. The ratio of 100 percent is stored by ratioOf() as 1.0.
    CustEditForm f;
    f.company = s.UcustCat;
    f.urFlag = true;
    f.urLimitDay = QString::number(s.UlimitDay);
    f.urIncomeMonth = s.UincomeMonth;
    f.urIncomeDay = QString::number(s.UincomeDay);
    f.urTaxRise = s.Utax1;
    f.urTaxCalc = s.Utax2;
    f.pricePat = s.UuseFixPrice ? 1 : 0;
    f.priceRatio = QStringLiteral("100");
    f.shLimitDay = QString::number(s.SlimitDay);
    f.shPayMonth = s.SpayMonth;
    f.shPayDay = QString::number(s.SpayDay);
    f.shTaxRise = s.Stax1;
    f.shTaxCalc = s.Stax2;
    return f;
}

CustEditForm CustStore::formOf(const DMSTcust& r) {
    CustEditForm f;
    f.name = r.name;
    f.yomikana = r.yomikana;
    f.staff = r.staffU_CODE;
    f.company = r.FLGcompany;
    f.addzip1 = r.addzip1;
    f.addzip2 = r.addzip2;
    f.add1 = r.add1;
    f.add2 = r.add2;
    f.add3 = r.add3;
    f.tel = r.addTel;
    f.fax = r.addFax;
    f.tantoName = r.tantoName;
    f.tantoYaku = r.tantoYakusyoku;
    f.shortName = r.shortName;
    f.urFlag = r.URflag;
    f.urLimitDay = QString::number(r.URlimitDay);
    f.urIncomeMonth = r.URincomeMonth;
    f.urIncomeDay = QString::number(r.URincomeDay);
    f.urTaxRise = r.URtaxRise;
    f.urTaxCalc = r.URtaxCalc;
    f.urStartMoney1 = amountText(r.URstartMoney1);
    f.urStartMoney2 = amountText(r.URstartMoney2);
    f.noBill = r.URflgPrintBill;
    f.shFlag = r.SHflag;
    f.shLimitDay = QString::number(r.SHlimitDay);
    f.shPayMonth = r.SHpayMonth;
    f.shPayDay = QString::number(r.SHpayDay);
    f.shTaxRise = r.SHtaxRise;
    f.shTaxCalc = r.SHtaxCalc;
    f.shStartMoney1 = amountText(r.SHstartMoney1);
    f.shStartMoney2 = amountText(r.SHstartMoney2);
    // A stored pattern other than 0 or 2 is shown as 1, the list price, so the editor always has a
    // valid choice to display.
    f.pricePat = r.URpricePat == 0 || r.URpricePat == 2 ? r.URpricePat : 1;
    f.priceRatio = ratioPercent(r.URpriceRatio);
    // Leaves the field empty for the 1900-01-01 that memorialDateOf() stores for "none", and for
    // an invalid date.
    if (r.memorialDate.isValid() && r.memorialDate.date().year() > 1900)
        f.memorialDay = r.memorialDate.date().toString(QStringLiteral("yyyy-MM-dd"));
    f.noDM = r.FLGdmNG;
    f.memo = r.memo;
    return f;
}

QUBRAresult CustStore::fillRow(const CustEditForm& f, DMSTcust& r) {
    // All four balances are converted before the first column is written, so a refusal leaves the
    // row as it was passed in, and the dereferences further down always have a value. The key, the
    // branch, the numbering, the search key and the update date are left to the callers.
    const std::optional<qint32> ur1 = amountOf(f.urStartMoney1), ur2 = amountOf(f.urStartMoney2);
    const std::optional<qint32> sh1 = amountOf(f.shStartMoney1), sh2 = amountOf(f.shStartMoney2);
    if (!ur1 || !ur2 || !sh1 || !sh2) return QUBRArefusal(balanceRefusal());
    r.memorialDate = memorialDateOf(f.memorialDay);
    r.addzip1 = compactText(f.addzip1);
    r.addzip2 = compactText(f.addzip2);
    r.add1 = plainText(f.add1);
    r.add2 = plainText(f.add2);
    r.add3 = plainText(f.add3);
    r.addFax = phoneText(f.fax);
    r.addTel = phoneText(f.tel);
    r.FLGcompany = f.company;
    r.FLGdmNG = f.noDM;
    r.name = plainText(f.name);
    r.yomikana = plainText(f.yomikana);
    r.shortName = plainText(f.shortName);
    r.tantoName = plainText(f.tantoName);
    r.tantoYakusyoku = plainText(f.tantoYaku);
    r.memo = plainText(f.memo);
    r.staffU_CODE = f.staff;
    r.SHflag = f.shFlag;
    r.SHlimitDay = dayOf(f.shLimitDay);
    r.SHpayMonth = f.shPayMonth;
    r.SHpayDay = dayOf(f.shPayDay);
    r.SHstartMoney1 = *sh1;
    r.SHstartMoney2 = *sh2;
    r.SHtaxCalc = f.shTaxCalc;
    r.SHtaxRise = f.shTaxRise;
    r.URflag = f.urFlag;
    r.URflgPrintBill = f.noBill;
    r.URlimitDay = dayOf(f.urLimitDay);
    r.URincomeMonth = f.urIncomeMonth;
    r.URincomeDay = dayOf(f.urIncomeDay);
    r.URstartMoney1 = *ur1;
    r.URstartMoney2 = *ur2;
    r.URtaxCalc = f.urTaxCalc;
    r.URtaxRise = f.urTaxRise;
    r.URpricePat = f.pricePat;
    r.URpriceRatio = ratioOf(f.priceRatio);
    return {};
}

QUBRAresult CustStore::fillRowInBranch(const CustEditForm& form, DMSTcust& row, qint32& branchNo) {
    if (const QUBRAresult filled = fillRow(form, row); filled.failed()) return filled;
    // The branch is taken afresh from the form's staff member at each save, so changing the staff
    // member of a stored customer moves it to the other branch while its number stays.
    branchOf(form.staff, row.shitenU_CODE, branchNo);
    return {};
}

QString CustStore::ratioPercent(double ratio) {
    // Read back to the thousandths it was saved with, so 0.29 gives 29 and not 28.
    const qint64 thousandths = std::llround(ratio * 1000.0);
    // Drops tenths of a percent, rounding down below zero as well: 0.295 is 295 thousandths and
    // gives 29, while -0.295 gives -30.
    const qint64 percent = thousandths >= 0 ? thousandths / 10 : -((-thousandths + 9) / 10);
    return QString::number(percent);
}

double CustStore::ratioOf(const QString& percent) {
    // Percent in ten-thousandths divided by 100 and kept to three decimals: thousandths of the ratio.
    const qint64 units = QUBRAcurrency::fromText(QUBRAnumStringToString(QUBRAzenToHan(percent))).units();
    // Rounds halves away from zero; the negative case is mirrored because integer division cuts
    // towards zero. "29" is 290000 units and gives 290, so 0.29; "33.35" is 333500 units and gives
    // 334, so 0.334.
    const qint64 thousandths = units >= 0 ? (units + 500) / 1000 : -((-units + 500) / 1000);
    return double(thousandths) / 1000.0;
}

std::optional<qint32> CustStore::amountOf(const QString& text) {
    const QUBRAcurrency typed = QUBRAcurrency::fromText(QUBRAnumStringToString(QUBRAzenToHan(text)));
    // Asked before rounding, since a number past the currency type's own range has no whole yen
    // value to compare with the column's limits.
    if (typed.pastRange()) return std::nullopt;
    const qint64 yen = typed.roundedWhole();
    // 2147483647 still fits; 2147483648 gives nullopt and is not wrapped to a negative balance.
    if (yen < std::numeric_limits<qint32>::min() || yen > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(yen);
}

QString CustEditForm::*const CustStore::kBalances[4] = {
    &CustEditForm::urStartMoney1, &CustEditForm::urStartMoney2, &CustEditForm::shStartMoney1,
    &CustEditForm::shStartMoney2};

// Uses the same amountOf() as fillRow(), so nullptr here means that fillRow() will not refuse the
// form. The result is a member pointer, which lets an editor find the field to point the user to.
QString CustEditForm::*CustStore::balancePastRange(const CustEditForm& form) {
    for (QString CustEditForm::*balance : kBalances)
        if (!amountOf(form.*balance)) return balance;
    return nullptr;
}

QString CustStore::balanceRefusal() {
    return QUBRAformat::pastRangeWord(QStringLiteral("期首残高"), std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max());
}

// Takes the form's texts and not the row's, and puts them through QUBRAmakeSearchStr, the
// conversion EFcustBase also applies to a typed search word.
QString CustStore::searchKey(const CustEditForm& f) {
    return QUBRAmakeSearchStr(u'/' + f.name + u'/' + f.yomikana + u'/' + f.tel + u'/');
}

// Callers differ in what they accept: saveNewOnce() goes on only with One, while saveEdit() and
// deleteUnused() ask only whether the answer is None.
CustStore::Found CustStore::load(int U_CODE, DMSTcust& row) {
    MSTcust cust;
    cust.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {U_CODE});
    if (cust.recordCount < 1) return Found::None;
    if (cust.recordCount > 1) return Found::Several;
    row = cust.dat[0];
    return Found::One;
}

QUBRAresult CustStore::saveNew(const CustEditForm& form) {
    DMSTcust row;
    qint32 branchNo = 0;
    // Done before the lock is requested, so a refused balance never holds up other workstations.
    if (const QUBRAresult filled = fillRowInBranch(form, row, branchNo); filled.failed()) return filled;
    row.X_updateDate = firstMonthMark();

    MSTcust cust;
    // Numbering and insert in one unit, so that two workstations never take one number;
    // the key comes from the insert, never from a later max().
    QUBRAtransaction lock({MSTcust::tableSchema().table(), QStringLiteral("TBLqubraZIP")});
    if (!lock.started()) return lock.result();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(NoInShiten) from TBLcust where shitenU_CODE=?"), {row.shitenU_CODE});
    if (!rs.ok()) return lock.commit();
    // One more than the highest number in the branch. Gaps are not filled, but the number of a
    // deleted customer is given again if it was the highest.
    row.NoInShiten = qint32((rs.RecordCount() == 1 ? rs.IdxField(1).IntegerValue() : 0) + 1);
    // Two digits of branch number and ten of customer number: branch 3 with 41 as its highest
    // gives NoInShiten 42 and X_number "030000000042".
    row.X_number = (QStringLiteral("000") + QString::number(branchNo)).right(2) +
                   (QStringLiteral("0000000000") + QString::number(row.NoInShiten)).right(10);
    row.X_searchStr = searchKey(form);
    const QUBRAresult inserted = cust.insertRecord(row);
    if (inserted.failed()) return inserted;
    // Gives the transaction a row to look for when it has to find out whether the commit went
    // through: the new key together with its new X_number.
    lock.setCommitCheck(QUBRAtransaction::rowIsThere(MSTcust::tableSchema().table(), inserted.key(),
                                                     QStringLiteral("X_number"), row.X_number));
    const QUBRAresult committed = lock.commit();
    // A failed commit still carries the new key, because saveNewOnce() needs it to ask later
    // whether the row was stored.
    return committed.failed() ? committed.keptKey(inserted.key()) : inserted;
}

QUBRAresult CustStore::saveNewOnce(const CustEditForm& form, qint64& unsettled) {
    // An earlier save has to be settled first. While that is still unknown, the function returns
    // without writing and leaves `unsettled` set, so the next try asks again. If the row turns out
    // not to be stored, the form is inserted as new below.
    if (unsettled > 0) {
        const std::optional<bool> stored = settleNew(unsettled);
        if (!stored) return QUBRAtransaction::tellStillUnknown(QStringLiteral("保存"));
        const qint64 key = std::exchange(unsettled, 0);
        DMSTcust row;
        if (*stored && load(int(key), row) == Found::One) {
            // The row just read is the base of comparison, so a balance the user changed between
            // the two tries still gets its ledger mark.
            const QUBRAoutcome<MasterWrite> done = saveEdit(form, row);
            return done.failed() ? QUBRAresult(done) : QUBRAresult::withKey(key);
        }
    }
    const QUBRAresult done = saveNew(form);
    // Only an unknown outcome leaves a key behind; after a plain failure the next try is an
    // ordinary insert.
    if (done.outcomeUnknown()) unsettled = done.key();
    return done;
}

// Only the key is known at this point, so the check looks for a row with that U_CODE and not for
// the X_number that saveNew() checks.
std::optional<bool> CustStore::settleNew(qint64 key) {
    const QString table = MSTcust::tableSchema().table();
    return QUBRAtransaction::askCommitted(
        {table}, QUBRAtransaction::rowIsThere(table, key, QStringLiteral("U_CODE"), key));
}

QUBRAoutcome<MasterWrite> CustStore::saveEdit(const CustEditForm& form, const DMSTcust& loaded) {
    DMSTcust stored;
    // A fresh read notices a customer that was deleted while the editor was open, before an update
    // is sent for it.
    if (load(loaded.U_CODE, stored) == Found::None) return MasterWrite::Gone;
    DMSTcust row = loaded;
    qint32 branchNo = 0;
    if (const QUBRAresult filled = fillRowInBranch(form, row, branchNo); filled.failed())
        return {filled, MasterWrite::Written};
    row.X_number = stored.X_number;
    row.X_searchStr = searchKey(form);
    // Compares whole yen after conversion, not the typed texts, so "1250" typed over "1,250" is no
    // change.
    const bool balanceChanged =
        row.URstartMoney1 != loaded.URstartMoney1 || row.URstartMoney2 != loaded.URstartMoney2 ||
        row.SHstartMoney1 != loaded.SHstartMoney1 || row.SHstartMoney2 != loaded.SHstartMoney2;

    // The changed balances and the mark that rebuilds the ledger from them go in one
    // statement: a balance saved without its mark would never reach the ledger.
    MSTfields<DMSTcust> fields = kEdited;
    // X_updateDate is not in kEdited, so an edit that leaves the balances alone does not touch the
    // stored mark.
    if (balanceChanged) {
        row.X_updateDate = firstMonthMark();
        fields << &DMSTcust::X_updateDate;
    }
    return {MSTcust().updateRecord(row, fields), MasterWrite::Written};
}

// One matching slip is enough, hence the limit. The answer can be out of date by the time the user
// acts on it, so deleteUnused() tests for slips again by itself.
bool CustStore::usedBySlip(int U_CODE) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE from TBLhead where (cust1U_CODE=?) or (cust2U_CODE=?) limit 0,1"),
        {U_CODE, U_CODE});
    return rs.RecordCount() > 0;
}

QUBRAoutcome<MasterDelete> CustStore::deleteUnused(int U_CODE) {
    // The test for slips is part of the delete, which leaves no gap between checking and deleting.
    // The code is bound three times, once for each placeholder.
    QUBRApreparedStatement del(
        QStringLiteral("delete from TBLcust where U_CODE=? and not exists "
                       "(select 1 from TBLhead where cust1U_CODE=? or cust2U_CODE=?)"));
    // InUse only fills the second value here; callers have to look at failed() before they read
    // it.
    if (const QUBRAresult done = del.exec({U_CODE, U_CODE, U_CODE}); done.failed())
        return {done, MasterDelete::InUse};
    // No deleted row can mean that a slip names the customer or that the row had already gone;
    // reading it again tells the two apart.
    if (del.rowsAffected() > 0) return MasterDelete::Deleted;
    DMSTcust row;
    return load(U_CODE, row) == Found::None ? MasterDelete::Gone : MasterDelete::InUse;
}
