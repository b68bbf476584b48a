/*
 * Cleans prodName before building X_searchStr, which takes in the cleaned name.
 */
#include "data/DMSTmeisai.h"

#include "lib/QUBRAtext.h"

void DMSTmeisai::makeCorrectData() {
    prodName = QUBRAzenToHan(prodName).trimmed();
    X_searchStr = QUBRAmakeSearchStr(u'/' + prodKataban + u'/' + prodName + u'/');
}
