/*
 * Prepares the products for the marketplace; run() drives it and its order matters. Null texts are
 * emptied first, then a pending upload is settled, and only then are item numbers and display
 * categories cleared and numbers written anew, because settling copies the current ones into the
 * baseline columns. The tax factor, the month's stock and the product rows are read before the
 * writing unit opens, and itemNumbers() works on those values alone. Stock and products meet by
 * U_CODE in offered().
 */
#include "editions/HDMRmakeDataRAKUTEN.h"

#include <QHash>
#include <QStringList>

#include "data/MSTdefParam.h"
#include "data/HDMRhontenData.h"
#include "data/MSTtableBase.h"
#include "data/MSTtax.h"
#include "data/TableObjects.h"
#include "editions/RKTNlistRows.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerPass.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/Wgage.h"

#include <QLabel>
#include <QProgressBar>

namespace {

using C = QUBRAcolumn;

const QString kYen = QStringLiteral("\u00A5");
// firstSendDate() searches for this text, and the date of the arrival follows it directly.
const QString kNewArrival = QStringLiteral("新着商品") + kYen;
// A first upload before this counts as none.
const QString kNotSent =
    QStringLiteral("(RKTNdateFirstSend is null or RKTNdateFirstSend<'2000-01-01 00:00:00')");

// The products that may go to the marketplace, in the order their item numbers follow.
const QUBRAquery& offeredQuery() {
    // offered() reads the columns by position, r[0] to r[5], so a change of order here has to be
    // made there too.
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"").from(u"TBLprod.U_CODE").whole(),
        C::shown(u"kataban", u"").from(u"TBLprod.kataban"),
        C::shown(u"name", u"").from(u"TBLprod.name"),
        C::shown(u"Uprice1", u"").from(u"TBLprod.Uprice1").amount(u"0"),
        C::shown(u"Uprice2", u"").from(u"TBLprod.Uprice2").amount(u"0"),
        C::shown(u"brand", u"").from(u"TBLcatProd.name"),
    });
    return q;
}

// This month's stock of every product over all branches, in one grouped read.
const QUBRAquery& stockQuery() {
    static const QUBRAquery q({
        C::shown(u"prodU_CODE", u"").from(u"prodU_CODE").whole(),
        C::shown(u"total", u"").from(u"sum(total)").whole(),
    });
    return q;
}

QString now() {
    return MSTtableBase::nowText();
}

// Runs `work` as one unit; the library has told the user of a failure by then.
QUBRAresult unit(const std::function<QUBRAresult()>& work) {
    return QUBRAasOneUnit(work);
}

QUBRAresult execute(const QString& sql, const QVariantList& values) {
    return QUBRA_SYS_DBsqlExecuteP(sql, values);
}

// Null marketplace texts become empty ones, so that the comparisons with '' hold: one
// pass over the products for the four columns.
QUBRAresult emptyInsteadOfNull() {
    // The condition restricts the update to rows that hold a null, so DATEmodify stays as it is on
    // the others; coalesce keeps the columns that already have a text.
    return execute(
        QStringLiteral("update TBLprod set RKTNkataban=coalesce(RKTNkataban,''),"
                       "RKTNitemCat=coalesce(RKTNitemCat,''),"
                       "RKTNkatabanBefore=coalesce(RKTNkatabanBefore,''),"
                       "RKTNitemCatBefore=coalesce(RKTNitemCatBefore,''),DATEmodify=? where "
                       "RKTNkataban is null or RKTNitemCat is null or RKTNkatabanBefore is null or "
                       "RKTNitemCatBefore is null"),
        {now()});
}

