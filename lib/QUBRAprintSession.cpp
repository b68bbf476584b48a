#include "lib/QUBRAprintSession.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <utility>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAprintJob.h"

namespace {
// `name` with "-n" before its suffix: receipt.pdf, receipt-2.pdf, …
QString numbered(const QString& name, int n) {
    if (n < 2) return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = suffix.isEmpty() ? name : name.chopped(suffix.size());
    return base + u'-' + QString::number(n) + suffix;
}
}  // namespace

QUBRAprintSession::QUBRAprintSession(Files files) : files_(files) {}

// A file not finished is still written as its graphics goes, without a word.
QUBRAprintSession::~QUBRAprintSession() = default;

bool QUBRAprintSession::finish() {
    if (!file_) return true;
    bool done = QUBRAprintJob::finished(*file_);
    const QString name = file_->outputFile();
    file_.reset();
    if (filePrinter_) filePrinter_->setOutputFileName(name);
    filePrinter_.reset();
    const QString partial = std::exchange(partial_, QString());
    if (partial.isEmpty()) return done;
    if (!done) {
        QFile::remove(partial);
        return false;
    }
    // The whole file takes the chosen name, in place of one that stood there before.
    if ((QFile::exists(name) && !QFile::remove(name)) || !QFile::rename(partial, name)) {
        QUBRAprintJob::notFinished();
        return false;
    }
    return true;
}

void QUBRAprintSession::usePrinter(std::shared_ptr<QPrinter> printer) {
    chose(std::move(printer));
}

void QUBRAprintSession::forgetPrinter() {
    // A file not written has been told of; the printer is forgotten either way.
    static_cast<void>(finish());
    printer_.reset();
    chosenFile_.clear();
    jobs_ = 0;
}

void QUBRAprintSession::chose(std::shared_ptr<QPrinter> printer) {
    printer_ = std::move(printer);
    jobs_ = 0;
    chosenFile_ =
        printer_ && printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

std::shared_ptr<QPrinter> QUBRAprintSession::printerForNextJob() {
    ++jobs_;
    if (files_ != Files::Separate || chosenFile_.isEmpty() || !printer_) return printer_;
    // The first file free beside the chosen one, taken at once so that no other print
    // takes it before the engine writes it.
    for (int n = std::max(jobs_, 2);; ++n) {
        const QString name = numbered(chosenFile_, n);
        QFile reserve(name);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            jobs_ = n;
            printer_->setOutputFileName(name);
            return printer_;
        }
        if (!QFile::exists(name)) return nullptr;  // the folder refuses files: the job cannot open
    }
}

QString QUBRAprintSession::openFile() const {
    return file_ ? file_->outputFile() : QString();
}
