/*
 * Builds two TAB-separated category lists from the database and writes them one after the other.
 * HDMRputDataHONTEN first reads the categories, the brands' products and the counts of active
 * products into memory, then joins them there by category U_CODE. The other methods work only on
 * their arguments and touch neither the database nor a file.
 */
#include "data/HDMRhontenData.h"

#include <optional>

#include <QHash>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAtext.h"

namespace {

// Makes spellings comparable: "AB 12" and "ab12" both give "ab12".
QString normalised(const QString& kataban) {
    return QUBRAtrimAll(QUBRAzenToHan(kataban)).toLower();
}

QString fields(const QStringList& values) {
    QString line;
    for (const QString& v : values) line += v + u'\t';
    return line;
}

struct Category {
    qint64 code;
    QString name;
    int no;
};

// Every category the condition selects; none when the select failed.
std::optional<QVector<Category>> categories(const QString& condition) {
    QVector<Category> out;
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,name,no from TBLcatProd where ") + condition +
                              QStringLiteral(" order by no,U_CODE"));
    if (!rs.ok()) return std::nullopt;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QVector<QVariant>& r = rs.row(i);
        out.append({r.at(0).toLongLong(), QUBRAfield(r.at(1), rs.localFile()).UTF8value(), r.at(2).toInt()});
    }
    return out;
}

QUBRAresult notRead(const QString& table) {
    return QUBRAresult::failure(table, QUBRAlastErrorText());
}

}  // namespace

// Empty parts count too: part 3 of "a::b" is "b".
QString HDMRhontenData::part(const QString& text, QChar separator, int n) {
    return text.split(separator).value(n - 1);
}

// The name is folded first, so full-width colons and digits work as well. "a:b:c:d:12" gives 12; a
// name with fewer than five parts gives 999 and sorts behind the smaller numbers.
int HDMRhontenData::sortNumber(const QString& directoryName) {
    const int n = int(QUBRAval(part(QUBRAzenToHan(directoryName), u':', 5)));
    return n < 1 ? 999 : n;
}

// Equal model numbers must be adjacent, since a model number that returns after another one starts
// a new run. "A1", "a1" (retired), "B2" gives 1: the retired row rules out the whole first run.
// With no rows, only the closing row is left, no change of model occurs and the result is 0.
int HDMRhontenData::HDMRputDataHONTENsub(const QVector<Model>& rows) {
    // A closing row ends the last run, so that run counts too.
    QVector<Model> all = rows;
    all.append({QStringLiteral("QUBRA DUMMY"), false});
    int count = 0;
    bool retired = false;
    QString current = normalised(all.first().kataban);
    for (const Model& m : all) {
        const QString model = normalised(m.kataban);
        if (model != current) {
            if (!retired) ++count;
            current = model;
            retired = false;
        }
        if (m.retired) retired = true;
    }
    return count;
}

// The empty strings hold the places of fields 3 and 6, so the fields after them keep their
// positions.
QString HDMRhontenData::bunruiLine(int no, const QString& name, int models) {
    const QString folded = QUBRAzenToHan(name);
    return fields({QString::number(no), part(folded, u':', 1), QString(), QStringLiteral("5"),
                   QStringLiteral("10"), QString(), QString::number(models), part(folded, u':', 2),
                   QStringLiteral("*")});
}

// The brand name is split as stored, at the full-width colon; the directory name is folded first
// and split at the half-width one.
QString HDMRhontenData::mobiLine(int brandNo, const QString& brandName, int directoryCode,
                                 const QString& directoryName) {
    return fields({QString::number(brandNo), QString::number(directoryCode), part(brandName, u'：', 2),
                   part(QUBRAzenToHan(directoryName), u':', 2), QStringLiteral("*")});
}

// Both lists must have the same length and are swapped together, so a number stays with its line.
// Equal numbers need not keep their order: lines a, b, c with 2, 2, 1 swap a and c and end as c,
// b, a, where a stable sort would give c, a, b. Replacing the algorithm would therefore change the
// file.
void HDMRhontenData::exchangeSort(QStringList& lines, QVector<int>& sortNumbers) {
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        for (qsizetype j = i + 1; j < lines.size(); ++j)
            if (sortNumbers[j] < sortNumbers[i]) {
                lines.swapItemsAt(i, j);
                std::swap(sortNumbers[i], sortNumbers[j]);
            }
}

