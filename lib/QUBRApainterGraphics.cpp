#include "lib/QUBRApainterGraphics.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTemporaryDir>

#include "lib/QUBRAprintQueue.h"

namespace {
// A printer of the printer dialog, whose pages go to its queue.
const QPrinter* queueOf(QPagedPaintDevice* d) {
    const auto* printer = dynamic_cast<const QPrinter*>(d);
    if (printer && printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty())
        return printer;
    return nullptr;
}
// The layout the pages are drawn on: a queue's the one given, any other device's its own.
QPageLayout drawnOn(QPagedPaintDevice* d, const QPageLayout& given) {
    return queueOf(d) && given.isValid() ? given : d->pageLayout();
}
double pageWidth(const QPageLayout& l) {
    return l.paintRect(QPageLayout::Point).width();
}
double pageHeight(const QPageLayout& l) {
    return l.paintRect(QPageLayout::Point).height();
}
// The file the device writes: a printer's output file, else the PDF writer's.
QString writtenTo(QPagedPaintDevice* d, const QString& pdfFile) {
    const auto* printer = dynamic_cast<const QPrinter*>(d);
    if (printer && printer->outputFormat() == QPrinter::PdfFormat) return printer->outputFileName();
    return pdfFile;
}
// A file name that reads as the document's name: no folder separator or control character,
// short enough for any file system.
QString spoolName(const QString& docName) {
    QString name;
    for (const QChar c : docName) {
        if (c == u'/')
            name += u'／';
        else if (c.category() != QChar::Other_Control)
            name += c;
    }
    name = name.trimmed();
    while (name.toUtf8().size() > 200) name.chop(name.back().isLowSurrogate() ? 2 : 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("document");
    return name;
}
}  // namespace

QUBRApainterGraphics::QUBRApainterGraphics(QPagedPaintDevice* device, const QString& pdfFile,
                                           const QPageLayout& layout)
    : QUBRAgraphics(pageWidth(drawnOn(device, layout)), pageHeight(drawnOn(device, layout))),
      paged_(device),
      file_(pdfFile.isEmpty() ? writtenTo(device, pdfFile) : pdfFile),
      written_(writtenTo(device, pdfFile)) {
    queue_ = queueOf(device);
    if (queue_) {
        queueLayout_ = drawnOn(device, layout);
        // The same pages as the printer's, in a file of the PDF engine the queue is given,
        // named as the document: the queue names the job's document by its file.
        spoolDir_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/talvex-print-XXXXXX"));
        if (!spoolDir_->isValid()) return;
        const QString spoolFile = spoolDir_->filePath(spoolName(queue_->docName()));
        spool_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        spool_->setOutputFormat(QPrinter::PdfFormat);
        spool_->setOutputFileName(spoolFile);
        spool_->setResolution(queue_->resolution());
        spool_->setPageLayout(queueLayout_);
        spool_->setColorMode(queue_->colorMode());
        spool_->setDocName(queue_->docName());
        spool_->setCreator(queue_->creator());
        device = spool_.get();
        paged_ = device;
        written_ = spoolFile;
    }
    scale_ = device->logicalDpiX() / 72.0;
    // The painter starts at the printable area's corner in device pixels; points of the
    // layout's own are rounded to whole ones.
    const int dpi = device->logicalDpiX();
    setPaperOrigin(QPointF(device->pageLayout().paintRectPixels(dpi).topLeft()) * 72.0 / dpi);
    // A printer or file that cannot be opened leaves the painter inactive (isActive).
    if (!painter_.begin(device)) return;
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

QUBRApainterGraphics::QUBRApainterGraphics(QImage* image, double widthPoints, double heightPoints)
    : QUBRAgraphics(widthPoints, heightPoints) {
    image->fill(Qt::white);
    painter_.begin(image);
    scale_ = image->width() / widthPoints;
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

QUBRApainterGraphics::~QUBRApainterGraphics() {
    end();
}

bool QUBRApainterGraphics::end() {
    if (!painter_.isActive()) return true;
    if (!painter_.end()) return false;
    // The pages are out either way; a text layer that could not be mended only reads less.
    if (!written_.isEmpty() && !textLayer_.mend(written_))
        qWarning("The text layer of %s keeps the PDF engine's character maps", qPrintable(written_));
    if (!queue_) return true;
    QString why;
    if (QUBRAprintQueue::submit(*queue_, queueLayout_, written_, &why)) return true;
    qWarning("The print queue %s did not take the pages: %s", qPrintable(queue_->printerName()),
             qPrintable(why));
    return false;
}

void QUBRApainterGraphics::setDocumentTitle(const QString& title) {
    QUBRAgraphics::setDocumentTitle(title);
    // The engine has written its title as it started; the file's is mended when it ends.
    textLayer_.setTitle(title);
}

void QUBRApainterGraphics::applyPen() {
    QPen pen(ForeColor());
    pen.setWidthF(PenWidth() * scale_);
    painter_.setPen(pen);
}

void QUBRApainterGraphics::drawText(const QString& line, double x, double y) {
    // Fonts are sized in points against the device's own resolution; positions are scaled.
    QFont f = currentFont();
    f.setPointSizeF(TextSize() * scale_ * 72.0 / painter_.device()->logicalDpiY());
    painter_.setFont(f);
    applyPen();
    painter_.drawText(at(x, y), line);
    if (!written_.isEmpty()) textLayer_.add(line, f);
}

void QUBRApainterGraphics::drawShape(Shape shape, double x1, double y1, double x2, double y2) {
    applyPen();
    const QRectF rect(at(x1, y1), QSizeF(x2 * scale_, y2 * scale_));
    switch (shape) {
        case Shape::Line:
            painter_.drawLine(at(x1, y1), at(x2, y2));
            break;
        case Shape::Rect:
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(rect);
            break;
        case Shape::FillRect:
            painter_.fillRect(rect, ForeColor());
            break;
        case Shape::Oval:
            painter_.setBrush(Qt::NoBrush);
            painter_.drawEllipse(rect);
            break;
        case Shape::FillOval:
            painter_.setBrush(ForeColor());
            painter_.drawEllipse(rect);
            painter_.setBrush(Qt::NoBrush);
            break;
    }
}

void QUBRApainterGraphics::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    painter_.drawImage(QRectF(at(x, y), QSizeF(w * scale_, h * scale_)), picture);
}

bool QUBRApainterGraphics::newPage() {
    return paged_ && paged_->newPage();
}
