#include "lib/QUBRApdfTextLayer.h"

#include <QFile>
#include <QGlyphRun>
#include <QTextLayout>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// The objects of a PDF as its last cross-reference table lists them, and its trailer.
struct Xref {
    QHash<int, qint64> offsets;
    qint64 start = 0;  // where the table begins: the update's /Prev
    int size = 0;
    QByteArray root, info;
};

std::optional<Xref> readXref(const QByteArray& pdf) {
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0) return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    const auto m = number.match(QString::fromLatin1(pdf.mid(at, 40)));
    if (!m.hasMatch()) return std::nullopt;
    Xref x;
    x.start = m.captured(1).toLongLong();
    if (x.start <= 0 || x.start >= at || !pdf.mid(x.start, 4).startsWith("xref")) return std::nullopt;
    // Subsections of "first count" and count entries of "offset generation n|f".
    const QList<QByteArray> lines = pdf.mid(x.start, at - x.start).split('\n');
    int next = -1, left = 0;
    qsizetype i = 1;
    for (; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith("trailer")) break;
        const QList<QByteArray> f = line.split(' ');
        if (left == 0) {
            if (f.size() != 2) return std::nullopt;
            next = f[0].toInt();
            left = f[1].toInt();
            continue;
        }
        if (f.size() != 3) return std::nullopt;
        if (f[2] == "n") x.offsets.insert(next, f[0].toLongLong());
        ++next;
        --left;
    }
    const QString trailer = QString::fromLatin1(pdf.mid(pdf.indexOf("trailer", x.start), 400));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression info(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto s = size.match(trailer), r = root.match(trailer), n = info.match(trailer);
    if (!s.hasMatch() || !r.hasMatch()) return std::nullopt;
    x.size = s.captured(1).toInt();
    x.root = r.captured(1).toLatin1();
    if (n.hasMatch()) x.info = n.captured(1).toLatin1();
    return x;
}

// The dictionary of object `n` and, where it has one, its stream's bytes.
struct Object {
    QByteArray dict;
    QByteArray stream;
};

std::optional<Object> readObject(const QByteArray& pdf, const Xref& x, int n) {
    const qint64 at = x.offsets.value(n, -1);
    if (at < 0 || !pdf.mid(at, 24).startsWith(QByteArray::number(n) + " 0 obj")) return std::nullopt;
    const qsizetype end = pdf.indexOf("endobj", at);
    const qsizetype stream = pdf.indexOf("stream", at);
    Object o;
    if (stream < 0 || (end >= 0 && stream > end)) {
        if (end < 0) return std::nullopt;
        o.dict = pdf.mid(at, end - at);
        return o;
    }
    o.dict = pdf.mid(at, stream - at);
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    const auto m = length.match(QString::fromLatin1(o.dict));
    if (!m.hasMatch() || m.capturedLength(2) > 0) return std::nullopt;
    qsizetype data = stream + 6;
    if (pdf.at(data) == '\r') ++data;
    if (pdf.at(data) == '\n') ++data;
    o.stream = pdf.mid(data, m.captured(1).toLongLong());
    return o;
}

int referenced(const QByteArray& dict, const QString& key) {
    const QRegularExpression ref(QRegularExpression::escape(key) +
                                 QStringLiteral("\\s*\\[?\\s*(\\d+)\\s+0\\s+R"));
    const auto m = ref.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// How many glyph numbers a CID font's width array covers.
int widthCount(const QByteArray& dict) {
    const qsizetype w = dict.indexOf("/W");
    if (w < 0) return -1;
    const qsizetype open = dict.indexOf('[', w);
    if (open < 0) return -1;
    int count = 0;
    QVector<qint64> pending;
    bool inner = false;
    qint64 innerStart = 0, innerCount = 0;
    QByteArray token;
    const auto flush = [&] {
        if (token.isEmpty()) return;
        if (inner)
            ++innerCount;
        else
            pending.append(token.toLongLong());
        token.clear();
        // "first last width": a run of one width.
        if (!inner && pending.size() == 3) {
            count = qMax<qint64>(count, pending[1] + 1);
            pending.clear();
        }
    };
    for (qsizetype i = open + 1; i < dict.size(); ++i) {
        const char c = dict.at(i);
        if (c == '[') {
            flush();
            if (pending.size() != 1) return -1;
            inner = true;
            innerStart = pending.takeFirst();
            innerCount = 0;
        } else if (c == ']') {
            flush();
            if (!inner) return pending.isEmpty() ? count : -1;
            inner = false;
            count = qMax<qint64>(count, innerStart + innerCount);
        } else if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
            token.append(c);
        } else {
            flush();
        }
    }
    return -1;
}

