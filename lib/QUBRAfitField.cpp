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

void fit(QLineEdit* field) {
    const int held = field->property(kHeldSize).toInt();
    const int room = QUBRAfitField::textRoom(field);
    QFont f = field->font();
    int size = held;
    f.setPixelSize(size);
    // The cursor stands after the last figure and takes a pixel of its own.
    while (size > kSmallest && QFontMetrics(f).horizontalAdvance(field->text()) + 1 > room)
        f.setPixelSize(--size);
    if (f.pixelSize() != field->font().pixelSize()) field->setFont(f);
}

class Follower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit(static_cast<QLineEdit*>(watched));
        return false;
    }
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
    const QFont f = field->font();
    field->setProperty(kHeldSize, f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize());
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { fit(field); });
    field->installEventFilter(new Follower(field));
    fit(field);
}
