#pragma once

#include <QPdfWriter>

#include "lib/QUBRApainterGraphics.h"

// A PDF file as a print target: the writer, set up first, lives as long as the graphics drawing on it.
struct PdfHolder {
    PdfHolder(const QString& path, const QPageLayout& layout) : writer(path) { writer.setPageLayout(layout); }
    QPdfWriter writer;
};
class PdfGraphics : private PdfHolder, public QUBRApainterGraphics {
public:
    PdfGraphics(const QString& path, const QPageLayout& layout)
        : PdfHolder(path, layout), QUBRApainterGraphics(&writer) {}
};
