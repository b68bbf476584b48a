#include "editions/PMhdmrCatProdBRAND.h"

#include "lib/QUBRAtext.h"

QString PMhdmrCatProdBRAND::brandText(const QString& name) {
    // The folding keeps every character's place, so the cut keeps the name's own forms.
    const qsizetype colon = QUBRAzenToHan(name).indexOf(u':');
    return colon < 0 ? name : name.left(colon);
}
