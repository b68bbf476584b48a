#include "statements/StatementPrinter.h"

namespace {

// The printers of a window while none are installed: nothing to print, go on.
class NoStatementPrinter : public StatementPrinter {
public:
    bool execPrintUD(qint32, qint32, bool, StatementPrintFlags&) override { return true; }
    bool execPrintUMSDSM(qint32, qint32, StatementPrintFlags&) override { return true; }
    void execPrintTackSeal(const QList<qint32>&) override {}
};

}  // namespace

StatementPrinter::~StatementPrinter() = default;

StatementPrinter::Factory& StatementPrinter::factory() {
    static Factory f;
    return f;
}

std::unique_ptr<StatementPrinter> StatementPrinter::make(const StatementPrintHost& host) {
    if (const Factory& f = factory()) return f(host);
    return std::make_unique<NoStatementPrinter>();
}
