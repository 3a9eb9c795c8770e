/*
 * Assembles patient 4's replay text from shared steps in playing order, once, on the first call.
 * The steps share no variables; what links them is the state each leaves in the game.
 */
#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// Omar, whose heart is tired: the syrup is won through a video; the pads and the defibrillator
// restart his heart.
const char* autoplayPatient4()
{
    using namespace autoplay;
    static const std::string script = [] {
        std::string s = pickPatient(4, "p4-");
        s += treat(0, {0}, "The thermometer snaps on and the timer rings.");
        s += treat(12, {0}, "The cotton swab cleans the stain while the timer runs.");
        s += treat(3, {0}, "The tweezers pull the splinter.");
        s += plasterOnCut("p4-04-");
        s += treat(9, {0}, "The stethoscope listens once.");
        s += treat(4, {0}, "The spray on the scratch.");
        s += "shot p4-05-first-page-done\n";
        s += nextPage("p4-06-second-page");
        s += syringe();
        s += treat(5, {0}, "The drip stand slides in and the timer rings.");
        // Frees tool 1 for the syrup step that follows; the default game is fishing, with three
        // chests.
        s += winLockedTool(1, "Spot_1_0", "p4-07-");
        s += syrup("p4-08-");
        s += ointment(2);
        // The pads go on before the defibrillator, whose step relies on them.
        s += treat(20, {0}, "The heart pads stick.");
        s += "shot p4-09-pads\n";
        s += treat(21, {0}, "Then the defibrillator zaps and the stethoscope listens to the heart.");
        s += "shot p4-10-second-page-done\n";
        s += clotBoardToDrawing("p4-11-");
        // Patient 4 is the last whose cure unlocks another: CURR_ROLE 5 and Button_6.
        s += drawingToSelection(4, true, "p4-12-");
        return s;
    }();
    return script.c_str();
}

} // namespace desktop
