/*
 * Builds the replay-language text that the patients' scripts are put together from. Each step
 * takes a template, puts numbers and shot names into its {word} marks and returns the result;
 * nothing is played here and no state is kept between calls. Tools with a plain hold-and-wait
 * pattern go through one timing table, while those that need a tap, a shake or a window have their
 * own step. Every returned text ends with a line break, so callers can simply append one step to
 * another.
 */
#include "AutoplaySteps.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace desktop {
namespace autoplay {
namespace {

// `text` with each {word} of `values` replaced.
std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    // The pairs are applied in order, each over the whole text so far. A value may therefore
    // contain marks of later pairs, but marks of earlier pairs inside it would stay unfilled.
    for (const auto& [word, value] : values) {
        const std::string mark = "{" + word + "}";
        // The search resumes behind the inserted value, so a value that contains its own mark
        // cannot loop for ever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

// How long each tool is held on a spot, then how long its work goes on after the finger lifts.
struct Timing {
    // The number in the node names Tool_<tool>_tip and Spot_<tool>_<n>.
    int tool;
    float hold;
    // The check that the spot is gone comes right after this wait, so too short a value fails the
    // play even when the tool worked.
    float after;
    // The pill's mouth stays: it can be fed again.
    bool leaves;
};

// Timer tools hold the screen 3.5 s; the tweezers and the stethoscope work in loops under the finger.
const Timing kTimings[] = {
    {0, 1.f, 5.f, true},   // thermometer
    {2, 1.f, 3.f, false},  // pills
    {3, 3.f, 2.f, true},   // tweezers
    {4, 2.f, 2.f, true},   // spray
    {5, 1.f, 5.f, true},   // drip
    {9, 3.f, 2.f, true},   // stethoscope
    {12, 1.f, 5.f, true},  // cotton swab
    {13, 1.5f, 3.f, true}, // ice pack
    {18, 1.f, 5.f, true},  // bandage
    {19, 6.f, 4.f, true},  // burn potion
    {20, 1.f, 3.f, true},  // heart pads
    {21, 1.5f, 5.f, true}, // defibrillator
};

// %g drops trailing zeros: 1.f becomes "1" and 1.5f becomes "1.5", where std::to_string would
// write "1.500000".
std::string seconds(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// For example, treat(3, {0, 1}, ...) drags Tool_3_tip onto Spot_3_0, holds for 3 seconds, waits 2
// and expects the spot gone, then does the same with Spot_3_1. The order of `spots` is the order
// of play.
std::string treat(int tool, std::initializer_list<int> spots, const std::string& comment)
{
    const Timing* timing = nullptr;
    // The loop runs to the end, so if a tool had two rows the later one would count.
    for (const Timing& t : kTimings)
        if (t.tool == tool) timing = &t;
    // A tool without timings is a fault of the play-through itself: a line that does not parse says so.
    if (!timing) return "no-timings-for-tool " + std::to_string(tool) + "\n";
    // The comment must stay on one line, since text after a line break would be read as a command.
    std::string out = "# " + comment + "\n";
    for (int n : spots) {
        const std::string spot = "Spot_" + std::to_string(tool) + "_" + std::to_string(n);
        out += "drag-onto Tool_" + std::to_string(tool) + "_tip " + spot + " 0.4 " + seconds(timing->hold) +
               "\nwait " + seconds(timing->after) + "\n";
        // Without this condition the pill's step would fail, as its spot is still there after the
        // treatment.
        if (timing->leaves) out += "expect no-node " + spot + "\n";
    }
    return out;
}

// Three layers give a hold of 2.5 * 3 = "7.5" seconds, four give "10". The tool has no row in
// kTimings because its hold depends on the rash.
std::string ointment(int layers)
{
    // A layer per stroke cycle while the rash is not busy, about two seconds and a half each; the rash
    // leaves a while after the last.
    return fill(R"(# The ointment, one layer a stroke, {layers} layers.
drag-onto Tool_7_tip Spot_7_0 0.4 {hold}
wait 6
expect no-node Spot_7_0
)",
                {{"layers", std::to_string(layers)}, {"hold", seconds(2.5f * static_cast<float>(layers))}});
}

// Expects to start on the selection screen with the patient's button already unlocked; patient 3
// is Button_4. The host's record is cleared before the long wait, so the banner and pop-up calls
// must come from this treatment screen.
std::string pickPatient(int patient, const std::string& shot)
{
    // The selection's buttons count from 1.
    return fill(
        R"(# Patient {patient} is picked; the treatment scene starts.
tap-node Button_{button}
wait 0.3
shot {shot}01-select-pick
wait 3
expect scene 4
# The loading cover hands over to the treatment screen, which shows the banner and asks for the
# pop-up advertisement; the patient's story card closes and the prop box drops the first page.
forget host
wait 5
expect form WINDOW_ID_GAME
expect form WINDOW_ID_SCENE
expect host showBannerAD
expect host showPopAD
shot {shot}02-story-card
tap-node Button_close
wait 2.5
expect no-form WINDOW_ID_SCENE
shot {shot}03-first-page
)",
        {{"patient", std::to_string(patient)}, {"button", std::to_string(patient + 1)}, {"shot", shot}});
}

// The text handles both offers at play time. If the video window is open, the video frees the tool
// and the mini-game loop is passed over; otherwise the loop plays a game and opens Image_box_0,
// and goes round again while an empty chest brings the mini-game window back. `chests` changes
// only whether the third chest is expected to be shown or hidden.
std::string winLockedTool(int tool, const std::string& spot, const std::string& shot, MiniGame game,
                          int chests)
{
    // The appearance of Img_Success_Title ends the tapping whether the play was won or lost;
    // Img_Fail_Title is looked at only afterwards to tell which, and a lost play is retried.
    const char* const fishing = R"(  tap-node Item_3
  wait 0.5
  tap-node Button_Start
  wait 2.5
  while no-node Img_Success_Title
    tap 320 500
    wait 0.1
  end
  wait 1.5
  while shown Img_Fail_Title
    shot {shot}fishing-lost
    tap-node Button_Retry
    wait 2.5
    while no-node Img_Success_Title
      tap 320 500
      wait 0.1
    end
    wait 1.5
  end
  shot {shot}fishing-won
)";
    // Find the cat, won: the boxes carry names while they may be picked, so ten right picks (21
    // tickets) and then a wrong one end the play won on any rand() sequence. A pause just after the
    // countdown shows the pause panel and its pop-up; a second pause within the minute is held back.
    const char* const findCat = R"(  tap-node Item_2
  wait 0.5
  tap-node Button_Start
  wait 2
  tap-node Button_Pause
  wait 1.5
  tap-node Button_Close
  wait 0.5
  forget log
  tap-node Button_Pause
  wait 1.5
  expect log pop_ad_limit_num_=1
  shot {shot}findcat-paused
  tap-node Button_Close
  wait 0.5
  repeat 10
    while no-node Box_cat
      wait 0.1
    end
    tap-node Box_cat
    wait 0.5
  end
  while no-node Box_empty
    wait 0.1
  end
  tap-node Box_empty
  wait 3.5
  shot {shot}findcat-won
)";
    // "play" must stay ahead of "shot" in the list below: the inserted game text has {shot} marks
    // of its own, which the later pair fills. The game text ends with a line break, which is why
    // {play} and the next command share a line.
    return fill(
        R"(# The locked tool offers its way out when it is taken: the rewarded video, or the mini-games
# (also where no video can play).
drag-onto Tool_{tool}_tip {spot} 0.4 0.5
wait 1
expect node {spot}
shot {shot}lock-offer
if form WINDOW_ID_VIDEO
  forget host
  tap-node Button_video
  wait 0.2
  expect host playRewardVideo
  expect host hideBannerAD
  expect no-form WINDOW_ID_VIDEO
  wait 2.5
end
# The mini-game, won (fishing: a tap every tenth of a second shoots the hook as soon as it is back,
# until the game is over, time-gain fish making it longer; the fish that come are drawn by rand(), so
# a play may be lost, and is then played again). Then the chest lottery; an empty chest (drawn by
# rand()) offers the mini-games again, so this plays until a full chest, whose tool the
# congratulations show.
while form WINDOW_ID_MINIGAME
  tap-node Button_minigame
  wait 3.3
{play}  forget log
  tap-node Button_Quit
  wait 0.5
  expect log (won)
  wait 1
  expect scene 4
  expect form WINDOW_ID_CHOOSEBOX
  # The second and third patients' lottery shows two chests, the later ones' three.
  expect shown Image_box_1
  expect {third} Image_box_2
  shot {shot}chests
  tap-node Image_box_0
  wait 2.5
  expect no-form WINDOW_ID_CHOOSEBOX
  if form WINDOW_ID_CONGRATS
    shot {shot}congrats
    tap-node Panel_root
    wait 1
  end
end
expect no-form WINDOW_ID_VIDEO
expect no-form WINDOW_ID_MINIGAME
expect no-form WINDOW_ID_CONGRATS
)",
        {{"play", game == MiniGame::FindCat ? findCat : fishing},
         {"third", chests > 2 ? "shown" : "hidden"},
         {"tool", std::to_string(tool)},
         {"spot", spot},
         {"shot", shot}});
}

