#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Fills an open, empty company with the data of a firm of realistic size: by
// default (scale 1) 5,000 customers and suppliers, 20,000 products, 200,000 slips
// of all seven kinds with 1,000,000 lines over the 24 months from April 2024,
// receipts and payments, per-customer prices, opening stock on three branches,
// and every customer and product marked for ledger recalculation. The same scale
// and seed give the same company.
class BenchCompanyGenerator {
public:
    struct Counts {
        qint64 customers = 0;
        qint64 products = 0;
        qint64 prices = 0;
        qint64 openingStock = 0;
        qint64 slips = 0;
        qint64 lines = 0;
    };

    BenchCompanyGenerator(double scale, quint64 seed);
    ~BenchCompanyGenerator();

    // The number of slips and lines a company of this scale gets.
    static qint64 slipsFor(double scale);
    static qint64 linesFor(double scale);

    // Creates the tables and writes the company. `progress` gets a line per step.
    // False when a statement failed (the library has reported it).
    bool generate(const std::function<void(const QString&)>& progress = {});
    const Counts& counts() const { return counts_; }

    // Checks the open company's keys: every slip line's slip exists and carries
    // its kind and number, every line's partner and every goods line's product
    // exist, X_no runs 1, 2, 3 … per calendar year and kind without a gap or a
    // repeat and X_Dno is "YY-NNNNN" of it, and the program's own tables read it
    // (schema version 78, the settings row). The faults found; empty when none.
    static QStringList checkKeys();
    // The sales and purchase slips whose stored tax, or a line's, is not what the
    // slips' own rule works out from their lines, rate, posting unit and rounding.
    static qint64 slipsWithOtherTax();

private:
    struct State;

    bool createTables();
    bool takeStatistics();
    bool writeMasters();
    bool writeCustomers();
    bool writeProducts();
    bool writePrices();
    bool writeOpeningStock();
    bool writeSlips(const std::function<void(const QString&)>& progress);

    double scale_;
    quint64 seed_;
    Counts counts_;
    std::unique_ptr<State> s_;
};
