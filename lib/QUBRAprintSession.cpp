#include "lib/QUBRAprintSession.h"

#include <QFile>
#include <QPrinter>

#include <utility>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAprintJob.h"

QUBRAprintSession::QUBRAprintSession() = default;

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

QString QUBRAprintSession::openFile() const {
    return file_ ? file_->outputFile() : QString();
}
