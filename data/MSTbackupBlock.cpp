/*
 * Writes one table as a text block: a line with the table name and row count, an optional line of
 * column names, then one line per row with a TAB after every value. The count goes out ahead of
 * the rows, which are then read in pages by U_CODE, formatted one page at a time, possibly on
 * another thread, and written in key order. Tabs and line breaks inside values become tokens, so
 * that a value cannot add a field or a row; decodeText turns them back. A failure can leave the
 * header and some rows in the stream.
 */
#include "data/MSTbackupBlock.h"

#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <future>
#include <memory>

#include "data/MSTreadSnapshot.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAround.h"

namespace {
const QString kKey = QStringLiteral("U_CODE");

// The text of a value rounded to `units` of 10^-decimals, written straight into `out`;
// with no decimals it is the integer as QString::number writes it.
void appendUnits(QString& out, long long units, int decimals, bool negative, bool noLeadingZero) {
    // Digits are filled in from the end. The loop runs at least once, so 0 gives a digit, and
    // zeros are added until one digit stands before the decimals: 5 units with 2 decimals become
    // "005", written "0.05".
    char16_t digits[32];
    qsizetype at = 32;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type.
    quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    do {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (32 - at < decimals + 1) digits[--at] = u'0';
    const QStringView all(digits + at, 32 - at);
    const QStringView whole = all.first(all.size() - decimals);
    if (negative) out += u'-';
    // Only a positive value drops its zero: 0.05 becomes ".05", but -0.05 stays "-0.05".
    if (!(noLeadingZero && !negative && decimals > 0 && whole == u"0")) out += whole;
    if (decimals > 0) {
        out += u'.';
        out += all.last(decimals);
    }
}

// Indexed by the number of decimals; appendNumber checks for 0 to 4 before it uses the table.
const double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

}  // namespace

// Gives every column two decimals, leaves out the line of column names and writes a zero in a
// Double column as "0.00".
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
    // Lives until the function returns and so spans the count as well as the row selects:
    // writeRows fails when the two disagree.
    MSTreadSnapshot snapshot;

    const QUBRArecordSet countRs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select count(*) from ") + table);
    if (!countRs.ok() || countRs.RecordCount() != 1)
        return QUBRAresult::failure(QStringLiteral("select count(*) from ") + table, QUBRAlastErrorText(),
                                    true);
    const int total = int(countRs.IdxField(1).IntegerValue());
    writeHeader(out, table, layout, total);
    if (progress) progress(0, total);
    return writeRows(out, table, layout, {}, {}, total, progress, stopRequested, pageRows);
}

void MSTbackupBlock::writeHeader(QTextStream& out, const QString& table, const Layout& layout, int total) {
    QStringList names;
    for (const MSTschema::BackupColumn& c : layout.columns) names << c.name;
    out << table << u'\t' << total << u'\n';
    if (layout.columnLine) out << names.join(u'\t') << u'\n';
}

