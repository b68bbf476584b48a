#include "lib/QUBRAprintJob.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRApageSetupStore.h"
#include "lib/QUBRAprintDialog.h"
#include "lib/QUBRApainterGraphics.h"
#include "lib/QUBRAprintQueue.h"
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
void notStarted() {
    QUBRAprintJob::errorNotice(
        QStringLiteral("印刷を開始できませんでした。\n"
                       "プリンタまたは出力先を確認してください。"));
}

QString noPrintServer() {
    return QStringLiteral(
        "印刷サーバーに接続できないため、プリンタに印刷できません。\n"
        "PDF ファイルへの出力はできます。");
}

bool opened(std::shared_ptr<QUBRAgraphics>& graphics) {
    if (!graphics || graphics->isActive()) return true;
    graphics.reset();
    notStarted();
    return false;
}

// The printable area of `g`: its size, at its place on the paper.
QRectF areaOf(const QUBRAgraphics& g) {
    return QRectF(g.paperOrigin(), QSizeF(g.Width(), g.Height()));
}

bool fitsOn(const std::function<bool(QRectF)>& fits, const QRectF& page) {
    return !fits || fits(page);
}

// Margins as the dialog's millimetre boxes show them (to a hundredth).
bool sameMargins(const QMarginsF& a, const QMarginsF& b) {
    const auto near = [](double x, double y) { return std::abs(x - y) < 0.005; };
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right()) &&
           near(a.bottom(), b.bottom());
}

// The page setup dialog's paper list: `papers` first, then every other paper it listed,
// its free-size entry (the one without a paper) at the place the dialog keeps for it;
// `wanted` selected with its margins. A paper of `papers` chosen brings its orientation.
void offerPapers(QPageSetupDialog& dialog, const QList<PageSetup>& papers, const QPageLayout& wanted) {
    auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    if (!sizes) return;
    struct Item {
        QString name;
        QVariant paper;
    };
    QList<Item> rest;
    int freeAt = -1;
    for (int i = 0; i < sizes->count(); ++i) {
        const QVariant data = sizes->itemData(i);
        if (!data.canConvert<QPageSize>()) {
            freeAt = i;
            continue;
        }
        const QPageSize p = data.value<QPageSize>();
        if (std::none_of(papers.begin(), papers.end(),
                         [&](const PageSetup& s) { return s.pageSize.isEquivalentTo(p); }))
            rest << Item{sizes->itemText(i), data};
    }
    QList<Item> items;
    for (const PageSetup& s : papers) {
        const bool listed = std::any_of(items.begin(), items.end(), [&](const Item& it) {
            return it.paper.value<QPageSize>().isEquivalentTo(s.pageSize);
        });
        if (!listed) items << Item{s.pageSize.name(), QVariant::fromValue(s.pageSize)};
    }
    if (std::none_of(items.begin(), items.end(), [&](const Item& it) {
            return it.paper.value<QPageSize>().isEquivalentTo(wanted.pageSize());
        }))
        items << Item{wanted.pageSize().name(), QVariant::fromValue(wanted.pageSize())};
    items += rest;
    QString freeName;
    if (freeAt >= 0) {
        freeName = sizes->itemText(freeAt);
        items.insert(std::min<qsizetype>(freeAt, items.size()), Item{freeName, QVariant()});
    }
    {
        const QSignalBlocker quiet(sizes);
        sizes->clear();
        for (const Item& it : items) {
            if (it.paper.isValid())
                sizes->addItem(it.name, it.paper);
            else
                sizes->addItem(it.name);
        }
        sizes->setCurrentIndex(-1);
    }
    int current = 0;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].paper.isValid() && items[i].paper.value<QPageSize>().isEquivalentTo(wanted.pageSize()))
            current = i;
    auto* portrait = dialog.findChild<QRadioButton*>(QStringLiteral("portrait"));
    auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
    const auto orient = [portrait, landscape](QPageLayout::Orientation o) {
        QRadioButton* b = o == QPageLayout::Landscape ? landscape : portrait;
        if (b && !b->isChecked()) b->click();
    };
    // The dialog takes the paper with the margins the printer allows; the stored ones follow.
    sizes->setCurrentIndex(current);
    orient(wanted.orientation());
    const QMarginsF m = wanted.margins(QPageLayout::Millimeter);
    const std::pair<const char*, double> boxes[] = {{"leftMargin", m.left()},
                                                    {"topMargin", m.top()},
                                                    {"rightMargin", m.right()},
                                                    {"bottomMargin", m.bottom()}};
    for (const auto& [name, value] : boxes)
        if (auto* box = dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(name))) box->setValue(value);
    QObject::connect(sizes, &QComboBox::activated, &dialog, [sizes, papers, orient](int index) {
        const QVariant data = sizes->itemData(index);
        if (!data.canConvert<QPageSize>()) return;
        for (const PageSetup& s : papers)
            if (s.pageSize.isEquivalentTo(data.value<QPageSize>())) return orient(s.orientation);
    });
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
    : key_(setupKey), store_(store), setup_(first), papers_{first}, session_(session) {
    if (store_) setup_ = PageSetup::fromText(store_->LIBgetSetupString(key_), first);
}

