#include "lib/QUBRAdialog.h"

#include <QMessageBox>

#include "lib/QUBRAseam.h"

QUBRAdialog& QUBRAdialog::shared()
{
    static QUBRAdialog instance;
    return instance;
}

int QUBRAdialog::mainLoop(const QString& title, const QString& message, const QString& yes, const QString& no,
                          const QString& cancel)
{
    QUBRAdialogRequest request{QUBRAdialogKind::LibraryDialog, title, message, {yes, no, cancel}};
    return QUBRAseam::ask(request, [&] {
               QMessageBox::information(nullptr, title, message);
               return QUBRAdialogAnswer{};
           })
        .button;
}
