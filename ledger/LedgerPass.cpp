#include "ledger/LedgerPass.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QThread>

#include <utility>

#include "data/MSTcolumnNames.h"
#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTprod.h"
#include "data/MSTtableBase.h"
#include "ledger/LedgerClaimJournal.h"
#include "ledger/LedgerMonth.h"
#include "ledger/MotoKrebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/MotoKsetRebuild.h"
#include "ledger/LedgerSlices.h"
#include "ledger/MotoPsetRebuild.h"
#include "ledger/SlipDateRepair.h"
#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAwindowWait.h"

namespace {

void tellRebuilt(const std::function<void(qint32)>& rebuilt, const QList<LedgerItem>& items,
                 const QUBRAresult& done) {
    if (rebuilt && done.ok())
        for (const LedgerItem& item : items) rebuilt(item.code);
}
const QString kFree = QStringLiteral("1900-01-01 00:00:00");
// The most rows of one wide batch; shorter queues than `wideFrom` go a batch at a time,
// so the rest stays open to other workstations.
const int kWideAtMost = 100000;
// A wide batch from the beginning is split into slices of at least this many codes (below,
// a slice's scan of every slip costs more than its share of the grouping saves), one for
// each two processors, and at most a few: on the server every slice reads the whole
// slip-line table through the one shared cache, and more readers than four crowd it.
const int kSliceAtLeast = 2000;
int slicesAtMost() {
    return QUBRAdbFLGrealSQL ? 8 : 4;
}
// Codes bound in one statement, under every engine's limit. The local file's driver
// binds a long list in more than linear time: there a few hundred a statement is
// quickest; the server saves round trips with long ones.
int codesPerStatement() {
    return QUBRAdbFLGrealSQL ? 250 : 2000;
}
// Ledgers rebuilt one by one after a wide batch's set-based part, a batch at a time.
const int kRestPerBatch = 500;

// ---- The statements of the protocol, one per step, over the queue table `t` ----

// The claim stamp, and the claim with the mark taken, as the queue tables declare them.
QString claimSet(LedgerPass::Side side) {
    return side == LedgerPass::Side::Accounts ? MSTsetClause<DMSTcust>({&DMSTcust::X_updateDateStart})
                                              : MSTsetClause<DMSTprod>({&DMSTprod::X_updateDateStart});
}
// The mark, for its taken form and its clearing.
QString markSet(LedgerPass::Side side) {
    return side == LedgerPass::Side::Accounts
               ? MSTsetClause<DMSTcust>({&DMSTcust::X_updateDate, &DMSTcust::DATEmodify})
               : MSTsetClause<DMSTprod>({&DMSTprod::X_updateDate, &DMSTprod::DATEmodify});
}
QString claimAndMarkSet(LedgerPass::Side side) {
    return side == LedgerPass::Side::Accounts
               ? MSTsetClause<DMSTcust>(
                     {&DMSTcust::X_updateDateStart, &DMSTcust::X_updateDate, &DMSTcust::DATEmodify})
               : MSTsetClause<DMSTprod>(
                     {&DMSTprod::X_updateDateStart, &DMSTprod::X_updateDate, &DMSTprod::DATEmodify});
}
// The server's time and `back` seconds earlier.
QString clockOf(int back) {
    return QStringLiteral(
               "select date_format(now(),'%Y-%m-%d %H:%i:%s'),date_format(now() - interval %1 "
               "second,'%Y-%m-%d %H:%i:%s')")
        .arg(back);
}
// Marked rows that no one holds, in code order past a code, with the stamps of claims aged out.
QString candidatesOf(const QString& t) {
    return QStringLiteral("select U_CODE,X_updateDateStart from ") + t +
           QStringLiteral(
               " where X_updateDate>? and (X_updateDateStart<? or X_updateDateStart is null) and U_CODE>? "
               "order by U_CODE limit ?");
}
// One row taken when it is marked and no one holds it.
QString claimOf(const QString& t, LedgerPass::Side side) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + claimSet(side) +
           QStringLiteral(
               " where U_CODE=? and X_updateDate>? and (X_updateDateStart<? or X_updateDateStart is null)");
}
// One row stamped afresh while it still carries this pass's stamp.
QString restampOf(const QString& t, LedgerPass::Side side) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + claimSet(side) +
           QStringLiteral(" where U_CODE=? and X_updateDateStart=?");
}
// Rows let go where they still carry the stamp: one taken over stays with its new holder.
QString releaseOf(const QString& t, LedgerPass::Side side, int codes) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + claimSet(side) +
           QStringLiteral(" where X_updateDateStart=? and U_CODE in ") + QUBRAplaceholders(codes);
}
// The marked rows among `codes` that no one holds, with their marks and stamps; on the
// server each row stays locked until the unit ends, so the claim sees what was read.
QString wideClaimReadOf(const QString& t, int codes) {
    return QStringLiteral("select U_CODE,X_updateDate,X_updateDateStart from ") + t +
           QStringLiteral(" where U_CODE in ") + QUBRAplaceholders(codes) +
           QStringLiteral(" and X_updateDate>? and (X_updateDateStart<? or X_updateDateStart is null)") +
           (QUBRAdbFLGrealSQL ? QString() : QStringLiteral(" for update"));
}
// Rows read whose marks share one taken form claimed in one statement.
QString wideClaimOf(const QString& t, LedgerPass::Side side, int codes) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + claimAndMarkSet(side) +
           QStringLiteral(" where U_CODE in ") + QUBRAplaceholders(codes);
}
// A held row's mark put in its taken form, only while it holds what was read.
QString raiseOf(const QString& t, LedgerPass::Side side) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + markSet(side) +
           QStringLiteral(" where U_CODE=? and X_updateDate=? and X_updateDateStart=?");
}
// Held rows whose marks still stand in one taken form cleared.
QString settleOf(const QString& t, LedgerPass::Side side, int codes) {
    return QStringLiteral("update ") + t + QStringLiteral(" set ") + markSet(side) +
           QStringLiteral(" where X_updateDateStart=? and X_updateDate=? and U_CODE in ") +
           QUBRAplaceholders(codes);
}
QString markOf(const QString& t) {
    return QStringLiteral("select X_updateDate from ") + t + QStringLiteral(" where U_CODE=?");
}
QString marksOf(const QString& t, int codes) {
    return QStringLiteral("select U_CODE,X_updateDate from ") + t + QStringLiteral(" where U_CODE in ") +
           QUBRAplaceholders(codes);
}
// The row's claim stamp.
QString stampOf(const QString& t) {
    return QStringLiteral("select X_updateDateStart from ") + t + QStringLiteral(" where U_CODE=?");
}
// The row when another pass holds it now.
QString heldOf(const QString& t) {
    return QStringLiteral("select U_CODE from ") + t +
           QStringLiteral(" where U_CODE=? and X_updateDateStart>=?");
}

