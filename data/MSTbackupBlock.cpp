#include "data/MSTbackupBlock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "data/MSTreadSnapshot.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAround.h"

namespace {
const QString kKey = QStringLiteral("U_CODE");
}  // namespace

MSTbackupBlock::Layout MSTbackupBlock::processPriceLayout(const MSTschema& schema) {
    Layout layout;
    layout.columnLine = false;
    layout.zeroWithDecimals = true;
    for (const MSTschema::Column& c : schema.columns()) layout.columns.append({c.name, c.kind, 2});
    return layout;
}

QUBRAresult MSTbackupBlock::write(QTextStream& out, const MSTschema& schema,
                                  const MSTbackupProgress& progress,
                                  const std::function<bool()>& stopRequested, int pageRows) {
    return write(out, schema.table(), Layout{schema.backupColumns()}, progress, stopRequested, pageRows);
}

QUBRAresult MSTbackupBlock::write(QTextStream& out, const QString& table, const Layout& layout,
                                  const MSTbackupProgress& progress,
                                  const std::function<bool()>& stopRequested, int pageRows) {
    MSTreadSnapshot snapshot;

    const QUBRArecordSet countRs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + table);
    if (!countRs.ok() || countRs.RecordCount() != 1)
        return QUBRAresult::failure(QStringLiteral("select count(*) from ") + table, QUBRAlastErrorText(),
                                    true);
    const int total = int(countRs.IdxField(1).IntegerValue());

    QStringList names;
    for (const MSTschema::BackupColumn& c : layout.columns) names << c.name;
    out << table << u'\t' << total << u'\n';
    if (layout.columnLine) out << names.join(u'\t') << u'\n';

    int value = 0;
    if (progress) progress(value, total);

    // Pages follow the key instead of an offset: the same rows in the same order,
    // without the server skipping ever more rows on every page.
    QStringList selected = names;
    int keyColumn = -1;
    for (qsizetype i = 0; i < selected.size() && keyColumn < 0; ++i)
        if (selected[i].compare(kKey, Qt::CaseInsensitive) == 0) keyColumn = int(i);
    if (keyColumn < 0) {
        keyColumn = int(selected.size());
        selected << kKey;
    }
    // The server sends its date-times as text: building a date-time value for each one
    // costs more than the rest of the row.
    if (!QUBRAdbFLGrealSQL)
        for (const MSTschema::BackupColumn& c : layout.columns)
            if (c.kind == MSTkind::DateTime)
                selected.replaceInStrings(
                    QRegularExpression(QStringLiteral("^") + c.name + QStringLiteral("$")),
                    QStringLiteral("DATE_FORMAT(") + c.name + QStringLiteral(",'%Y-%m-%d %H:%i:%s')"));
    const QString select = QStringLiteral("select ") + selected.join(u',') + QStringLiteral(" from ") + table;
    const QString order = QStringLiteral(" order by U_CODE limit %1").arg(pageRows);

    int written = 0;
    qint64 lastKey = 0;
    while (written < total) {
        if (stopRequested && stopRequested()) return QUBRAresult::failure(select, QStringLiteral("stopped"));
        QUBRArecordSet rs = written == 0 ? QUBRA_SYS_DBsqlSelect(select + order)
                                         : QUBRA_SYS_DBsqlSelectP(
                                               select + QStringLiteral(" where U_CODE>?") + order, {lastKey});
        if (!rs.ok()) return QUBRAresult::failure(select, QUBRAlastErrorText(), true);
        if (rs.RecordCount() == 0) break;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            rs.setPosition(r);
            out << rowLine(rs, layout) << u'\n';
            lastKey = rs.IdxField(keyColumn + 1).IntegerValue();
        }
        written += rs.RecordCount();
        value += pageRows;
        if (progress) progress(value, total);
    }
    if (written != total)
        return QUBRAresult::failure(select,
                                    QStringLiteral("%1 rows read of %2 counted").arg(written).arg(total));
    return {};
}

