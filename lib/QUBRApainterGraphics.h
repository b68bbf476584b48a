#pragma once

#include <QPageLayout>
#include <QPainter>

#include <memory>

#include "lib/QUBRAgraphics.h"
#include "lib/QUBRApdfTextLayer.h"

class QPagedPaintDevice;
class QPrinter;
class QTemporaryDir;

// Draws on a printer or PDF writer (pages follow with NextPage) or on one preview
// image, mapping points to the device's resolution. A PDF file gets a text layer that
// reads as drawn, characters beyond the Basic Multilingual Plane included; so does a
// print queue: the pages for a printer are written as such a file first and that file
// is handed to its queue (QUBRAprintQueue).
class QUBRApainterGraphics : public QUBRAgraphics {
public:
    // A printer or PDF writer: the page size comes from its layout. A PDF writer's file
    // is `pdfFile`; a printer printing to a file names it itself, and `pdfFile`, where
    // given, is the name that file stands for (it takes it once written, QUBRAprintSession).
    // A printer's pages are drawn on `layout` where that is valid: a queue with a driver
    // keeps only the papers it lists, and is told the paper with the job.
    explicit QUBRApainterGraphics(QPagedPaintDevice* device, const QString& pdfFile = {},
                                  const QPageLayout& layout = {});
    // A preview image of a page of the given size in points.
    QUBRApainterGraphics(QImage* image, double widthPoints, double heightPoints);
    ~QUBRApainterGraphics() override;

    bool isActive() const override { return painter_.isActive(); }
    // Finishes the document (the printer prints, the PDF is written); false when the
    // queue did not take it.
    bool end() override;
    QString outputFile() const override { return file_; }
    // The title of the file written (a printer is given its document's name before it starts).
    void setDocumentTitle(const QString& title) override;

protected:
    void drawText(const QString& line, double x, double y) override;
    void drawShape(Shape shape, double x1, double y1, double x2, double y2) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    bool newPage() override;

private:
    QPointF at(double x, double y) const { return QPointF(x * scale_, y * scale_); }
    void applyPen();

    // The folder of the file a printer's pages are written to before they go to its queue.
    std::unique_ptr<QTemporaryDir> spoolDir_;
    std::unique_ptr<QPrinter> spool_;
    const QPrinter* queue_ = nullptr;  // the printer whose queue takes the file
    QPageLayout queueLayout_;          // the paper the queue is told
    QPainter painter_;
    QPagedPaintDevice* paged_ = nullptr;
    double scale_ = 1;
    QString file_;     // the file the pages are for
    QString written_;  // the file the device writes
    QUBRApdfTextLayer textLayer_;
};