// The user confirmed the upload: its item numbers and categories become the baseline,
// new arrivals get their first-upload date, and nothing awaits confirmation any more.
QUBRAresult settle(QStringList& errors) {
    return unit([&errors] {
        // The baseline is copied before the read below, which picks its products by the new
        // RKTNkatabanBefore.
        QUBRAresult r = execute(
            QStringLiteral("update TBLprod set RKTNkatabanBefore=RKTNkataban,DATEmodify=? where U_CODE>0"),
            {now()});
        if (r.ok())
            r &= execute(QStringLiteral(
                             "update TBLprod set RKTNitemCatBefore=RKTNitemCat,DATEmodify=? where U_CODE>0"),
                         {now()});
        // This one test covers both updates, as the second runs only when the first succeeded.
        if (r.failed()) return r;
        // Read once before any is dated: the first row of an item number dates all of it.
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select RKTNkataban,RKTNitemCat,U_CODE from TBLprod where not(RKTNkatabanBefore='') and ") +
                kNotSent + QStringLiteral(" and RKTNitemCat like ? order by RKTNkataban"),
            {QStringLiteral("%新着商品%")});
        if (!rs.ok())
            return QUBRAresult::failure(QStringLiteral("select TBLprod"), QUBRAlastErrorText(), true);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const QString kataban = QUBRAfield(rs.row(i).at(0), rs.localFile()).UTF8value();
            const QString itemCat = QUBRAfield(rs.row(i).at(1), rs.localFile()).UTF8value();
            const qint32 code = qint32(rs.row(i).at(2).toLongLong());
            QString error;
            const QString date = HDMRmakeDataRAKUTEN::firstSendDate(itemCat, code, &error);
            // An unreadable date does not fail the unit: its message is collected for run() to
            // show, the product stays undated and the remaining ones are still handled.
            if (date.isEmpty()) {
                errors << error;
                continue;
            }
            // This dates every undated row of the item number. When a later row of the same number
            // comes up in the loop, kNotSent no longer holds for it, provided the date written is
            // from 2000 on, and the update changes nothing.
            r &= execute(QStringLiteral(
                             "update TBLprod set RKTNdateFirstSend=?,DATEmodify=? where RKTNkataban=? and ") +
                             kNotSent,
                         {date, now(), kataban});
            if (r.failed()) return r;
        }
        // The year 1900 stands for "nothing awaits confirmation"; run() asks its question only for
        // a later year.
        return execute(
            QStringLiteral("update TBLdefParam set RKTNdateLastSend=?,DATEmodify=? where U_CODE=1"),
            {QStringLiteral("1900-01-01 00:00:00"), now()});
    });
}

QVector<HDMRmakeDataRAKUTEN::Offered> offered(const QHash<qint32, qint64>& stock, bool* read) {
    QVector<HDMRmakeDataRAKUTEN::Offered> out;
    // The left join and the null tests keep products that have no main category. `*read` tells the
    // caller whether the read worked, which the returned list alone cannot show.
    const QUBRAquery& q = offeredQuery();
    *read = q.each(
        {QStringLiteral("select ") + q.selectList() +
             QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                            " where (TBLprod.FLGretire=? or TBLprod.FLGretire is null)"
                            " and (TBLcatProd.FLGnoRakuten=? or TBLcatProd.FLGnoRakuten is null)"
                            " order by TBLprod.PcatU_CODE,TBLprod.kataban,TBLprod.U_CODE"),
         {false, false}},
        [&](QUBRAresultRow& r) {
            HDMRmakeDataRAKUTEN::Offered o;
            o.U_CODE = qint32(r[0].toLongLong());
            o.kataban = r[1].toString();
            o.name = r[2].toString();
            o.Uprice1 = r[3].value<QUBRAcurrency>();
            o.Uprice2 = r[4].value<QUBRAcurrency>();
            o.brandName = r[5].toString();
            // A product without a stock row this month gets 0 here, and itemNumbers() then passes
            // over it.
            o.stock = stock.value(o.U_CODE);
            out.append(o);
        });
    return out;
}

void showProgress(int maximum) {
    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("楽天データを作成しています"));
    gage.PB01->setRange(0, maximum);
    gage.PB01->setValue(0);
    // A range of 0 to 0 makes Qt draw a busy bar without a percentage.
    gage.PB02->setRange(0, 0);
    gage.PB02->setValue(0);
    gage.refresh();
}

}  // namespace

