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
)";
}

} // namespace desktop
