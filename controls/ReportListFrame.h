#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QUBRAlistBox;

// A list with frozen rows: the body with its heading, a one-row foot under it (the
// totals) and, where a window asks, a one-row head above it. The heading is the body's
// own header, so it scrolls with the body by nature; the head and foot rows are kept in
// step with the body: they take its column widths whenever a column changes size (a
// dragged border, the window resized, a column fitted to its text), move sideways with
// it both ways, and are placed with it as one block. Their cells are right-aligned,
// never edited and never stay selected; a cell wider than its column widens that
// column, in the body and the rows alike, into the room the body's columns of shares
// leave, so a total shows whole at the list's size.
class ReportListFrame : public QObject {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 25;

    // `columns` and `widths` are the rows' own until the body's first resize.
    ReportListFrame(QUBRAlistBox* body, int columns, const QString& widths, bool headRow = false);

    QUBRAlistBox* body() const { return body_; }
    QUBRAlistBox* head() const { return head_; }  // none unless asked for
    QUBRAlistBox* foot() const { return foot_; }

    // The head row (if any) at the top of `whole`, the foot at its bottom, the body between.
    void place(QRect whole);

private:
    QUBRAlistBox* frozenRow(int columns, const QString& widths);
    // The body's columns at least as wide as the head's and foot's texts need.
    void fitFrozenTexts();
    void followWidths();

    QUBRAlistBox* body_;
    QUBRAlistBox* head_ = nullptr;
    QUBRAlistBox* foot_ = nullptr;
    QRect whole_;
};