// A claim stamp left behind by a pass that did not release it (it died, or lost its
// connection); released and never-claimed rows carry the free stamp or none.
bool agedOut(const QString& stamp) {
    return stamp.left(19) > kFree;
}
// The month a held row is rebuilt from: its mark's, or the beginning where the pass
// that held it before died and a save has since replaced its taken form (the months
// that pass wrote halfway are not known).
qint32 startOf(const QString& markRead, bool deadClaim) {
    const qint32 key = LedgerMonth::markKeyOf(markRead);
    if (key == 190001 || !deadClaim || LedgerMonth::isTakenMark(markRead)) return key;
    return qMin(key, LedgerMonth::keyOf(LedgerMonth::markFor(190001)));
}

// Items marked from the beginning are summed afresh whole; the others keep their
// earlier months and go one by one.
bool fromTheBeginning(const LedgerItem& item) {
    return item.fromYM <= LedgerMonth::keyOf(LedgerMonth::markFor(190001));
}
}  // namespace

const QString LedgerPass::kHeldElsewhere =
    QStringLiteral("別の処理が再計算中です。しばらくしてからもう一度実行してください。");

LedgerPass::LedgerPass(Side side) : side_(side) {}

QString LedgerPass::table() const {
    return side_ == Side::Accounts ? MSTcust::tableSchema().table() : MSTprod::tableSchema().table();
}

