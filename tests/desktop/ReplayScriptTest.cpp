/*
 * Checks how ReplayScript::parse() turns script text into a flat list of commands, or into an
 * error that starts with a line number. Repeats are unrolled, an include is replaced by the
 * commands of the script it names, and if and while blocks stay in the list as openers and ends
 * joined by relative jumps. A command keeps the line it was written on, and its file when it was
 * included, so that later messages can point to the source. Most texts are parsed directly, while
 * the include tests first write their scripts to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ReplayScript.h"
#include "support/TempDir.h"

using desktop::ReplayCommand;
using desktop::ReplayScript;
using Kind = ReplayCommand::Kind;

namespace {

TEST(ReplayScriptTest, EachCommandParsesItsWords)
{
    // The first name of a line goes to text, further names and arguments to words, coordinates and
    // times to numbers. For drag-onto, text is the node that is taken and words holds the one it
    // is taken to.
    struct Case {
        std::string line;
        Kind kind;
        std::vector<float> numbers;
        std::string text;
        std::vector<std::string> words;
    };
    // Window ids, setting values and host arguments stay text even when they look like numbers; of
    // the expect lines only the scene id goes to numbers. A quoted argument keeps its blank and
    // loses its quotes, so "/tmp/a b.png" is one word.
    const std::vector<Case> cases = {
        {"wait 1.5", Kind::Wait, {1.5f}, "", {}},
        {"tap 320 480", Kind::Tap, {320, 480}, "", {}},
        {"down 1 2", Kind::Down, {1, 2}, "", {}},
        {"move -3 4.25", Kind::Move, {-3, 4.25f}, "", {}},
        {"up 5 6", Kind::Up, {5, 6}, "", {}},
        {"drag 10 20 30 40 0.5", Kind::Drag, {10, 20, 30, 40, 0.5f}, "", {}},
        {"tap-node Button_start", Kind::TapNode, {}, "Button_start", {}},
        {"drag-node Panel_prop1 100 200 1", Kind::DragNode, {100, 200, 1}, "Panel_prop1", {}},
        {"drag-onto Tool_3_tip Spot_3_0 0.5", Kind::DragOnto, {0.5f}, "Tool_3_tip", {"Spot_3_0"}},
        {"drag-onto Image_21 Image_11 0.4 1", Kind::DragOnto, {0.4f, 1}, "Image_21", {"Image_11"}},
        {"drag-onto Image_21 Image_11 0.4 0 10 -5",
         Kind::DragOnto,
         {0.4f, 0, 10, -5},
         "Image_21",
         {"Image_11"}},
        {"back", Kind::Back, {}, "", {}},
        {"shake", Kind::Shake, {}, "", {}},
        {"shot 03-home", Kind::Shot, {}, "03-home", {}},
        {"nodes", Kind::Nodes, {}, "", {}},
        {"expect scene 2", Kind::ExpectScene, {2}, "", {}},
        {"expect form WINDOW_ID_HOME", Kind::ExpectForm, {}, "WINDOW_ID_HOME", {}},
        {"expect no-form 10", Kind::ExpectNoForm, {}, "10", {}},
        {"expect node Spot_3_0", Kind::ExpectNode, {}, "Spot_3_0", {}},
        {"expect no-node Spot_3_0", Kind::ExpectNoNode, {}, "Spot_3_0", {}},
        {"expect shown Button_right", Kind::ExpectShown, {}, "Button_right", {}},
        {"expect hidden Button_left", Kind::ExpectHidden, {}, "Button_left", {}},
        {"expect setting IS_SOUND_ON false", Kind::ExpectSetting, {}, "IS_SOUND_ON", {"false"}},
        {"expect host showBannerAD", Kind::ExpectHost, {}, "showBannerAD", {}},
        {"expect host showOptAD 1 2 3 4", Kind::ExpectHost, {}, "showOptAD", {"1", "2", "3", "4"}},
        {"expect host sendEmail \"/tmp/a b.png\"", Kind::ExpectHost, {}, "sendEmail", {"/tmp/a b.png"}},
        // The log text is the rest of the line, blanks and quotes kept.
        {"expect log   canPlayVideo isHaved = \"true\"  ",
         Kind::ExpectLog,
         {},
         "canPlayVideo isHaved = \"true\"",
         {}},
        {"forget host", Kind::ForgetHost, {}, "", {}},
        {"forget log", Kind::ForgetLog, {}, "", {}},
    };
    for (const Case& c : cases) {
        ReplayScript script;
        std::string error;
        ASSERT_TRUE(ReplayScript::parse(c.line, script, error)) << c.line << ": " << error;
        // An ASSERT, because commands[0] is read next and must exist.
        ASSERT_EQ(script.commands.size(), 1u) << c.line;
        const ReplayCommand& command = script.commands[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.numbers, c.numbers) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        EXPECT_EQ(command.words, c.words) << c.line;
        EXPECT_EQ(command.line, 1) << c.line;
    }
}

TEST(ReplayScriptTest, CommentsAndBlankLinesAreSkippedButCounted)
{
    ReplayScript script;
    std::string error;
    // The wait line ends in \r\n, and the \r must not become part of its number. Lines count from
    // 1; the comments are 1 and 4 and the blank line is 2, which leaves 3 and 5 for the commands.
    ASSERT_TRUE(
        ReplayScript::parse("# a play-through\n\n  wait 1\r\n\t# indented comment\nback\n", script, error));
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[1].line, 5);
}

TEST(ReplayScriptTest, RepeatedBlocksUnrollWithTheirOwnLineNumbersAndNest)
{
    ReplayScript script;
    std::string error;
    // One outer round makes tap, back, back, so two rounds and the shake make 2 * 3 + 1 = 7
    // commands. The repeat and end lines leave no command of their own, and each copy keeps the
    // line it was written on.
    ASSERT_TRUE(
        ReplayScript::parse("repeat 2\n  tap 1 2\n  repeat 2\n    back\n  end\nend\nshake", script, error))
        << error;
    std::vector<int> lines;
    for (const ReplayCommand& c : script.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 4, 2, 4, 4, 7}));
    ASSERT_EQ(script.commands.size(), 7u);
    // Index 3 is where the outer block's second round begins.
    EXPECT_EQ(script.commands[3].kind, ReplayCommand::Kind::Tap);
    EXPECT_EQ(script.commands[3].numbers, (std::vector<float>{1.f, 2.f}));
    EXPECT_EQ(script.commands[6].kind, ReplayCommand::Kind::Shake);
}

TEST(ReplayScriptTest, IfAndWhileBlocksKeepTheirConditionAndJumpPastTheirEnd)
{
    ReplayScript script;
    std::string error;
    // The repeat disappears in parsing, but the while and the if stay as commands, since their
    // conditions can only be tested when the script is played.
    ASSERT_TRUE(ReplayScript::parse(
        "repeat 2\n  while form WINDOW_ID_MINIGAME\n    if no-node Box_cat\n      wait 1\n"
        "    end\n    tap 1 2\n  end\nend\nif scene 4\nend",
        script, error))
        << error;
    using Kind = ReplayCommand::Kind;
    std::vector<Kind> kinds;
    // Jumps are distances and not positions, so the copies made by a repeat need no change: the
    // while at 0 has its end at 0 + 5, and its copy at 6 has its end at 6 + 5 = 11. The end of a
    // while carries the same 5 to get back to the test, and the end of an if carries 0.
    std::vector<int> jumps;
    for (const ReplayCommand& c : script.commands) {
        kinds.push_back(c.kind);
        jumps.push_back(c.jump);
    }
    // One round of the repeat. Two of these and the last if with its end make 2 * 6 + 2 = 14
    // commands.
    const std::vector<Kind> once = {Kind::While, Kind::If, Kind::Wait, Kind::End, Kind::Tap, Kind::End};
    std::vector<Kind> wanted = once;
    wanted.insert(wanted.end(), once.begin(), once.end());
    wanted.insert(wanted.end(), {Kind::If, Kind::End});
    EXPECT_EQ(kinds, wanted);
    // Each opener counts to its end; only a while's end counts back.
    EXPECT_EQ(jumps, (std::vector<int>{5, 2, 0, 0, 0, 5, 5, 2, 0, 0, 0, 5, 1, 0}));
    // An opener keeps its condition the way the matching expect line would: the kind in test, a
    // name in text, a scene id in numbers.
    EXPECT_EQ(script.commands[0].test, Kind::ExpectForm);
    EXPECT_EQ(script.commands[0].text, "WINDOW_ID_MINIGAME");
    EXPECT_EQ(script.commands[1].test, Kind::ExpectNoNode);
    EXPECT_EQ(script.commands[1].text, "Box_cat");
    EXPECT_EQ(script.commands[12].test, Kind::ExpectScene);
    EXPECT_EQ(script.commands[12].numbers, std::vector<float>{4.f});
    // An end has the line of its own word, 7, and not that of the while it closes.
    EXPECT_EQ(script.commands[5].line, 7);
}

TEST(ReplayScriptTest, TheFirstBadLineIsReportedWithItsNumber)
{
    struct Case {
        std::string text;
        // Only the beginning of the message, so its wording may go on after it.
        std::string errorStart;
    };
    // Numbers can fail in two ways. 1e40 does not fit a float and is refused as no number, while
    // 1e30 fits and is refused by the limit on times or coordinates.
    const std::vector<Case> cases = {
        {"wait 1\njump 3", "2: unknown command \"jump\""},
        {"tap 1", "1: tap wants 2 number(s)"},
        {"wait 1\n\ntap one 2", "3: \"one\" is not a number"},
        {"wait -1", "1: a time cannot be negative"},
        {"drag 1 2 3 4 -0.5", "1: a time cannot be negative"},
        {"tap-node", "1: tap-node wants a name"},
        {"shot ../../etc/passwd", "1: a shot name is a plain file name"},
        {"expect", "1: expect what?"},
        {"expect weather sunny", "1: unknown expectation \"weather\""},
        {"expect scene two", "1: expect scene wants one scene id"},
        {"expect scene 1.5", "1: expect scene wants one scene id"},
        {"expect setting IS_SOUND_ON", "1: expect setting wants a key and a value"},
        {"expect host", "1: expect host wants a method name"},
        {"expect no-node", "1: expect no-node wants one node name"},
        {"expect node A B", "1: expect node wants one node name"},
        {"expect hidden", "1: expect hidden wants one node name"},
        {"expect log", "1: expect log wants the text"},
        {"expect host sendEmail \"open", "1: a quote is not closed"},
        {"forget everything", "1: forget wants"},
        {"wait 1e40", "1: \"1e40\" is not a number"},
        {"wait 1e30", "1: a time is at most 3600 s"},
        {"drag 0 0 1 1 1e20", "1: a time is at most 3600 s"},
        {"tap 1e30 5", "1: a coordinate is at most 100000 points from 0"},
        {"drag-node Button_a 5 -1e9 1", "1: a coordinate is at most 100000 points from 0"},
        {"expect scene 1e30", "1: expect scene wants one scene id"},
        {"drag-onto A B", "1: drag-onto wants two names and 1, 2 or 4 numbers"},
        {"drag-onto A B 1 2 3", "1: drag-onto wants two names and 1, 2 or 4 numbers"},
        {"drag-onto A B 1 2 3 4 5", "1: drag-onto wants two names and 1, 2 or 4 numbers"},
        {"drag-onto A B 1 -2", "1: a time cannot be negative"},
        {"drag-onto A B 1 2 1e9 0", "1: a coordinate is at most 100000 points from 0"},
        {"wait 1\nend", "2: end without repeat"},
        {"repeat 2\nwait 1", "1: a repeat is not closed by end"},
        {"wait 1\nwhile form 18\nif node A\nend", "2: a while is not closed by end"},
        {"if weather sunny\nend", "1: if wants a condition"},
        {"while\nend", "1: while wants a condition"},
        {"if form\nend", "1: if wants a condition"},
        {"while log won\nend", "1: while wants a condition"},
        {"if setting CURR_ROLE 1\nend", "1: if wants a condition"},
        {"repeat 0\nend", "1: repeat wants a count from 1 to 10000"},
        {"repeat 2.5\nend", "1: repeat wants a count from 1 to 10000"},
        {"repeat\nend", "1: repeat wants a count"},
        {"repeat 10000\nrepeat 10000\nback\nend\nend", "5: a repeat makes more than 200000 commands"},
        {"repeat 10000\nrepeat 21\nback\nend\nend", "5: a repeat makes more than 200000 commands"},
    };
    // The refused conditions include log and setting, which are known after expect but cannot open
    // an if or a while.
    for (const Case& c : cases) {
        ReplayScript script;
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.text, script, error)) << c.text;
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.text << " gave: " << error;
    }
}

} // namespace

// ---- include ---------------------------------------------------------------------------------------

class ReplayIncludeTest : public ::testing::Test {
protected:
    // The scripts of a case, by path inside the temporary folder.
    void write(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, text] : files) {
            // The folder part of a name has to exist before the file can be written, so
            // "parts/cure.replay" makes parts first. A name without a slash goes straight into the
            // temporary folder.
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                std::filesystem::create_directories(folder.file(name.substr(0, slash)));
            testsupport::writeFile(folder.file(name), text);
        }
    }
    // Parses the folder's `name` as doctor does a script file.
    bool parse(const std::string& name, ReplayScript& script, std::string& error,
               const std::string& root = "")
    {
        // The script's path goes along with its text, because an include is looked up from the
        // folder of the script it stands in. An empty root is passed on as empty and not as the
        // temporary folder; the script's own folder is then the limit of what may be included.
        return ReplayScript::parse(testsupport::readFile(folder.file(name)), folder.file(name),
                                   root.empty() ? "" : folder.file(root), script, error);
    }
    // gtest builds a new fixture for each test, so one test's files are not seen by another.
    testsupport::TempDir folder;
};

TEST_F(ReplayIncludeTest, AnIncludedScriptsLinesTakeItsPlaceWithTheirOwnFileAndLine)
{
    // cure.replay reaches shake.replay from its own folder, parts, and not from that of
    // main.replay.
    write({{"main.replay",
            "wait 1\ninclude parts/cure.replay\nrepeat 2\n  include parts/cure.replay\nend\nback"},
           {"parts/cure.replay", "# the tool\ntap 1 2\nif form 3\n  include ../common/shake.replay\nend"},
           {"common/shake.replay", "shake"}});
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parse("main.replay", script, error)) << error;
    // Commands of the outermost script have an empty file although its path was given to parse();
    // only included ones name theirs. The path of shake.replay is expected without the "parts/.."
    // it was reached by.
    const std::string main = "", cure = folder.file("parts/cure.replay"),
                      shake = folder.file("common/shake.replay");
    struct Written {
        Kind kind;
        std::string file;
        int line;
        int jump;
    };
    // The jump of the if is 2, over the shake to the end: commands that come from an include count
    // like those written in place.
    const Written once[] = {
        {Kind::Tap, cure, 2, 0}, {Kind::If, cure, 3, 2}, {Kind::Shake, shake, 1, 0}, {Kind::End, cure, 5, 0}};
    std::vector<Written> wanted = {{Kind::Wait, main, 1, 0}};
    for (int i = 0; i < 3; ++i) wanted.insert(wanted.end(), std::begin(once), std::end(once));
    wanted.push_back({Kind::Back, main, 6, 0});
    ASSERT_EQ(script.commands.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        const ReplayCommand& c = script.commands[i];
        EXPECT_EQ(c.kind, wanted[i].kind) << i;
        EXPECT_EQ(c.file, wanted[i].file) << i;
        EXPECT_EQ(c.line, wanted[i].line) << i;
        EXPECT_EQ(c.jump, wanted[i].jump) << i;
    }
}

TEST_F(ReplayIncludeTest, IncludesThatCannotBeReadOrWouldLeaveTheFolderOrLoopAreRefusedByName)
{
    // A file that does exist but lies beside the in folder, so a refusal is about where it is. It
    // also stays when in is cleared between the cases.
    write({{"outside/secret.replay", "back"}});
    std::filesystem::create_symlink(folder.file("outside/secret.replay"), folder.file("link.replay"));
    // Ends in a slash, so that a file name can be put straight after it in paths and in the
    // expected messages.
    const std::string in = folder.file("in/");
    // One more script than may nest: main includes deep0, deep0 deep1, and so on.
    std::vector<std::pair<std::string, std::string>> deep = {{"in/main.replay", "include deep0.replay"}};
    // The last of these, deep7, names a deep8 that is not written. The error expected for it is
    // about depth, so the depth has to be checked before the file is looked for.
    for (int d = 0; d < ReplayScript::kDeepestInclude; ++d)
        deep.push_back(
            {"in/deep" + std::to_string(d) + ".replay", "include deep" + std::to_string(d + 1) + ".replay"});
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        // An error in an included script reads from the outside in: first the line of the include
        // in main.replay, then the file and line it came from, as in "3: in ", the path of
        // bad.replay and ":2:".
        std::string errorStart;
    };
    // A loop is a script that is named while it is still being read. It may name itself, or be
    // named by one it includes: main.replay includes b.replay, whose second line includes
    // main.replay.
    const std::vector<Case> cases = {
        {{{"in/main.replay", "wait 1\ninclude nothing.replay"}},
         "2: include \"nothing.replay\": there is no file " + in + "nothing.replay"},
        {{{"in/main.replay", "include ../outside/secret.replay"}},
         "1: include \"../outside/secret.replay\" reaches outside"},
        {{{"in/main.replay", "include ../link.replay"}}, "1: include \"../link.replay\" reaches outside"},
        {{{"in/main.replay", "include " + folder.file("outside/secret.replay")}}, "1: include takes a path"},
        {{{"in/main.replay", "include"}}, "1: include wants one file name"},
        {{{"in/main.replay", "include main.replay"}}, "1: include \"main.replay\" is a loop"},
        {{{"in/main.replay", "include b.replay"}, {"in/b.replay", "wait 1\ninclude main.replay"}},
         "1: in " + in + "b.replay:2: include \"main.replay\" is a loop"},
        {{{"in/main.replay", "wait 1\n\ninclude bad.replay"}, {"in/bad.replay", "wait 1\njump 3"}},
         "3: in " + in + "bad.replay:2: unknown command \"jump\""},
        // Each script closes its own blocks.
        {{{"in/main.replay", "include open.replay\nend"}, {"in/open.replay", "repeat 2\nback"}},
         "1: in " + in + "open.replay:1: a repeat is not closed by end"},
        {{{"in/main.replay", "repeat 2\ninclude close.replay"}, {"in/close.replay", "back\nend"}},
         "2: in " + in + "close.replay:2: end without repeat"},
    };
    for (const Case& c : cases) {
        // The scripts of the case before have to go, or an include that is meant to find nothing
        // could find one of them.
        std::filesystem::remove_all(in);
        write(c.files);
        ReplayScript script;
        std::string error;
        EXPECT_FALSE(parse("in/main.replay", script, error)) << c.errorStart;
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.errorStart << "\n gave: " << error;
    }
    // The deepest: the ninth include is one too many.
    std::filesystem::remove_all(in);
    // main.replay to deep0 is the first include and deep6 to deep7 the eighth, so the line in
    // deep7 is the ninth.
    write(deep);
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(parse("in/main.replay", script, error));
    // Searched for anywhere in the text, because the lines of the outer includes stand before it.
    EXPECT_NE(error.find("deep7.replay:1: includes nest deeper than 8"), std::string::npos) << error;
    // Ends the chain at deep7, which leaves exactly eight includes.
    testsupport::writeFile(in + "deep7.replay", "back");
    EXPECT_TRUE(parse("in/main.replay", script, error)) << "eight deep is allowed: " << error;

    // The folder given as the root is what may be reached; text that is no file includes nothing.
    write({{"in/main.replay", "include ../outside/secret.replay"}});
    // Without a root the limit is the in folder, so the file beside it is refused. The next call
    // parses the same text with the temporary folder as its root, and there it is accepted.
    EXPECT_FALSE(parse("in/main.replay", script, error));
    EXPECT_TRUE(ReplayScript::parse(testsupport::readFile(in + "main.replay"), in + "main.replay",
                                    folder.path(), script, error))
        << error;
    // `script` was filled by the eight-deep parse before, so the first command can come from
    // outside/secret.replay only if parse() starts its list afresh.
    EXPECT_EQ(script.commands.at(0).file, folder.file("outside/secret.replay"));
    // This form of parse() is given no path, so there is no folder to look from. The refusal is
    // for that reason and not because launch.replay is missing.
    EXPECT_FALSE(ReplayScript::parse("include launch.replay", script, error));
    EXPECT_EQ(error.rfind("1: include \"launch.replay\": only a script read from a file can include", 0), 0u)
        << error;
}
