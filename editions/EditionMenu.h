#pragma once

#include <QList>
#include <QString>

#include <functional>

// The main window's buttons that belong to an edition.
enum class EditionButton { SryPriceMaster, HdmrHeadOffice, HdmrMarketplace };

// What the editions that are on add to the main window. The main window shows each listed
// button; one without an action (its window is still to come) shows disabled.
struct EditionMenu {
    struct Button {
        EditionButton which;
        std::function<void()> action;
    };
    // The caption naming the customer; the first edition that is on names it.
    QString targetUser;
    QList<Button> buttons;
    // What the product master button opens without Shift; empty: the general editor.
    std::function<void()> productMaster;
    // Edition windows a company switch or quit must wait for: each brings its window
    // forward and returns true while one is open.
    QList<std::function<bool()>> openWindowChecks;
    // The register the sales button opens in its register form; empty: the general one.
    std::function<void()> openRegister;
};

// Filled by installEditionHooks.
const EditionMenu& editionMenu();
void installMenuEditionHooks(const struct EditionSet& on);
