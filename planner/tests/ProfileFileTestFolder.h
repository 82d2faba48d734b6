#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>

namespace profile_test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A fresh folder for one test, made the current folder so that the planner's
// own relative Windows-style paths (".\Aircraft.cfg") can be used as they are.
class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profile-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        home_ = fs::current_path();
        fs::current_path(folder_);
        // The rollback journals of writes in place go to a folder of the
        // test's own, open to the other user some tests become.
        std::string journals = (fs::temp_directory_path() / "profile-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(journals.data()), nullptr);
        state_ = journals;
        fs::permissions(state_, fs::perms::all);
        setenv("XDG_STATE_HOME", state_.c_str(), 1);
    }

    void TearDown() override {
        fs::current_path(home_);
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
        fs::remove_all(state_, ignored);
        unsetenv("XDG_STATE_HOME");
    }

    fs::path At(const std::string& name) const { return folder_ / name; }

    fs::path folder_;
    fs::path home_;
    fs::path state_;
};

}  // namespace profile_test