const QStringList& HDMRmakeDataRAKUTEN::defaultOverrideIds() {
    static const QStringList ids = {
        QStringLiteral("200846"), QStringLiteral("205131"), QStringLiteral("205132"),
        QStringLiteral("205134"), QStringLiteral("213882"), QStringLiteral("203023"),
        QStringLiteral("200848"), QStringLiteral("112771"), QStringLiteral("200857"),
        QStringLiteral("100541"),
    };
    return ids;
}

QString HDMRmakeDataRAKUTEN::modelKey(const QString& kataban) {
    // Spellings of a model number that differ only in width, blanks or letter case end up with the
    // same key and so share one series of item numbers.
    return QUBRAtrimAll(QUBRAzenToHan(kataban)).toUpper();
}

qint64 HDMRmakeDataRAKUTEN::taxIncluded(QUBRAcurrency price, QUBRAcurrency factor) {
    // units() carries the factor kScale, so the product of two amounts carries it twice and is
    // divided by its square. The 128-bit integers keep the intermediate value exact. A price of
    // 1001 with a factor of 1.05 is 1051.05 and becomes 1052.
    const __int128 exact = __int128(price.units()) * factor.units();
    const __int128 unit = __int128(QUBRAcurrency::kScale) * QUBRAcurrency::kScale;
    return qint64(QUBRAdivRound(exact, unit, QUBRAroundMode::AwayFromZero));
}

QUBRAcurrency HDMRmakeDataRAKUTEN::taxFactor(double rate) {
    // The rate becomes a fixed-point amount before the addition, so that taxIncluded() can
    // multiply without floating point.
    return QUBRAcurrency::fromWhole(1) + QUBRAcurrency::fromDouble(rate);
}

QUBRAcurrency HDMRmakeDataRAKUTEN::taxFactorOn(const QDate& day) {
    return taxFactor(App().tables().MSTtax->LIBgetTaxRateByDate(QUBRAformat::date(day, u"yyyy-MM-dd")));
}

std::optional<QHash<qint32, qint64>> HDMRmakeDataRAKUTEN::monthStock(const QDate& day, bool rebuildMarked) {
    if (rebuildMarked)
        // A ledger refused for its figures is told below, with the reason.
        if (const QUBRAresult run = LedgerPass(LedgerPass::Side::Stock).run(); run.failed() && !run.refused())
            return std::nullopt;
    // No product is offered, nor written, by a stock whose ledger is still being rebuilt.
    if (QUBRAresult failure; !LedgerFreshness::bringUpAll(LedgerPass::Side::Stock, 50, &failure).isEmpty()) {
        // One product left in the list of unfinished ones is enough to end the whole read, not
        // just to leave out that product.
        QUBRAmsgBox(LedgerFreshness::refusal(LedgerPass::Side::Stock, LedgerFreshness::Use::Export, failure));
        return std::nullopt;
    }
    QHash<qint32, qint64> stock;
    // March 2014 gives 2014 × 100 + 3 = 201403.
    const qint64 monthKey = qint64(day.year()) * 100 + day.month();
    if (!stockQuery().each(
            {QStringLiteral(
                 "select prodU_CODE,sum(total) from TBLmotoP where targetYM=? group by prodU_CODE"),
             {monthKey}},
            [&stock](QUBRAresultRow& r) { stock.insert(qint32(r[0].toLongLong()), r[1].toLongLong()); }))
        return std::nullopt;
    // Products without a row for the month are absent from the hash, so look them up with a
    // default.
    return stock;
}

QString HDMRmakeDataRAKUTEN::automaticPath(const QString& brandName, const QString& productName, bool sale) {
    const QString brand = RKTNlistRows::brandLabel(brandName);
    // Part 2 is the colour or size, the second field of the compound name that
    // HDMRmodelStore::product() builds.
    const QString variant = HDMRhontenData::part(QUBRAzenToHan(productName), u':', 2);
    return sale ? QStringLiteral("セール品") + kYen + QStringLiteral("【SALE】") + brand + kYen + variant
                : QStringLiteral("定価商品") + kYen + brand + kYen + variant;
}

