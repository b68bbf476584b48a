#pragma once

#include <QString>
#include <QVector>

// A statement split into the parts that are SQL text and the parts that are quoted
// ('...' literals, "..." and `...`), by the standard quoting rules: inside a quoted
// part a doubled quote stands for one. Rewrites look only at the SQL text, so a
// value never changes what a statement does.
class QUBRAsqlText {
public:
    struct Segment {
        bool quoted;
        QString text;  // quoted parts keep their quotes
    };

    explicit QUBRAsqlText(const QString& sql);

    // What one pass over a statement's text (outside quoted parts) finds; lets
    // the common statement skip the rewriting altogether.
    struct Scan {
        bool truncateWord = false;
        bool nonAscii = false;
        bool lock = false;
        bool autoIncrement = false;
        bool datetime = false;
        bool boolean = false;  // "true" or "false"
        bool writes = false;   // insert, update, delete, create or alter
        bool create = false;
        qsizetype end = 0;  // length without the trailing ";" and blanks
    };
    static Scan scan(const QString& sql);

    QString toString() const;
    // The SQL text outside quoted parts, with each quoted part replaced by a blank.
    QString code() const;
    // True when a word of the SQL text (outside quoted parts) equals `word`, any case.
    bool hasWord(const QString& word) const;
    bool codeContains(const QString& text) const;
    QString lowerCode() const;
    // Replaces text (any case) in the SQL text only.
    void replaceInCode(const QString& text, const QString& replacement);
    // Replaces whole words (any case) in the SQL text only.
    void replaceWordInCode(const QString& word, const QString& replacement);
    // "is true" / "is false" (any spacing and case) becomes "='true'" / "='false'".
    void replaceBooleanTests();
    // Removes trailing ";" and blanks: the drivers take one statement per call.
    void stripTerminator();

    // The rewrites the local file engine needs; true when the statement is a table
    // lock, which the local file skips.
    bool rewriteForLocalFile();
    void rewriteSelectForLocalFile();
    void rewriteForServer();

private:
    QVector<Segment> segments_;
};
