#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "data/PageSetup.h"
#include "lib/QUBRAgraphics.h"

class QPrinter;

// One print job of a slip layout: the page setup stored for the layout key on this
// workstation, the page setup dialog (an accepted setup is stored at once), the
// printer dialog and the page graphics to draw on. Both dialogs pass through the
// dialog seam. Where the pages go is a settable target, so tests print into a
// recorder or a PDF file instead of a printer; the job ends when the object goes.
class SlipPrintJob {
public:
    // Makes the page graphics for an accepted printer dialog; tests keep a copy of
    // what they return to read it afterwards.
    using Target = std::function<std::shared_ptr<QUBRAgraphics>(const PageSetup& setup)>;
    // An empty target prints on the printer of the printer dialog.
    static void setTarget(Target target);

    explicit SlipPrintJob(const QString& setupKey);
    ~SlipPrintJob();
    SlipPrintJob(const SlipPrintJob&) = delete;
    SlipPrintJob& operator=(const SlipPrintJob&) = delete;

    // The page setup dialog on the stored setup. False when cancelled (nothing is
    // stored); accepted, the setup is stored for the key at once.
    bool pageSetupDialog();
    // The printer dialog; the page graphics of the job, or nullptr when the user
    // cancels, when `fits` refuses the printable size in points, or when the printer or
    // output file cannot be opened (the user is told so). Then nothing is printed at all.
    QUBRAgraphics* openPrinterDialog(const std::function<bool(QSizeF)>& fits = {});

    const PageSetup& setup() const { return setup_; }

private:
    QString key_;
    PageSetup setup_;
    std::unique_ptr<QPrinter> printer_;
    std::shared_ptr<QUBRAgraphics> graphics_;
};
