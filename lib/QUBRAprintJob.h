#pragma once

#include <QPageRanges>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "lib/PageSetup.h"
#include "lib/QUBRApageChoice.h"
#include "lib/QUBRAgraphics.h"

class QPrinter;
class QUBRAprintDialog;
class QUBRApageSetupStore;
class QUBRAprintSession;

// One print job of a layout: the page setup kept for the layout key in a page-setup
// store, the page setup dialog (an accepted setup is stored at once), the printer
// dialog and the page graphics to draw on. Both dialogs pass through the dialog
// seam. Where the pages go is a settable target, so tests print into a recorder or
// a PDF file instead of a printer; the job ends when the object goes. A job of a print
// session prints on the printer the session's dialog chose and, where that writes a
// file, adds its document to the session's one file (QUBRAprintSession).
class QUBRAprintJob {
public:
    // Makes the page graphics for an accepted printer dialog; tests keep a copy of
    // what they return to read it afterwards. A graphics that names the file a session
    // holds open stands for that file: the job goes on in the open one.
    using Target = std::function<std::shared_ptr<QUBRAgraphics>(const PageSetup& setup)>;
    // An empty target prints on the printer of the printer dialog.
    static void setTarget(Target target);
    // The one-button error notice of a print ("エラー").
    static void errorNotice(const QString& message);
    // Ends the document drawn on `g`; false (the user told) when it did not come out.
    static bool finished(QUBRAgraphics& g);
    // Tells the user that a print did not come out whole.
    static void notFinished();
    // The printer dialog on `printer`, offering what an earlier dialog of the same command
    // chose on `before`: its printer, or writing a file (to `file` where that is given,
    // else to the file `before` names).
    static std::unique_ptr<QUBRAprintDialog> dialogFor(QPrinter& printer, const QPrinter* before,
                                                       const QString& file = {});

    // The job starts from the setup stored for the key, or `first` where none is stored;
    // without a store it starts from `first` and keeps none.
    QUBRAprintJob(const QString& setupKey, QUBRApageSetupStore* store, const PageSetup& first = PageSetup(),
                  QUBRAprintSession* session = nullptr);
    ~QUBRAprintJob();
    QUBRAprintJob(const QUBRAprintJob&) = delete;
    QUBRAprintJob& operator=(const QUBRAprintJob&) = delete;

    // The papers the page setup dialog offers before the others, each in its orientation
    // (chosen there, the orientation follows); the first setup's own where none are given.
    void setPapers(QList<PageSetup> papers) { papers_ = std::move(papers); }
    // The page setup dialog on the stored setup: its paper, orientation and margins as
    // stored, the job's papers offered first, on any printer. False when cancelled (nothing
    // is stored); accepted, the setup is stored for the key at once.
    bool pageSetupDialog();
    // The printer dialog; the page graphics of the job, or nullptr when the user
    // cancels, when `fits` refuses the printable area (its size, and its top-left corner on the
    // paper, in points), or when the printer or
    // output file cannot be opened (the user is told so). Then nothing is printed at all.
    QUBRAgraphics* openPrinterDialog(const std::function<bool(QRectF)>& fits = {});
    // The same without a dialog, on the printer the session's dialog chose (a later job of
    // a command whose printer dialog was accepted already); nullptr when it cannot be opened.
    QUBRAgraphics* openPrinter(const std::function<bool(QRectF)>& fits = {});
    // Whether openPrinter has an output to print on: one chosen in a dialog of the session.
    bool canPrintWithoutDialog() const;
    // Whether the printer dialog offers a range of pages and odd or even ones among them:
    // only a print that draws just the pages chosen offers them (QUBRApageRangeGraphics).
    void offerPages(bool on) { offersPages_ = on; }
    // What the accepted printer dialog chose of the pages, known once the output is chosen
    // (before the job's `fits` is asked): its range and odd or even pages, the order, and
    // the copies the output does not make itself.
    const QUBRApageChoice& choice() const { return choice_; }
    // The document's name: the title of its PDF, its job's name on a print queue, and named
    // in the titles of both dialogs (「請求書(控)」のページ設定), so that the person knows
    // which document each asks for; set it before either dialog.
    void setTitle(const QString& title) { title_ = title; }
    // Ends the document of an opened job; false (the user told) when it did not come out.
    bool finish();

    const PageSetup& setup() const { return setup_; }

private:
    // The title of the dialog named `dialog` for this job's document.
    QString dialogTitle(const QString& dialog) const;
    // The graphics of the printer or file chosen (`chosen`: in this job's dialog).
    QUBRAgraphics* open(const std::function<bool(QRectF)>& fits, bool chosen);
    // Whether `g` is the file the session holds open.
    bool inSessionFile(const QUBRAgraphics& g) const;
    // The session's open file, from a sheet of its own.
    QUBRAgraphics* goOnInFile(const std::function<bool(QRectF)>& fits);
    // A new output for the job; a file becomes the session's open one, written at
    // `partial` until it is whole where that is given.
    QUBRAgraphics* adopt(std::shared_ptr<QUBRAgraphics> g, const QString& partial);
    // A printer on the output a scripted dialog names (a file or a queue), or the setup's.
    std::shared_ptr<QPrinter> printerFor(const QString& output) const;
    // Whether the session writes one file of all its jobs.
    bool oneFile() const;
    // The order and copies of the choice, from the printer the job prints on.
    void settleChoice();

    QString key_;
    QUBRApageSetupStore* store_;
    PageSetup setup_;
    QList<PageSetup> papers_;
    QString title_;
    bool offersPages_ = false;
    QUBRApageChoice choice_;
    QUBRAprintSession* session_;
    std::shared_ptr<QPrinter> printer_;
    std::shared_ptr<QUBRAgraphics> graphics_;
};