// The range excludes `after` and includes `upTo`, so neighbouring ranges such as (0, 100] and
// (100, 200] share no row. `total` must be the number of rows in the range, since it both ends the
// loop and is checked at the end.
QUBRAresult MSTbackupBlock::writeRows(QTextStream& out, const QString& table, const Layout& layout,
                                      std::optional<qint64> after, std::optional<qint64> upTo, int total,
                                      const MSTbackupProgress& progress,
                                      const std::function<bool()>& stopRequested, int pageRows) {
    MSTreadSnapshot snapshot;
    QStringList names;
    for (const MSTschema::BackupColumn& c : layout.columns) names << c.name;
    int value = 0;

    // Pages follow the key instead of an offset: the same rows in the same order,
    // without the server skipping ever more rows on every page.
    QStringList selected = names;
    int keyColumn = -1;
    for (qsizetype i = 0; i < selected.size() && keyColumn < 0; ++i)
        if (selected[i].compare(kKey, Qt::CaseInsensitive) == 0) keyColumn = int(i);
    // A layout without the key still needs it for paging. It is then selected as an extra last
    // column, which the row callback reads but does not store, so it never reaches the text.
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

    // The rows of a page are read on this thread (the connection's) while the page
    // before is put into text on another: the engine's reading and the formatting
    // overlap. Each page's text is one buffer, written as UTF-8 at once.
    const qsizetype width = layout.columns.size();
    std::future<QString> pending;
    // get() leaves the future empty, so a second call without a new page writes nothing. The early
    // returns call this too, so that a page already read is not lost.
    const auto writePending = [&] {
        if (pending.valid()) writePage(out, pending.get());
    };
    int written = 0;
    std::optional<qint64> lastKey = after;
    // With a total of 0 no select runs and the block is complete with its header alone.
    while (written < total) {
        if (stopRequested && stopRequested()) {
            writePending();
            return QUBRAresult::failure(select, QStringLiteral("stopped"));
        }
        auto values = std::make_shared<QVector<QVariant>>();
        values->reserve(qMin(pageRows, total - written) * width);
        bool localFile = false;
        int read = 0;
        const auto row = [&](const QSqlQuery& q, bool local) {
            for (qsizetype i = 0; i < width; ++i) values->append(q.value(int(i)));
            // The key is taken from the row just appended, whose values start `width` places
            // before the end. The last row's key becomes the lower bound of the next page.
            lastKey = QUBRAfield(keyColumn < width ? values->at(values->size() - width + keyColumn)
                                                   : q.value(keyColumn),
                                 local)
                          .IntegerValue();
            localFile = local;
            ++read;
        };
        QStringList where;
        QVariantList bound;
        if (lastKey) {
            where << QStringLiteral("U_CODE>?");
            bound << *lastKey;
        }
        if (upTo) {
            where << QStringLiteral("U_CODE<=?");
            bound << *upTo;
        }
        const QString range =
            where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
        if (!QUBRA_SYS_DBsqlSelectRows(select + range + order, bound, row)) {
            writePending();
            return QUBRAresult::failure(select, QUBRAlastErrorText(), true);
        }
        // Without this, rows missing against the count would keep the loop running forever, as
        // `written` would stay below `total`.
        if (read == 0) break;
        // The page before goes out before `pending` is replaced, which keeps the rows in key order
        // and at most one formatted page waiting.
        writePending();
        // A small page is not worth a thread; where no thread can be had, the page is
        // formatted when it is written.
        const std::launch policy =
            read >= 1000 ? std::launch::async | std::launch::deferred : std::launch::deferred;
        // The task shares ownership of the values but refers to the caller's layout. That layout
        // outlives it, because `pending` is collected or destroyed before this function returns,
        // and destroying it waits for a task running on a thread.
        pending = std::async(policy, [values, localFile, &layout] {
            QString page;
            page.reserve(values->size() * 12);
            const qsizetype width = layout.columns.size();
            // The test for a positive width prevents an endless loop, as a layout without columns
            // would never advance `at`.
            for (qsizetype at = 0; at + width <= values->size() && width > 0; at += width)
                appendRow(page, values->constData() + at, localFile, layout);
            return page;
        });
        written += read;
        // Counts whole pages, so the last report can exceed the total: 2500 rows in pages of 1000
        // end at 3000.
        value += pageRows;
        if (progress) progress(value, total);
    }
    writePending();
    // Catches a read that ended early, and also rows beyond the count that came with the last
    // page.
    if (written != total)
        return QUBRAresult::failure(select,
                                    QStringLiteral("%1 rows read of %2 counted").arg(written).arg(total));
    return {};
}

