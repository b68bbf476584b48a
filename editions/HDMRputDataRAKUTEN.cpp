// Rows are joined from many pieces: one allocation each, not one per piece.
#define QT_USE_QSTRINGBUILDER
#include "editions/HDMRputDataRAKUTEN.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "data/HDMRhontenData.h"
#include "data/MSTdefParam.h"
#include "data/MSTtableBase.h"
#include "data/MSTtax.h"
#include "data/TableObjects.h"
#include "editions/HDMRmakeDataRAKUTEN.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAtext.h"
#include "lib/Wgage.h"

namespace {

using C = QUBRAcolumn;
using Product = HDMRputDataRAKUTEN::Product;

// Separates the paths within RKTNitemCat and RKTNitemCatBefore, and marks the line breaks inside a
// memo.
const QChar kCR(13);
// U_CODE comes last to settle the order of products that share a category and a kataban, so the
// rows come out in a repeatable order.
const QString kOrder = QStringLiteral(" order by TBLprod.PcatU_CODE,TBLprod.kataban,TBLprod.U_CODE");

// Fields count from 1. In a product name split at colons this file takes 1 as the title text, 2 as
// the variant, 3 as the picture base name and 4 as the picture count.
QString part(const QString& text, QChar separator, int n) {
    return HDMRhontenData::part(text, separator, n);
}

// products() reads the result by position, r[0] to r[10], so a column added, removed or moved here
// needs the same change there. The query object is built once, at the first call.
const QUBRAquery& productQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"").from(u"TBLprod.U_CODE").whole(),
        C::shown(u"RKTNkataban", u"").from(u"TBLprod.RKTNkataban"),
        C::shown(u"RKTNitemCat", u"").from(u"TBLprod.RKTNitemCat"),
        C::shown(u"RKTNkatabanBefore", u"").from(u"TBLprod.RKTNkatabanBefore"),
        C::shown(u"RKTNitemCatBefore", u"").from(u"TBLprod.RKTNitemCatBefore"),
        C::shown(u"name", u"").from(u"TBLprod.name"),
        C::shown(u"memo", u"").from(u"TBLprod.memo"),
        C::shown(u"Uprice1", u"").from(u"TBLprod.Uprice1").amount(u"0"),
        C::shown(u"Uprice2", u"").from(u"TBLprod.Uprice2").amount(u"0"),
        C::shown(u"PcatU_CODE", u"").from(u"TBLprod.PcatU_CODE").whole(),
        C::shown(u"PcatU_CODE3", u"").from(u"TBLprod.PcatU_CODE3").whole(),
    });
    return q;
}

// The products under `where`; false in `ok` when the select did not run.
QVector<Product> products(const QString& where, bool& ok) {
    QVector<Product> out;
    const QUBRAquery& q = productQuery();
    // A false `ok` coming in skips the select and gives an empty list, so the caller can chain
    // several reads and test the flag once at the end.
    ok = ok &&
         q.each({QStringLiteral("select ") + q.selectList() + QStringLiteral(" from TBLprod where ") + where},
                [&out](QUBRAresultRow& r) {
                    // The indexes follow the column order of productQuery().
                    Product p;
                    p.U_CODE = qint32(r[0].toLongLong());
                    p.RKTNkataban = r[1].toString();
                    p.RKTNitemCat = r[2].toString();
                    p.RKTNkatabanBefore = r[3].toString();
                    p.RKTNitemCatBefore = r[4].toString();
                    p.name = r[5].toString();
                    p.memo = r[6].toString();
                    p.Uprice1 = r[7].value<QUBRAcurrency>();
                    p.Uprice2 = r[8].value<QUBRAcurrency>();
                    p.PcatU_CODE = qint32(r[9].toLongLong());
                    p.PcatU_CODE3 = qint32(r[10].toLongLong());
                    out.append(std::move(p));
                });
    return out;
}

// The directory field of the product's directory category, empty without one.
QString directoryField(const Product& p, const HDMRputDataRAKUTEN::Categories& c) {
    const auto it = c.constFind(p.PcatU_CODE3);
    // Without a category the field is left bare between its commas, not written as a pair of
    // quotes.
    if (it == c.constEnd()) return {};
    return HDMRputDataRAKUTEN::quoted(part(QUBRAzenToHan(*it), u':', 1));
}

