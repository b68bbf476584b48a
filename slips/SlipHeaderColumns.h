#pragma once

#include <QString>
#include <QVector>

#include <functional>

#include "data/DMSThead.h"

class QCheckBox;
class QObject;
class EFstring;

// How a header block keeps what is typed: as typed, or tidied (half-width without the
// blanks at either end; postal codes, telephone and fax without any blank).
enum class SlipTextForm { AsTyped, Tidied };

// The texts and boxes of a header block with the header columns they are kept in: every
// change is told, a stored header fills them and the typed values go back into the header
// by each column's rule.
class SlipHeaderColumns {
public:
    enum class Rule { AsTyped, Trimmed, HalfWidth, Compact };

    // `context` holds the connections; `changed` runs on every change.
    SlipHeaderColumns(QObject* context, std::function<void()> changed);

    // Leaving a field bound `compactOnLeave` turns it half-width without any blank.
    void text(EFstring* field, QString DMSThead::*column, Rule rule, bool compactOnLeave = false);
    void box(QCheckBox* box, bool DMSThead::*column);

    void show(const DMSThead& head) const;
    void take(DMSThead& head) const;

private:
    struct Text {
        EFstring* field;
        QString DMSThead::*column;
        Rule rule;
    };
    struct Box {
        QCheckBox* box;
        bool DMSThead::*column;
    };
    QObject* context_;
    std::function<void()> changed_;
    QVector<Text> texts_;
    QVector<Box> boxes_;
};