QVector<HDMRmakeDataRAKUTEN::Numbered> HDMRmakeDataRAKUTEN::itemNumbers(const QVector<Offered>& products,
                                                                        QUBRAcurrency factor) {
    QVector<Numbered> out;
    QString previousKey;
    int counter = 0;
    qint64 lastPrice = 0;
    for (const Offered& p : products) {
        // Skipped before any state changes, so a product out of stock neither uses up a suffix nor
        // counts as a price change: 3150, then 3675 without stock, then 3150 gives 1 and 1.
        if (p.stock <= 0) continue;
        const QString key = modelKey(p.kataban);
        const qint64 p1 = taxIncluded(p.Uprice1, factor);
        const qint64 p2 = taxIncluded(p.Uprice2, factor);
        // A new key starts again at 1 and takes its own price as the one to compare with, so the
        // price test below cannot fire on its first product. Only the row before is compared,
        // which is why the input order matters.
        if (key != previousKey) {
            counter = 1;
            previousKey = key;
            lastPrice = p2;
        }
        // The comparison uses whole yen with tax, so prices that round to the same amount share a
        // suffix.
        if (p2 != lastPrice) {
            ++counter;
            lastPrice = p2;
        }
        // The second price of key "AB-1" gets "ab-1-2". The path is the sale one as soon as the
        // two prices with tax differ, in either direction.
        out.append({p.U_CODE, (key + u'-' + QString::number(counter)).toLower(),
                    automaticPath(p.brandName, p.name, p1 != p2)});
    }
    return out;
}

QString HDMRmakeDataRAKUTEN::settleQuestion(const QDateTime& lastSend) {
    const QDate d = lastSend.date();
    return QStringLiteral("\u3000%1年%2月%3日に作成したデータのアップロードは正しく完了しましたか？")
               .arg(d.year())
               .arg(d.month())
               .arg(d.day()) +
           QChar(13) +
           QStringLiteral("\u3000正しく完了していない場合（やり直す）場合は「いいえ」を押してください。");
}

QString HDMRmakeDataRAKUTEN::firstSendDate(const QString& itemCat, qint32 U_CODE, QString* error) {
    // From "新着商品¥2014-03-05¥A" the date text cut out below is "2014-03-05".
    const qsizetype at = itemCat.indexOf(kNewArrival);
    // Both failures return an empty text and fill `error` with the product's code; on success
    // `error` is left untouched, so callers should test the returned text.
    if (at < 0) {
        *error =
            QStringLiteral(
                "新着アップ日を計算中にエラーが発生しました(%1)。画面はこのままで開発元に連絡してください")
                .arg(U_CODE);
        return {};
    }
    const qsizetype from = at + kNewArrival.size();
    const qsizetype end = itemCat.indexOf(kYen, from);
    // Without a closing "¥" the rest is the date text.
    const QString text = itemCat.mid(from, end < 0 ? -1 : end - from);
    if (!QUBRAcheckDateFormat(text)) {
        *error =
            QStringLiteral(
                "新着アップ日を計算中にエラー２が発生しました(%1)。画面はこのままで開発元に連絡してください")
                .arg(U_CODE);
        return {};
    }
    // An empty date passes the check and stands as the first day of year 1, which counts
    // as never uploaded.
    const QString day = QUBRAmakeDateFormat(text);
    return (day.isEmpty() ? QStringLiteral("0001-01-01") : day) + QStringLiteral(" 00:00:00");
}

