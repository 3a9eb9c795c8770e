#pragma once

// The host's GL surface of the test program (TestSurface.cpp), for tests that play the host
// themselves: a new pbuffer surface and context current on the calling thread, or gone with every
// object made in it.
namespace jnitest {

bool makeHostSurface(int width, int height);
void dropHostSurface();

} // namespace jnitest
