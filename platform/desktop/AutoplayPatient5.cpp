#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// Priya, who caught the flu, the last patient: the syrup is won through a video and the ice pack
// through fishing and the chest lottery; her cure opens no one new.
const char* autoplayPatient5()
{
    using namespace autoplay;
    static const std::string script = [] {
        std::string s = pickPatient(5, "p5-");
        s += treat(0, {0}, "The thermometer snaps on and the timer rings.");
        s += winLockedTool(1, "Spot_1_0", "p5-04-");
        s += syrup("p5-05-");
        // The swab works on the first stain it touches: the one nearer the box first.
        s += treat(12, {1, 0}, "The cotton swab cleans both stains while the timer runs.");
        s += winLockedTool(13, "Spot_13_0", "p5-06-");
        s += "expect setting IS_LOCK_5 true\n";
        s += treat(13, {0}, "The ice pack, free for good now, cools the bump.");
        s += treat(4, {0}, "The spray on the scratch.");
        s += plasterOnCut("p5-07-");
        s += "shot p5-08-first-page-done\n";
        s += nextPage("p5-09-second-page");
        s += syringe();
        s += treat(3, {0, 1}, "The tweezers pull both splinters.");
        s += ointment(3);
        s += treat(2, {0}, "A pill flies into the mouth.");
        s += treat(5, {0}, "The drip stand slides in and the timer rings.");
        s += treat(9, {0}, "The stethoscope listens twice.");
        s += "shot p5-10-second-page-done\n";
        s += clotBoardToDrawing("p5-11-");
        s += drawingToSelection(5, false, "p5-12-");
        return s;
    }();
    return script.c_str();
}

} // namespace desktop
