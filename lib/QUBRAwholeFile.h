#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <atomic>

// Writes a file whole or not at all. The bytes go to a temporary file beside it, which
// replaces the file only once every byte was written, the device reports no error, the
// data has reached the disk and the temporary file holds as many bytes as were written;
// the file then in place is read back for its size. On any failure the previous file
// stays as it was and no temporary file is left (nor when the writer goes without a
// commit), and reason() says why in plain words for the user. It is a write-only device,
// so a QTextStream can write to it; it is made with create(), not open().
class QUBRAwholeFile : public QIODevice {
public:
    enum class Fault { None, Folder, NoFolder, NotWritable, DiskFull, WriteFailed, NotConfirmed };

    explicit QUBRAwholeFile(const QString& path);
    ~QUBRAwholeFile() override;
    Q_DISABLE_COPY_MOVE(QUBRAwholeFile)

    // Makes the temporary file, only its owner's when `permissions` say so; false when no
    // file can be made at the path.
    [[nodiscard]] bool create(QFileDevice::Permissions permissions = {});
    // Puts the file in place; false when anything failed, the previous file then kept
    // (unless the file in place turns out short, which only the commit can show).
    [[nodiscard]] bool commit();
    // Drops what was written, at once; the previous file stays.
    void cancel();

    // The whole of `bytes` as the file at `path`, at once: Fault::None when it is in place.
    [[nodiscard]] static Fault writeFile(const QString& path, const QByteArray& bytes);

    Fault fault() const { return fault_; }
    // The fault in a few words for the user, e.g. "ディスクの空き容量が不足しています。".
    QString reason() const { return reason(fault_); }
    static QString reason(Fault fault);
    const QString& path() const { return path_; }

    // For tests: while one lives, every whole file fails with `fault`: NotWritable when it
    // is made, DiskFull or WriteFailed once `afterBytes` bytes have gone to its temporary file.
    class Failing {
    public:
        explicit Failing(Fault fault, qint64 afterBytes = 0);
        ~Failing();
        Q_DISABLE_COPY_MOVE(Failing)
    };

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool failed(Fault fault);

    QString path_;
    QSaveFile file_;
    Fault fault_ = Fault::None;
    qint64 written_ = 0;

    static std::atomic<Fault> failing_;
    static std::atomic<qint64> failingAfter_;
};
