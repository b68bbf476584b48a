#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// The surface every printed form draws on, in points (72 per inch) from the
// page's top-left corner, with the operations the layouts use: text at a
// baseline, lines, rectangles, ovals, pictures, and the current font, size,
// style, colour and pen. Two back ends: a painter on a printer, PDF or preview
// image, and a recorder that keeps what was drawn for tests.
class QUBRAgraphics {
public:
    virtual ~QUBRAgraphics() = default;

    double Width() const { return width_; }    // page width in points
    double Height() const { return height_; }  // page height in points
    int page() const { return page_; }         // 1-based

    // Where the drawing origin (the printable area's top-left corner) lies on the paper, in
    // points from the paper's left and top edges: the printer's margins.
    QPointF paperOrigin() const { return paperOrigin_; }
    void setPaperOrigin(QPointF points) { paperOrigin_ = points; }
    // A place given in millimetres from the paper's left and top edges, in drawing points,
    // whatever margins the printer keeps.
    QPointF fromPaperMm(double xMm, double yMm) const {
        return QPointF(mmToPoints(xMm), mmToPoints(yMm)) - paperOrigin_;
    }
    static constexpr double mmToPoints(double mm) { return mm * 72.0 / 25.4; }

    QString TextFont() const { return font_; }
    void setTextFont(const QString& family);
    double TextSize() const { return size_; }
    void setTextSize(double points) {
        if (size_ != points) metricsValid_ = false;
        size_ = points;
    }
    bool Bold() const { return bold_; }
    void setBold(bool on) {
        if (bold_ != on) metricsValid_ = false;
        bold_ = on;
    }
    bool Italic() const { return italic_; }
    void setItalic(bool on) {
        if (italic_ != on) metricsValid_ = false;
        italic_ = on;
    }
    bool Underline() const { return underline_; }
    void setUnderline(bool on) {
        if (underline_ != on) metricsValid_ = false;
        underline_ = on;
    }
    QColor ForeColor() const { return color_; }
    void setForeColor(const QColor& c) { color_ = c; }
    double PenWidth() const { return pen_; }
    void setPenWidth(double points) { pen_ = points; }

    // The current font as a QFont at the current size.
    QFont currentFont() const;
    // Width and line height of a text in the current font, in points.
    double StringWidth(const QString& text) const;
    double TextHeight() const;
    double TextAscent() const;

    // Text with its baseline at y; CR, LF or CRLF start further lines under it at the same x.
    void DrawString(const QString& text, double x, double y);
    // The lines DrawString draws a text as.
    static QStringList lines(const QString& text);
    // The text as it is drawn and measured: a letter followed by combining marks (e and
    // U+0301, か and U+3099) as the one character Unicode composes them into, where it has
    // one. The print font is drawn unshaped, which would set such a mark apart from its
    // letter; everything else, a variation selector included, stays as it is.
    static QString composed(const QString& text);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRect(double x, double y, double w, double h);
    void FillRect(double x, double y, double w, double h);
    void DrawOval(double x, double y, double w, double h);
    void FillOval(double x, double y, double w, double h);
    void DrawPicture(const QImage& picture, double x, double y, double w, double h);
    // Ends the page and starts the next one.
    void NextPage();
    // False when the surface could not be opened (no printer, an output file that cannot
    // be written): nothing drawn on it would come out.
    virtual bool isActive() const { return true; }
    // Finishes the document: false when what was drawn did not come out whole.
    virtual bool end() { return true; }
    // The file the pages are written into; empty on a printer or a screen.
    virtual QString outputFile() const { return {}; }
    // The document's name, where the surface names its document (a PDF's title).
    QString documentTitle() const { return title_; }
    virtual void setDocumentTitle(const QString& title) { title_ = title; }

protected:
    QUBRAgraphics(double widthPoints, double heightPoints);

    enum class Shape { Line, Rect, FillRect, Oval, FillOval };
    virtual void drawText(const QString& line, double x, double y) = 0;
    virtual void drawShape(Shape shape, double x1, double y1, double x2, double y2) = 0;
    virtual void drawPicture(const QImage& picture, double x, double y, double w, double h) = 0;
    virtual bool newPage() = 0;

private:
    double width_;
    double height_;
    QPointF paperOrigin_;
    int page_ = 1;
    QString font_;
    double size_ = 12;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    QColor color_ = Qt::black;
    double pen_ = 1;
    QString title_;
    // The current font's metrics and the last text measured in it: a printed cell is
    // measured to fit and again as it is drawn.
    const QFontMetricsF& metrics() const;
    mutable std::optional<QFontMetricsF> metrics_;
    mutable bool metricsValid_ = false;
    mutable QString lastText_;
    mutable double lastWidth_ = 0;
};

// The installed Japanese font used when no print font is set (or the set one is missing).
QString QUBRAdefaultPrintFont();
