#pragma once

#include <QSqlQuery>
#include <QString>

#include <array>
#include <memory>

class QSqlDatabase;
class QUBRAlocalStatement;

// A select's query: for a select with values, the one this thread kept for the text when
// there is one (on the server, for a select that reads no derived table). It is kept again only after a whole
// read, only while the connection it was prepared on stands, and used only on the schema it was prepared on,
// whoever changed the file since: the engine would prepare it again by itself, but the driver sizes the first
// row by the columns of before. A select run inside another's rows with the same text gets a query of its
// own.
//
// Every select on the local file first reads the file's schema version and holds that
// read until it has run, so that it runs on the schema it was checked on.
class QUBRAkeptSelect {
public:
    // What one thread keeps. Searches run again and again with other values (a product's
    // lines, product by product): parsing the text anew each time costs the local file as
    // much as reading the rows. Held beside the thread's connection, so that they go
    // before the connection they were prepared on, on every thread.
    class Kept {
    public:
        Kept();
        ~Kept();
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        // Drops what is kept, before its connection is closed or opened again; a select
        // under way is not kept after it.
        void forget();

    private:
        friend class QUBRAkeptSelect;
        struct Select;
        void forgetSelects();
        bool holdSchema(const QSqlDatabase& db);

        std::array<std::unique_ptr<Select>, 8> selects_;
        // The driver's own query, so that it is ended with the connection even when the
        // thread never ends (the engine cannot close a file a statement of its own holds).
        QSqlQuery schemaCheck_;
        bool schemaCheckPrepared_ = false;
        qint64 schema_ = -1;  // the file's schema version the selects were prepared on
        quint64 epoch_ = 0;
        size_t next_ = 0;
    };

    // `kept`: this thread's. `keepable`: a select with values; on the server one that reads
    // no derived table, which the server would run again on what it decided at its first run.
    QUBRAkeptSelect(Kept& kept, const QString& text, bool localFile, bool keepable);
    ~QUBRAkeptSelect();
    QUBRAkeptSelect(const QUBRAkeptSelect&) = delete;
    QUBRAkeptSelect& operator=(const QUBRAkeptSelect&) = delete;

    QSqlQuery& query();
    bool prepared() const { return prepared_; }
    // The select has run (its rows, if any, now hold the file's read themselves).
    void ran();
    // The rows were read whole: the query may be kept for the next run of its text.
    void keep() { keep_ = true; }

private:
    Kept& kept_;
    quint64 epoch_ = 0;
    std::unique_ptr<Kept::Select> held_;
    QSqlQuery fresh_;
    bool holding_ = false;
    bool prepared_ = false;
    bool keep_ = false;
};