QUBRAresult HDMRhontenData::HDMRputDataHONTEN(const Progress& progress) {
    const auto report = [&](int files, int value, int maximum) {
        if (progress) progress(files, value, maximum);
    };

    // Everything is read before either file is touched: a select that fails leaves the
    // files of the last run as they were, instead of replacing them with what was missed.
    const std::optional<QVector<Category>> brands = categories(QStringLiteral("no<100"));
    const std::optional<QVector<Category>> directories = categories(QStringLiteral("no>199"));
    const std::optional<QVector<Category>> mobiBrands = categories(QStringLiteral("(no<100) and not(no=33)"));
    if (!brands || !directories || !mobiBrands) return notRead(QStringLiteral("TBLcatProd"));
    // The products of every brand at once, in each brand's order of model number.
    QHash<qint64, QVector<Model>> models;
    const QUBRArecordSet products = QUBRA_SYS_DBsqlSelect(QStringLiteral(
        "select PcatU_CODE,kataban,FLGretire from TBLprod where PcatU_CODE in (select U_CODE from TBLcatProd "
        "where no<100) order by PcatU_CODE,kataban,U_CODE"));
    if (!products.ok()) return notRead(QStringLiteral("TBLprod"));
    for (int i = 0; i < products.RecordCount(); ++i) {
        const QVector<QVariant>& r = products.row(i);
        // Appending keeps the order of the select, which HDMRputDataHONTENsub needs to find its
        // runs.
        models[r.at(0).toLongLong()].append({QUBRAfield(r.at(1), products.localFile()).UTF8value(),
                                             QUBRAfield(r.at(2), products.localFile()).BooleanValue()});
    }
    // One count per pair of brand and directory category with active products.
    QHash<QPair<qint64, qint64>, qint64> active;
    const QUBRArecordSet counts = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select PcatU_CODE,PcatU_CODE3,count(U_CODE) from TBLprod where (FLGretire=? or FLGretire "
            "is null) group by PcatU_CODE,PcatU_CODE3"),
        {false});
    if (!counts.ok()) return notRead(QStringLiteral("TBLprod"));
    for (int i = 0; i < counts.RecordCount(); ++i) {
        const QVector<QVariant>& r = counts.row(i);
        // Keyed by the U_CODE of the brand and of the directory category. Pairs without active
        // products have no entry, so the lookup below gives 0 for them.
        active.insert({r.at(0).toLongLong(), r.at(1).toLongLong()}, r.at(2).toLongLong());
    }

    QUBRAexportWriter bunrui(QUBRAexportWriter::desktopPath(QStringLiteral("BUNRUI.DAT")));
    if (QUBRAresult r = bunrui.open(); r.failed()) return r;
    for (qsizetype i = 0; i < brands->size(); ++i) {
        const Category& c = (*brands)[i];
        // A brand without products still gets its line, with a count of 0.
        bunrui.writeLine(bunruiLine(c.no, c.name, HDMRputDataHONTENsub(models.value(c.code))));
        report(0, int(i + 1), int(brands->size()));
    }
    // Committed before MOBI.DAT is opened, so a later failure returns with the new BUNRUI.DAT
    // already in place.
    if (QUBRAresult r = bunrui.commit(); r.failed()) return r;
    report(1, 0, 0);

    QUBRAexportWriter mobi(QUBRAexportWriter::desktopPath(QStringLiteral("MOBI.DAT")));
    if (QUBRAresult r = mobi.open(); r.failed()) return r;
    QStringList lines;
    QVector<int> sortNumbers;
    for (const Category& b : *mobiBrands)
        for (const Category& d : *directories)
            if (active.value({b.code, d.code}) > 0) {
                // The brand is written with its no, the directory category with its U_CODE.
                lines << mobiLine(b.no, b.name, int(d.code), d.name);
                sortNumbers << sortNumber(d.name);
            }
    exchangeSort(lines, sortNumbers);
    for (const QString& line : lines) mobi.writeLine(line);
    return mobi.commit();
}
