/*
 * Assembles patient 3's replay text wholly from shared steps, with extra shots and one setting
 * check between them. It is built on the first call and kept, so later calls return the same text.
 */
#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// Kofi, who burnt his arm: the ice pack is won back through fishing and the chest lottery; the
// bandage waits for the burn potion.
const char* autoplayPatient3()
{
    using namespace autoplay;
    static const std::string script = [] {
        std::string s = pickPatient(3, "p3-");
        s += treat(4, {0, 1}, "The spray on both scratches.");
        s += treat(12, {0}, "The cotton swab cleans the stain while the timer runs.");
        s += plasterOnCut("p3-04-");
        s += treat(0, {0}, "The thermometer snaps on and the timer rings.");
        s += treat(3, {0}, "The tweezers pull the splinter from the raised arm.");
        s += ointment(4);
        s += "shot p3-05-first-page-done\n";
        s += nextPage("p3-06-second-page");
        s += syringe();
        // The defaults apply here: fishing as the mini-game and three chests, so Image_box_2 is
        // expected to be shown.
        s += winLockedTool(13, "Spot_13_0", "p3-07-");
        s += "expect setting IS_LOCK_3 true\n";
        s += treat(13, {0}, "The ice pack, free for good now, cools the bump.");
        s += "shot p3-08-ice-pack\n";
        s += treat(2, {0}, "A pill flies into the mouth.");
        s += treat(5, {0}, "The drip stand slides in and the timer rings.");
        s += treat(19, {0}, "The burn potion soothes the burn.");
        s += "shot p3-09-potion\n";
        // Has to follow the potion's step above, because the bandage does not work on the burn
        // before that.
        s += treat(18, {0}, "Only then the bandage wraps it.");
        s += "shot p3-10-second-page-done\n";
        s += clotBoardToDrawing("p3-11-");
        // Expects CURR_ROLE 4 afterwards and Button_5 unlocked.
        s += drawingToSelection(3, true, "p3-12-");
        return s;
    }();
    return script.c_str();
}

} // namespace desktop
