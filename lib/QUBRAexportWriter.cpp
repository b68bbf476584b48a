#include "lib/QUBRAexportWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>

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

QUBRAexportWriter::QUBRAexportWriter(const QString& path, Encoding encoding)
    : path_(path), encoding_(encoding) {}

bool QUBRAexportWriter::open() {
    data_.clear();
    substituted_ = 0;
    const QFileInfo info(path_);
    open_ = !info.isDir() && QFileInfo(info.absolutePath()).isWritable();
    return open_;
}

void QUBRAexportWriter::writeLine(const QString& line) {
    if (encoding_ == Encoding::Utf8) {
        data_ += line.toUtf8();
        data_ += '\n';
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
}

QUBRAresult QUBRAexportWriter::writeWhole(const QString& path, Encoding encoding,
                                          const std::function<QUBRAresult(QUBRAexportWriter&)>& fill) {
    QUBRAexportWriter writer(path, encoding);
    if (!writer.open()) return QUBRAresult::failure(path, QStringLiteral("ファイルを作成できません。"));
    if (QUBRAresult filled = fill(writer); filled.failed()) return filled;
    if (!writer.commit()) return QUBRAresult::failure(path, QStringLiteral("ファイルを書き込めません。"));
    return {};
}

bool QUBRAexportWriter::commit() {
    if (!open_) return false;
    open_ = false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data_);
    return file.commit();
}
