/*
 * Supplies the replay text for patient 0, beginning and ending on the selection screen. Most steps
 * are spelled out here with their own waits and shots, and only the page change, the syringe and
 * the way back from the drawing come from the shared step builders. Commands run in text order, so
 * each expectation depends on the taps and waits before it. Shot numbers go on from the launch's
 * 05, and the shared ending gets p0-30- as its prefix.
 */
#include "Autoplay.h"
#include "AutoplaySteps.h"

namespace desktop {

// The script needs patient 1 still locked: it first taps Button_2 and expects to remain in scene
// 3. The ending, drawingToSelection(0, true, ...), then expects that same Button_2 to be unlocked,
// since buttons count from 1.
const char* autoplayPatient0()
{
    // Built once, on the first call. Each raw piece ends with a line break before its closing
    // quote, so the next piece starts on a fresh line; without it two commands would run together.
    // Some waits follow from counts: the ointment's 10 seconds are four layers at 2.5 seconds, as
    // in ointment(), and the mouse game's 450 rounds of 0.133 seconds keep tapping for about 60
    // seconds.
    static const std::string script =
        R"(# A locked patient ignores the tap; the first one is picked and the treatment starts.
tap-node Button_2
wait 0.5
expect scene 3
tap-node Button_1
wait 0.3
shot p0-06-select-pick
wait 3
expect scene 4
# The loading cover, then the treatment screen with the patient's story card; the card closes and
# the prop box drops the first page of tools.
wait 1
shot p0-07-treatment-cover
wait 4
expect form WINDOW_ID_GAME
expect form WINDOW_ID_SCENE
shot p0-08-treatment-card
tap-node Button_close
wait 2.5
expect no-form WINDOW_ID_SCENE
shot p0-09-treatment
# Each tool is taken by its working end onto its spots and held there while it works; a treated
# spot leaves the patient.
# The thermometer snaps on and the timer rings.
drag-onto Tool_0_tip Spot_0_0 0.4 1
wait 5
expect no-node Spot_0_0
# The spray, on both scratches.
drag-onto Tool_4_tip Spot_4_0 0.4 2
drag-onto Tool_4_tip Spot_4_1 0.4 2
wait 2
expect no-node Spot_4_0
expect no-node Spot_4_1
# The tweezers pull both splinters.
drag-onto Tool_3_tip Spot_3_0 0.4 3
drag-onto Tool_3_tip Spot_3_1 0.4 3
wait 2
expect no-node Spot_3_0
expect no-node Spot_3_1
shot p0-10-treatment-tweezers
# The plaster box opens the plaster picker; a free plaster covers the cut while the timer runs.
drag-onto Tool_8_tip Spot_8_0 0.4 1
wait 1
expect form WINDOW_ID_BANDAID
shot p0-11-plaster-picker
tap-node Button_01
wait 0.5
expect no-form WINDOW_ID_BANDAID
shot p0-12-plaster-on-cut
# The plaster settles and the box is done; a tool done while another is held would drop that one.
wait 6
expect no-node Spot_8_0
# The ointment, one layer a stroke, four layers on this rash.
drag-onto Tool_7_tip Spot_7_0 0.4 10
wait 6
expect no-node Spot_7_0
shot p0-13-treatment-ointment
# The ice pack is locked: it offers the mini-games.
drag-onto Tool_13_tip Spot_13_0 0.4 0.5
wait 1
expect form WINDOW_ID_MINIGAME
expect node Spot_13_0
shot p0-14-ice-pack-locked
# Its play button: hit the mouse, won by tapping the four lanes in turn, one lane every two frames
# and a rest of eight frames, which catches even the fast mice.
tap-node Button_minigame
wait 3.3
tap-node Item_1
wait 0.5
tap-node Button_Start
wait 2.5
repeat 450
tap 140 150
tap 260 150
tap 380 150
tap 500 150
wait 0.133
end
wait 1.5
shot p0-15-mouse-won
forget log
tap-node Button_Quit
wait 0.5
expect log (won)
# Back on the treatment screen the chest lottery: this patient's one chest holds the tool.
wait 1
expect form WINDOW_ID_CHOOSEBOX
shot p0-16-chest
tap-node Image_box_0
wait 2.5
expect form WINDOW_ID_CONGRATS
shot p0-17-congrats
tap-node Panel_root
wait 1
expect no-form WINDOW_ID_CONGRATS
shot p0-18-ice-pack-unlocked
# The ice pack, free now, cools the bump and closes the first page.
drag-onto Tool_13_tip Spot_13_0 0.4 1.5
wait 3
expect no-node Spot_13_0
shot p0-19-first-page-done
)" + autoplay::nextPage("p0-20-second-page") +
        autoplay::syringe() +
        R"(# The cotton swab cleans each stain while the timer runs.
drag-onto Tool_12_tip Spot_12_0 0.4 1
wait 5
expect no-node Spot_12_0
drag-onto Tool_12_tip Spot_12_1 0.4 1
wait 5
expect no-node Spot_12_1
shot p0-21-second-page-cleaned
# The stethoscope listens twice.
drag-onto Tool_9_tip Spot_9_0 0.4 3
wait 2
expect no-node Spot_9_0
# A pill flies into the mouth.
drag-onto Tool_2_tip Spot_2_0 0.4 1
wait 3
shot p0-22-pill
# The X-ray viewer finds the broken bone in the window; the cast mends it.
drag-onto Tool_10_tip Spot_10_0 0.4 1.5
wait 1
shot p0-23-xray
drag-onto Tool_11_tip Spot_11_0 0.4 1.5
wait 5
expect no-node Spot_11_0
shot p0-24-bone-mended
# The last page: the plate slides in, snaps on the finger, and a tap pricks it.
tap-node Button_right
wait 3
shot p0-25-third-page
drag-onto Tool_22_tip Spot_22_0 0.4 0.5
wait 1.5
tap-node Tool_22
wait 2
expect form WINDOW_ID_XUEXIAOBAN
shot p0-26-clot-board
# Each clot onto its spot: a clot lands when its corner is within 20 points up and right of the
# spot's, so it is aimed 10 points up and right.
drag-onto Image_21 Image_11 0.5 0.3 10 10
drag-onto Image_22 Image_12 0.5 0.3 10 10
drag-onto Image_23 Image_13 0.5 0.3 10 10
drag-onto Image_24 Image_14 0.5 0.3 10 10
shot p0-27-clot-board-solved
wait 3.5
expect no-form WINDOW_ID_XUEXIAOBAN
# The patient is cured: the celebration, then the drawing screen.
wait 2.5
expect form WINDOW_ID_COMPLETE
shot p0-28-cured
wait 5.5
expect form WINDOW_ID_DRAW
shot p0-29-drawing
)" + autoplay::drawingToSelection(0, true, "p0-30-");
    // The pointer stays valid after the return because the string is static; a plain local would
    // be destroyed here.
    return script.c_str();
}

} // namespace desktop
