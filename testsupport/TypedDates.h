#pragma once

#include <QString>

class EFdate;

// The dates a user types into a date field, as every date field's test runs them: days
// the calendar lacks, letters (refused key by key, so nothing lands and the field is
// blank), a blank date and real days, a leap day among them.
enum class TypedDate { Impossible, NoKeys, Blank, Day };

struct TypedDateCase {
    const char* text;
    TypedDate typed;

    bool impossible() const { return typed == TypedDate::Impossible; }
    // Nothing stands in the field once the keys are typed.
    bool blank() const { return typed == TypedDate::Blank || typed == TypedDate::NoKeys; }
    // What the field holds once the keys are typed.
    QString landed() const { return typed == TypedDate::NoKeys ? QString() : QString::fromLatin1(text); }
};

inline constexpr TypedDateCase kTypedDates[] = {
    {"2026-02-30", TypedDate::Impossible},
    {"2026-13-01", TypedDate::Impossible},
    {"9999-99-99", TypedDate::Impossible},
    {"0000-00-00", TypedDate::Impossible},
    {"abc", TypedDate::NoKeys},
    {"", TypedDate::Blank},
    {"2024-02-29", TypedDate::Day},
    {"2026-02-28", TypedDate::Day},
};

// Replaces the text of `field` (which has the focus) key by key with the case's text and
// presses Return, as a user does, checking the field's part: each refused key beeps and
// lands nothing; Return on a day the calendar lacks beeps and leaves the field as typed,
// marked and with the focus. What the window then does is the caller's to check.
void typeDateAndReturn(EFdate* field, const TypedDateCase& c);