// A ToUnicode map's glyph numbers and the texts they read as.
QMap<int, QString> readCMap(const QByteArray& cmap) {
    QMap<int, QString> out;
    const auto text = [](const QString& hex) {
        QString s;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            s.append(QChar(hex.mid(i, 4).toUShort(nullptr, 16)));
        return s;
    };
    const QString t = QString::fromLatin1(cmap);
    static const QRegularExpression section(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto s = section.globalMatch(t); s.hasNext();) {
        const auto sm = s.next();
        const QString body = sm.captured(2);
        if (sm.captured(1) == QLatin1String("bfchar")) {
            for (auto p = pair.globalMatch(body); p.hasNext();) {
                const auto pm = p.next();
                out.insert(pm.captured(1).toInt(nullptr, 16), text(pm.captured(2)));
            }
            continue;
        }
        for (auto r = range.globalMatch(body); r.hasNext();) {
            const auto rm = r.next();
            const int first = rm.captured(1).toInt(nullptr, 16), last = rm.captured(2).toInt(nullptr, 16);
            const QString target = rm.captured(3);
            if (target.startsWith(u'[')) {
                int code = first;
                for (auto h = hex.globalMatch(target); h.hasNext() && code <= last; ++code)
                    out.insert(code, text(h.next().captured(1)));
            } else {
                // A run: each number one more than the one before.
                QString base = text(target.mid(1, target.size() - 2));
                for (int code = first; code <= last && !base.isEmpty(); ++code) {
                    out.insert(code, base);
                    base[base.size() - 1] = QChar(base.back().unicode() + 1);
                }
            }
        }
    }
    return out;
}

