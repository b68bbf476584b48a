/*
 * Makes the shared sheet on first use, on the user-interface thread, and gives the base dialog a
 * new sheet when it asks for a fresh window.
 */
#include "lib/QUBRAdialogSheet.h"

#include "lib/QUBRAonGuiThread.h"

QUBRAdialogSheet::QUBRAdialogSheet() : QUBRAdialog(Kind::Sheet) {}

QUBRAdialogSheet& QUBRAdialogSheet::shared() {
    static QPointer<QUBRAdialogSheet> instance;  // touched on the user-interface thread only
    QUBRAdialogSheet* result = nullptr;
    auto make = [&] {
        if (!instance) instance = new QUBRAdialogSheet;
        result = instance;
    };
    QUBRArunOnGuiThread(make);
    return *result;
}

QUBRAdialog* QUBRAdialogSheet::makeFresh() const {
    return new QUBRAdialogSheet;
}