// Call it after winLockedTool(1, ...) has freed the tool. treat() cannot stand in for it: kTimings
// has no row for tool 1, and the pouring needs the shake between the hold and the wait.
std::string syrup(const std::string& shot)
{
    return fill(
        R"(# The syrup, free now, snaps on the throat and waits for a shake of the device; then it pours.
drag-onto Tool_1_tip Spot_1_0 0.4 1
wait 0.5
shot {shot}syrup-shake
shake
wait 5
expect no-node Spot_1_0
)",
        {{"shot", shot}});
}

// The 6 seconds after the picker closes let the box finish before the caller's next tool is picked
// up; a shorter wait could make that tool drop.
std::string plasterOnCut(const std::string& shot)
{
    return fill(
        R"(# The plaster box opens the plaster picker; a free plaster covers the cut. The box is done only
# after the plaster settles, and a tool done while another is held would drop that one.
drag-onto Tool_8_tip Spot_8_0 0.4 1
wait 1
expect form WINDOW_ID_BANDAID
shot {shot}plaster-picker
tap-node Button_01
wait 0.5
expect no-form WINDOW_ID_BANDAID
wait 6
expect no-node Spot_8_0
)",
        {{"shot", shot}});
}

// The drag takes the syringe by its tip, while the taps go to Tool_6 itself. After the third tap
// 1.5 + 1.5 = 3 seconds pass before the spot must be gone.
std::string syringe()
{
    return R"(# The syringe snaps on; each tap on it injects once.
drag-onto Tool_6_tip Spot_6_0 0.4 0.5
wait 1
repeat 3
  tap-node Tool_6
  wait 1.5
end
wait 1.5
expect no-node Spot_6_0
)";
}

