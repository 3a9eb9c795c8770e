#include "Autoplay.h"

#include <vector>

namespace desktop {

namespace {

// From the launch to the patient selection: the logo, the loading and the home screen's buttons.
// Each screen: arrive, let its entrance play, take a shot, use what it offers, move on.
const char* const kLaunch =
    R"(# The built-in play-through: the launch, the home screen and the way to the patients.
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
)";

// Every scripted patient in the order the game opens them, by number.
struct ScriptedPatient {
    int patient;
    const char* (*script)();
};

const std::vector<ScriptedPatient>& patients()
{
    static const std::vector<ScriptedPatient> table = {{0, autoplayPatient0}, {1, autoplayPatient1},
                                                       {2, autoplayPatient2}, {3, autoplayPatient3},
                                                       {4, autoplayPatient4}, {5, autoplayPatient5}};
    return table;
}

} // namespace

int autoplayPatientCount()
{
    int count = 0;
    while (count < static_cast<int>(patients().size()) &&
           patients()[static_cast<size_t>(count)].patient == count)
        ++count;
    return count;
}

std::string autoplayScript(int patient)
{
    std::string script = kLaunch;
    if (patient < 0) {
        for (int i = 0; i < autoplayPatientCount(); ++i)
            script += patients()[static_cast<size_t>(i)].script();
        return script;
    }
    for (const ScriptedPatient& p : patients())
        if (p.patient == patient) script += p.script();
    return script;
}

} // namespace desktop