// `row` must point to as many values as the layout has columns, in the same order. Every kind but
// Boolean is put in single quotes.
void MSTbackupBlock::appendRow(QString& out, const QVariant* row, bool localFile, const Layout& layout) {
    const qsizetype start = out.size();
    for (const MSTschema::BackupColumn& c : layout.columns) {
        const QVariant& v = *row++;
        // A null of any type is treated alike from here on: '0' for an integer, '' for a text, and
        // zero for a double.
        const int type = v.isNull() ? QMetaType::UnknownType : v.typeId();
        switch (c.kind) {
            case MSTkind::DateTime: {
                out += u'\'';
                const QString text = type == QMetaType::QString ? v.toString() : QString();
                // 19 characters is the length of the text that DATE_FORMAT yields in the select,
                // which can be copied as it is. Zero dates and other types go through DateXvalue.
                if (text.size() == 19 && !text.startsWith(QLatin1String("0000")))
                    out += text;
                else
                    out += QUBRAfield(v, localFile).DateXvalue();
                out += u'\'';
                break;
            }
            case MSTkind::Integer:
                out += u'\'';
                if (type == QMetaType::UnknownType) {
                    out += u'0';
                } else if (type == QMetaType::LongLong || type == QMetaType::Int) {
                    appendUnits(out, v.toLongLong(), 0, v.toLongLong() < 0, false);
                } else {
                    // A fractional line number keeps its fraction instead of being rounded away.
                    const double d = type == QMetaType::Double ? v.toDouble() : 0.0;
                    // 2.5 differs from its whole part 2 and is written '2.5', while 3.0 is written
                    // '3'.
                    out += d != double(qint64(d)) ? fullPrecision(d)
                                                  : QString::number(QUBRAfield(v, localFile).IntegerValue());
                }
                out += u'\'';
                break;
            case MSTkind::Text: {
                out += u'\'';
                if (type == QMetaType::QString) {
                    const QString text = v.toString();
                    // Only these two characters can make encodeText change something, so other
                    // strings are copied without a conversion.
                    if (text.contains(u'<') || text.contains(u'\t'))
                        out += encodeText(QUBRAfield(v, localFile).UTF8value());
                    else
                        out += text;
                } else if (type != QMetaType::UnknownType) {
                    out += encodeText(QUBRAfield(v, localFile).UTF8value());
                }
                out += u'\'';
                break;
            }
            case MSTkind::Boolean: {
                bool flag = false;
                // The words "true" and "false" are recognised here; other values are left to
                // BooleanValue.
                if (type == QMetaType::QString && v.toString() == QLatin1String("true"))
                    flag = true;
                else if (!(type == QMetaType::QString && v.toString() == QLatin1String("false")))
                    flag = QUBRAfield(v, localFile).BooleanValue();
                out += flag ? QLatin1String("true") : QLatin1String("false");
                break;
            }
            case MSTkind::Double: {
                out += u'\'';
                const double d = type == QMetaType::UnknownType ? 0.0 : v.toDouble();
                if (layout.zeroWithDecimals && d == 0.0) {
                    out += QLatin1String("0.");
                    out += QString(c.decimals, u'0');
                } else {
                    appendNumber(out, d, c.decimals, c.noLeadingZero);
                }
                out += u'\'';
                break;
            }
        }
        out += u'\t';
    }
    const QStringView line = QStringView(out).sliced(start);
    // Done once for the finished line instead of for each value. The line end is added afterwards
    // and so stays the only real break. `line` is a view into `out`, so the encoded copy has to
    // exist before `out` is cut back.
    if (line.contains(u'\r') || line.contains(u'\n')) {
        const QString encoded = encodeLineBreaks(line.toString());
        out.truncate(start);
        out += encoded;
    }
    out += u'\n';
}

void MSTbackupBlock::writePage(QTextStream& out, const QString& page) {
    // Straight to the file when the stream would only turn the text into UTF-8 itself.
    QIODevice* device = out.device();
    if (device && out.encoding() == QStringConverter::Utf8) {
        // Text the stream still buffers, such as the header, must reach the device first, or the
        // page would land ahead of it.
        out.flush();
        device->write(page.toUtf8());
    } else {
        out << page;
    }
}

