#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"

// What the register's product field makes of one key: the field's text as it stood
// before the key and the key (QUBRAkeyText's one-character text) go in, one command
// comes out; the window carries it out. No widget and no database here, so a
// register with another set of commands reads its keys the same way.
struct RegisterCommand {
    enum class Kind {
        Type,         // the key is typed into the field
        ToTender,     // the field emptied, the first tender field gets the focus
        Discard,      // the sale dropped: field, tenders and basket emptied
        DeleteLast,   // the last basket row removed
        Subtotal,     // a subtotal row
        SetQuantity,  // `quantity` on the last product row
        Discount,     // a discount of `rate` labelled `label`
        Nothing,      // a command that cannot act (a discount of 0 %): the field is emptied
        Search,       // a product looked up by `searchText`
        Ignore,       // the key swallowed, nothing else done
    };
    // The two registers' key sets. General: Tab or Return on an empty field goes to the
    // tender fields, Escape or "/" discards. SeparateTender: "." on an empty field or
    // "." with Return is the tender, Tab and Return on an empty field are swallowed, "/"
    // discards on whatever key but Tab follows it.
    enum class Keys { General, SeparateTender };
    Kind kind = Kind::Type;
    QUBRAcurrency quantity;
    QUBRAcurrency rate;  // 0.05 is 5 %, four decimals
    QString label;
    QString searchText;  // the field's text as typed

    static RegisterCommand parse(const QString& text, const QString& key, Keys keys = Keys::General);
    // "値引き（n %)" of a rate, n the whole part of its percentage.
    static QString discountLabel(QUBRAcurrency rate);
};