QUBRAprintJob::~QUBRAprintJob() {
    // The graphics ends the document before its printer goes.
    graphics_.reset();
    printer_.reset();
}

bool QUBRAprintJob::finished(QUBRAgraphics& g) {
    if (g.end()) return true;
    notFinished();
    return false;
}

void QUBRAprintJob::notFinished() {
    errorNotice(
        QStringLiteral("印刷を完了できませんでした。\n"
                       "プリンタまたは出力先を確認してください。"));
}

std::unique_ptr<QUBRAprintDialog> QUBRAprintJob::dialogFor(QPrinter& printer, const QPrinter* before,
                                                           const QString& file) {
    const bool toFile = before && before->outputFormat() == QPrinter::PdfFormat;
    if (toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.isEmpty() ? before->outputFileName() : file);
    } else if (before) {
        printer.setPrinterName(before->printerName());
    }
    auto dialog = std::make_unique<QUBRAprintDialog>(&printer);
    // Made, the dialog has set its printer to the first printer it lists; a file chosen
    // before is chosen again as the dialog shows.
    if (toFile) printer.setOutputFormat(QPrinter::PdfFormat);
    return dialog;
}

QString QUBRAprintJob::dialogTitle(const QString& dialog) const {
    return title_.isEmpty() ? dialog : QStringLiteral("「%1」の%2").arg(title_, dialog);
}

bool QUBRAprintJob::pageSetupDialog() {
    const QString title = dialogTitle(QStringLiteral("ページ設定"));
    const QUBRAdialogAnswer answer =
        QUBRAseam::ask({QUBRAdialogKind::Print, title, key_, {}, {}}, [this, &title] {
            // The dialog is shown on a file's printer, which takes any paper: on a queue it
            // would offer only the papers its driver lists, select its default one and show
            // its own margins. The printer stays the setup's; this dialog does not choose one.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QPageLayout wanted = setup_.pageLayout();
            printer.setPageLayout(wanted);
            QPageSetupDialog dialog(&printer);
            dialog.setWindowTitle(title);
            offerPapers(dialog, papers_, wanted);
            const bool ok = dialog.exec() == QDialog::Accepted;
            if (ok) {
                const QPageLayout chosen = printer.pageLayout();
                // A paper of the layout's keeps its own name; what is left as shown stays as stored.
                if (!chosen.pageSize().isEquivalentTo(wanted.pageSize())) {
                    setup_.pageSize = chosen.pageSize();
                    for (const PageSetup& p : papers_)
                        if (p.pageSize.isEquivalentTo(chosen.pageSize())) setup_.pageSize = p.pageSize;
                }
                setup_.orientation = chosen.orientation();
                const QMarginsF margins = chosen.margins(QPageLayout::Millimeter);
                if (!sameMargins(margins, setup_.margins)) setup_.margins = margins;
            }
            return accepted(ok);
        });
    if (!answer.accepted) return false;
    // A setup that could not be stored has been told of; it still serves this print.
    if (store_) store_->LIBsetSetupString(key_, setup_.toText()).ignore();
    return true;
}

