#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "lib/QUBRApageChoice.h"
#include "lib/QUBRAresult.h"

class QUBRAgraphics;
class QUBRAprintLayout;
class QUBRApageSetupStore;
class QUBRAprintSession;

// A batch of documents printed as one job (the statements of a billing run, one per
// customer): the data loaded once before any dialog, one page setup kept under the
// layout key (at first the paper the first document's layout declares), one printer
// dialog, then each document from its own page 1 with its own
// page numbers and page totals (each is a layout of its own), and, once the job has
// come out, each printed document counted. Between two documents the batch may be
// stopped: what was printed stays printed and only that is counted. The printer dialog
// of a batch of one document outside a session offers a range of its pages: only those
// are drawn, each with its real page number, and the document counts when one came out.
// A range would be ambiguous across documents with page numbers of their own, or across
// the jobs of a session that print without a dialog, so their dialog offers none.
struct QUBRAprintBatch {
    QString setupKey;
    QUBRApageSetupStore* store = nullptr;
    int documents = 0;
    // The layout of document `d` (from 0); asked once to check the page and once to print.
    std::function<std::shared_ptr<QUBRAprintLayout>(int d)> layout;
    // False stops the batch before any dialog (it has told the user what it must).
    std::function<bool()> load = {};
    // Asked once the printable size is known and every document fits, before anything is
    // drawn, with what the printer dialog chose of the pages; false ends the batch
    // with nothing printed.
    std::function<bool(QSizeF page, const QUBRApageChoice& chosen)> confirm = {};
    // Asked before each document after the first (a progress window's stop button);
    // false ends the batch after the documents printed so far.
    std::function<bool(int d)> goOn = {};
    // Runs for each printed document after the job came out whole; a count that could
    // not be stored has been told of.
    std::function<QUBRAresult(int d)> count = {};
    // Asked before every page after the first, between two documents after goOn, with the
    // page last drawn (the Shift abort, say): true stops the batch there, that page as it
    // now stands its last, and the job still ends its one document with what was drawn.
    std::function<bool(QUBRAgraphics& lastPage)> abort = {};
    // Asks abort at the top of every row of each document instead, its first row
    // included, with the page in progress (which is then the stopped job's last).
    bool abortEveryRow = false;

    // Dialogs passed already by an earlier job of the same command (a statement window's
    // flags): while set, that dialog is not shown (the stored setup is used, the printer
    // opened without a dialog); each is set when its dialog is accepted, and the page
    // setup's cleared when it is cancelled.
    bool* setupAccepted = nullptr;
    bool* printerAccepted = nullptr;
    // The command's print session, where its documents are printed as several batches:
    // its printer, and the one file they all go into when that printer writes a file.
    QUBRAprintSession* session = nullptr;

    // The documents printed and counted: 0 when a dialog was cancelled, a page refused or
    // the output did not open or finish.
    int exec() const;
};
