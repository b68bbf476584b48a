#pragma once

#include <QVector>

#include "lib/QUBRAgraphics.h"

// Keeps what a layout drew, page by page, so a test can check what a page says
// and where without reading a PDF.
class QUBRArecorderGraphics : public QUBRAgraphics {
public:
    struct Item {
        enum Kind { Text, Line, Rect, FillRect, Oval, FillOval, Picture } kind;
        int page;
        QString text;  // Text items
        double x, y;   // text baseline start, line start, or shape's top-left
        double w, h;   // shape size, or line end point
        QString font;
        double size;
        bool bold;
        QColor color;
    };

    QUBRArecorderGraphics(double widthPoints, double heightPoints)
        : QUBRAgraphics(widthPoints, heightPoints) {}

    // Stands for a printer printing into `file` (a print session's one file).
    void setOutputFile(const QString& file) { file_ = file; }
    QString outputFile() const override { return file_; }

    const QVector<Item>& items() const { return items_; }
    int pageCount() const { return page(); }
    // The text items of one page, in drawing order.
    QVector<Item> texts(int page) const;
    // The first text item on a page whose text contains `part`, or nullptr.
    const Item* findText(int page, const QString& part) const;

protected:
    void drawText(const QString& line, double x, double y) override;
    void drawShape(Shape shape, double x1, double y1, double x2, double y2) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    bool newPage() override { return true; }

private:
    Item make(Item::Kind kind, double x, double y, double w, double h) const;
    QVector<Item> items_;
    QString file_;
};
