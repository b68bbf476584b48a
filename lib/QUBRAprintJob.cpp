#include "lib/QUBRAprintJob.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRApageSetupStore.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRAprintSession.h"
#include "lib/QUBRAseam.h"

namespace {

QUBRAprintJob::Target& target() {
    static QUBRAprintJob::Target t;
    return t;
}

QUBRAdialogAnswer accepted(bool yes) {
    QUBRAdialogAnswer a;
    a.accepted = yes;
    a.button = yes ? 1 : 3;
    return a;
}

// False when the printer or the output file could not be opened: the graphics is
// dropped and the user told, and the run stops with nothing printed or counted.
bool opened(std::shared_ptr<QUBRAgraphics>& graphics) {
    if (!graphics || graphics->isActive()) return true;
    graphics.reset();
    QUBRAprintJob::errorNotice(
        QStringLiteral("印刷を開始できませんでした。\n"
                       "プリンタまたは出力先を確認してください。"));
    return false;
}

}  // namespace

void QUBRAprintJob::errorNotice(const QString& message) {
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("エラー"), message, QStringLiteral("はい"), QString(),
                                        QString());
}

void QUBRAprintJob::setTarget(Target t) {
    target() = std::move(t);
}

QUBRAprintJob::QUBRAprintJob(const QString& setupKey, QUBRApageSetupStore* store, const PageSetup& first,
                             QUBRAprintSession* session)
    : key_(setupKey), store_(store), setup_(first), session_(session) {
    if (store_) setup_ = PageSetup::fromText(store_->LIBgetSetupString(key_), first);
}

QUBRAprintJob::~QUBRAprintJob() {
    // The graphics ends the document before its printer goes.
    graphics_.reset();
    printer_.reset();
}

bool QUBRAprintJob::finished(QUBRAgraphics& g) {
    if (g.end()) return true;
    errorNotice(
        QStringLiteral("印刷を完了できませんでした。\n"
                       "プリンタまたは出力先を確認してください。"));
    return false;
}

bool QUBRAprintJob::pageSetupDialog() {
    const QUBRAdialogAnswer answer =
        QUBRAseam::ask({QUBRAdialogKind::Print, QStringLiteral("ページ設定"), key_, {}}, [this] {
            QPrinter printer(QPrinter::HighResolution);
            setup_.applyTo(printer);
            QPageSetupDialog dialog(&printer);
            const bool ok = dialog.exec() == QDialog::Accepted;
            if (ok) setup_ = PageSetup::fromPrinter(printer);
            return accepted(ok);
        });
    if (!answer.accepted) return false;
    // A setup that could not be stored has been told of; it still serves this print.
    if (store_) store_->LIBsetSetupString(key_, setup_.toText()).ignore();
    return true;
}

QUBRAgraphics* QUBRAprintJob::openPrinterDialog(const std::function<bool(QSizeF)>& fits) {
    const QUBRAdialogAnswer answer =
        QUBRAseam::ask({QUBRAdialogKind::Print, QStringLiteral("印刷"), key_, {}}, [this] {
            printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
            setup_.applyTo(*printer_);
            // A later dialog of a session offers what its first chose: the printer, or the file.
            if (const QPrinter* before = session_ ? session_->printer_.get() : nullptr) {
                if (before->outputFormat() == QPrinter::PdfFormat) {
                    printer_->setOutputFormat(QPrinter::PdfFormat);
                    printer_->setOutputFileName(before->outputFileName());
                } else {
                    printer_->setPrinterName(before->printerName());
                }
            }
            QPrintDialog dialog(printer_.get());
            return accepted(dialog.exec() == QDialog::Accepted);
        });
    if (!answer.accepted) return nullptr;
    if (session_ && printer_) session_->printer_ = printer_;
    return open(fits, true);
}

QUBRAgraphics* QUBRAprintJob::openPrinter(const std::function<bool(QSizeF)>& fits) {
    return open(fits, false);
}

bool QUBRAprintJob::inSessionFile(const QUBRAgraphics& g) const {
    return session_ && session_->file_ &&
           (&g == session_->file_.get() ||
            (!g.outputFile().isEmpty() && g.outputFile() == session_->file_->outputFile()));
}

QUBRAgraphics* QUBRAprintJob::open(const std::function<bool(QSizeF)>& fits, bool chosen) {
    const auto fitsOn = [&](QSizeF page) { return !fits || fits(page); };
    std::shared_ptr<QUBRAgraphics> g;
    if (session_ && session_->file_ && !chosen) {
        // Without a dialog a job of the session goes on in its file.
        g = session_->file_;
    } else if (target()) {
        g = target()(setup_);
        if (!opened(g) || !g) return nullptr;
        if (inSessionFile(*g)) g = session_->file_;
    } else {
        if (!printer_ && session_ && session_->printer_) printer_ = session_->printer_;
        if (!printer_) {
            // Answered by a script without a target: the printer of the stored setup.
            printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
            setup_.applyTo(*printer_);
        }
        if (session_ && session_->file_ && printer_->outputFormat() == QPrinter::PdfFormat &&
            printer_->outputFileName() == session_->file_->outputFile()) {
            g = session_->file_;
        } else {
            // The size is checked before the painter starts, so a refused page prints no blank sheet.
            if (!fitsOn(printer_->pageLayout().paintRect(QPageLayout::Point).size())) return nullptr;
            if (session_ && !session_->finish()) return nullptr;
            g = std::make_shared<QUBRApainterGraphics>(printer_.get());
            if (!opened(g)) return nullptr;
            return adopt(std::move(g));
        }
    }
    if (!fitsOn(QSizeF(g->Width(), g->Height()))) return nullptr;
    if (inSessionFile(*g)) {
        // Each document of the file begins on a sheet of its own.
        g->NextPage();
        graphics_ = std::move(g);
        return graphics_.get();
    }
    // Another output of the session: its file is whole before this one starts.
    if (session_ && !session_->finish()) return nullptr;
    return adopt(std::move(g));
}

QUBRAgraphics* QUBRAprintJob::adopt(std::shared_ptr<QUBRAgraphics> g) {
    if (session_ && !g->outputFile().isEmpty()) {
        session_->file_ = g;
        session_->filePrinter_ = printer_;
    }
    graphics_ = std::move(g);
    return graphics_.get();
}

bool QUBRAprintJob::finish() {
    if (!graphics_) return false;
    const std::shared_ptr<QUBRAgraphics> g = std::move(graphics_);
    // The session writes its file once its command is done.
    if (inSessionFile(*g)) return true;
    return finished(*g);
}
