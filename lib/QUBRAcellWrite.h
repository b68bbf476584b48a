#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

class QUBRAlistBox;

// The end of a write from a cell edited in place: true when it was written. A failure
// shows `stored` in the cell again and tells the user once (QUBRAtellUnsaved); a refusal
// (a figure past what its column holds) is QUBRAcellRefused.
bool QUBRAcellWritten(QUBRAlistBox& list, const QUBRAresult& result, int row, int column,
                      const QString& stored);
// An entry refused before anything was written: the user is told why once, the cell keeps
// the text as typed and its edit opens again on it to be corrected, Escape there putting
// back `stored`.
void QUBRAcellRefused(QUBRAlistBox& list, const QUBRAresult& refusal, int row, int column,
                      const QString& stored);
// Tells of a write that failed, unless the library's report has told it already.
void QUBRAtellUnsaved(const QUBRAresult& result);
