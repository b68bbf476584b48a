/*
 * Splits a statement into quoted and unquoted segments and edits only the unquoted ones, so that
 * values come back untouched when the segments are joined. The constructor does the split, the
 * searches run on a joined copy in which quoted parts are blanks, and the rewrites change the
 * segments in place for toString() to join. The static scan() keeps no segments: it walks the raw
 * text once under the same quote rules. A rewrite that puts in new quotes leaves them inside
 * unquoted text until the statement is split again.
 */
#include "lib/QUBRAsqlText.h"

#include "lib/QUBRAtext.h"

namespace {

// Letters of any script count, so "is" directly after a kanji is not a word of its own.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Position of `word` as a whole word (any case) in `text` from `from`, or -1.
qsizetype findWord(const QString& text, const QString& word, qsizetype from = 0) {
    for (;;) {
        const qsizetype i = text.indexOf(word, from, Qt::CaseInsensitive);
        if (i < 0) return -1;
        const qsizetype end = i + word.size();
        if ((i == 0 || !isWordChar(text[i - 1])) && (end >= text.size() || !isWordChar(text[end]))) return i;
        // One past the failed hit, not past the word: in "this is" the hit at 2 is rejected for
        // the h before it, and the one at 5 is found.
        from = i + 1;
    }
}

// Only A to Z change; a full-width letter stays as it is and so matches no keyword.
inline char16_t asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Whether `word` (lower case ASCII) stands at position i of p, any case.
inline bool matchesAt(const QChar* p, qsizetype n, qsizetype i, QLatin1StringView word) {
    // Checked first, so that the loop below never reads past the text's end.
    if (i + word.size() > n) return false;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (asciiLower(p[i + k].unicode()) != char16_t(word[k].unicode())) return false;
    return true;
}

inline bool wordAt(const QChar* p, qsizetype n, qsizetype i, QLatin1StringView word) {
    if (!matchesAt(p, n, i, word)) return false;
    const qsizetype end = i + word.size();
    return (i == 0 || !isWordChar(p[i - 1])) && (end >= n || !isWordChar(p[end]));
}

}  // namespace

// The word tests mirror those that rewriteForLocalFile makes on its lower-cased copy: loose where
// it uses contains ("block" sets lock), whole words for the five writing verbs. A change to one
// side belongs in the other too.
QUBRAsqlText::Scan QUBRAsqlText::scan(const QString& sql) {
    Scan r;
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype end = n;
    while (end > 0 && (p[end - 1] == u';' || p[end - 1].isSpace())) --end;
    r.end = end;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\'' || c == u'"' || c == u'`') {
            // In 'it''s' the doubled quote is stepped over as a pair and i stops on the last
            // quote, which the for loop's own step then passes.
            ++i;
            while (i < n && (p[i] != QChar(c) || (i + 1 < n && p[i + 1] == QChar(c))))
                i += p[i] == QChar(c) ? 2 : 1;
            if (i >= n) r.end = n;  // an open quote keeps everything after it
            continue;
        }
        if (c > 127) {
            // Set because full-width letters could still spell a lock statement, which the ASCII
            // tests below cannot see.
            r.nonAscii = true;
            continue;
        }
        switch (asciiLower(c)) {
            case u't':
                if (wordAt(p, n, i, QLatin1StringView("truncate")))
                    r.truncateWord = true;
                else if (matchesAt(p, n, i, QLatin1StringView("true")))
                    r.boolean = true;
                break;
            case u'f':
                if (matchesAt(p, n, i, QLatin1StringView("false"))) r.boolean = true;
                break;
            case u'l':
                if (matchesAt(p, n, i, QLatin1StringView("lock"))) r.lock = true;
                break;
            case u'a':
                if (matchesAt(p, n, i, QLatin1StringView("auto_in")))
                    r.autoIncrement = true;
                else if (wordAt(p, n, i, QLatin1StringView("alter")))
                    r.writes = true;
                break;
            case u'd':
                if (matchesAt(p, n, i, QLatin1StringView("datetime")))
                    r.datetime = true;
                else if (wordAt(p, n, i, QLatin1StringView("delete")))
                    r.writes = true;
                break;
            case u'i':
                if (wordAt(p, n, i, QLatin1StringView("insert"))) r.writes = true;
                break;
            case u'u':
                if (wordAt(p, n, i, QLatin1StringView("update"))) r.writes = true;
                break;
            case u'c':
                if (wordAt(p, n, i, QLatin1StringView("create"))) r.writes = r.create = true;
                break;
            default:
                break;
        }
    }
    return r;
}