// Here `shot` is the whole name of the shot and not a prefix, so callers pass something like
// "p3-06-second-page".
std::string nextPage(const std::string& shot)
{
    return fill(R"(# The menu's next arrow: the next page drops out of the box.
tap-node Button_right
wait 3
shot {shot}
)",
                {{"shot", shot}});
}

// Needs the second page finished, so that the next arrow can be used. With "p3-11-" the page shot
// becomes "p3-11-third-page" and the board's "p3-11-clot-board". The host's record is cleared once
// the board has closed, so hideBannerAD must belong to the celebration.
std::string clotBoardToDrawing(const std::string& shot)
{
    return nextPage(shot + "third-page") +
           fill(R"(# The plate snaps on the finger and a tap pricks it: the clot board.
drag-onto Tool_22_tip Spot_22_0 0.4 0.5
wait 1.5
tap-node Tool_22
wait 2
expect form WINDOW_ID_XUEXIAOBAN
shot {shot}clot-board
# A clot lands when its corner is within 20 points up and right of its spot's: aimed 10 up and right.
drag-onto Image_21 Image_11 0.5 0.3 10 10
drag-onto Image_22 Image_12 0.5 0.3 10 10
drag-onto Image_23 Image_13 0.5 0.3 10 10
drag-onto Image_24 Image_14 0.5 0.3 10 10
wait 3.5
expect no-form WINDOW_ID_XUEXIAOBAN
# Cured: the celebration (without the banner), then the drawing screen.
forget host
wait 2.5
expect form WINDOW_ID_COMPLETE
expect host hideBannerAD
shot {shot}cured
wait 5.5
expect no-form WINDOW_ID_COMPLETE
expect form WINDOW_ID_DRAW
shot {shot}drawing
)",
                {{"shot", shot}});
}

