/*
 * Checks that asking twice for a built-in shader program, or for its default state, gives the same
 * object, and that different kinds give different ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "render/ProgramState.h"
#include "render/ShaderProgram.h"

using engine::BuiltinProgram;
using engine::ProgramState;
using engine::ShaderProgram;

namespace {

class BuiltinProgramTest : public ::testing::Test {
protected:
    void SetUp() override { purge(); }
    void TearDown() override { purge(); }
    // The default states go first, because each refers to a program in the cache that is emptied
    // next.
    static void purge()
    {
        ProgramState::purgeDefaults();
        ShaderProgram::purgeCache();
    }
};

} // namespace

TEST_F(BuiltinProgramTest, EachBuiltinIsOneSharedProgramWithItsOwnDefaultState)
{
    std::set<ShaderProgram*> programs;
    std::set<ProgramState*> states;
    for (BuiltinProgram which : {BuiltinProgram::Sprite, BuiltinProgram::Color, BuiltinProgram::AlphaTest}) {
        SCOPED_TRACE(static_cast<int>(which));
        ShaderProgram* program = ShaderProgram::getBuiltin(which);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(ShaderProgram::getBuiltin(which), program);
        ProgramState* state = ProgramState::getDefault(which);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getProgram(), program);
        EXPECT_EQ(ProgramState::getDefault(which), state);
        programs.insert(program);
        states.insert(state);
    }
    // A set drops duplicates, so the sizes match only if the objects all differ and the loop lists
    // as many kinds as the engine counts.
    EXPECT_EQ(programs.size(), engine::kBuiltinProgramCount);
    EXPECT_EQ(states.size(), engine::kBuiltinProgramCount);
}
