/*
 * Assembles patient 1's replay text from the shared steps, adding its own text only for the
 * scanner and laser. The order of the calls is the order of play: first page, second page, clot
 * board, drawing.
 */
#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// Lily, with a tummy ache: the syrup is won through a video; the scanner shows her stones and the
// laser breaks them.
const char* autoplayPatient1()
{
    using namespace autoplay;
    static const std::string script = [] {
        // Patient 0's ending leaves CURR_ROLE at 1, so a wrong starting state shows up before
        // anything is tapped.
        std::string s = "expect setting CURR_ROLE 1\n";
        s += pickPatient(1, "p1-");
        s += treat(12, {0}, "The cotton swab cleans the stain in its stages while the timer runs.");
        s += treat(0, {0}, "The thermometer snaps on and the timer rings.");
        // Must come before syrup(), which takes the tool as already free. With 2 chests the
        // lottery check expects Image_box_2 hidden.
        s += winLockedTool(1, "Spot_1_0", "p1-04-", MiniGame::FindCat, 2);
        s += syrup("p1-05-");
        s += ointment(3);
        s += plasterOnCut("p1-06-");
        s += treat(4, {0}, "The spray on the scratch.");
        s += "shot p1-07-first-page-done\n";
        s += nextPage("p1-08-second-page");
        s += syringe();
        s += treat(9, {0}, "The stethoscope listens twice.");
        s += treat(2, {0}, "A pill flies into the mouth.");
        s += treat(5, {0}, "The drip stand slides in and the timer rings.");
        s += R"(# The scanner's first look shows the hidden stones and it flies home; the laser breaks the
# stones one by one, and the last one ends both tools.
drag-onto Tool_14_tip Spot_14_0 0.4 1
wait 2
expect shown Spot_15_0
shot p1-09-stones
drag-onto Tool_15_tip Spot_15_0 0.4 2
drag-onto Tool_15_tip Spot_15_1 0.4 2
drag-onto Tool_15_tip Spot_15_2 0.4 2
wait 2
expect no-node Spot_15_0
expect no-node Spot_15_1
expect no-node Spot_15_2
expect shown Button_right
shot p1-10-second-page-done
)";
        s += clotBoardToDrawing("p1-11-");
        s += drawingToSelection(1, true, "p1-12-");
        return s;
    }();
    // Points into the static string, so it outlives the call.
    return script.c_str();
}

} // namespace desktop
