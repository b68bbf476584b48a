#include "lib/QUBRAprintLayout.h"

#include "lib/QUBRAfont.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtablePrinter.h"
#include "lib/QUBRAtext.h"

QUBRAprintLayout::Pages QUBRAprintLayout::paginate(int rows, int rowsFirst, int rowsLater) {
    Pages p;
    p.rowsFirst = rowsFirst;
    p.rowsLater = rowsLater;
    // No page total is divided out of a page that holds no row.
    if (p.holdRows())
        p.total = qMax(1, int(QUBRAnumCeil(double(rows - rowsFirst) / double(rowsLater)) + 1.0));
    return p;
}

QUBRAprintLayout::Pages QUBRAprintLayout::paginateByPlaces(int first, int later) const {
    Pages p;
    p.rowsFirst = first;
    p.rowsLater = later;
    int slot = 1;
    for (int row = 0, n = rowCount(); row < n; ++row) {
        const int places = placesOf(row);
        // As print() breaks: after a page is full, or before a row that would pass its end.
        if (slot > 1 && slot - 1 + places > (p.total == 1 ? first : later)) {
            ++p.total;
            slot = 1;
        }
        if (places > (p.total == 1 ? first : later)) return {};
        slot += places;
    }
    return p;
}

int QUBRAprintLayout::rowsBetween(int top, int bottom, int pitch) {
    return int((bottom - top) / double(pitch));
}

bool QUBRAprintLayout::fits(QSizeF page) const {
    if (pagesFor(page).holdRows()) return true;
    QUBRAprintJob::errorNotice(
        QStringLiteral("用紙が小さすぎるため，明細を印刷できません。\n"
                       "ページ設定で用紙の大きさと余白を確認してください。"));
    return false;
}

bool QUBRAprintLayout::print(QUBRAgraphics& g, const StopCheck& stop, StopAt at) {
    g_ = &g;
    pages_ = pagesFor(QSizeF(g.Width(), g.Height()));
    pieces_ = {0};
    page_ = 1;
    beginPrint();
    const int n = rowCount();
    int slot = 1;
    bool breakDue = false;
    for (int row = 0; row < n && pages_.holdRows(); ++row) {
        // A row that would pass the page's end starts the next page whole.
        if (slot > 1 && slot - 1 + placesOf(row) > (page_ == 1 ? pages_.rowsFirst : pages_.rowsLater)) {
            pageFoot(page_);
            ++page_;
            breakDue = true;
            slot = 1;
        }
        // The page is broken only when another row follows, so no blank sheet ends the job.
        if (breakDue) {
            if (at == StopAt::PageBreak && stop && stop(g)) {
                g_ = nullptr;
                return false;
            }
            g.NextPage();
            breakDue = false;
        }
        if (at == StopAt::EveryRow && stop && stop(g)) {
            g_ = nullptr;
            return false;
        }
        if (slot == 1) pageHead(page_);
        slot += drawRow(row, slot);
        if (slot > (page_ == 1 ? pages_.rowsFirst : pages_.rowsLater)) {
            pageFoot(page_);
            ++page_;
            breakDue = true;
            slot = 1;
        }
    }
    if (slot > 1) pageFoot(page_);
    g_ = nullptr;
    return true;
}

void QUBRAprintLayout::text(const QString& s, double x, double y) {
    for (int off : pieces_) g_->DrawString(s, x, y + off);
}

void QUBRAprintLayout::textRight(const QString& s, double right, double y) {
    for (int off : pieces_) g_->DrawString(s, int(right - g_->StringWidth(s)), y + off);
}

void QUBRAprintLayout::line(double x1, double y1, double x2, double y2) {
    for (int off : pieces_) g_->DrawLine(x1, y1 + off, x2, y2 + off);
}

void QUBRAprintLayout::rect(double x, double y, double w, double h) {
    for (int off : pieces_) g_->DrawRect(x, y + off, w, h);
}

void QUBRAprintLayout::fillRect(double x, double y, double w, double h) {
    for (int off : pieces_) g_->FillRect(x, y + off, w, h);
}

int QUBRAprintLayout::put(const Place& p, const QString& s) {
    g_->setTextSize(p.size);
    return placeAtSize(p, s);
}

int QUBRAprintLayout::putFitted(const Place& p, const QString& s, int room) {
    fitWithin(s, p.size, room);
    return placeAtSize(p, s);
}

int QUBRAprintLayout::placeAtSize(const Place& p, const QString& s) {
    if (p.anchor == Place::Right) {
        const int x = int(p.x - g_->StringWidth(s));
        text(s, x, p.y);
        return x;
    }
    if (p.anchor == Place::PaperMm || p.anchor == Place::PaperMmEnd) {
        const QPointF at = paperMm(p.x, p.y);
        const double x = p.anchor == Place::PaperMm ? at.x() : at.x() - g_->StringWidth(s);
        text(s, x, at.y());
        return int(x);
    }
    const int x = p.anchor == Place::PageRight ? int(g_->Width()) - int(p.x) - blockWidth(s) : int(p.x);
    text(s, x, p.y);
    return x;
}

QString QUBRAprintLayout::fitFigure(const QString& s, double left, double right, double size) {
    const QString figure = s.trimmed();
    QUBRAtablePrinter::Style style;
    style.textSize = size;
    style.smallestSize = kSmallestTextSize;
    // Less a point, as it is drawn from a whole point.
    g_->setTextSize(QUBRAtablePrinter::fittedSize(*g_, figure,
                                                  right - left - QUBRAtablePrinter::kFigureApart - 1, style));
    return figure;
}

int QUBRAprintLayout::figureAt(const QString& s, double left, double right, double y, double size) {
    const QString figure = fitFigure(s, left, right, size);
    const int x = int(right - g_->StringWidth(figure));
    text(figure, x, y);
    return x;
}

QString QUBRAprintLayout::ownAddress(const QString& printGadd) {
    if (!QUBRAtrimAll(printGadd).isEmpty()) return printGadd;
    return QStringLiteral("\r\r自社住所が設定されていません");
}

void QUBRAprintLayout::usePrintFont(const QString& setting) {
    if (!QUBRAcheckExistFont(setting).isEmpty()) g_->setTextFont(setting);
}

int QUBRAprintLayout::width(const QString& s) const {
    return int(g_->StringWidth(s));
}

int QUBRAprintLayout::blockWidth(const QString& s) const {
    int widest = 0;
    for (const QString& line : QUBRAgraphics::lines(s)) widest = qMax(widest, width(line));
    return widest;
}