std::optional<LedgerPass::Clock> LedgerPass::serverClock(int backSeconds) {
    // The local file's engine reads this machine's clock too: no statement needed for it.
    if (QUBRAdbFLGrealSQL) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return Clock{now.toString(format), now.addSecs(-backSeconds).toString(format)};
    }
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(clockOf(backSeconds));
    if (!rs.ok() || rs.RecordCount() < 1) return std::nullopt;
    return Clock{rs.IdxField(1).StringValue(), rs.IdxField(2).StringValue()};
}

QList<qint32> LedgerPass::candidates(const QString& reference, int limit, qint32 after) const {
    QList<qint32> codes;
    for (const auto& [code, dead] : candidateRows(reference, limit, after)) codes << code;
    return codes;
}

QList<std::pair<qint32, bool>> LedgerPass::candidateRows(const QString& reference, int limit,
                                                         qint32 after) const {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(candidatesOf(table()), {kFree, reference, after, limit});
    QList<std::pair<qint32, bool>> rows;
    for (int i = 0; i < rs.RecordCount(); ++i)
        rows.append({qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
                     agedOut(QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue())});
    return rows;
}

QString LedgerPass::claimText() const {
    return claimOf(table(), side_);
}

bool LedgerPass::claim(qint32 code, const QString& stamp, const QString& reference) const {
    LedgerClaimJournal::claiming();
    const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(claimText(), {stamp, code, kFree, reference});
    return done.ok() && QUBRAlastRowsAffected() == 1;
}

QUBRAresult LedgerPass::claimEach(const QList<qint32>& codes, const QString& stamp, const QString& reference,
                                  QList<qint32>& held) const {
    LedgerClaimJournal::claiming();
    QUBRApreparedStatement statement(claimText());
    const qsizetype before = held.size();
    for (qint32 code : codes) {
        if (QUBRAresult done = statement.exec({stamp, code, kFree, reference}); done.failed()) return done;
        if (statement.rowsAffected() == 1) held.append(code);
    }
    LedgerClaimJournal::held(table(), stamp, held.mid(before));
    return {};
}

bool LedgerPass::restamp(qint32 code, const QString& held, const QString& now) const {
    const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(restampOf(table(), side_), {now, code, held});
    return done.ok() && QUBRAlastRowsAffected() == 1;
}

QUBRAresult LedgerPass::release(qint32 code, const QString& held) const {
    return release(QList<qint32>{code}, held);
}

QUBRAresult LedgerPass::release(const QList<qint32>& codes, const QString& held) const {
    QUBRAresult result;
    for (qsizetype from = 0; from < codes.size(); from += codesPerStatement()) {
        const QList<qint32> part = codes.mid(from, codesPerStatement());
        QVariantList bound{kFree, held};
        for (qint32 code : part) bound << code;
        const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(releaseOf(table(), side_, int(part.size())), bound);
        // Inside a unit the journal keeps the claims until the unit is committed: a death
        // before the commit rolls the release back, and the next start must still know them.
        if (done.ok() && !QUBRAinTransaction()) LedgerClaimJournal::letGo(table(), held, part);
        result &= done;
    }
    return result;
}