QByteArray hex4(uint v) {
    return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

QByteArray utf16Hex(char32_t c) {
    const QString s = QString::fromUcs4(&c, 1);
    QByteArray out;
    for (const QChar u : s) out += hex4(u.unicode());
    return out;
}

QByteArray cmapOf(const QVector<char32_t>& chars) {
    QByteArray entries;
    int inBlock = 0;
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const auto close = [&] {
        if (inBlock == 0) return;
        out += QByteArray::number(inBlock) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        inBlock = 0;
    };
    for (int code = 1; code < chars.size(); ++code) {
        if (chars[code] == 0) continue;
        entries += '<' + hex4(uint(code)) + "> <" + utf16Hex(chars[code]) + ">\n";
        // A block holds at most 100 entries.
        if (++inBlock == 100) close();
    }
    close();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// The bytes of the literal string that starts at `at` (its opening parenthesis), read as its
// writer meant them: the engine escapes only parentheses and backslashes and writes every
// other byte as it is, a CR or LF inside a UTF-16 text included, which a reader keeping to
// the rule that a literal's line end reads as one LF would change. `at` is left after it.
std::optional<QByteArray> literal(const QByteArray& dict, qsizetype& at) {
    QByteArray out;
    int depth = 0;
    for (++at; at < dict.size(); ++at) {
        const char c = dict.at(at);
        if (c == '\\') {
            if (++at >= dict.size()) return std::nullopt;
            const char e = dict.at(at);
            static const QByteArray named = "nrtbf", meant = "\n\r\t\b\f";
            if (const qsizetype n = named.indexOf(e); n >= 0) {
                out += meant.at(n);
            } else if (e >= '0' && e <= '7') {
                int v = 0;
                for (int digits = 0;
                     digits < 3 && at < dict.size() && dict.at(at) >= '0' && dict.at(at) <= '7';
                     ++digits, ++at)
                    v = v * 8 + (dict.at(at) - '0');
                --at;
                out += char(v & 0xFF);
            } else if (e == '\r' || e == '\n') {
                // A line continued: the break is no part of the text.
                if (e == '\r' && at + 1 < dict.size() && dict.at(at + 1) == '\n') ++at;
            } else {
                out += e;
            }
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth-- == 0) {
            ++at;
            return out;
        }
        out += c;
    }
    return std::nullopt;
}

// The document information dictionary `dict` with each literal string written as a hex
// string of the same bytes, which every reader reads back unchanged, and its title `title`
// where that is given; nothing when it holds no literal string or is not understood.
std::optional<QByteArray> hexInfo(const QByteArray& dict, const QString& title) {
    const qsizetype open = dict.indexOf("<<");
    const qsizetype close = dict.lastIndexOf(">>");
    if (open < 0 || close < open || !dict.mid(open, close - open).contains('(')) return std::nullopt;
    QByteArray out = dict.left(open + 2);
    QByteArray key;  // the name before the value
    for (qsizetype at = open + 2; at < close;) {
        if (dict.at(at) == '/') {
            const qsizetype from = at;
            for (++at; at < close && !QByteArrayView(" \t\r\n/<([").contains(dict.at(at));) ++at;
            key = dict.mid(from, at - from);
            out += key;
            continue;
        }
        if (dict.at(at) != '(') {
            out += dict.at(at++);
            continue;
        }
        std::optional<QByteArray> bytes = literal(dict, at);
        if (!bytes || at > close) return std::nullopt;
        if (key == "/Title" && !title.isEmpty()) {
            bytes = QByteArray("\xFE\xFF");
            for (const QChar u : title) *bytes += char(u.unicode() >> 8), *bytes += char(u.unicode() & 0xFF);
        }
        out += '<' + bytes->toHex().toUpper() + '>';
    }
    out += dict.mid(close);
    return out;
}

}  // namespace

int QUBRApdfTextLayer::faceOf(const QFont& font) {
    const QString fontKey = font.family() + u'|' + QString::number(font.weight()) + u'|' +
                            QString::number(int(font.style())) + u'|' + QString::number(font.stretch());
    if (const auto it = byFont_.constFind(fontKey); it != byFont_.cend()) return *it;
    const int face = faceOf(QRawFont::fromFont(font));
    byFont_.insert(fontKey, face);
    return face;
}

int QUBRApdfTextLayer::faceOf(const QRawFont& raw) {
    // Sizes of one face share its numbering, as they share the font in the file.
    const QString faceKey = raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) +
                            u'|' + QString::number(int(raw.style()));
    int face = byFace_.value(faceKey, -1);
    if (face < 0) {
        face = int(faces_.size());
        faces_.append(Face{raw, {0}, {0}, {{0, 0}}, {}});
        byFace_.insert(faceKey, face);
    }
    return face;
}

int QUBRApdfTextLayer::fallbackOf(const QFont& font, char32_t c) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || !runs[0].rawFont().isValid()) return -1;
    return faceOf(runs[0].rawFont());
}

void QUBRApdfTextLayer::add(const QString& line, const QFont& font) {
    const int primary = faceOf(font);
    if (!faces_[primary].raw.isValid()) return;
    for (const char32_t c : line.toUcs4()) {
        if (faces_[primary].seen.contains(c)) continue;
        faces_[primary].seen.insert(c);
        // A character the face lacks is drawn by the font the engine falls back on (an
        // emoji's, say), whose glyphs it numbers in drawing order as any font's.
        const int face = faces_[primary].raw.supportsCharacter(c) ? primary : fallbackOf(font, c);
        if (face < 0) continue;
        Face& f = faces_[face];
        if (!f.raw.supportsCharacter(c)) continue;
        const QVector<quint32> g = f.raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (g.size() != 1 || f.number.contains(g[0])) continue;
        f.number.insert(g[0], int(f.glyphs.size()));
        f.glyphs.append(g[0]);
        f.chars.append(c);
    }
}