// "【brand(code)】" of the product's brand category, empty without one.
QString brandPrefix(const Product& p, const HDMRputDataRAKUTEN::Categories& c) {
    const auto it = c.constFind(p.PcatU_CODE);
    if (it == c.constEnd()) return {};
    // The name holds the code before the brand, and the prefix turns them round: "12:Oak" gives
    // "【Oak(12)】".
    const QString brand = QUBRAzenToHan(*it);
    return QStringLiteral("【") + part(brand, u':', 2) + u'(' + part(brand, u':', 1) + QStringLiteral(")】");
}

// The picture base name and count from the name in half-width.
QString pictureBaseOf(const QString& halfName) {
    return QUBRAtrimAll(QUBRAzenToHan(part(halfName, u':', 3)));
}

// Cuts the fraction toward zero and caps the result at 3: "2.7" gives 2, "5" gives 3, "-1.5" gives
// -1. A negative count is passed on as it is; the loops over further pictures start at 2 and then
// run not at all.
int pictureCountOf(const QString& halfName) {
    const double n = QUBRAval(part(halfName, u':', 4));
    return int(qMin(3.0, n < 0 ? std::ceil(n) : std::floor(n)));
}

// The first picture is on the web host and is listed whatever the count; pictures 2 to `count` are
// on the image host, separated by spaces. With an empty base and count 0, as the withdrawal rows
// use it, one address ending in "/1.jpg" is left.
QString pictureAddresses(const QString& base, int count, const HDMRputDataRAKUTEN::Hosts& h) {
    QString out = h.web + QStringLiteral("/gold/hidamarido/np_img/") + base + QStringLiteral("1.jpg");
    for (int k = 2; k <= count; ++k)
        out += u' ' + h.image + QStringLiteral("/hidamarido/cabinet/") + base + QString::number(k) +
               QStringLiteral(".jpg");
    return out;
}

// Fields 1 to 5 of a display-category list, split at its CRs.
QStringList fiveEntries(const QStringList& fields) {
    // value() gives an empty string past the end, so a short list is padded to five and a longer
    // one is cut. deletedCategories() drops the empty entries again.
    QStringList out;
    for (int k = 0; k < 5; ++k) out << fields.value(k);
    return out;
}

// Holds the progress window for the length of a block: PB01 counts the phases, PB02 the rows of
// the current phase. The destructor closes the window, so each way out of the block ends it.
class Progress {
public:
    Progress() {
        Wgage& g = Wgage::shared();
        g.PB01->setRange(0, 6);
        g.PB01->setValue(0);
        g.refresh();
    }
    ~Progress() { Wgage::closeIfOpen(); }
    // Must come before the first row() of a phase, because it sets the range of PB02 and starts
    // the timer that row() asks. `first` leaves PB01 at 0; each later phase adds 1.
    void phase(const QString& label, int rows, bool first = false) {
        Wgage& g = Wgage::shared();
        g.ST01->setText(label);
        if (!first) g.PB01->setValue(g.PB01->value() + 1);
        g.PB02->setRange(0, rows);
        g.PB02->setValue(0);
        g.refresh();
        shown_.start();
    }
    // The bar moves at most ten times a second: a repaint costs more than a row.
    void row(int done) {
        // Rows within 100 ms of the last repaint are passed over, so a phase may end with PB02
        // short of its range; the next phase sets it back to 0 anyway.
        if (shown_.elapsed() < 100) return;
        Wgage& g = Wgage::shared();
        g.PB02->setValue(done);
        g.refresh();
        shown_.start();
    }

private:
    QElapsedTimer shown_;
};

}  // namespace

HDMRputDataRAKUTEN::Hosts HDMRputDataRAKUTEN::hosts() {
    // The settings are read again at each call. A missing file or key falls back to the default
    // given beside it.
    const QSettings s(QUBRAsettingsFolderPath() + QStringLiteral("HDMRpictureHosts.ini"),
                      QSettings::IniFormat);
    return {s.value(QStringLiteral("webHost"), QStringLiteral("https://www.rakuten.ne.jp")).toString(),
            s.value(QStringLiteral("imageHost"), QStringLiteral("https://image.rakuten.co.jp")).toString()};
}

