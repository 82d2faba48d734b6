#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace profile_test {
namespace {

class ProfileFileTurnTakingTest : public ProfileFolderTest {};

// Two planners saving into one file at once, as a user who started it twice
// might: each writes keys of its own, and no write may undo another's.
TEST_F(ProfileFileTurnTakingTest, TwoProcessesWritingDifferentKeysLoseNone) {
    constexpr int kRounds = 300;
    const std::string original = "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n";
    WriteBytes(At("Aircraft.cfg"), original);
    std::vector<pid_t> writers;
    for (const std::string prefix : {"a", "b"}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            for (int round = 0; round < kRounds; ++round) {
                try {
                    ProfileFile(".\\Aircraft.cfg", ProfileFile::KeepOriginal)
                        .WriteInteger("FUEL", prefix + std::to_string(round), round);
                } catch (...) {
                    ++failed;
                }
            }
            _exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }

    ProfileFile file(".\\Aircraft.cfg");
    std::vector<std::string> lost;
    for (const std::string prefix : {"a", "b"}) {
        for (int round = 0; round < kRounds; ++round) {
            std::string key = prefix + std::to_string(round);
            if (file.ReadInteger("FUEL", key, -1) != round) lost.push_back(key);
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " keys lost, the first " << lost.front();
    EXPECT_EQ(file.ReadInteger("WEIGHT_AND_BALANCE", "empty_weight", 0), 43308);
    EXPECT_EQ(ReadBytes(At("Aircraft.cfg.before-lastora")), original);
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"Aircraft.cfg", "Aircraft.cfg.before-lastora"}));
}

}  // namespace
}  // namespace profile_test
