#include "lib/QUBRAfitField.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int kSmallest = 6;
// The line edit keeps this many pixels free on either side of its text.
constexpr int kLineEditMargin = 2;
const char* const kHeldSize = "qubraFitFieldSize";

int pixelsOf(const QFont& f) {
    return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
}

class Follower : public QObject {
public:
    explicit Follower(QLineEdit* field) : QObject(field), field_(field) {}

    void fit() {
        const int room = QUBRAfitField::textRoom(field_);
        QFont f = field_->font();
        int size = field_->property(kHeldSize).toInt();
        f.setPixelSize(size);
        // The cursor stands after the last figure and takes a pixel of its own.
        while (size > kSmallest && QFontMetrics(f).horizontalAdvance(field_->text()) + 1 > room)
            f.setPixelSize(--size);
        shown_ = size;
        if (size == field_->font().pixelSize()) return;
        fitting_ = true;
        field_->setFont(f);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            fit();
        } else if (event->type() == QEvent::FontChange && !fitting_) {
            // A size given by the window (its screen size) is the field's own size now; a
            // change of family or weight alone keeps it.
            if (const int now = pixelsOf(field_->font()); now != shown_) field_->setProperty(kHeldSize, now);
            fit();
        }
        return false;
    }

private:
    QLineEdit* field_;
    bool fitting_ = false;
    int shown_ = 0;  // the size the fitting left the field at
};

}  // namespace

int QUBRAfitField::textRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins text = field->textMargins();
    return contents.width() - text.left() - text.right() - 2 * kLineEditMargin;
}

void QUBRAfitField::hold(QLineEdit* field) {
    if (field->property(kHeldSize).isValid()) return;
    field->setProperty(kHeldSize, pixelsOf(field->font()));
    auto* follower = new Follower(field);
    QObject::connect(field, &QLineEdit::textChanged, follower, [follower] { follower->fit(); });
    field->installEventFilter(follower);
    follower->fit();
}
