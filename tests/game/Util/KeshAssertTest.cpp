/*
 * Checks that gameSourcePath shortens a source path for reports, and that KESH_ASSERT logs a
 * broken condition as errors without stopping the code after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/KeshAssert.h"
#include "base/Log.h"

namespace {

TEST(KeshAssert, SourcePathStartsAtClassesAndDropsTheExtension)
{
    // The last "Classes" in the path counts, as the third case shows. Without one the directories
    // stay, and a dot in a directory name does not start an extension.
    const struct {
        const char* file;
        const char* path;
    } cases[] = {
        {"/home/dev/doctor/Classes/Entity/Item.cpp", "Classes/Entity/Item"},
        {"Classes/Entity/Player.cpp", "Classes/Entity/Player"},
        {"/a/Classes/old/Classes/App/Morvel.h", "Classes/App/Morvel"},
        {"/src/engine/core/Director.cpp", "/src/engine/core/Director"},
        {"noext", "noext"},
        {"dir.v2/file", "dir.v2/file"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.path, kesh::gameSourcePath(c.file)) << c.file;
}

TEST(KeshAssert, BrokenConditionLogsTheEngineFormatAndGoesOn)
{
    std::vector<std::string> errors;
    engine::Log::setEchoToStderr(false);
    const int sink = engine::Log::addSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    int reached = 0;
    KESH_ASSERT(1 + 1 == 2, "holds");
    EXPECT_TRUE(errors.empty());
    // Must stay directly above the assertion, because the expected line number is this line plus
    // one.
    const int line = __LINE__ + 1;
    KESH_ASSERT(reached == 1, "reached is one");
    ++reached;
    // The sink refers to the local `errors`, so it has to be removed before the test returns.
    engine::Log::removeSink(sink);
    engine::Log::setEchoToStderr(true);

    EXPECT_EQ(1, reached);
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("reached is one"));
    const std::string expected =
        "tests/game/Util/KeshAssertTest function:TestBody line:" + std::to_string(line);
    EXPECT_NE(std::string::npos, errors[1].find(expected)) << errors[1];
}

} // namespace