QUBRAresult HDMRmakeDataRAKUTEN::run() {
    TableObjects& t = App().tables();
    // This has to come first: in SQL `not(RKTNkataban='')` is null rather than true for a null
    // column, so the later statements would pass over such rows.
    if (QUBRAresult r = emptyInsteadOfNull(); r.failed()) return r;

    // Settling the last upload, when files were made since the last confirmation.
    DMSTdefParm& settings = t.MSTdefParam->dat[0];
    // An invalid date, or the 1900 date that settle() stores, means no upload is waiting.
    if (settings.RKTNdateLastSend.isValid() && settings.RKTNdateLastSend.date().year() > 1900) {
        const int answer = QUBRAdialogSheet::shared().mainLoop(
            QStringLiteral("確認"), settleQuestion(settings.RKTNdateLastSend), QStringLiteral("いいえ"),
            QStringLiteral("は\u3000い"), QString());
        if (answer == 2) {
            QStringList errors;
            if (QUBRAresult r = settle(errors); r.failed()) return r;
            // The copy in memory follows only after settle() has succeeded, so it does not run
            // ahead of the stored value when the unit fails.
            settings.RKTNdateLastSend = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
            // The messages wait until the unit has ended, so that no open dialog holds it up.
            for (const QString& e : errors)
                QUBRAdialogSheet::shared().mainLoop(QStringLiteral("エラー"), e, QStringLiteral("はい"),
                                                    QString(), QString());
        }
    }

    // The tax rate and the stock month are taken from the same day, even when midnight passes
    // during the run.
    const QDate today = QUBRAtoday();
    const QUBRAcurrency factor = taxFactorOn(today);
    const std::optional<QHash<qint32, qint64>> stock = monthStock(today);
    bool productsRead = false;
    // Without stock the product read is skipped and productsRead stays false.
    const QVector<Offered> products = stock ? offered(*stock, &productsRead) : QVector<Offered>();
    if (!stock || !productsRead)
        return QUBRAresult::failure(QStringLiteral("select"), QUBRAlastErrorText(), true);
    const QVector<Numbered> numbered = itemNumbers(products, factor);

    showProgress(int(numbered.size()));
    // Clearing, default overrides and new numbers form one unit, so a failure in the middle of the
    // writing brings back the previous item numbers too.
    QUBRAresult done = unit([&] {
        // Every item number and display category taken away, in one pass over the products.
        QUBRAresult r =
            execute(QStringLiteral("update TBLprod set RKTNkataban='',RKTNitemCat='',DATEmodify=? "
                                   "where not(RKTNkataban='') or not(RKTNitemCat='')"),
                    {now()});
        if (r.failed()) return r;
        QStringList likes;
        // The first two values fill RKTNcategoryDiff and DATEmodify, which stand before the "like"
        // placeholders; the loop then adds one pattern for each condition in the same order.
        QVariantList values = {QStringLiteral("雑貨\u30FB小物"), now()};
        for (const QString& id : defaultOverrideIds()) {
            likes << QStringLiteral("name like ?");
            // The id is matched anywhere in the category name, not only at its start.
            values << u'%' + id + u'%';
        }
        // Only an empty override receives the default, so one that is already set survives each
        // run.
        r &= execute(
            QStringLiteral("update TBLprod set RKTNcategoryDiff=?,DATEmodify=? where (RKTNcategoryDiff='' or "
                           "RKTNcategoryDiff is null) and PcatU_CODE3 in (select U_CODE from TBLcatProd "
                           "where ") +
                likes.join(QStringLiteral(" or ")) + u')',
            values);
        if (r.failed()) return r;
        QUBRApreparedStatement write(QStringLiteral(
            "update TBLprod set RKTNkataban=?,RKTNcategoryAuto=?,DATEmodify=? where U_CODE=?"));
        const QString stamp = now();
        // qMax keeps the step at 1 or more; with fewer than 100 products the division gives 0, and
        // the remainder below would divide by zero.
        const int step = qMax(1, int(numbered.size() / 100));
        for (int i = 0; i < numbered.size(); ++i) {
            const Numbered& n = numbered[i];
            if (QUBRAresult w = write.exec({n.RKTNkataban, n.RKTNcategoryAuto, stamp, n.U_CODE}); w.failed())
                return w;
            // The window is refreshed about a hundred times for long lists instead of once per
            // product. With 205 products the step is 2, and the second test brings the bar to 205
            // at the end.
            if ((i + 1) % step == 0 || i + 1 == numbered.size()) {
                Wgage& gage = Wgage::shared();
                gage.PB01->setValue(i + 1);
                gage.refresh();
            }
        }
        return QUBRAresult();
    });
    // Reached on success and on failure alike, since the returns above leave only the lambda.
    Wgage::closeIfOpen();
    return done;
}
