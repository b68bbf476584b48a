/*
 * Ends an in-place cell edit according to its result: success leaves the list alone, a refusal
 * reopens the edit, and any other failure restores `stored` before telling the user.
 */
#include "lib/QUBRAcellWrite.h"

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"

bool QUBRAcellWritten(QUBRAlistBox& list, const QUBRAresult& result, int row, int column,
                      const QString& stored) {
    if (result.ok()) return true;
    // Tested before the general failure, which would overwrite the typed text.
    if (result.refused()) {
        QUBRAcellRefused(list, result, row, column, stored);
        return false;
    }
    list.setCell(row, column, stored);
    QUBRAtellUnsaved(result);
    return false;
}

void QUBRAcellRefused(QUBRAlistBox& list, const QUBRAresult& refusal, int row, int column,
                      const QString& stored) {
    QUBRAseam::beep();
    QUBRAmsgBox(refusal.message());
    list.reopenEdit(row, column, stored);
}

void QUBRAtellUnsaved(const QUBRAresult& result) {
    if (!result.reported()) QUBRAmsgBox(QStringLiteral("変更を保存できませんでした。\n") + result.message());
}
