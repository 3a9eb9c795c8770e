#pragma once

#include <string>

#include <rapidjson/document.h>

namespace gametest {

// The game's small fixtures: tests/fixtures/game/.
std::string fixturesDir();
// A fixture file parsed straight into a document (no engine involved).
rapidjson::Document parseFixture(const std::string& relativePath);
rapidjson::Document parseText(const std::string& json);

} // namespace gametest