QString HDMRputDataRAKUTEN::itemHeader() {
    // 38 columns. withdrawalRowOf() and itemRowOf() write their fields by position, so a column
    // changed here must be changed in both.
    return QStringLiteral(
        "コントロールカラム,商品管理番号（商品URL）,商品番号,全商品ディレクトリID,PC用キャッチコピー,"
        "モバイル用キャッチコピー,商品名,販売価格,表示価格,消費税,送料,個別送料,送料区分1,送料区分2,代引料,"
        "倉庫指定,商品情報レイアウト,注文ボタン,資料請求ボタン,商品問い合わせボタン,モバイル表示,のし対応,"
        "PC用商品説明文,モバイル用商品説明文,PC用販売説明文,商品画像URL,商品画像名（ALT）,販売期間指定,"
        "注文受付数,"
        "在庫タイプ,在庫数,在庫数表示,項目選択肢別在庫用横軸項目名,項目選択肢別在庫用縦軸項目名,"
        "項目選択肢別在庫用残り表示閾値,RAC番号,闇市パスワード,カタログID");
}

QString HDMRputDataRAKUTEN::selectHeader() {
    // 11 columns, filled by position in selectRowOf().
    return QStringLiteral(
        "項目選択肢用コントロールカラム,商品管理番号（商品URL）,選択肢タイプ,Select/Checkbox用項目名,"
        "Select/Checkbox用選択肢,項目選択肢別在庫用横軸選択肢,項目選択肢別在庫用横軸選択肢子番号,"
        "項目選択肢別在庫用縦軸選択肢,項目選択肢別在庫用縦軸選択肢子番号,項目選択肢別在庫用取り寄せ可能表示,"
        "項目選択肢別在庫用在庫数");
}

QString HDMRputDataRAKUTEN::categoryHeader() {
    // 7 columns, shared by the rows of categoryRowsOf() and deletionRow(), which both place the
    // path in the fourth.
    return QStringLiteral(
        "コントロールカラム,商品管理番号（商品URL）,商品名,表示先カテゴリ,優先度,URL,1ページ複数形式");
}

