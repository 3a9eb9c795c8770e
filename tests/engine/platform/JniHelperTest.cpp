/*
 * Exercises JniHelper's static calls against its table of registered C++ functions, which is the
 * backend in use when there is no Java virtual machine. A test registers functions under a name
 * and a JNI signature, calls them through the typed call methods, and checks the returned flag,
 * the out-parameter, the log and the call history. Table and history are static state shared by
 * the tests of the process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/JniHelper.h"
#include "support/LogCapture.h"

namespace {

using engine::HostArg;
using engine::HostCall;
using engine::HostMethod;
using engine::JniHelper;

const char* const kHost = "org/example/Host";

class JniHelperTableTest : public ::testing::Test {
protected:
    // Reset here too, not just afterwards: the history tests compare absolute counts, and would
    // also count calls left over from code that ran before this fixture.
    void SetUp() override { JniHelper::reset(); }
    void TearDown() override { JniHelper::reset(); }
};

TEST_F(JniHelperTableTest, WithoutAVirtualMachineTheTableServesTheCalls)
{
    EXPECT_EQ(JniHelper::getBackend(), JniHelper::Backend::Table);
    std::vector<std::string> heard;
    JniHelper::setHostMethod("ping", "()V", std::function<void()>([&] { heard.push_back("ping"); }));
    JniHelper::setHostMethod(
        "open", "(Ljava/lang/String;)V",
        std::function<void(const std::string&)>([&](const std::string& s) { heard.push_back(s); }));
    JniHelper::setHostMethod("box", "(IIII)V",
                             std::function<void(int, int, int, int)>([&](int a, int b, int c, int d) {
                                 // 1 + 2 + 3 + 4 gives the "10" expected as the last entry of
                                 // heard. The sum shows that the four values arrived, but not in
                                 // which order.
                                 heard.push_back(std::to_string(a + b + c + d));
                             }));
    JniHelper::setHostMethod("ready", "()Z", std::function<bool()>([] { return true; }));
    JniHelper::setHostMethod("where", "()Ljava/lang/String;",
                             std::function<std::string()>([] { return "über"; }));

    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kHost, "ping", "()V"));
    // Text outside ASCII has to survive unchanged in both directions: as an argument here, and as
    // a result in the "where" call below.
    EXPECT_TRUE(
        JniHelper::callStaticVoidMethod(kHost, "open", "(Ljava/lang/String;)V", {std::string("ß/ü")}));
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kHost, "box", "(IIII)V", {1, 2, 3, 4}));
    bool ready = false;
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kHost, "ready", "()Z", ready));
    EXPECT_TRUE(ready);
    std::string where;
    EXPECT_TRUE(JniHelper::callStaticStringMethod(kHost, "where", "()Ljava/lang/String;", where));
    EXPECT_EQ(where, "über");
    EXPECT_EQ(heard, std::vector<std::string>({"ping", "ß/ü", "10"}));
}

TEST_F(JniHelperTableTest, AMethodIsKnownByNameAndSignatureTogether)
{
    int calls = 0;
    JniHelper::setHostMethod("ready", "()Z", std::function<bool()>([&] {
                                 ++calls;
                                 return true;
                             }));
    EXPECT_TRUE(JniHelper::hasStaticMethod(kHost, "ready", "()Z"));
    EXPECT_TRUE(JniHelper::hasStaticMethod("any/Other", "ready", "()Z")) << "the table ignores the class";
    // The return type is part of the key, so "()V" does not find a method registered as "()Z".
    // Names are compared with their case.
    EXPECT_FALSE(JniHelper::hasStaticMethod(kHost, "ready", "()V"));
    EXPECT_FALSE(JniHelper::hasStaticMethod(kHost, "Ready", "()Z"));

    testsupport::LogCapture log;
    // Missing: nothing runs, the result is untouched, nothing is reported as an error.
    bool answer = true;
    // The variable starts as true, so a false written on failure would show.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kHost, "readyNow", "()Z", answer));
    EXPECT_TRUE(answer);
    std::string text = "kept";
    EXPECT_FALSE(JniHelper::callStaticStringMethod(kHost, "where", "()Ljava/lang/String;", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(log.errors().empty());
    // The registered function must not have run by now: asking whether it exists does not call it,
    // and "readyNow" is a different name.
    EXPECT_EQ(calls, 0);

    JniHelper::removeHostMethod("ready", "()Z");
    EXPECT_FALSE(JniHelper::hasStaticMethod(kHost, "ready", "()Z"));
}

TEST_F(JniHelperTableTest, ShapesAndArgumentsMustFitTheSignature)
{
    testsupport::LogCapture log;
    // The signature promises no result but the function returns bool. The next line offers four
    // int parameters for three in the signature. Each refusal returns false and logs one error.
    EXPECT_FALSE(JniHelper::setHostMethod("ready", "()V", std::function<bool()>([] { return true; })));
    EXPECT_FALSE(JniHelper::setHostMethod("box", "(III)V", std::function<void(int, int, int, int)>()));
    EXPECT_EQ(log.errors().size(), 2u);
    // A refused registration must leave no entry behind.
    EXPECT_FALSE(JniHelper::hasStaticMethod(kHost, "ready", "()V"));

    int calls = 0;
    JniHelper::setHostMethod("box", "(IIII)V",
                             std::function<void(int, int, int, int)>([&](int, int, int, int) { ++calls; }));
    // Drops the two registration errors, so the count at the end covers the bad calls alone.
    log.clear();
    // In order: an argument too few, a string where an int is due, a signature with a result, one
    // without its closing parenthesis, and an object parameter that is not a String. Each must log
    // exactly one error, unlike the plainly missing methods in the test above, which log none.
    const struct {
        const char* signature;
        std::vector<HostArg> args;
    } bad[] = {
        {"(IIII)V", {1, 2, 3}},    {"(IIII)V", {1, 2, 3, std::string("4")}},
        {"(IIII)Z", {1, 2, 3, 4}}, // a void call of a method with a result
        {"(IIII", {1, 2, 3, 4}},   {"(Ljava/lang/Object;)V", {std::string("x")}},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(JniHelper::callStaticVoidMethod(kHost, "box", b.signature, b.args)) << b.signature;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.errors().size(), sizeof(bad) / sizeof(bad[0]));
}

TEST_F(JniHelperTableTest, EveryCallIsRecordedInOrderWithItsArguments)
{
    JniHelper::setHostMethod("box", "(IIIII)V",
                             std::function<void(int, int, int, int, int)>([](int, int, int, int, int) {}));
    JniHelper::callStaticVoidMethod(kHost, "box", "(IIIII)V", {5, 6, 7, 8, 0});
    // No "mail" is registered, yet the call is recorded with its arguments and with found set to
    // false.
    JniHelper::callStaticVoidMethod(kHost, "mail", "(Ljava/lang/String;)V", {std::string("/p.png")});

    const std::vector<HostCall> calls = JniHelper::getCallHistory();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].classPath, kHost);
    EXPECT_EQ(calls[0].name, "box");
    EXPECT_EQ(calls[0].signature, "(IIIII)V");
    EXPECT_EQ(calls[0].args, std::vector<HostArg>({5, 6, 7, 8, 0}));
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[1].name, "mail");
    EXPECT_EQ(calls[1].args, std::vector<HostArg>({std::string("/p.png")}));
    EXPECT_FALSE(calls[1].found);

    JniHelper::clearCallHistory();
    EXPECT_TRUE(JniHelper::getCallHistory().empty());
}

TEST_F(JniHelperTableTest, AHostMethodMayCallTheHostAgain)
{
    JniHelper::setHostMethod("inner", "()V", std::function<void()>([] {}));
    // The inner call starts while the outer one is still running, so JniHelper must not hold a
    // non-recursive lock, or a reference the nested call could invalidate, while it runs a
    // registered function.
    JniHelper::setHostMethod("outer", "()V", std::function<void()>([] {
                                 JniHelper::callStaticVoidMethod(kHost, "inner", "()V");
                             }));
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kHost, "outer", "()V"));
    EXPECT_EQ(JniHelper::getCallHistory().size(), 2u);
}

} // namespace