std::optional<QByteArray> QUBRApdfTextLayer::update(const QByteArray& pdf) const {
    const std::optional<Xref> x = readXref(pdf);
    if (!x) return std::nullopt;
    QMap<int, QByteArray> maps;  // ToUnicode object, its new stream
    for (auto it = x->offsets.cbegin(); it != x->offsets.cend(); ++it) {
        const std::optional<Object> font = readObject(pdf, *x, it.key());
        if (!font || !font->stream.isEmpty() || !font->dict.contains("/Subtype /Type0")) continue;
        const int toUnicode = referenced(font->dict, QStringLiteral("/ToUnicode"));
        const std::optional<Object> cid =
            readObject(pdf, *x, referenced(font->dict, QStringLiteral("/DescendantFonts")));
        const std::optional<Object> cmap = readObject(pdf, *x, toUnicode);
        if (!cid || !cmap || cmap->dict.contains("/Filter")) continue;
        const int codes = widthCount(cid->dict);
        const QMap<int, QString> read = readCMap(cmap->stream);
        // The face whose numbering is the file's: as many glyphs, and every number the
        // engine could map drawn with the glyph its text has in that face.
        for (const Face& f : faces_) {
            if (f.glyphs.size() != codes || !f.raw.isValid()) continue;
            bool agrees = true;
            for (auto r = read.cbegin(); agrees && r != read.cend(); ++r) {
                if (r.key() == 0 || r->isEmpty() || *r == QChar(0)) continue;
                const QVector<quint32> g = f.raw.glyphIndexesForString(*r);
                agrees = r.key() < f.glyphs.size() && g.size() == 1 && g[0] == f.glyphs[r.key()];
            }
            if (!agrees) continue;
            maps.insert(toUnicode, cmapOf(f.chars));
            break;
        }
    }
    QMap<int, QByteArray> objects;  // every object the update writes anew, whole
    for (auto it = maps.cbegin(); it != maps.cend(); ++it)
        objects.insert(
            it.key(), "<< /Length " + QByteArray::number(it->size()) + " >>\nstream\n" + *it + "\nendstream");
    // The title and the other texts of the document's information, as hex strings.
    static const QRegularExpression infoRef(QStringLiteral("^(\\d+)\\s+0\\s+R$"));
    if (const auto m = infoRef.match(QString::fromLatin1(x->info)); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (const std::optional<Object> info = readObject(pdf, *x, n); info && info->stream.isEmpty()) {
            const QByteArray dict = info->dict.mid(info->dict.indexOf("obj") + 3);
            if (const std::optional<QByteArray> hex = hexInfo(dict, title_))
                objects.insert(n, hex->trimmed());
        }
    }
    if (objects.isEmpty()) return QByteArray();
    QByteArray out = "\n";
    QMap<int, qint64> at;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        at.insert(it.key(), pdf.size() + out.size());
        out += QByteArray::number(it.key()) + " 0 obj\n" + *it + "\nendobj\n";
    }
    const qint64 xrefAt = pdf.size() + out.size();
    out += "xref\n";
    for (auto it = at.cbegin(); it != at.cend(); ++it)
        out += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(*it).rightJustified(10, '0') +
               " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(x->size) + " /Root " + x->root +
           (x->info.isEmpty() ? QByteArray() : " /Info " + x->info) + " /Prev " +
           QByteArray::number(x->start) + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

bool QUBRApdfTextLayer::mend(const QString& path) const {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const std::optional<QByteArray> more = pdf.startsWith("%PDF") ? update(pdf) : std::nullopt;
    if (!more) return false;
    if (more->isEmpty()) return true;
    // Written whole or not at all: a failed write leaves the file as the engine wrote it.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(pdf);
    out.write(*more);
    return out.commit();
}