QString HDMRputDataRAKUTEN::quoted(const QString& text) {
    // Most work is saved here: text without a quote needs no copy to be altered. Otherwise a"b
    // becomes "a""b".
    if (!text.contains(u'"')) return u'"' + text + u'"';
    QString inner = text;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

namespace {

// The rows from the pieces a product's name and categories give, so that an export of
// many products works each piece out once.
QString withdrawalRowOf(const Product& p, const QString& directory, const QString& noPictures) {
    // The item is named by the number it was last uploaded under; the product's present
    // RKTNkataban may differ or be empty.
    const QString before = HDMRputDataRAKUTEN::quoted(p.RKTNkatabanBefore);
    // Same 38 positions as an item row, with copy, title and descriptions empty and both prices 0.
    // The runs of commas stand for empty columns, so one comma more or less shifts all that
    // follows.
    return QStringLiteral("\"d\",") + before + u',' + before + u',' + directory +
           QStringLiteral(",\"\",\"\",\"\",\"0\",\"0\",1,,,,,,,,,0,,,,\"\",\"\",,") + noPictures +
           QStringLiteral(",,,,2,,,サイズ(色),,0,,,");
}

QString itemRowOf(const Product& p, const QString& title, const QString& directory, const QString& pictures,
                  QUBRAcurrency factor) {
    using R = HDMRputDataRAKUTEN;
    // Uprice1 is the display price and Uprice2 the selling price. Tax is added to each before they
    // are compared, so the discount text agrees with the prices printed in the same row.
    const qint64 display = HDMRmakeDataRAKUTEN::taxIncluded(p.Uprice1, factor);
    const qint64 selling = HDMRmakeDataRAKUTEN::taxIncluded(p.Uprice2, factor);
    const QString copy = R::quoted(R::catchCopy(display, selling));
    QString description = p.memo;
    // The memo's CRs become HTML breaks before the text is quoted; the result serves both
    // description columns.
    if (description.contains(kCR)) description.replace(kCR, QStringLiteral("<BR>"));
    description = R::quoted(description);
    const QString item = R::quoted(p.RKTNkataban);
    // The selling price stands before the display price here, the reverse of the order catchCopy()
    // takes them in. The picture addresses land in column 26.
    return QStringLiteral("\"n\",") + item + u',' + item + u',' + directory + u',' + copy + u',' + copy +
           u',' + R::quoted(title) + QStringLiteral(",\"") + QString::number(selling) +
           QStringLiteral("\",\"") + QString::number(display) + QStringLiteral("\",1,,,,,,,,,0,,,,") +
           description + u',' + description + QStringLiteral(",,") + pictures +
           QStringLiteral(",,,,2,,,サイズ(色),,0,,,");
}

// `paths` is the category list split at its CRs. As every path ends in a CR, the last element is
// the empty rest after it and gets no row: "a", CR, "b", CR splits into "a", "b" and "", giving
// rows with priorities 1 and 2. A last path without its CR would be left out.
QStringList categoryRowsOf(const Product& p, const QStringList& paths, const QString& title) {
    using R = HDMRputDataRAKUTEN;
    QStringList out;
    const QString head = QStringLiteral("\"n\",") + R::quoted(p.RKTNkataban) + u',' + R::quoted(title) + u',';
    for (qsizetype k = 0; k + 1 < paths.size(); ++k)
        out << head + R::quoted(paths[k]) + u',' + R::quoted(QString::number(k + 1)) +
                   QStringLiteral(",\"\",\"\"");
    return out;
}

// The variant goes into column 6 and the stock into column 11; the commas between them are empty
// columns. `halfName` must already be in half-width, since it is split at the plain colon.
QString selectRowOf(const Product& p, const QString& halfName, qint64 stock) {
    return QStringLiteral("n,") + HDMRputDataRAKUTEN::quoted(p.RKTNkataban) + QStringLiteral(",i,,,") +
           HDMRputDataRAKUTEN::quoted(part(halfName, u':', 2)) + QStringLiteral(",,,,,") +
           QString::number(stock);
}

}  // namespace

// Works out the pieces for one product; run() passes the same pieces from its caches to
// withdrawalRowOf() instead.
QString HDMRputDataRAKUTEN::withdrawalRow(const Product& p, const Categories& c, const Hosts& h) {
    return withdrawalRowOf(p, directoryField(p, c), quoted(pictureAddresses({}, 0, h)));
}

// A name "Chair:red:ch01:2" in a brand category "12:Oak" gives "【Oak(12)】Chair"; without a
// category just "Chair". run() puts the same title together from its cached pieces, so a change
// here belongs there too.
QString HDMRputDataRAKUTEN::title(const Product& p, const Categories& c) {
    return brandPrefix(p, c) + part(QUBRAzenToHan(p.name), u':', 1);
}

QString HDMRputDataRAKUTEN::catchCopy(qint64 display, qint64 selling) {
    // The test for 0 also guards the division below.
    if (display == selling || display == 0) return {};
    // For 3150 and 2520 the ratio is 0.8, and 100 - 0.8 * 100 leaves 20.
    const QUBRAcurrency ratio = QUBRAcurrency::fromWhole(selling) / display;
    const QUBRAcurrency discount = QUBRAcurrency::fromWhole(100) - ratio * QUBRAcurrency::fromWhole(100);
    return QUBRAformat::number(discount, u"##0") + QStringLiteral(" % OFF!");
}

QString HDMRputDataRAKUTEN::pictureBase(const QString& name) {
    return pictureBaseOf(QUBRAzenToHan(name));
}

int HDMRputDataRAKUTEN::pictureCount(const QString& name) {
    return pictureCountOf(QUBRAzenToHan(name));
}

QString HDMRputDataRAKUTEN::itemRow(const Product& p, const Categories& c, QUBRAcurrency factor,
                                    const Hosts& h) {
    return itemRow(p, title(p, c), c, factor, h);
}

QStringList HDMRputDataRAKUTEN::categoryRows(const Product& p, const Categories& c) {
    return categoryRows(p, title(p, c));
}

QString HDMRputDataRAKUTEN::itemRow(const Product& p, const QString& title, const Categories& c,
                                    QUBRAcurrency factor, const Hosts& h) {
    // Converted once here for both the picture base and the count.
    const QString half = QUBRAzenToHan(p.name);
    return itemRowOf(p, title, directoryField(p, c),
                     quoted(pictureAddresses(pictureBaseOf(half), pictureCountOf(half), h)), factor);
}

QStringList HDMRputDataRAKUTEN::categoryRows(const Product& p, const QString& title) {
    // The split keeps the empty element after the last CR, which categoryRowsOf() counts on.
    return categoryRowsOf(p, p.RKTNitemCat.split(kCR), title);
}

namespace {

// The path with its Latin letters in lower case: two paths that differ only there name one
// category. Other letters (Greek, Cyrillic) keep their case.
QString latinFolded(const QString& path) {
    QString out = path;
    for (QChar& c : out)
        if (c.isUpper() && c.script() == QChar::Script_Latin) c = c.toLower();
    return out;
}

}  // namespace

QStringList HDMRputDataRAKUTEN::deletedCategories(const QStringList& previous, const QStringList& current) {
    // Every path this upload uses counts, wherever it sorts: a search that only went on from
    // the last match would miss a match behind it (with upper case sorting first) and delete
    // a category that still holds items.
    QSet<QString> used;
    used.reserve(current.size());
    for (const QString& path : current)
        if (!path.isEmpty()) used.insert(latinFolded(path));
    // Sorting works on a copy, as the caller's order carries the categories of one item after
    // another. It brings equal paths together and empty entries to the front.
    QStringList sorted = previous;
    std::sort(sorted.begin(), sorted.end());  // by character codes: upper case before lower case
    QStringList out;
    // Only a path equal to the one just before it in this order is a repeat: "C" and "c" with
    // "a" between them are two rows.
    QString last;
    // With "A", "a" and "b" before and "B" now, "A" is listed, "a" is dropped as its repeat and
    // "b" is kept out because "B" is in use: one category is deleted.
    for (const QString& path : sorted) {
        QString key = latinFolded(path);
        // `last` starts empty and empty entries sort first, so this one test drops them all.
        if (key == last) continue;  // an empty entry, or a repeat of the previous path
        if (!used.contains(key)) out << path;
        // The key is given away here, so this has to stay behind its last use. It is remembered
        // also for a path still in use.
        last = std::move(key);
    }
    return out;
}

QString HDMRputDataRAKUTEN::deletionRow(const QString& path) {
    return QStringLiteral("\"d\",,,") + quoted(path) + QStringLiteral(",,\"\",\"\"");
}

QString HDMRputDataRAKUTEN::selectRow(const Product& p, qint64 stock) {
    return selectRowOf(p, QUBRAzenToHan(p.name), stock);
}

// Works in a fixed order: open all writers, read all data, fill the rows, commit, then record the
// time. A failure in opening or reading returns before any file is committed, and a failed commit
// returns before the time is recorded.
QUBRAresult HDMRputDataRAKUTEN::run(const QString& folder) {
    TableObjects& t = App().tables();
    // One moment for the whole run: the tax factor and the stock month are taken from the same
    // date even if the run passes midnight.
    const QDateTime start = QUBRAnow();
    const QUBRAcurrency factor = HDMRmakeDataRAKUTEN::taxFactorOn(start.date());
    const Hosts h = hosts();
    using E = QUBRAexportWriter::Encoding;
    using L = QUBRAexportWriter::LineEnd;
    const auto path = [&folder](const char* name) {
        const QString file = QString::fromLatin1(name);
        return folder.isEmpty() ? QUBRAexportWriter::desktopPath(file) : QDir(folder).filePath(file);
    };
    // Every file can be made, or none is touched.
    struct File {
        const char* name;
        E encoding;
        QString header;
    };
    // The writers are used by position below, w[0] to w[7], so the order of this list is fixed.
    // The four image lists have no header line.
    const File files[] = {
        {"item-1.csv", E::ShiftJis, itemHeader()},   {"item-2.csv", E::ShiftJis, itemHeader()},
        {"select.csv", E::ShiftJis, selectHeader()}, {"item-cat.csv", E::ShiftJis, categoryHeader()},
        {"PICT-DEL-GOLD.csv", E::Utf8, {}},          {"PICT-DEL-CAB.csv", E::Utf8, {}},
        {"PICT-ADD-GOLD.csv", E::Utf8, {}},          {"PICT-ADD-CAB.csv", E::Utf8, {}}};
    std::vector<std::unique_ptr<QUBRAexportWriter>> w;
    for (const File& f : files) {
        w.push_back(std::make_unique<QUBRAexportWriter>(path(f.name), f.encoding, L::CrLf));
        // Returning here drops the writers opened so far without a commit.
        if (QUBRAresult r = w.back()->open(); r.failed()) return r;
        if (!f.header.isEmpty()) w.back()->writeLine(f.header);
    }
    // The references stay good because `w` holds pointers and gets no further elements.
    QUBRAexportWriter &item1 = *w[0], &item2 = *w[1], &select = *w[2], &itemCat = *w[3];

    // Everything is read before the progress is shown: a failed read writes nothing. The
    // window's opening rebuilt the marked stock; the background passes keep it so since.
    Categories categories;
    // Whether this read succeeded is tested further down, through `ok`.
    const QUBRArecordSet cats = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name from TBLcatProd"));
    for (int i = 0; i < cats.RecordCount(); ++i)
        categories.insert(qint32(cats.row(i).at(0).toLongLong()),
                          QUBRAfield(cats.row(i).at(1), cats.localFile()).UTF8value());
    const std::optional<QHash<qint32, qint64>> monthStock =
        HDMRmakeDataRAKUTEN::monthStock(start.date(), false);
    // No value means the stock could not be read, which differs from an empty table, where no
    // product has stock.
    if (!monthStock)
        return QUBRAresult::failure(QStringLiteral("select TBLmotoP"), QUBRAlastErrorText(), true);
    const QHash<qint32, qint64>& stock = *monthStock;
    // Starts from the result of the category read; if that failed, products() does not run its
    // select and the test below returns.
    bool ok = cats.ok();
    // One read of every product the upload concerns, in item order; each phase takes its rows.
    const QVector<Product> all =
        products(QStringLiteral("not(TBLprod.RKTNkataban='') or not(TBLprod.RKTNitemCat='') "
                                "or not(TBLprod.RKTNitemCatBefore='')") +
                     kOrder,
                 ok);
    if (!ok) return QUBRAresult::failure(QStringLiteral("select TBLprod"), QUBRAlastErrorText(), true);
    // What each product's rows take from its name and categories, worked out once.
    struct Pieces {
        // Points into `all`, which therefore has to outlive the pieces and stay unchanged.
        const Product* p;
        QString half, base;
        int count;
    };
    QVector<Pieces> pieces;
    pieces.reserve(all.size());
    for (const Product& p : all) {
        const QString half = QUBRAzenToHan(p.name);
        pieces.append({&p, half, pictureBaseOf(half), pictureCountOf(half)});
    }
    QHash<qint32, QString> directories, brands;
    // Each category's field is worked out once, the empty one of an unknown category too. The
    // reference points into the hash and should be used before the next call, since an insert may
    // move the entries.
    const auto directory = [&](const Product& p) -> const QString& {
        auto it = directories.find(p.PcatU_CODE3);
        if (it == directories.end()) it = directories.insert(p.PcatU_CODE3, directoryField(p, categories));
        return *it;
    };
    // Works like `directory`, keyed by the brand category instead.
    const auto brand = [&](const Product& p) -> const QString& {
        auto it = brands.find(p.PcatU_CODE);
        if (it == brands.end()) it = brands.insert(p.PcatU_CODE, brandPrefix(p, categories));
        return *it;
    };
    // Keeps the item order of `pieces`. The result holds pointers into that vector, so nothing may
    // be appended to it from here on.
    const auto where = [&pieces](const std::function<bool(const Product&)>& take) {
        QVector<const Pieces*> out;
        for (const Pieces& x : pieces)
            if (take(*x.p)) out.append(&x);
        return out;
    };
    // The withdrawals go by their old category list. The stable sort keeps the item order among
    // products whose lists are equal.
    QVector<const Pieces*> previous = where([](const Product& p) { return !p.RKTNitemCatBefore.isEmpty(); });
    std::stable_sort(previous.begin(), previous.end(), [](const Pieces* a, const Pieces* b) {
        return a->p->RKTNitemCatBefore < b->p->RKTNitemCatBefore;
    });
    // Only products that carry a category list give item and category rows; the other variants of
    // an item appear just in `offered`.
    const QVector<const Pieces*> current = where([](const Product& p) { return !p.RKTNitemCat.isEmpty(); });
    const QVector<const Pieces*> offered = where([](const Product& p) { return !p.RKTNkataban.isEmpty(); });
    // A product with categories both before and now is neither leaving nor coming: its item is
    // withdrawn and registered again, but its pictures are in none of the four lists.
    const QVector<const Pieces*> leaving =
        where([](const Product& p) { return p.RKTNitemCat.isEmpty() && !p.RKTNitemCatBefore.isEmpty(); });
    const QVector<const Pieces*> coming =
        where([](const Product& p) { return !p.RKTNitemCat.isEmpty() && p.RKTNitemCatBefore.isEmpty(); });

    {
        // The block ends the progress window before the files are committed.
        Progress progress;
        QStringList before, now;
        const QString noPictures = quoted(pictureAddresses({}, 0, h));
        progress.phase(QStringLiteral("前回出力した商品を削除しています"), int(previous.size()), true);
        for (int i = 0; i < previous.size(); ++i) {
            const Product& p = *previous[i]->p;
            // Gathered over all withdrawn products, whether they come back or not; the comparison
            // with `now` decides later which categories go.
            before += fiveEntries(p.RKTNitemCatBefore.split(kCR));
            item1.writeLine(withdrawalRowOf(p, directory(p), noPictures));
            progress.row(i + 1);
        }
        progress.phase(QStringLiteral("商品データと分類を更新しています"), int(current.size()));
        for (int i = 0; i < current.size(); ++i) {
            const Pieces& x = *current[i];
            const Product& p = *x.p;
            const QStringList paths = p.RKTNitemCat.split(kCR);
            // Only the first five entries count as in use, the same number fiveEntries() takes
            // from the old list. categoryRowsOf() below gets the uncut list.
            now += fiveEntries(paths);
            // The same text as title() gives, from the cached brand prefix and the converted name.
            const QString t = brand(p) + part(x.half, u':', 1);
            item2.writeLine(
                itemRowOf(p, t, directory(p), quoted(pictureAddresses(x.base, x.count, h)), factor));
            for (const QString& row : categoryRowsOf(p, paths, t)) itemCat.writeLine(row);
            progress.row(i + 1);
        }
        progress.phase(QStringLiteral("対象商品がなくなった分類を削除しています"), int(before.size()));
        // Has to wait until both loops above are through: with `now` incomplete, a category that a
        // later item uses would be deleted. The deletions thus follow the registrations in the
        // file.
        for (const QString& gone : deletedCategories(before, now)) itemCat.writeLine(deletionRow(gone));
        progress.phase(QStringLiteral("商品種別と在庫データを処理しています"), int(offered.size()));
        for (int i = 0; i < offered.size(); ++i) {
            // value() gives 0 for a product without a stock entry, so it is passed over like one
            // with no stock or a negative one.
            if (const qint64 s = stock.value(offered[i]->p->U_CODE); s > 0)
                select.writeLine(selectRowOf(*offered[i]->p, offered[i]->half, s));
            progress.row(i + 1);
        }
        // Splits the pictures as pictureAddresses() does: base "ch01" with count 3 puts
        // "ch011.jpg" into the gold list and "ch012.jpg" and "ch013.jpg" into the cab list. The
        // first picture is listed even for count 0.
        const auto pictures = [&](const QString& label, const QVector<const Pieces*>& rows,
                                  QUBRAexportWriter& gold, QUBRAexportWriter& cab) {
            progress.phase(label, int(rows.size()));
            for (int i = 0; i < rows.size(); ++i) {
                const Pieces& x = *rows[i];
                gold.writeLine(x.base + QStringLiteral("1.jpg"));
                for (int k = 2; k <= x.count; ++k)
                    cab.writeLine(x.base + QString::number(k) + QStringLiteral(".jpg"));
                progress.row(i + 1);
            }
        };
        pictures(QStringLiteral("今回削除される画像ファイルを出力しています"), leaving, *w[4], *w[5]);
        pictures(QStringLiteral("今回追加される画像ファイルを出力しています"), coming, *w[6], *w[7]);
    }
    // Nothing is committed until all eight are filled.
    for (const auto& writer : w)
        if (QUBRAresult r = writer->commit(); r.failed()) return r;

    // The files are there: their upload now awaits confirmation.
    const QDateTime made = QUBRAnow();
    QUBRAresult recorded = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLdefParam set RKTNdateLastSend=?,DATEmodify=? where U_CODE=1"),
        {QUBRAformat::dateTime(made, u"yyyy-MM-dd HH:mm:ss"), MSTtableBase::nowText()});
    // The copy in memory follows only when the database took the time, so the two do not disagree
    // after a failed update.
    if (recorded.ok()) t.MSTdefParam->dat[0].RKTNdateLastSend = made;
    return recorded;
}
