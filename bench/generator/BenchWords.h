#pragma once

#include <QString>

class BenchRandom;

// Small built-in word lists from which the generator makes plausible Japanese
// partners, people, addresses and products.
class BenchWords {
public:
    struct Name {
        QString name;
        QString kana;  // full-width katakana, as typed with an input method
    };
    struct Partner {
        QString name;
        QString kana;
        bool company = true;
        QString contact;       // person in charge (tantoName)
        QString contactTitle;  // their title (tantoYakusyoku)
    };
    struct Address {
        QString zip1;
        QString zip2;
        QString add1;  // prefecture and town
        QString add2;  // block and number
        QString add3;  // building, often blank
        QString tel;
        QString fax;
    };
    struct Product {
        QString name;
        QString kana;
        QString kataban;
        int category = 0;  // index into categories()
        int unit = 0;      // U_CODE of the unit among the default units
        double listPrice = 0;
        double cost = 0;
    };
    struct Category {
        const char* name;
        int no;
    };

    static Name person(BenchRandom& rng);
    static Partner partner(BenchRandom& rng);
    static Address address(BenchRandom& rng);
    // The product numbered `serial`: a kind from the lists with a variant; names
    // repeat across the range, the model number (kataban) does not.
    static Product product(BenchRandom& rng, int serial);
    // The product categories the generator adds besides the default ones.
    static const Category* categories(int& count);
    static QString subject(BenchRandom& rng);
    static QString memo(BenchRandom& rng);
};
