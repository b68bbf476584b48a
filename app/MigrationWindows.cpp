/*
 * Passes the progress calls on to one gauge member, and puts the branch question and the notices
 * to the user in dialogs of their own.
 */
#include "app/MigrationWindows.h"

#include "app/WselectShitenForUpdate.h"
#include "lib/QUBRAdialogSheet.h"

void MigrationWindows::begin() {
    gage_.begin();
}

void MigrationWindows::step(int number) {
    gage_.step(number);
}

void MigrationWindows::rows(int done, int total) {
    gage_.rows(done, total);
}

void MigrationWindows::end() {
    gage_.end();
}

qint32 MigrationWindows::chooseBranch() {
    WselectShitenForUpdate picker;
    return picker.mainLoop();
}

void MigrationWindows::notice(const QString& text) {
    // Two captions are empty and the answer is dropped: a notice offers no choice.
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), text, QStringLiteral("はい"), QString(),
                                        QString());
}
