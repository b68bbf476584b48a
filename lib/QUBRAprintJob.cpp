#include "lib/QUBRAprintJob.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRApageSetupStore.h"
#include "lib/QUBRApainterGraphics.h"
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

QUBRAprintJob::QUBRAprintJob(const QString& setupKey, QUBRApageSetupStore* store, const PageSetup& first)
    : key_(setupKey), store_(store), setup_(first) {
    if (store_) setup_ = PageSetup::fromText(store_->LIBgetSetupString(key_), first);
}

QUBRAprintJob::~QUBRAprintJob() {
    // The graphics ends the document before its printer goes.
    graphics_.reset();
    printer_.reset();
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
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            setup_.applyTo(*printer_);
            QPrintDialog dialog(printer_.get());
            return accepted(dialog.exec() == QDialog::Accepted);
        });
    if (!answer.accepted) return nullptr;
    return openPrinter(fits);
}

QUBRAgraphics* QUBRAprintJob::openPrinter(const std::function<bool(QSizeF)>& fits) {
    if (target()) {
        graphics_ = target()(setup_);
        if (!opened(graphics_)) return nullptr;
        if (graphics_ && fits && !fits(QSizeF(graphics_->Width(), graphics_->Height()))) graphics_.reset();
        return graphics_.get();
    }
    if (!printer_) {
        // Answered by a script without a target: the printer of the stored setup.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setup_.applyTo(*printer_);
    }
    // The size is checked before the painter starts, so a refused page prints no blank sheet.
    if (fits && !fits(printer_->pageLayout().paintRect(QPageLayout::Point).size())) return nullptr;
    graphics_ = std::make_shared<QUBRApainterGraphics>(printer_.get());
    if (!opened(graphics_)) return nullptr;
    return graphics_.get();
}

bool QUBRAprintJob::finish() {
    if (!graphics_) return false;
    const bool done = graphics_->end();
    graphics_.reset();
    if (!done)
        QUBRAprintJob::errorNotice(
            QStringLiteral("印刷を完了できませんでした。\n"
                           "プリンタまたは出力先を確認してください。"));
    return done;
}
