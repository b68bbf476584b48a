#pragma once

#include <QRectF>
#include <QString>

#include "lib/QUBRAprintLayout.h"

// A sheet of labels (addresses, say): rows × columns of labels at a pitch, the first
// label's corner given in millimetres from the paper's edges, so the labels meet the
// sheet's die-cuts whatever margins the printer keeps. Labels are filled across, then
// down; the first sheet may start at any label, so a half-used sheet can be used up.
// A subclass draws one label in its box; names are shrunk to the smallest size and
// then cut, never running onto the next label.
class QUBRAlabelLayout : public QUBRAprintLayout {
public:
    struct Sheet {
        int rows = 1;
        int columns = 1;
        double leftMm = 0;  // the first label's top-left corner from the paper's edges
        double topMm = 0;
        double pitchXMm = 0;  // from one label's corner to the next one's
        double pitchYMm = 0;
        double widthMm = 0;  // a label's size
        double heightMm = 0;
        int perSheet() const { return rows * columns; }
    };

    // `labels` labels from label `startAt` (1 the top left) of the first sheet on.
    QUBRAlabelLayout(const Sheet& sheet, int labels, int startAt);

    // Where a place of a sheet (from 0, across then down) lies on the page, in points;
    // a sheet divided from the printable area itself places its labels by its own rule.
    virtual QRectF box(const QUBRAgraphics& g, int place) const;

protected:
    virtual void drawLabel(int label, const QRectF& box) = 0;

    // A text starting at x with its baseline at y, from `size` down to the smallest size
    // until it fits `room` points, then cut at its end if it still does not.
    void putName(const QString& s, double x, double y, double size, double room);

    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return labels_; }
    void pageHead(int page) override { Q_UNUSED(page) }
    int drawRow(int row, int slot) override;

private:
    Sheet sheet_;
    int labels_;
    int skipped_;  // places left empty on the first sheet
};