bool LedgerPass::claimWide(const QList<qint32>& codes, const Clock& clock, QList<qint32>& held,
                           QList<LedgerItem>& taken) const {
    const QString now = MSTtableBase::nowText();
    LedgerClaimJournal::claiming();
    const QUBRAresult done = QUBRAasOneUnit([&] {
        for (qsizetype from = 0; from < codes.size(); from += codesPerStatement()) {
            const QList<qint32> part = codes.mid(from, codesPerStatement());
            QVariantList bound;
            for (qint32 code : part) bound << code;
            const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(wideClaimReadOf(table(), int(part.size())),
                                                             QVariantList(bound) << kFree << clock.reference);
            if (!rs.ok()) return QUBRAresult::failure(table(), QUBRAlastErrorText());
            if (rs.RecordCount() < 1) continue;
            // One statement for the rows whose marks take one form, most often all of them.
            QMap<qint32, QList<qint32>> byStart;
            QList<LedgerItem> items;
            for (int i = 0; i < rs.RecordCount(); ++i) {
                const QUBRAfield stamp(rs.row(i)[2], rs.localFile());
                const LedgerItem item{qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
                                      startOf(QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue(),
                                              agedOut(stamp.DateXvalue()))};
                byStart[item.fromYM].append(item.code);
                items.append(item);
            }
            for (auto group = byStart.cbegin(); group != byStart.cend(); ++group) {
                QVariantList claimed{clock.now, LedgerMonth::takenMarkFor(group.key()), now};
                for (qint32 code : group.value()) claimed << code;
                const QUBRAresult written =
                    QUBRA_SYS_DBsqlExecuteP(wideClaimOf(table(), side_, int(group.value().size())), claimed);
                if (written.failed()) return written;
            }
            for (const LedgerItem& item : items) held.append(item.code);
            taken += items;
        }
        // Written down before the commit, so that no death leaves these claims unrecorded.
        LedgerClaimJournal::held(table(), clock.now, held);
        return QUBRAresult();
    });
    if (done.ok()) return true;
    LedgerClaimJournal::letGo(table(), clock.now, held);
    held.clear();  // rolled back: nothing is held and no mark was taken
    taken.clear();
    return false;
}

int LedgerPass::slicesFor(qsizetype codes) {
    return int(qMin<qsizetype>(qMin(slicesAtMost(), QThread::idealThreadCount() / 2), codes / kSliceAtLeast));
}

QUBRAresult LedgerPass::rebuildWide(const QList<LedgerItem>& items,
                                    std::future<QHash<qint32, qint64>>& rows) const {
    LedgerStop stop;
    if (context_) stop.requested = [c = context_] { return c->stopRequested(); };
    if (rebuildLog)
        for (const LedgerItem& item : items) rebuildLog(item.code, item.fromYM, true);
    QList<qint32> whole;
    QList<LedgerItem> rest;
    for (const LedgerItem& item : items) fromTheBeginning(item) ? whole.append(item.code) : rest.append(item);
    // A large company's slips are grouped a slice of codes on each processor to spare.
    const int slices = rows.valid() ? slicesFor(whole.size()) : 1;
    const auto sliced = [&](const QList<qint32>& slice, const LedgerTurn& turn) {
        return side_ == Side::Stock ? MotoPsetRebuild(stop, turn).calcMotoP(slice)
                                    : MotoKsetRebuild(stop, turn).calcMotoK(slice);
    };
    QUBRAresult done = slices < 2 ? sliced(whole, LedgerTurn())
                                  : LedgerSlices::run(whole, rows.get(), kSliceAtLeast, slices, sliced);
    for (qsizetype from = 0; from < rest.size() && done.ok(); from += kRestPerBatch) {
        const QList<LedgerItem> part = rest.mid(from, kRestPerBatch);
        done = side_ == Side::Stock ? MotoPrebuild(stop).calcMotoP(part) : MotoKrebuild(stop).calcMotoK(part);
    }
    if (rebuildLog)
        for (const LedgerItem& item : items) rebuildLog(item.code, item.fromYM, false);
    return done;
}

