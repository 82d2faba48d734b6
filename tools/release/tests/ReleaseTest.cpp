// Lastora.exe as unpacked from the release into an aircraft folder that holds
// a real Aircraft.cfg (release_test.sh lays it out and passes
//   ORV_AIRCRAFT  the aircraft folder, with Lastora.exe and Lastora.cfg from the zip,
//   ORV_ORIGINAL  a copy of the aircraft file as it was).
// A weight changed and saved with Ctrl+S and "&Yes" reaches both files, and
// every other byte of the aircraft file stays as it was, and the file as it
// was is kept beside it.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PlannerSave.h"
#include "TestFiles.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;

TEST(Release, UnpackedPlannerSavesIntoARealAircraftFolder) {
    const std::string folder = ScriptSetting("ORV_AIRCRAFT");
    ASSERT_FALSE(folder.empty());
    ExpectPlannerSavesAWeight(folder + "\\Lastora.exe", folder, ReadWholeFile(ScriptSetting("ORV_ORIGINAL")));
}

}  // namespace
