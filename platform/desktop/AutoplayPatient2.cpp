#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// Captain Sam, who swallowed a coin: the ice pack is won back through find the cat and a chest, the
// syrup through a video; the gastroscope shows what he swallowed and the suction pump takes it out.
const char* autoplayPatient2()
{
    using namespace autoplay;
    static const std::string script = [] {
        std::string s = "expect setting CURR_ROLE 2\n";
        s += pickPatient(2, "p2-");
        s += treat(0, {0}, "The thermometer snaps on and the timer rings.");
        s += treat(3, {0, 1}, "The tweezers pull both splinters.");
        s += treat(12, {0}, "The cotton swab cleans the stain while the timer runs.");
        s += treat(4, {0}, "The spray on the scratch.");
        s += plasterOnCut("p2-04-");
        s += winLockedTool(13, "Spot_13_0", "p2-05-", MiniGame::FindCat, 2);
        s += "expect setting IS_LOCK_2 true\n";
        s += treat(13, {0}, "The ice pack, free now and for good, cools the bump.");
        s += "shot p2-06-first-page-done\n";
        s += nextPage("p2-07-second-page");
        s += syringe();
        s += winLockedTool(1, "Spot_1_0", "p2-08-", MiniGame::FindCat, 2);
        s += syrup("p2-09-");
        s += ointment(2);
        s += treat(9, {0}, "The stethoscope listens once.");
        s +=
            R"(# The gastroscope shows the stomach with the coin and the button in it; the suction pump snaps on
# the mouth and each tap on it takes one of them out, which ends both tools.
drag-onto Tool_16_tip Spot_16_0 0.4 1
wait 2
expect shown Spot_16_1
expect shown Spot_16_2
shot p2-10-swallowed
drag-onto Tool_17_tip Spot_17_0 0.4 0.5
wait 1
repeat 2
  tap-node Tool_17
  wait 2
end
expect no-node Spot_16_1
expect no-node Spot_16_2
expect shown Button_right
shot p2-11-second-page-done
)";
        s += clotBoardToDrawing("p2-12-");
        s += drawingToSelection(2, true, "p2-13-");
        return s;
    }();
    return script.c_str();
}

} // namespace desktop