QUBRAgraphics* QUBRAprintJob::openPrinterDialog(const std::function<bool(QRectF)>& fits) {
    choice_ = {};
    const QString title = dialogTitle(QStringLiteral("印刷"));
    const QUBRAdialogAnswer answer =
        QUBRAseam::ask({QUBRAdialogKind::Print, title, key_, {}, {}, offersPages_}, [this, &title] {
            const QPrinter* before = session_ ? session_->printer_.get() : nullptr;
            // Without its server the dialog lists no printer but a file, and would not say why.
            if (!(before && before->outputFormat() == QPrinter::PdfFormat) &&
                !QUBRAprintQueue::serverAnswers())
                QUBRAmsgBox(noPrintServer());
            printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
            setup_.applyTo(*printer_);
            const std::unique_ptr<QUBRAprintDialog> dialog = dialogFor(
                *printer_, before, session_ && session_->file_ ? session_->file_->outputFile() : QString());
            dialog->setWindowTitle(title);
            dialog->setOption(QAbstractPrintDialog::PrintPageRange, offersPages_);
            // Without the option the dialog still offers the queue's own choice of pages, which
            // the queue would apply to each job of a command alone: the range is greyed instead.
            if (!offersPages_)
                if (QWidget* range = dialog->findChild<QWidget*>(QStringLiteral("gbPrintRange")))
                    range->setEnabled(false);
            // The paper is the page setup's: a queue with a driver resets the dialog's to its
            // own default on accepting, whatever was shown.
            QUBRAdialogAnswer a = accepted(dialog->exec() == QDialog::Accepted);
            // The pages are drawn here, so the queue is not to choose among them again.
            const QPageRanges queueChose = QPageRanges::fromString(
                QUBRAprintQueue::takeOption(*printer_, QStringLiteral("page-ranges")));
            QUBRAprintQueue::takeOption(*printer_, QStringLiteral("page-set"));
            if (!dialog->pagesTyped().isEmpty())
                a.pages = dialog->pagesTyped();
            else if (printer_->printRange() == QPrinter::PageRange)
                a.pages = printer_->pageRanges();
            else
                a.pages = queueChose;
            a.pageSet = int(dialog->pageSetChosen());
            printer_->setPrintRange(QPrinter::AllPages);
            printer_->setPageRanges({});
            return a;
        });
    if (!answer.accepted) return nullptr;
    if (offersPages_) {
        choice_.ranges = answer.pages;
        choice_.set = QUBRApageChoice::Set(std::clamp(answer.pageSet, 0, 2));
    }
    if (!printer_) {
        // Answered by a script: the output it names, else the earlier dialog's, else the setup's.
        if (answer.path.isEmpty() && session_ && session_->printer_) {
            printer_ = session_->printer_;
        } else {
            printer_ = printerFor(answer.path);
            if (answer.copies > 0) printer_->setCopyCount(answer.copies);
            printer_->setCollateCopies(answer.collate);
            if (answer.lastFirst) printer_->setPageOrder(QPrinter::LastPageFirst);
        }
    }
    if (session_ && printer_ != session_->printer_) session_->chose(printer_);
    return open(fits, true);
}

void QUBRAprintJob::settleChoice() {
    choice_.copies = 1;
    choice_.collate = true;
    choice_.lastFirst = false;
    const QPrinter* p = printer_ ? printer_.get() : session_ ? session_->printer_.get() : nullptr;
    if (!p) return;
    // The order is the program's to draw on any output (a queue is not told it); the copies
    // are a file's to hold, while a queue makes its own (QUBRAprintQueue).
    choice_.lastFirst = p->pageOrder() == QPrinter::LastPageFirst;
    const bool queue =
        !target() && p->outputFormat() == QPrinter::NativeFormat && !p->printerName().isEmpty();
    if (queue) return;
    choice_.copies = std::max(1, p->copyCount());
    choice_.collate = p->collateCopies();
}

