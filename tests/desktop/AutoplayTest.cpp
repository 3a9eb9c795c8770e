/*
 * Checks the built-in play scripts against the replay parser and against each other. The script
 * for number 6 serves as the common prefix; partOf() checks for it and strips it, so an empty rest
 * means nothing is scripted for that patient.
 */
#include <gtest/gtest.h>

#include "Autoplay.h"
#include "ReplayScript.h"

namespace {

// The launch alone: no patient has this number.
const std::string kLaunchOnly = desktop::autoplayScript(6);

std::string partOf(int patient)
{
    const std::string script = desktop::autoplayScript(patient);
    EXPECT_EQ(script.compare(0, kLaunchOnly.size(), kLaunchOnly), 0) << "patient " << patient;
    return script.substr(kLaunchOnly.size());
}

TEST(AutoplayTest, EachPatientsPartParsesAndPicksItsPatient)
{
    for (int patient = 0; patient < 6; ++patient) {
        desktop::ReplayScript script;
        std::string error;
        EXPECT_TRUE(desktop::ReplayScript::parse(desktop::autoplayScript(patient), script, error))
            << "patient " << patient << ": " << error;
        const std::string part = partOf(patient);
        if (part.empty()) continue; // not scripted yet
        // Buttons count from 1, so patient 0 must tap Button_1. The newline keeps Button_1 from
        // matching a longer name such as Button_10.
        EXPECT_NE(part.find("tap-node Button_" + std::to_string(patient + 1) + "\n"), std::string::npos)
            << "patient " << patient;
    }
}

TEST(AutoplayTest, TheWholePlayChainsThePatientsFromTheFirstUpToAGap)
{
    const int count = desktop::autoplayPatientCount();
    std::string chained = kLaunchOnly;
    for (int patient = 0; patient < count; ++patient) {
        EXPECT_FALSE(partOf(patient).empty()) << "patient " << patient;
        chained += partOf(patient);
    }
    // The patient right after the counted run must have no part, or the count stopped too early.
    if (count < 6) {
        EXPECT_TRUE(partOf(count).empty());
    }
    EXPECT_EQ(desktop::autoplayScript(), chained);
}

} // namespace