// Every character lands in exactly one segment, so toString() gives the input back until a rewrite
// runs. For a='it''s' b the segments are "a=", "'it''s'" and " b"; an empty statement has none.
QUBRAsqlText::QUBRAsqlText(const QString& sql) {
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype start = 0;
    qsizetype i = 0;
    bool open = false;
    while (i < n) {
        const QChar c = p[i];
        if (c != u'\'' && c != u'"' && c != u'`') {
            ++i;
            continue;
        }
        if (i > start) segments_.append({false, sql.mid(start, i - start)});
        start = i++;
        // Inside a quoted part a doubled quote stands for one and does not end it.
        while (i < n && (p[i] != c || (i + 1 < n && p[i + 1] == c))) i += p[i] == c ? 2 : 1;
        if (i >= n) {
            open = true;  // unterminated: nothing after it is taken for SQL text
            break;
        }
        segments_.append({true, sql.mid(start, ++i - start)});
        start = i;
    }
    if (start < n) segments_.append({open, sql.mid(start)});
}

QString QUBRAsqlText::toString() const {
    QString out;
    for (const Segment& s : segments_) out += s.text;
    return out;
}

QString QUBRAsqlText::code() const {
    QString out;
    // The blank keeps the words on either side of a value apart, but positions in this copy are
    // not positions in the statement.
    for (const Segment& s : segments_) out += s.quoted ? QStringLiteral(" ") : s.text;
    return out;
}

// Case-insensitive searches run on one lower-cased copy of the statement text:
// Qt's own case-insensitive search is slow, and this runs for every statement.
QString QUBRAsqlText::lowerCode() const {
    return code().toLower();
}

// Both arguments must already be lower case, since the comparison is exact. "inserted" does not
// hold the word "insert".
static bool lowerHasWord(const QString& lower, const QString& word) {
    for (qsizetype from = 0;;) {
        const qsizetype i = lower.indexOf(word, from);
        if (i < 0) return false;
        const qsizetype end = i + word.size();
        if ((i == 0 || !isWordChar(lower[i - 1])) && (end >= lower.size() || !isWordChar(lower[end])))
            return true;
        from = i + 1;
    }
}

bool QUBRAsqlText::hasWord(const QString& word) const {
    return lowerHasWord(lowerCode(), word.toLower());
}

bool QUBRAsqlText::codeContains(const QString& text) const {
    return lowerCode().contains(text.toLower());
}

// Takes the text inside longer words too, and does not match one that runs across a quoted part.
void QUBRAsqlText::replaceInCode(const QString& text, const QString& replacement) {
    for (Segment& s : segments_)
        if (!s.quoted) s.text.replace(text, replacement, Qt::CaseInsensitive);
}

void QUBRAsqlText::replaceWordInCode(const QString& word, const QString& replacement) {
    for (Segment& s : segments_) {
        if (s.quoted) continue;
        qsizetype from = 0;
        for (qsizetype i; (i = findWord(s.text, word, from)) >= 0;) {
            s.text.replace(i, word.size(), replacement);
            // Goes on after the replacement: "true" within a new "'true'" is itself a whole word
            // and would be found again without end.
            from = i + replacement.size();
        }
    }
}

void QUBRAsqlText::replaceBooleanTests() {
    for (Segment& s : segments_) {
        if (s.quoted) continue;
        qsizetype from = 0;
        for (qsizetype i; (i = findWord(s.text, QStringLiteral("is"), from)) >= 0;) {
            qsizetype j = i + 2;
            while (j < s.text.size() && s.text[j].isSpace()) ++j;
            from = i + 2;
            // No blank after "is", so no value to test follows it.
            if (j == i + 2) continue;
            for (const QString& value : {QStringLiteral("true"), QStringLiteral("false")}) {
                const qsizetype end = j + value.size();
                if (s.text.mid(j, value.size()).compare(value, Qt::CaseInsensitive) == 0 &&
                    (end >= s.text.size() || !isWordChar(s.text[end]))) {
                    // Written in lower case whatever the statement used, as the stored texts are:
                    // "a IS TRUE" becomes "a ='true'".
                    const QString replacement = QStringLiteral("='") + value + u'\'';
                    s.text.replace(i, end - i, replacement);
                    from = i + replacement.size();
                    break;
                }
            }
        }
    }
}

