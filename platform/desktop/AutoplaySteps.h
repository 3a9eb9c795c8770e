#pragma once

#include <initializer_list>
#include <string>

namespace desktop {

// Steps of the play-through that several patients share, in the replay language. `shot` is the
// prefix of the shots they take (e.g. "p3-").
namespace autoplay {

// From the selection with `patient` open: pick it, let the treatment's cover pass and close the
// story card.
std::string pickPatient(int patient, const std::string& shot);
// `tool` taken by its working end onto each of its spots `spots` (Spot_<tool>_<n>) in turn and held
// there as long as its work takes; each treated spot leaves the patient. `comment` says what it does.
std::string treat(int tool, std::initializer_list<int> spots, const std::string& comment);
// The ointment (tool 7) onto its rash, held for `layers` layers.
std::string ointment(int layers);
// The mini-game a locked tool is won back with.
enum class MiniGame { Fishing, FindCat };
// The locked `tool` offers the rewarded video or the mini-games when it is taken at `spot`: the host
// plays the video, or `game` is won and the chest lottery, showing `chests` chests (two for the
// second and third patients, three from the fourth on), opened until a full chest (an empty one
// offers the mini-games again) and the congratulations closed. The tool is free afterwards.
std::string winLockedTool(int tool, const std::string& spot, const std::string& shot,
                          MiniGame game = MiniGame::Fishing, int chests = 3);
// The freed cough syrup (tool 1) onto the throat (Spot_1_0): it snaps on and pours after a shake.
std::string syrup(const std::string& shot);
// The plaster box onto the cut (Spot_8_0): the plaster picker opens and a free plaster covers it.
std::string plasterOnCut(const std::string& shot);
// The syringe onto its spot (Spot_6_0), tapped three times.
std::string syringe();
// The menu's next arrow: the next page of tools.
std::string nextPage(const std::string& shot);
// The last page: the plate pricks the finger, the four clots are placed, the cured celebration and
// the drawing screen.
std::string clotBoardToDrawing(const std::string& shot);
// From the drawing screen back to the selection: the progress stored, the good job, and when
// `unlocks` the next patient's unlock panel and animation.
std::string drawingToSelection(int patient, bool unlocks, const std::string& shot);

} // namespace autoplay
} // namespace desktop
