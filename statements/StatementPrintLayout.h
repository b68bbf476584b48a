#pragma once

#include <QStringList>

#include <array>

#include "lib/QUBRAprintLayout.h"
#include "statements/StatementPrintData.h"

// The frame that the billing statement and the ledger statements print in, on plain
// paper: a head on every page (the subclass's), the print rows at a pitch of 12 from the
// page's line top (the subclass's on page 1, 65 on later pages), a closing rule under
// each page's last row, and on a statement without lines its head and "【繰越のみ】"
// alone. The columns are nine edges over the page's width. Capacities and the page
// count come from the page as the printer opened it.
class StatementPrintLayout : public QUBRAprintLayout {
public:
    static constexpr int kPitch = 12;
    static constexpr int kLaterTop = 65;
    static constexpr int kBottomReserve = 10;

    explicit StatementPrintLayout(const StatementPrintData& data) : data_(data) {}

    // The nine column edges X1 to X9 over a page `width` points wide.
    static std::array<int, 9> columnEdges(double width);
    // "Page 01/03": the last two digits of the page and the page total.
    static QString pageLabel(int page, int total);

protected:
    // The baseline of the first row on page 1.
    virtual int firstTop() const = 0;
    // Everything above the rows of a page; it leaves size 9 and black.
    virtual void drawHead(int page) = 0;

    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return qMax(1, int(data_.rows.size())); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    // A line whose name needs a second line at the readable size takes two rows.
    int placesOf(int row) const override;
    void pageFoot(int page) override;

    // X1 to X9 (X(1) is x(1)).
    int x(int n) const { return edges_[n - 1]; }
    int top(int page) const { return page == 1 ? firstTop() : kLaterTop; }

    // Pieces the two heads share.
    // The black title box (sized to `widest` at 12 points) with `title` centred in white, and
    // the page label at the top right.
    void titleBox(const QString& title, const QString& widest);
    // Where the title box and the page label stand, as titleBox drew them.
    const QVector<QRectF>& heading() const { return heading_; }
    // The period caption ending at the page's right edge on baseline 30, from 10 down until
    // it stands clear of the title box; answers where its letters stand.
    QRectF caption(const QString& s);
    // The counterpart's name on one line from (x, y), from `size` down until it ends clear
    // of the title box (below the readable size where it must, never refused).
    void nameBeforeTitle(const QString& s, double x, double y, double size);
    // The six balance boxes at `boxTop`: a grey label band, labels and figures.
    void balanceBoxes(int boxTop, const QStringList& labels);
    // The seal box ending 10 inside the page's right edge, with its grey mark.
    void sealBox(int boxTop, int markBaseline);
    // The column headings with their rule at baseline `h`.
    void headings(int h);

    const StatementPrintData& data_;

private:
    // The room of a line's name on a page of the width the pages were last counted for.
    int nameRoom() const;

    std::array<int, 9> edges_{};
    mutable double countedWidth_ = 0;  // set by pagesFor, which counts the rows' places

    QVector<QRectF> heading_;
    StatementRepeats repeats_;
    int lastSlot_ = 0;
    bool carriedOnly_ = false;
};