std::shared_ptr<QPrinter> QUBRAprintJob::printerFor(const QString& output) const {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    setup_.applyTo(*printer);
    if (QDir::isAbsolutePath(output)) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
    } else if (!output.isEmpty()) {
        printer->setPrinterName(output);
    }
    return printer;
}

QUBRAgraphics* QUBRAprintJob::openPrinter(const std::function<bool(QRectF)>& fits) {
    return open(fits, false);
}

bool QUBRAprintJob::canPrintWithoutDialog() const {
    return target() || (session_ && session_->printer_);
}

bool QUBRAprintJob::oneFile() const {
    return session_ && session_->files_ == QUBRAprintSession::Files::OneFile;
}

bool QUBRAprintJob::inSessionFile(const QUBRAgraphics& g) const {
    return session_ && session_->file_ &&
           (&g == session_->file_.get() ||
            (!g.outputFile().isEmpty() && g.outputFile() == session_->file_->outputFile()));
}

QUBRAgraphics* QUBRAprintJob::open(const std::function<bool(QRectF)>& fits, bool chosen) {
    settleChoice();
    // Without a dialog a job of the session goes on in its file.
    if (session_ && session_->file_ && !chosen) return goOnInFile(fits);
    if (target()) {
        std::shared_ptr<QUBRAgraphics> g = target()(setup_);
        if (!opened(g) || !g) return nullptr;
        if (inSessionFile(*g)) return goOnInFile(fits);
        if (!fitsOn(fits, areaOf(*g))) return nullptr;
        g->setDocumentTitle(title_);
        // Another output of the session: its file is whole before this one starts.
        if (session_ && !session_->finish()) return nullptr;
        return adopt(std::move(g), {});
    }
    if (!printer_ && session_ && session_->printer_) {
        // Without a dialog: the printer the session's dialog chose, or a new file beside its file.
        printer_ = session_->printerForNextJob();
        if (!printer_) {
            notStarted();
            return nullptr;
        }
    }
    if (!printer_) printer_ = printerFor({});
    settleChoice();
    printer_->setDocName(title_);
    // A file takes any paper; a queue with a driver keeps its own where it lacks this one,
    // and its pages are then drawn on this layout all the same (QUBRApainterGraphics).
    const QPageLayout drawn = setup_.pageLayout();
    printer_->setPageLayout(drawn);
    const QString name =
        printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
    if (oneFile() && session_->file_ && !name.isEmpty() && name == session_->file_->outputFile())
        return goOnInFile(fits);
    // The size is checked before the painter starts, so a refused page prints no blank sheet.
    if (!fitsOn(fits, drawn.paintRect(QPageLayout::Point))) return nullptr;
    if (session_ && !session_->finish()) return nullptr;
    // A session's one file is written under a free name beside the chosen one until it is
    // whole; the engine makes it as it makes any other file.
    QString partial;
    if (oneFile() && !name.isEmpty()) {
        QTemporaryFile free(name + QStringLiteral(".XXXXXX"));
        if (free.open()) partial = free.fileName();
    }
    if (!partial.isEmpty()) printer_->setOutputFileName(partial);
    std::shared_ptr<QUBRAgraphics> g =
        std::make_shared<QUBRApainterGraphics>(printer_.get(), partial.isEmpty() ? QString() : name, drawn);
    if (!opened(g)) {
        if (!partial.isEmpty()) {
            QFile::remove(partial);
            printer_->setOutputFileName(name);
        }
        return nullptr;
    }
    return adopt(std::move(g), partial);
}

QUBRAgraphics* QUBRAprintJob::goOnInFile(const std::function<bool(QRectF)>& fits) {
    const std::shared_ptr<QUBRAgraphics>& file = session_->file_;
    if (!fitsOn(fits, areaOf(*file))) return nullptr;
    // Each document of the file begins on a sheet of its own.
    file->NextPage();
    graphics_ = file;
    return graphics_.get();
}

QUBRAgraphics* QUBRAprintJob::adopt(std::shared_ptr<QUBRAgraphics> g, const QString& partial) {
    if (oneFile() && !g->outputFile().isEmpty()) {
        session_->file_ = g;
        session_->filePrinter_ = printer_;
        session_->partial_ = partial;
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