std::optional<qint32> LedgerPass::takeMark(qint32 code, const QString& stamp, bool deadClaim) const {
    QString read;
    QUBRApreparedStatement raise(raiseOf(table(), side_));
    // A writer that lowers the mark between the read and the write makes the write miss: read again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(markOf(table()), {code});
        if (!rs.ok()) return std::nullopt;
        read = rs.RecordCount() > 0 ? rs.IdxField(1).DateXvalue() : kFree;
        if (pause) pause(Point::MarkRead);
        const qint32 key = startOf(read, deadClaim);
        if (key == 190001) return key;
        const QUBRAresult raised =
            raise.exec({LedgerMonth::takenMarkFor(key), MSTtableBase::nowText(), code, read, stamp});
        if (raised.failed()) return std::nullopt;
        if (raise.rowsAffected() == 1) return key;
    }
    // Still moving: rebuild from the last value read; the mark stays for the next pass.
    return startOf(read, deadClaim);
}

bool LedgerPass::takeMarks(const QList<qint32>& codes, const QSet<qint32>& dead, const QString& stamp,
                           QList<LedgerItem>& taken) const {
    QVariantList bound;
    for (qint32 code : codes) bound << code;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(marksOf(table(), int(codes.size())), bound);
    if (!rs.ok()) return false;
    if (pause) pause(Point::MarkRead);
    QHash<qint32, QString> read;
    for (int i = 0; i < rs.RecordCount(); ++i)
        read.insert(qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
                    QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue());
    QList<LedgerItem> marked;
    QList<bool> raised;
    const QString now = MSTtableBase::nowText();
    const QUBRAresult written = QUBRAasOneUnit([&] {
        QUBRApreparedStatement raise(raiseOf(table(), side_));
        for (qint32 code : codes) {
            const QString mark = read.value(code, kFree);
            const qint32 key = startOf(mark, dead.contains(code));
            if (key == 190001) continue;
            if (QUBRAresult done = raise.exec({LedgerMonth::takenMarkFor(key), now, code, mark, stamp});
                done.failed())
                return done;
            marked.append({code, key});
            raised << (raise.rowsAffected() == 1);
        }
        return QUBRAresult();
    });
    if (written.failed()) return false;
    for (int i = 0, m = 0; i < codes.size(); ++i) {
        const qint32 code = codes[i];
        const bool hasMark = m < marked.size() && marked[m].code == code;
        if (!hasMark) {
            taken.append({code, 190001});
            continue;
        }
        // Lowered since the read: read again, one by one.
        if (!raised[m]) {
            const std::optional<qint32> again = takeMark(code, stamp, dead.contains(code));
            if (!again) return false;
            taken.append({code, *again});
        } else {
            taken.append(marked[m]);
        }
        ++m;
    }
    return true;
}

QUBRAresult LedgerPass::settle(const QList<LedgerItem>& items, const QString& stamp) const {
    QMap<qint32, QList<qint32>> byStart;
    QList<qint32> codes;
    for (const LedgerItem& item : items) {
        codes << item.code;
        if (item.fromYM != 190001) byStart[item.fromYM].append(item.code);
    }
    // The server's time: the lists open on other workstations find the rebuilt rows by it
    // (LedgerChangeWatch), whatever their clocks say.
    const std::optional<Clock> clock = serverClock();
    const QString now = clock ? clock->now : MSTtableBase::nowText();
    const QUBRAresult settled = QUBRAasOneUnit([&] {
        for (auto group = byStart.cbegin(); group != byStart.cend(); ++group)
            for (qsizetype from = 0; from < group.value().size(); from += codesPerStatement()) {
                const QList<qint32> part = group.value().mid(from, codesPerStatement());
                QVariantList bound{MSTdirtyMark::kNoMark, now, stamp, LedgerMonth::takenMarkFor(group.key())};
                for (qint32 code : part) bound << code;
                if (QUBRAresult done =
                        QUBRA_SYS_DBsqlExecuteP(settleOf(table(), side_, int(part.size())), bound);
                    done.failed())
                    return done;
            }
        QUBRAresult released = release(codes, stamp);
        if (released.ok() && pause) pause(Point::Released);
        return released;
    });
    // Let go of in the journal once committed (a unit this one joined lets go of them at its end).
    if (settled.ok() && !QUBRAinTransaction()) LedgerClaimJournal::letGo(table(), stamp, codes);
    return settled;
}

