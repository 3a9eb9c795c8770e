#pragma once

#include <string>

namespace desktop {

// The built-in play-through in the replay language: the launch to the patient selection, then each
// patient in turn from the selection (pick it, cure it, draw, take the photo) back to the selection.
// It grows with the game; its shots show a person each screen.
// `patient` -1 plays every patient; 0 or more plays the launch and that patient alone, which holds when
// the settings are those the whole play has on reaching it (doctor --setting).
std::string autoplayScript(int patient = -1);
// How many patients the whole play-through cures: those scripted from the first one on without a gap
// (each patient's part starts where the one before it ends).
int autoplayPatientCount();

// Each patient's part, one file each, starting and ending on the selection screen.
const char* autoplayPatient0();
const char* autoplayPatient1();
const char* autoplayPatient2();
const char* autoplayPatient3();
const char* autoplayPatient4();
const char* autoplayPatient5();

} // namespace desktop
