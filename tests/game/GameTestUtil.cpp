/*
 * Turns JSON text or fixture files into rapidjson documents for the tests.
 */
#include "game/GameTestUtil.h"

#include <fstream>
#include <sstream>

namespace gametest {

std::string fixturesDir()
{
    return std::string(TEST_FIXTURES_DIR) + "/game/";
}

rapidjson::Document parseText(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str());
    return document;
}

rapidjson::Document parseFixture(const std::string& relativePath)
{
    // A file that can't be opened leaves the text empty, and the document then carries a parse
    // error.
    std::ifstream in(fixturesDir() + relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return parseText(text.str());
}

} // namespace gametest
