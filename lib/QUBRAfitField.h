#pragma once

class QLineEdit;

// Keeps the whole text of a field of figures in view: whenever its text changes (typed,
// pasted or set by the program) or the field is resized, the field's font becomes the
// largest size, up to the field's own size, at which the text fits the field's text
// room, not below 6 pixels. The own size is the one the field had when held, or was
// given later by anyone but this fitting. A field that fits at its own size keeps it.
// Every number field holds itself (EFbase); holding a field again changes nothing.
class QUBRAfitField {
public:
    static void hold(QLineEdit* field);
    // The width a field's text is laid out in (its contents less the style's margins).
    static int textRoom(const QLineEdit* field);
};