QUBRAresult LedgerPass::putBack(const QList<LedgerItem>& items) const {
    QMap<QString, QList<qint32>> byMark;
    for (const LedgerItem& item : items) byMark[LedgerMonth::markFor(item.fromYM)].append(item.code);
    MSTcust cust;
    MSTprod prod;
    MSTtableBase& rows = side_ == Side::Accounts ? static_cast<MSTtableBase&>(cust) : prod;
    QUBRAresult result;
    for (auto group = byMark.cbegin(); group != byMark.cend(); ++group)
        result &= MSTdirtyMark::lowerWithin(rows, group.value(), group.key());
    return result;
}

QUBRAresult LedgerPass::rebuild(qint32 code, qint32 monthKey) const {
    return rebuild(QList<LedgerItem>{{code, monthKey}});
}

QUBRAresult LedgerPass::rebuild(const QList<LedgerItem>& items, std::function<void()> betweenCodes) const {
    LedgerStop stop;
    if (context_) stop.requested = [c = context_] { return c->stopRequested(); };
    if (pause) stop.betweenMonths = [this] { pause(Point::BetweenMonths); };
    stop.betweenCodes = std::move(betweenCodes);
    if (rebuildLog)
        for (const LedgerItem& item : items) rebuildLog(item.code, item.fromYM, true);
    const QUBRAresult done =
        side_ == Side::Accounts ? MotoKrebuild(stop).calcMotoK(items) : MotoPrebuild(stop).calcMotoP(items);
    if (rebuildLog)
        for (const LedgerItem& item : items) rebuildLog(item.code, item.fromYM, false);
    return done;
}

bool LedgerPass::heldElsewhere(qint32 code, const QString& reference) const {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(heldOf(table()), {code, reference});
    return rs.ok() && rs.RecordCount() > 0;
}

QUBRAresult LedgerPass::runFor(qint32 code) {
    QUBRAsilenceErrors quiet;  // the caller tells the user, once
    std::optional<Clock> clock = serverClock();
    if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
    // A row held by another pass (this workstation's timer, another workstation) is being
    // rebuilt now, its mark perhaps already taken: its figures are fresh only once it
    // is let go, so wait for that, then claim it if it was marked again meanwhile.
    QElapsedTimer waited;
    waited.start();
    std::optional<QUBRAbusyCursor> busy;
    std::optional<QUBRAwindowWait> answering;
    bool dead = false;
    bool lookedForEnded = false;
    for (;;) {
        const QUBRArecordSet stamp = QUBRA_SYS_DBsqlSelectP(stampOf(table()), {code});
        dead = stamp.RecordCount() > 0 && agedOut(stamp.IdxField(1).DateXvalue());
        if (claim(code, clock->now, clock->reference)) {
            LedgerClaimJournal::held(table(), clock->now, {code});
            break;
        }
        if (!heldElsewhere(code, clock->reference)) return QUBRAresult();
        // Its holder may be a program on the local file that died: then it is free now.
        if (!lookedForEnded) {
            lookedForEnded = true;
            if (LedgerClaimJournal::takeBackEndedRuns().key() > 0) continue;
        }
        if (waited.elapsed() >= heldWaitMs) return QUBRAresult::failure(table(), kHeldElsewhere);
        if (!busy) busy.emplace();
        QUBRAwindowWait::pause(answering, 100);
        clock = serverClock();
        if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
    }
    QUBRAresult result;
    if (const std::optional<qint32> key = takeMark(code, clock->now, dead)) {
        const QUBRAresult built = rebuild(code, *key);
        if (built.failed()) {
            result &= built;
            result &= putBack({{code, *key}});
        } else if (const QUBRAresult settled = settle({{code, *key}}, clock->now); settled.ok()) {
            tellRebuilt(rebuilt, {{code, *key}}, settled);
            return result;
        }
        // Not settled: the mark stays for the next pass.
    } else {
        result &= QUBRAresult::failure(table(), QUBRAlastErrorText());
    }
    release(code, clock->now).ignore();  // a failed release ages out after five minutes
    return result;
}

