#pragma once

#include "lib/QUBRAquery.h"

// Every stored unit price of every product as one select: the price row's key, the
// product's name, the names of the process's three conditions and the process's own,
// the blade diameter and the price cut to whole yen toward zero. Left joins keep a price
// whose product, process or condition is gone, with those names empty. In category
// order, then by model number, condition keys, process number, diameter and price.
namespace SryPriceAllQuery {

enum Column { Code, Product, Condition1, Condition2, Condition3, Process, Hakei, Price };

const QUBRAquery& query();
QUBRAstatement statement();
QUBRAresultTable run();

}  // namespace SryPriceAllQuery
