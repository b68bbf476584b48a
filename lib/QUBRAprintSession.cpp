#include "lib/QUBRAprintSession.h"

#include <QPrinter>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAprintJob.h"

QUBRAprintSession::QUBRAprintSession() = default;

// A file not finished is still written as its graphics goes, without a word.
QUBRAprintSession::~QUBRAprintSession() = default;

bool QUBRAprintSession::finish() {
    if (!file_) return true;
    const bool done = QUBRAprintJob::finished(*file_);
    file_.reset();
    filePrinter_.reset();
    return done;
}

QString QUBRAprintSession::openFile() const {
    return file_ ? file_->outputFile() : QString();
}
