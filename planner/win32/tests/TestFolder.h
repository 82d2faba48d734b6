#pragma once
#include <map>
#include <string>

// A temporary aircraft folder for one run of the program, removed afterwards.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string FilePath(const std::string& name) const { return path_ + "\\" + name; }

    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void SetReadOnly(const std::string& name, bool readOnly) const;

    // Every file's name and contents.
    std::map<std::string, std::string> Snapshot() const;

    // A key's value as a profile reader sees it: names without regard to
    // case, blanks around the value dropped; "" when missing.
    std::string Profile(const std::string& file, const std::string& section, const std::string& key) const;
    // The file's section names, in order, separated by commas.
    std::string Sections(const std::string& file) const;

private:
    std::string path_;
};
