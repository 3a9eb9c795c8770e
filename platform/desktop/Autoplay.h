#pragma once

namespace desktop {

// The built-in play-through of every screen the game has so far, in the replay language. It grows
// with the game; its shots show a person each screen.
const char* autoplayScript();

} // namespace desktop
