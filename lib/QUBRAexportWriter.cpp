#include "lib/QUBRAexportWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QThread>

#include "lib/QUBRAseam.h"
#include "lib/QUBRAwholeFile.h"

namespace {

// Encoded lines go to the file in pieces of about this size, so that a long export is
// not held whole in memory.
constexpr qsizetype kPiece = 1 << 20;

}  // namespace

QString QUBRAexportWriter::desktopPath(const QString& fileName) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    return desktop + u'/' + fileName;
}

QByteArray QUBRAexportWriter::encode(const QString& text, int* substituted) {
    QString t = text;
    t.replace(QChar(0x00A5), u'\\');  // the yen sign is 0x5C in Japanese files
    QStringEncoder whole("Shift_JIS");
    QByteArray out = whole.encode(t);
    if (!whole.hasError()) return out;
    // Some character is outside the code page: encode one by one and substitute those.
    static const QByteArray substitute = QStringEncoder("Shift_JIS").encode(QStringLiteral("〓"));
    out.clear();
    const QList<uint> chars = t.toUcs4();
    for (uint c : chars) {
        const char32_t ch = c;
        QStringEncoder one("Shift_JIS");
        const QByteArray bytes = one.encode(QString::fromUcs4(&ch, 1));
        if (one.hasError()) {
            out += substitute;
            if (substituted) ++*substituted;
        } else {
            out += bytes;
        }
    }
    return out;
}

QUBRAexportWriter::QUBRAexportWriter(const QString& path, Encoding encoding, LineEnd lineEnd)
    : path_(path), encoding_(encoding), lineEnd_(lineEnd) {}

QUBRAexportWriter::~QUBRAexportWriter() = default;

QUBRAresult QUBRAexportWriter::open() {
    // The buffer is made once at its full size and kept between pieces: growing it line
    // by line copied it over and over and handed the old blocks back to the allocator.
    data_.clear();
    data_.reserve(kPiece + kPiece / 8);
    substituted_ = 0;
    file_ = std::make_unique<QUBRAwholeFile>(path_);
    if (file_->create()) return {};
    const QString reason = file_->reason();
    file_.reset();
    return QUBRAresult::failure(path_, reason);
}

void QUBRAexportWriter::flushLines() {
    if (!file_ || data_.isEmpty()) return;
    // A refused write is kept as the file's fault and told by commit().
    static_cast<void>(file_->write(data_));
    data_.resize(0);
}

void QUBRAexportWriter::writeLine(const QString& line) {
    if (encoding_ == Encoding::Utf8) {
        data_ += line.toUtf8();
        data_ += lineEnd_ == LineEnd::CrLf ? QByteArrayView("\r\n") : QByteArrayView("\n");
        if (data_.size() >= kPiece) flushLines();
        return;
    }
    QString yen;
    QStringView text = line;
    if (line.contains(QChar(0x00A5))) {
        yen = line;
        yen.replace(QChar(0x00A5), u'\\');
        text = yen;
    }
    if (!encoder_) encoder_.emplace("Shift_JIS");
    const qsizetype at = data_.size();
    data_.resize(at + encoder_->requiredSpace(text.size()));
    char* end = encoder_->appendToBuffer(data_.data() + at, text);
    if (encoder_->hasError()) {
        // A character outside the code page: this line goes the substituting way, on a fresh converter.
        encoder_.emplace("Shift_JIS");
        data_.truncate(at);
        data_ += encode(line, &substituted_);
    } else {
        data_.truncate(end - data_.constData());
    }
    data_ += "\r\n";
    if (data_.size() >= kPiece) flushLines();
}

QUBRAresult QUBRAexportWriter::writeWhole(const QString& path, Encoding encoding,
                                          const std::function<QUBRAresult(QUBRAexportWriter&)>& fill) {
    QUBRAexportWriter writer(path, encoding);
    if (QUBRAresult opened = writer.open(); opened.failed()) return opened;
    if (QUBRAresult filled = fill(writer); filled.failed()) return filled;
    return writer.commit();
}

QUBRAresult QUBRAexportWriter::commit() {
    if (!file_)
        return QUBRAresult::failure(path_, QUBRAwholeFile::reason(QUBRAwholeFile::Fault::WriteFailed));
    flushLines();
    const std::unique_ptr<QUBRAwholeFile> file = std::move(file_);
    if (!file->commit()) return QUBRAresult::failure(path_, file->reason());
    if (substituted_ > 0) tellSubstituted(path_, substituted_);
    return {};
}

void QUBRAexportWriter::tellSubstituted(const QString& path, int count) {
    const QString text = QStringLiteral("「%1」に書けない文字が %2 文字あったため，「〓」に置き換えました。")
                             .arg(QFileInfo(path).fileName())
                             .arg(count);
    // An export written by a worker tells it on the screen's thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        QUBRAmsgBox(text);
    else
        QMetaObject::invokeMethod(
            app, [text] { QUBRAmsgBox(text); }, Qt::QueuedConnection);
}

void QUBRAexportWriter::tell(const QString& notice, const QUBRAresult& failed) {
    if (failed.reported()) return;
    QUBRAseam::beep();
    QUBRAmsgBox(failed.message().isEmpty() ? notice : notice + u'\n' + failed.message());
}
