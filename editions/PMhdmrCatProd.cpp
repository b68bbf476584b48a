/*
 * Chooses the row holding a code, falling back to the first row.
 */
#include "editions/PMhdmrCatProd.h"

void PMhdmrCatProd::setValue(int code) {
    int chosen = 0;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString().toInt() == code) chosen = i;
    setCurrentIndex(count() > 0 ? chosen : -1);
}
