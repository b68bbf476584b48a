#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

// The text layer of a PDF that Qt's PDF engine writes, made to read as it was drawn.
// The engine numbers the glyphs of each font in the order they are first drawn and maps
// each number back to the lowest character of the Basic Multilingual Plane that the font
// draws with that glyph: a character beyond that plane (𠮷) gets no text at all, and a
// glyph two characters share reads as the lower one (一 as the radical ⼀). This keeps,
// font by font, the glyphs in the engine's order with the characters they were drawn
// for, and writes them into the file's character maps as an update appended to it. The
// same update writes the document's information (its title) with hex strings: the engine
// writes literal strings holding the raw bytes of their UTF-16, a CR or LF among them,
// which a reader or a print filter keeping to the line-end rule reads as another text.
class QUBRApdfTextLayer {
public:
    // One line of text as the painter draws it, in drawing order.
    void add(const QString& line, const QFont& font);
    // The title the document information is given, in place of the engine's; none keeps it.
    void setTitle(const QString& title) { title_ = title; }
    // Appends to the PDF at `path` an update whose character maps name the characters
    // drawn and whose document information reads as written. A font of the file whose numbering does not
    // agree with the one kept here keeps the engine's map. False when the file could not be read, was not
    // understood or could not be written; it is then left as it was.
    bool mend(const QString& path) const;
    // The same on the bytes of a file: the update to append (empty when every map reads
    // as drawn already), or nothing when the file is not one the engine wrote.
    std::optional<QByteArray> update(const QByteArray& pdf) const;

private:
    // The glyphs of one font face in the engine's order, glyph 0 first, and the
    // character each was first drawn for.
    struct Face {
        QRawFont raw;
        QVector<quint32> glyphs{0};
        QVector<char32_t> chars{0};
        QHash<quint32, int> number;
        QSet<char32_t> seen;  // characters looked up already
    };
    int faceOf(const QFont& font);
    int faceOf(const QRawFont& raw);
    // The face the engine draws `c` with where `font`'s own face lacks it; -1 when none.
    int fallbackOf(const QFont& font, char32_t c);

    QString title_;
    QVector<Face> faces_;
    QHash<QString, int> byFont_;  // a font without its size, to its face
    QHash<QString, int> byFace_;  // a face's own name, to its face
};
