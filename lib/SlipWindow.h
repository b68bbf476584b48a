#pragma once

class QWidget;

// What the application object needs of a window that shows one slip of one of the
// seven slip kinds. The slip windows derive from it beside their window base and
// are created only through the application object's opener (TALVEX::WINdenpyoOpen),
// which hands each its registry index through start().
//
// Contract: start() keeps registryIndex in WINarrayNum before anything else; the
// window's close handler calls TALVEX::WINdenpyoClose(kind, WINarrayNum) exactly
// once when its close goes ahead, never when the close is cancelled. The registry
// may lower WINarrayNum while the window stays open.
class SlipWindow {
public:
    virtual ~SlipWindow() = default;

    // The window itself.
    virtual QWidget* asWidget() = 0;
    // Called once, right after creation: 0 a new slip, above 0 the stored slip with
    // that U_CODE, below 0 a new slip copied from the stored slip -code.
    virtual void start(int slipCode, int registryIndex) = 0;
    // The U_CODE of the stored slip the window shows; 0 or below while its slip is
    // new and not yet saved. Once the window has saved a new slip it answers the
    // slip's new U_CODE, so that the slip is neither opened twice nor deleted from
    // the slip list while it is being edited.
    virtual int currentSlipCode() const = 0;
    // Makes the window visible and brings it to the front.
    virtual void bringToFront();

    int WINarrayNum = 0;
};