QUBRAresult LedgerPass::rebuildAlone(qint32 code) {
    // A row taken meanwhile by a pass elsewhere is that pass's to rebuild.
    const int wait = std::exchange(heldWaitMs, 0);
    const QUBRAresult done = runFor(code);
    heldWaitMs = wait;
    if (done.failed() && done.message() == kHeldElsewhere) return {};
    return done;
}

QUBRAresult LedgerPass::run(QUBRAjobContext* context, int batch) {
    // A worker has no one to show a database error to; the pass's result carries it.
    QUBRAsilenceErrors quiet;
    context_ = context;
    // What a program on the local file that died mid-pass held is this pass's to take; where
    // that fails, its claims still age out.
    LedgerClaimJournal::takeBackEndedRuns().ignore();
    const auto stopped = [context] { return context && context->stopRequested(); };
    // Before the select, so the marks the repair sets are taken up by this same pass.
    if (const QUBRAresult repaired = SlipDateRepair().calcDcheck(); repaired.failed()) return repaired;
    QUBRAresult result;
    // A batch at a time, so the rest of the queue stays open to other workstations; in
    // code order from the last one taken, so a row marked again behind it (or put back
    // after a failure) waits for the next pass instead of holding this one.
    qint32 after = 0;
    int taken = 0;
    bool rewrote = false;
    // A wide batch refused for a month's figures is taken again a batch at a time, and a
    // batch refused so ledger by ledger: a ledger that cannot be rebuilt holds back no other.
    bool narrow = false;
    // The words of the ledgers refused, one a line: the result's message when only they failed.
    QStringList refusals;
    const auto add = [&](const QUBRAresult& done) {
        if (done.refused() && !refusals.contains(done.message())) refusals << done.message();
        result &= done;
    };
    for (;;) {
        if (stopped()) return QUBRAresult::failure(QString(), QStringLiteral("ledger pass stopped"), true);
        std::optional<Clock> clock = serverClock();
        if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
        QList<qint32> queue;
        QSet<qint32> dead;
        for (const auto& [code, agedOutClaim] : candidateRows(clock->reference, kWideAtMost, after)) {
            queue << code;
            if (agedOutClaim) dead.insert(code);
        }
        if (queue.isEmpty()) break;
        const bool wide = !narrow && queue.size() >= wideFrom;
        const QList<qint32> found = wide ? queue : queue.mid(0, batch);
        const qint32 before = after;
        after = found.last();
        if (pause) pause(Point::Selected);
        if (context) context->setProgress(taken, taken + int(found.size()));
        // On the local file a batch is one unit: its claims, marks, rebuilds and releases
        // are one commit. The file has one writer at a time, so a pass elsewhere that
        // selected these rows meanwhile finds them released and clean when its claim
        // gets its turn. On the server the claims and the clears are a short unit each
        // (row locks only) and the rebuild's statements stand alone. A wide batch goes as
        // on the server on both: its claim is a unit of its own and its set-based rebuild
        // reads the slips before it takes the file for its writes, so the other side's
        // pass reads meanwhile instead of waiting for the whole rebuild.
        QList<qint32> held;
        QString stamp = clock->now;
        QList<LedgerItem> items;
        bool lost = false;
        const auto wideBatch = [&] {
            // What each code reads, for cutting a long queue into slices, is read on a
            // connection of its own meanwhile.
            std::future<QHash<qint32, qint64>> rows;
            if (slicesFor(found.size()) >= 2)
                rows = LedgerSlices::readAside(side_ == Side::Stock ? &MotoPsetRebuild::rowsPerCode
                                                                    : &MotoKsetRebuild::rowsPerCode);
            if (!claimWide(found, *clock, held, items))
                return QUBRAresult::failure(table(), QUBRAlastErrorText());
            if (pause) pause(Point::Claimed);
            if (QUBRAresult done = rebuildWide(items, rows); done.failed()) return done;
            if (pause) pause(Point::Rebuilt);
            return settle(items, stamp);
        };
        const QUBRAresult built = wide ? wideBatch() : LedgerStop::asUnit([&] {
            const QUBRAresult claimed =
                QUBRAasOneUnit([&] { return claimEach(found, stamp, clock->reference, held); });
            if (claimed.failed()) {
                held.clear();  // not committed: nothing is held
                return claimed;
            }
            if (held.isEmpty()) return QUBRAresult();
            // A claim counts as free after five minutes: a long batch stamps its rows
            // afresh each minute; a row found taken over meanwhile stops the batch, which
            // puts the marks back, so that workstation's rebuild is the one that counts.
            QElapsedTimer sinceStamp;
            sinceStamp.start();
            const auto keepClaims = [&] {
                if (lost || sinceStamp.elapsed() < 60000) return;
                const std::optional<Clock> now = serverClock();
                if (!now) return;
                LedgerClaimJournal::held(table(), now->now, held);
                for (qint32 code : held) lost = !restamp(code, stamp, now->now) || lost;
                LedgerClaimJournal::letGo(table(), stamp, held);
                stamp = now->now;
                sinceStamp.restart();
            };
            // The marks taken so far go back when a later one fails.
            if (!takeMarks(held, dead, stamp, items))
                return QUBRAresult::failure(table(), QUBRAlastErrorText());
            if (pause) pause(Point::Claimed);
            QUBRAresult done = rebuild(items, keepClaims);
            if (done.ok() && lost)
                done = QUBRAresult::failure(table(), QStringLiteral("ledger claim taken over"), true);
            if (done.failed()) return done;
            if (pause) pause(Point::Rebuilt);
            return settle(items, stamp);
        });
        taken += int(held.size());
        rewrote = rewrote || (wide && built.ok());
        if (built.ok()) {
            // The batch's unit (the local file's short batch) is committed: its claims are let go.
            LedgerClaimJournal::letGo(table(), stamp, held);
            // Once their marks are cleared for every connection: a window told reads them as final.
            tellRebuilt(rebuilt, items, built);
            continue;
        }
        // A unit rolled back has put the marks back and let the claims go already.
        const QUBRAresult putBackAll = putBack(items);
        release(held, stamp).ignore();  // else they age out after five minutes
        if (built.refused() && (wide || held.size() > 1)) {
            result &= putBackAll;
            if (wide) {
                narrow = true;
                after = before;
                taken -= int(held.size());
                continue;
            }
            for (const qint32 code : held) {
                const QUBRAresult alone = rebuildAlone(code);
                if (alone.refused() && refused) refused(code, alone.message());
                add(alone);
            }
            continue;
        }
        add(built);
        result &= putBackAll;
        if (built.refused() && held.size() == 1 && refused) refused(held.first(), built.message());
    }
    if (result.refused() && refusals.size() > 1) result = QUBRAresult::refusal(refusals.join(u'\n'));
    if (context) context->setProgress(taken, taken);
    // A wide batch rewrote much of the ledger and the lists read it next.
    if (rewrote)
        QUBRArefreshStatistics(
            {side_ == Side::Accounts ? MSTmotoK::tableSchema().table() : MSTmotoP::tableSchema().table()});
    return result;
}
