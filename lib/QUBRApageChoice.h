#pragma once

#include <QPageRanges>
#include <QString>

// What a printer dialog chose of a print's pages, which the program draws itself on any
// output, a file as well as a queue: the pages named, odd or even ones among them, the
// order, and the copies the output does not make by itself (a file's; a queue makes its
// own). Each page keeps its real number, so the odd pages of 「2-3,5」 are 3 and 5.
struct QUBRApageChoice {
    enum class Set { All, Odd, Even };

    QPageRanges ranges;  // empty: every page
    Set set = Set::All;
    int copies = 1;
    bool collate = true;     // each copy whole in turn; otherwise each page its copies at once
    bool lastFirst = false;  // the last page chosen first

    // Whether page `page` (from 1) is among those chosen.
    bool contains(int page) const;
    // How many of the `total` pages of a print are chosen.
    int chosen(int total) const;
    // True when every page comes out once, in order, as it is drawn.
    bool drawnAsIs() const { return ranges.isEmpty() && set == Set::All && copies <= 1 && !lastFirst; }
    // The word refusing a print of `total` pages none of which is chosen.
    QString noneChosen(int total) const;
};
