#include "lib/QUBRAdialogSheet.h"

#include <QCoreApplication>
#include <QThread>

QUBRAdialogSheet::QUBRAdialogSheet() : QUBRAdialog(Kind::Sheet) {}

QUBRAdialogSheet& QUBRAdialogSheet::shared() {
    static QPointer<QUBRAdialogSheet> instance;  // touched on the user-interface thread only
    QUBRAdialogSheet* result = nullptr;
    auto make = [&] {
        if (!instance) instance = new QUBRAdialogSheet;
        result = instance;
    };
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        make();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), make, Qt::BlockingQueuedConnection);
    return *result;
}

QUBRAdialog* QUBRAdialogSheet::makeFresh() const {
    return new QUBRAdialogSheet;
}
