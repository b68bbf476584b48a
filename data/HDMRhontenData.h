#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "lib/QUBRAresult.h"

// The head office's category files of the HDMR edition on the Desktop: "BUNRUI.DAT",
// one line per brand category (numbered below 100) with its count of active model
// numbers, and "MOBI.DAT", one line per brand (but 33) and marketplace directory
// category (numbered above 199) that hold active products, by the directory's sort
// number. Shift_JIS, a TAB after every field, CR LF after every line; each file is
// replaced only once it has been written whole. The HDMR edition's main menu writes them.
class HDMRhontenData {
public:
    // Progress: files done (of 2), and rows done of the current stage's rows.
    using Progress = std::function<void(int files, int value, int maximum)>;

    // Writes both files; a file that cannot be written is a failure, reported to no one
    // (the caller tells the user), and leaves that file and the next as they were.
    static QUBRAresult HDMRputDataHONTEN(const Progress& progress = {});

    // A product of a category in the database's order of model number, then U_CODE.
    struct Model {
        QString kataban;
        bool retired = false;
    };
    // The runs of products with equal model numbers (width-folded, without blanks, any
    // letter case) in which no product is retired.
    static int HDMRputDataHONTENsub(const QVector<Model>& rows);

    // Part n (from 1) of a text split at a separator; empty when it has none.
    static QString part(const QString& text, QChar separator, int n);
    // A directory category's sort number: its fifth part, whole; 999 below 1.
    static int sortNumber(const QString& directoryName);
    // The lines of "BUNRUI.DAT" and "MOBI.DAT" without their line ends.
    static QString bunruiLine(int no, const QString& name, int models);
    static QString mobiLine(int brandNo, const QString& brandName, int directoryCode,
                            const QString& directoryName);
    // Orders lines by their sort numbers with the exchange sort the head office expects,
    // which also fixes the order of equal numbers.
    static void exchangeSort(QStringList& lines, QVector<int>& sortNumbers);
};
