#pragma once

#include <QString>

#include <functional>

// Stands in for the print routines of the sales slip layouts printed elsewhere
// (A4 three-part, B5 landscape, continuous form) until those are built. By default
// a routine shows nothing, prints nothing and answers false; a test can set what
// the routines answer and see which ran.
class UriageLayoutStandIn {
public:
    using Routine = std::function<bool(const QString& routine)>;
    // An empty function restores the default.
    static void set(Routine routine);
    static bool run(const QString& routine);
};
