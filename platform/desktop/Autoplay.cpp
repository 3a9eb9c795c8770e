#include "Autoplay.h"

namespace desktop {

const char* autoplayScript()
{
    // Each screen: arrive, let its entrance play, take a shot, use what it offers, move on.
    return R"(# The built-in play-through.
# Logo and loading, then the home screen.
expect scene 1
wait 0.3
shot 01-logo
wait 3
expect scene 2
wait 3
shot 02-home
# The music switch, off and on again.
tap-node Button_music_on
wait 0.5
expect setting IS_SOUND_ON false
shot 03-home-music-off
tap-node Button_music_off
wait 0.5
expect setting IS_SOUND_ON true
# Start: the car drives off to the patients.
tap-node Button_start
wait 0.5
shot 04-home-start
wait 3
expect scene 3
wait 1
shot 05-select
# A locked patient ignores the tap; the first one is picked and the treatment starts.
tap-node Button_2
wait 0.5
expect scene 3
tap-node Button_1
wait 0.3
shot 06-select-pick
wait 3
expect scene 4
# The loading cover, then the treatment screen with the patient's story card; the card closes and
# the prop box drops the first page of tools.
wait 1
shot 07-treatment-cover
wait 4
expect form WINDOW_ID_GAME
expect form WINDOW_ID_SCENE
shot 08-treatment-card
tap-node Button_close
wait 2.5
expect no-form WINDOW_ID_SCENE
shot 09-treatment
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
shot 10-treatment-tweezers
# The plaster box opens the plaster picker; a free plaster covers the cut while the timer runs.
drag-onto Tool_8_tip Spot_8_0 0.4 1
wait 1
expect form WINDOW_ID_BANDAID
shot 11-plaster-picker
tap-node Button_01
wait 0.5
expect no-form WINDOW_ID_BANDAID
shot 12-plaster-on-cut
# The plaster settles and the box is done; a tool done while another is held would drop that one.
wait 6
expect no-node Spot_8_0
# The ointment, one layer a stroke, four layers on this rash.
drag-onto Tool_7_tip Spot_7_0 0.4 10
wait 6
expect no-node Spot_7_0
shot 13-treatment-ointment
# The ice pack is locked: it offers the mini-games.
drag-onto Tool_13_tip Spot_13_0 0.4 0.5
wait 1
expect form WINDOW_ID_MINIGAME
expect node Spot_13_0
shot 14-ice-pack-locked
)";
}

} // namespace desktop
