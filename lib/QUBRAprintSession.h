#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QUBRAgraphics;

// What the print jobs of one command share when the command prints several documents
// as jobs of their own (a statement window's run over its ticked customers): the
// printer that the command's printer dialog chose, on which every later job of the
// command prints without a dialog; and, where that printer writes a file, the one file
// every job of the command adds its documents to, each from a sheet of its own, in the
// order printed. On a printer each job stays a job of its own. The file is written
// under a name of its own and takes the chosen one when the command finishes the
// session, so that a later dialog of the command finds no file there to overwrite.
//
// A session of separate files (a register's receipts) writes each job's file whole
// when the job ends: the first under the name its dialog chose, every later one under
// a new name beside it (receipt-2.pdf, receipt-3.pdf, …), never over an earlier file.
class QUBRAprintSession {
public:
    enum class Files { OneFile, Separate };

    explicit QUBRAprintSession(Files files = Files::OneFile);
    ~QUBRAprintSession();
    QUBRAprintSession(const QUBRAprintSession&) = delete;
    QUBRAprintSession& operator=(const QUBRAprintSession&) = delete;

    // Starts the session on a printer chosen already, as if its first dialog had chosen it.
    void usePrinter(std::shared_ptr<QPrinter> printer);
    // Whether a printer is chosen, on which a job can print without a dialog.
    bool hasPrinter() const { return printer_ != nullptr; }
    // Forgets the printer chosen (the next job asks for one again); an open file is written first.
    void forgetPrinter();
    // Writes the file the jobs drew into, when one is open: false (the user told) when it
    // did not come out. The session can then begin again.
    [[nodiscard]] bool finish();
    // The file the jobs are drawing into; empty when none is open.
    QString openFile() const;

private:
    friend class QUBRAprintJob;

    // The printer a job without a dialog prints on: in a session of separate files, one
    // writing a file writes the job's own, a free name beside the one chosen.
    std::shared_ptr<QPrinter> printerForNextJob();
    // The dialog of a job chose `printer`.
    void chose(std::shared_ptr<QPrinter> printer);

    Files files_;
    QString chosenFile_;  // separate files: the name the dialog chose
    int jobs_ = 0;        // separate files: the jobs printed on the chosen printer

    // The file's graphics goes before the printers it draws through.
    std::shared_ptr<QPrinter> printer_;      // chosen in the command's printer dialog
    std::shared_ptr<QPrinter> filePrinter_;  // the one the file is drawn through
    std::shared_ptr<QUBRAgraphics> file_;
    QString partial_;  // where the file is written until it is whole
};