QString MSTbackupBlock::rowLine(const QUBRArecordSet& rs, const Layout& layout) {
    QString line;
    line.reserve(512);
    int position = 1;
    for (const MSTschema::BackupColumn& c : layout.columns) {
        const QUBRAfield f = rs.IdxField(position++);
        switch (c.kind) {
            case MSTkind::DateTime: {
                line += u'\'';
                const QVariant& v = f.value();
                const QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
                line += text.size() == 19 && !text.startsWith(QLatin1String("0000")) ? text : f.DateXvalue();
                line += u'\'';
                break;
            }
            case MSTkind::Integer: {
                // A fractional line number keeps its fraction instead of being rounded away.
                const QVariant& v = f.value();
                const double d = v.typeId() == QMetaType::Double ? v.toDouble() : 0.0;
                line += u'\'' +
                        (d != double(qint64(d)) ? fullPrecision(d) : QString::number(f.IntegerValue())) +
                        u'\'';
                break;
            }
            case MSTkind::Text:
                line += u'\'';
                line += encodeText(f.UTF8value());
                line += u'\'';
                break;
            case MSTkind::Boolean:
                line += QUBRAcnvBooleanToNameStr(f.BooleanValue());
                break;
            case MSTkind::Double:
                line += u'\'';
                line += layout.zeroWithDecimals && f.DoubleValue() == 0.0
                            ? QStringLiteral("0.") + QString(c.decimals, u'0')
                            : formatNumber(f.DoubleValue(), c.decimals, c.noLeadingZero);
                line += u'\'';
                break;
        }
        line += u'\t';
    }
    return encodeLineBreaks(line);
}

QString MSTbackupBlock::encodeLineBreaks(QString line) {
    if (!line.contains(u'\r') && !line.contains(u'\n')) return line;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("<QUBRA0D0A>"));
    line.replace(u'\r', QStringLiteral("<QUBRA0D>"));
    line.replace(u'\n', QStringLiteral("<QUBRA0A>"));
    return line;
}

QString MSTbackupBlock::encodeText(QString text) {
    if (!text.contains(u'<') && !text.contains(u'\t')) return text;
    // A text that spells a token keeps it: its "<" is written as a token of its own.
    text.replace(QStringLiteral("<QUBRA"), QStringLiteral("<QUBRA3C>QUBRA"));
    text.replace(u'\t', QStringLiteral("<QUBRA09>"));
    return text;
}

QString MSTbackupBlock::decodeText(QString text) {
    text.replace(QStringLiteral("<QUBRA0D0A>"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("<QUBRA0D>"), QStringLiteral("\r"));
    text.replace(QStringLiteral("<QUBRA0A>"), QStringLiteral("\n"));
    text.replace(QStringLiteral("<QUBRA09>"), QStringLiteral("\t"));
    text.replace(QStringLiteral("<QUBRA3C>"), QStringLiteral("<"));
    return text;
}

QString MSTbackupBlock::fullPrecision(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

namespace {

// The text of a value rounded to `units` of 10^-decimals.
QString unitsText(long long units, int decimals, bool negative, bool noLeadingZero) {
    const QString digits = QString::number(qAbs(units)).rightJustified(decimals + 1, u'0');
    QString out = negative ? QStringLiteral("-") : QString();
    const QString whole = digits.left(digits.size() - decimals);
    if (!(noLeadingZero && !negative && decimals > 0 && whole == QLatin1String("0"))) out += whole;
    if (decimals > 0) out += u'.' + digits.right(decimals);
    return out;
}

const double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

}  // namespace

QString MSTbackupBlock::formatNumber(double value, int decimals, bool noLeadingZero) {
    if (value == 0.0) return QStringLiteral("0");
    const long long units = QUBRAdecimalUnits(value, decimals, QUBRAroundMode::HalfAwayFromZero);
    // The division is rounded once, as reading the text back would be: equal means the
    // fixed decimals lose nothing. Otherwise every digit is written.
    if (decimals >= 0 && decimals <= 4 && qAbs(units) < (1LL << 53) &&
        double(units) / kPowers[decimals] == value)
        return unitsText(units, decimals, value < 0, noLeadingZero);
    return fullPrecision(value);
}

QString MSTbackupBlock::formatDecimal(double value, int decimals, bool noLeadingZero) {
    if (value == 0.0) return QStringLiteral("0");
    // Rounded on the decimal value, halves away from zero: 0.075 is written 0.08, not 0.07.
    return unitsText(QUBRAdecimalUnits(value, decimals, QUBRAroundMode::HalfAwayFromZero), decimals,
                     value < 0, noLeadingZero);
}