QString MSTbackupBlock::encodeLineBreaks(QString line) {
    if (!line.contains(u'\r') && !line.contains(u'\n')) return line;
    // The pair goes first, so that a CRLF becomes one token and not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("<QUBRA0D0A>"));
    line.replace(u'\r', QStringLiteral("<QUBRA0D>"));
    line.replace(u'\n', QStringLiteral("<QUBRA0A>"));
    return line;
}

QString MSTbackupBlock::encodeText(QString text) {
    if (!text.contains(u'<') && !text.contains(u'\t')) return text;
    // A text that spells a token keeps it: its "<" is written as a token of its own.
    text.replace(QStringLiteral("<QUBRA"), QStringLiteral("<QUBRA3C>QUBRA"));
    // Comes after the "<" step, which would otherwise escape the new token, and decoding would
    // then give the literal text "<QUBRA09>" instead of a tab.
    text.replace(u'\t', QStringLiteral("<QUBRA09>"));
    return text;
}

QString MSTbackupBlock::decodeText(QString text) {
    text.replace(QStringLiteral("<QUBRA0D0A>"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("<QUBRA0D>"), QStringLiteral("\r"));
    text.replace(QStringLiteral("<QUBRA0A>"), QStringLiteral("\n"));
    text.replace(QStringLiteral("<QUBRA09>"), QStringLiteral("\t"));
    // Must stay last. The stored "<QUBRA3C>QUBRA09>" becomes the literal "<QUBRA09>" here; if this
    // ran earlier, the tab step would turn that text into a tab.
    text.replace(QStringLiteral("<QUBRA3C>"), QStringLiteral("<"));
    return text;
}

// Writes the fewest digits that read back as the same double, without an exponent.
QString MSTbackupBlock::fullPrecision(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Uses fixed decimals only when they lose nothing. With 2 decimals, 12.5 gives 1250 units and
// "12.50", whereas 0.075 gives 8 units, which read back as 0.08, so "0.075" is written instead.
// That second form ignores noLeadingZero.
void MSTbackupBlock::appendNumber(QString& out, double value, int decimals, bool noLeadingZero) {
    if (value == 0.0) {
        out += u'0';
        return;
    }
    if (decimals >= 0 && decimals <= 4) {
        // A value that is the nearest double to a decimal of at most fifteen digits is
        // that decimal exactly (printed to fifteen digits it reads the same), so its
        // units need no decimal rounding: the common case, without the detour below.
        const double scaled = value * kPowers[decimals];
        // The limit also keeps llround within the range of long long.
        if (std::fabs(scaled) < 1e15) {
            const long long units = std::llround(scaled);
            if (double(units) / kPowers[decimals] == value) {
                appendUnits(out, units, decimals, value < 0, noLeadingZero);
                return;
            }
        }
    }
    const long long units = QUBRAdecimalUnits(value, decimals, QUBRAroundMode::HalfAwayFromZero);
    // The division is rounded once, as reading the text back would be: equal means the
    // fixed decimals lose nothing. Otherwise every digit is written.
    if (decimals >= 0 && decimals <= 4 && qAbs(units) < (1LL << 53) &&
        double(units) / kPowers[decimals] == value)
        appendUnits(out, units, decimals, value < 0, noLeadingZero);
    else
        out += fullPrecision(value);
}

QString MSTbackupBlock::formatNumber(double value, int decimals, bool noLeadingZero) {
    QString out;
    appendNumber(out, value, decimals, noLeadingZero);
    return out;
}

// Unlike formatNumber this always rounds to the given decimals, even where digits are lost. Zero
// is written "0", without decimals.
QString MSTbackupBlock::formatDecimal(double value, int decimals, bool noLeadingZero) {
    if (value == 0.0) return QStringLiteral("0");
    // Rounded on the decimal value, halves away from zero: 0.075 is written 0.08, not 0.07.
    QString out;
    appendUnits(out, QUBRAdecimalUnits(value, decimals, QUBRAroundMode::HalfAwayFromZero), decimals,
                value < 0, noLeadingZero);
    return out;
}
