#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

#include "data/DMSTcust.h"
#include "data/DMSTdefParm.h"
#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "lib/QUBRAresult.h"

class QUBRAprintLayout;

// A stored slip of any kind as its prints read it, loaded once per print: the header,
// the customer or supplier addressed, the staff member who entered it, the lines, the
// settings row as this workstation holds it, the unit names and the rows to print (a
// line, then its memo when it has a printable one, or the lines alone on the fixed
// forms). The print draws from these copies only.
class SlipPrintData {
public:
    // A printed row: the line's product row, or the memo row that follows it.
    struct Row {
        int line = 0;
        bool memo = false;
    };

    // How a layout reads the slip.
    struct Reading {
        // Whom the print addresses: the delivery customer (cust2U_CODE), who must exist; the
        // bill-to customer (cust1U_CODE), whose missing row leaves only the name the slip
        // holds; or the supplier of a purchase side slip (cust1U_CODE), who must exist.
        enum class Partner { Delivery, BillTo, Supplier };
        Partner partner = Partner::Delivery;
        // A memo prints on a row of its own after its line.
        bool memoRows = true;
        QString headError = QStringLiteral("伝票見出しデータが不正です");
    };

    // The fixed forms (A4 three-part, continuous form): bill-to customer, lines without memo rows.
    static Reading fixedForm();

    // Loads the slip: the header (a dialog when not exactly one), the customer and
    // the lines (false without a message when there are none: nothing to print).
    bool load(int headU_CODE, const Reading& reading);
    bool load(int headU_CODE) { return load(headU_CODE, Reading()); }
    // The whole print of a layout that draws this slip: loaded as `reading` says before
    // any dialog, the page setup kept under `setupKey`; true when it printed. The window
    // counts the print: whether one counts depends on the layout code's routines.
    // `count` runs once the layout printed (a count that could not be stored has been told of).
    bool print(QUBRAprintLayout& layout, int headU_CODE, const QString& setupKey, const Reading& reading,
               const std::function<QUBRAresult()>& count = {});

    // Where the slip goes: its one-off print address with the bill-to name, or the
    // customer's own.
    struct Addressee {
        QString zip1, zip2, add1, add2, add3, name;
        bool company = false;
    };
    Addressee addressee() const;
    // The addressee block of the fixed forms, its lines apart by CR: postal code, two
    // address lines and the name with its honorific; the customer's own address adds its
    // telephone line.
    QString recipientText() const;
    // The free slip number as typed unless it is blank, else the number the slip was given.
    QString slipNumber() const;
    static QString honorific(bool company);
    // The last two digits of a page number or count.
    static QString lastTwo(int n);

    int rowCount() const { return int(rows.size()); }
    // The stored unit's name, empty for a code that names no unit.
    QString unitName(qint32 unit) const { return unitNames.value(unit); }

    DMSThead head;
    DMSTcust cust;
    QString staffName;  // empty when the staff member has no row
    DMSTdefParm settings;
    QVector<DMSTmeisai> lines;
    QVector<QString> memos;  // printable memo of each line, empty when none
    QVector<Row> rows;
    QHash<qint32, QString> unitNames;
    // What the SRY edition prints of a line's price decision and process prices.
    struct SryLine {
        bool decided = false;  // the line has exactly one price decision
        QString conditions;    // " name" of each condition of the decision found
        double hakei = 0;
        bool hasProcesses = false;  // the line has process prices: a process row follows it
        QString processes;          // " name" of each process found, in process order
    };
    // One per line while the process rows are on, else none: a layout reads a line's with
    // value(), which gives the empty entry of a line without any.
    QVector<SryLine> sry;

    // The process names of the lines that `ofLines` selects (a condition on TBLmeisai's
    // U_CODE as U_U_CODE, with its bound values), by line: " name" of each process found,
    // in process order. A line with process prices but no name found maps to "".
    static QHash<qint32, QString> processesOf(const QString& ofLines, const QVariantList& values);

    // Whether the prints read the lines' price decisions and process prices (the SRY
    // edition's process price tables, which must then exist); off unless the edition's
    // hooks turn it on at start-up.
    static void setProcessRowsOn(bool on);
    static bool processRowsOn();
    // Turns them on or off for the life of a scope, then back as they were.
    class ProcessRowsScope {
    public:
        explicit ProcessRowsScope(bool on) : was_(processRowsOn()) { setProcessRowsOn(on); }
        ~ProcessRowsScope() { setProcessRowsOn(was_); }
        ProcessRowsScope(const ProcessRowsScope&) = delete;
        ProcessRowsScope& operator=(const ProcessRowsScope&) = delete;

    private:
        bool was_;
    };

private:
    void loadSryDecisions();
};