// Starts on the drawing screen and ends on the selection, where the next patient's pickPatient()
// begins. For patient 2 it expects CURR_ROLE 3 and SEL_ROLE 3, then Button_4 to unlock; for
// patient 5 CURR_ROLE stays at 5 and SEL_ROLE becomes 6.
std::string drawingToSelection(int patient, bool unlocks, const std::string& shot)
{
    // The cure stores the next patient as the furthest and the suggested one; after the last one every
    // patient is open and the suggestion is left to chance ("SEL_ROLE" 6).
    const std::string furthest = std::to_string(patient < 5 ? patient + 1 : 5);
    // Not capped like the furthest patient: the 6 after patient 5 is the value that stands for a
    // random suggestion.
    const std::string suggested = std::to_string(patient + 1);
    std::string out =
        fill(R"(# The draw button opens the tool panel; a stroke of the brush across the patient.
expect hidden Panel_brush_bg
tap-node Button_draw
wait 0.5
expect shown Panel_brush_bg
expect hidden Button_xiangji
drag 150 700 500 700 0.5
wait 0.3
shot {shot}stroke
# The eraser takes a bite out of the middle of the stroke.
tap-node Button_eraser
wait 0.3
drag 320 800 320 600 0.4
wait 0.3
shot {shot}erased
# The picture picker: the heart, stamped once on the arm.
tap-node Button_picture
wait 1
expect form WINDOW_ID_PICTURE
shot {shot}picture-picker
tap-node Button_2
wait 0.8
expect no-form WINDOW_ID_PICTURE
tap 200 500
wait 0.3
shot {shot}stamped
# Back to the view; the adornment picker: the star, then pushed by finger onto the head.
tap-node Button_return
wait 0.5
expect hidden Panel_brush_bg
expect hidden Image_adron
tap-node Button_adorn
wait 1
expect form WINDOW_ID_ADORN
shot {shot}adorn-picker
tap-node Button_01
wait 1
expect no-form WINDOW_ID_ADORN
expect shown Image_adron
drag-node Image_adron 250 650 0.5
wait 0.5
shot {shot}adorned
# The camera flashes and the photo screen frames the picture; store tells the player at once and
# hands the saved file to the gallery a second later.
forget host
tap-node Button_xiangji
wait 1
expect form WINDOW_ID_PHOTO
shot {shot}photo
tap-node Button_photos
wait 0.3
expect form WINDOW_ID_MESSAGEBOX
expect host getCaptureImgPath
wait 1.5
expect host flushCameraEnviroment
expect log copied to
shot {shot}photo-stored
tap-node Button_yes
wait 0.6
expect no-form WINDOW_ID_MESSAGEBOX
tap-node Button_close
wait 1
expect no-form WINDOW_ID_PHOTO
# The menu's next arrow leads to the selection (which hides the banner), where the good job
# celebrates the cure.
tap-node Button_open
wait 1
forget host
tap-node Button_next
wait 1
expect scene 3
expect host hideBannerAD
expect setting CURR_ROLE {furthest}
expect setting SEL_ROLE {suggested}
expect form WINDOW_ID_GOODJOB
wait 2
shot {shot}good-job
tap-node button_ok.png
wait 1
expect no-form WINDOW_ID_GOODJOB
)",
             {{"shot", shot}, {"furthest", furthest}, {"suggested", suggested}});
    // `unlocks` is not worked out from `patient`, so the caller has to keep the two in step: true
    // for 0 to 4, false for 5.
    if (unlocks) {
        // The next patient is patient + 1 and buttons count from 1, hence patient + 2. The button
        // is expected hidden just after the panel closes and shown 3 seconds later, when its
        // animation is over.
        out += fill(R"(# The cure opened the next patient: its panel, then its button unlocks.
expect form WINDOW_ID_UNLOCKROLE
shot {shot}unlock
tap-node Image_UnlockBack
wait 0.5
expect no-form WINDOW_ID_UNLOCKROLE
expect hidden Button_{button}
shot {shot}unlocking
wait 3
expect shown Button_{button}
shot {shot}next-patient-open
)",
                    {{"shot", shot}, {"button", std::to_string(patient + 2)}});
    } else {
        out += fill(R"(# No one new: the selection suggests a patient at random.
expect no-form WINDOW_ID_UNLOCKROLE
wait 3
shot {shot}all-open
)",
                    {{"shot", shot}});
    }
    return out;
}

} // namespace autoplay
} // namespace desktop
