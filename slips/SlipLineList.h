#pragma once

#include "lib/QUBRAlistBox.h"

class SlipLineModel;

// The line list of a slip window: the library list box showing the window's line model
// with the kind's headings and widths. A click on a cell the model lets be edited (the
// line number) opens it with its text selected.
class SlipLineList : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit SlipLineList(QWidget* parent = nullptr);

    void showLines(SlipLineModel* lines);
    SlipLineModel* lines() const { return lines_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    SlipLineModel* lines_ = nullptr;
};
