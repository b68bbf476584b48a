#pragma once

#include <QString>

#include <functional>

#include "lib/QUBRArecordSet.h"

class QSqlQuery;

// Base of every table class: runs a query on the class's table and keeps the
// result and its row count for the class's own search. A failed (silenced)
// select leaves an empty result, never nothing.
class FLbaseSQL {
public:
    virtual ~FLbaseSQL() = default;

    int recordCount = 0;
    // The last search failed (and was reported, or silenced): recordCount 0 says nothing.
    bool searchFailed() const { return !resultRs.ok(); }

protected:
    void loadFile(const QString& table, const QString& columns, const QString& condition);
    // The same with "?" placeholders in the condition and their values.
    void loadFileP(const QString& table, const QString& columns, const QString& condition,
                   const QVariantList& values);
    // The same, each row handed to `row` as it is read instead of kept: resultRs keeps
    // the column names and whether the select ran, recordCount the rows handed over.
    void loadRowsP(const QString& table, const QString& columns, const QString& condition,
                   const QVariantList& values,
                   const std::function<void(const QSqlQuery&, bool localFile)>& row);

    QUBRArecordSet resultRs;
};
