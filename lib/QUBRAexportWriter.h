#pragma once

#include <QString>
#include <QStringEncoder>
#include <functional>
#include <memory>
#include <optional>

#include "lib/QUBRAresult.h"

class QUBRAwholeFile;

// Writes a text export (statistics tables, lists, address files) in Shift_JIS, as
// Japanese spreadsheet programs expect. "¥" is written as the byte 0x5C; a
// character the code page lacks becomes one visible substitute "〓" instead of
// breaking or cutting the line, and the user is told once, with their count, when the
// file is written. Lines end in CRLF. A file that a reader takes as the
// database gives it (Encoding::Utf8) is written unconverted, lines ending in LF unless
// the reader wants CR LF there too (LineEnd::CrLf).
// The file is written whole or not at all (QUBRAwholeFile): a failure leaves the
// previous file as it was, and its message says why for the user.
class QUBRAexportWriter {
public:
    enum class Encoding { ShiftJis, Utf8 };
    // The encoding's own line end (CR LF for Shift_JIS, LF for UTF-8), or CR LF always.
    enum class LineEnd { OfEncoding, CrLf };

    // A file of that name on the user's Desktop.
    static QString desktopPath(const QString& fileName);

    explicit QUBRAexportWriter(const QString& path, Encoding encoding = Encoding::ShiftJis,
                               LineEnd lineEnd = LineEnd::OfEncoding);
    ~QUBRAexportWriter();
    Q_DISABLE_COPY_MOVE(QUBRAexportWriter)
    // Fails when no file can be made at the path (a folder stands there, or its folder
    // cannot be written), before anything is read for it.
    [[nodiscard]] QUBRAresult open();
    // A fault while writing is kept and told by commit().
    void writeLine(const QString& line);
    // Fails when anything could not be written; the file is then left as it was.
    [[nodiscard]] QUBRAresult commit();
    // How many characters were replaced by the substitute.
    int substituted() const { return substituted_; }

    static QByteArray encode(const QString& text, int* substituted = nullptr);

    // The whole file in one go: opened, filled by `fill` and committed. A failure names
    // the path and leaves the file as it was; `fill` does not run when no file can be
    // made there, and a fill that fails (a select that did not run) writes nothing and
    // is the result.
    [[nodiscard]] static QUBRAresult writeWhole(const QString& path, Encoding encoding,
                                                const std::function<QUBRAresult(QUBRAexportWriter&)>& fill);

    // Tells the user of a failed export, once: a beep, then `notice` with the reason on a
    // line of its own; nothing when the library has told of it already.
    static void tell(const QString& notice, const QUBRAresult& failed);

private:
    void flushLines();
    // The notice that `count` characters of the file at `path` were replaced.
    static void tellSubstituted(const QString& path, int count);

    QString path_;
    Encoding encoding_;
    LineEnd lineEnd_;
    std::unique_ptr<QUBRAwholeFile> file_;
    QByteArray data_;  // encoded lines not yet handed to the file
    // One converter for the whole file: opening the code page for each line cost more
    // than encoding it. It is made anew in place after an error, as neither resetting
    // nor assigning one clears the error it reports; nor may it move, so neither may
    // the writer.
    std::optional<QStringEncoder> encoder_;
    int substituted_ = 0;
};
