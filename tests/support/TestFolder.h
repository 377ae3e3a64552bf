// Files for the tests: whole-file reads and writes, and a folder of the running test's own.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A new folder named after the running test, removed with everything in it by the
// destructor. Each is made afresh (mkdtemp), so two in one test never share one.
class TestFolder {
public:
    TestFolder() {
        std::string name = "test";
        if (const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(t->test_suite_name()) + "-" + t->name();
        std::replace(name.begin(), name.end(), '/', '-');
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            m_dir = pattern;
        EXPECT_FALSE(m_dir.empty()) << "cannot make " << pattern;
    }
    ~TestFolder() {
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    // The path of a file in the folder.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // Writes a file in the folder; its path.
    std::string Write(const std::string& name, const std::string& text) const {
        WriteFile(m_dir / name, text);
        return Path(name);
    }

private:
    std::filesystem::path m_dir;
};

// A fixture whose every test has a TestFolder: dir, P(name), Write(name, text).
class FolderTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return m_folder.Path(name); }
    std::string Write(const std::string& name, const std::string& text) const {
        return m_folder.Write(name, text);
    }

private:
    TestFolder m_folder;

protected:
    const std::filesystem::path dir = m_folder.Dir();
};

}  // namespace testsupport