// Works back through segments it empties: for "x='a' ;" the last segment goes, and the quoted one
// before it ends the loop, so a ";" within a value stays.
void QUBRAsqlText::stripTerminator() {
    while (!segments_.isEmpty()) {
        Segment& last = segments_.last();
        if (last.quoted) return;
        qsizetype end = last.text.size();
        while (end > 0 && (last.text[end - 1] == u';' || last.text[end - 1].isSpace())) --end;
        last.text.truncate(end);
        if (!last.text.isEmpty()) return;
        segments_.removeLast();
    }
}

bool QUBRAsqlText::rewriteForLocalFile() {
    // Taken once, before any edit; the tests below all look at the statement as it came in.
    const QString lc = lowerCode();
    // A lock statement is recognised however it is spaced or written in full width.
    bool ascii = true;
    for (QChar ch : lc)
        if (ch.unicode() > 127) {
            ascii = false;
            break;
        }
    // The costly normalising runs only where a lock statement is possible. It returns before any
    // edit, leaving the statement unchanged.
    if (!ascii || lc.contains(QStringLiteral("lock"))) {
        if (QUBRAtrimAll(QUBRAzenToHan(lc)).toLower().contains(QStringLiteral("locktable"))) return true;
    }

    // The final t is left as written: "AUTO_INCREMENT" becomes "autoincremenT".
    if (lc.contains(QStringLiteral("auto_in")))
        replaceInCode(QStringLiteral("auto_incremen"), QStringLiteral("autoincremen"));
    // The leading blank in the pattern leaves a name such as start_datetime whole.
    if (lc.contains(QStringLiteral("datetime")))
        replaceInCode(QStringLiteral(" datetime"), QStringLiteral(" timestamp"));
    // Booleans are kept as the texts 'true'/'false' in the local file, defaults included.
    if ((lc.contains(QStringLiteral("true")) || lc.contains(QStringLiteral("false"))) &&
        (lowerHasWord(lc, QStringLiteral("insert")) || lowerHasWord(lc, QStringLiteral("update")) ||
         lowerHasWord(lc, QStringLiteral("delete")) || lowerHasWord(lc, QStringLiteral("create")) ||
         lowerHasWord(lc, QStringLiteral("alter")))) {
        // Before the bare words are quoted, or "is true" would become "is 'true'" and no longer be
        // found. The split that follows keeps the new literals from being quoted twice: "a=true
        // where b is true" ends as "a='true' where b ='true'".
        replaceBooleanTests();
        *this = QUBRAsqlText(toString());  // the new literals are values from here on
        replaceWordInCode(QStringLiteral("true"), QStringLiteral("'true'"));
        replaceWordInCode(QStringLiteral("false"), QStringLiteral("'false'"));
        *this = QUBRAsqlText(toString());
    }
    return false;
}

void QUBRAsqlText::rewriteSelectForLocalFile() {
    const QString lc = lowerCode();
    // Only the tests change; a bare true elsewhere in a select stays.
    if (lc.contains(QStringLiteral("true")) || lc.contains(QStringLiteral("false"))) replaceBooleanTests();
}

void QUBRAsqlText::rewriteForServer() {
    // Every table the program creates holds Japanese text: utf8mb4, whatever the server's default.
    const QString c = code().trimmed();
    if (c.startsWith(QStringLiteral("create"), Qt::CaseInsensitive) && hasWord(QStringLiteral("table")) &&
        !codeContains(QStringLiteral("charset")) && !codeContains(QStringLiteral("character set"))) {
        // The clause has to come before any ";": "create table t (a int);" becomes "create table t
        // (a int) DEFAULT CHARSET=utf8mb4".
        stripTerminator();
        segments_.append({false, QStringLiteral(" DEFAULT CHARSET=utf8mb4")});
    }
}
