// tests/platform/file_read_test.cpp -- whole files into memory: exactly their bytes, whatever the
// size, from a regular file or from a pipe that does not tell its size.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/file_read.h"
#include "tests/support/test_paths.h"

namespace {

// Bytes that differ from their neighbours, so a shifted, repeated or stale stretch shows.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

std::string asString(const platform::FileBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct SizeCase {
    const char* name;
    size_t size;
};
// Empty, small, and larger than the step in which a file of unknown size is read (64 KiB), so
// that the pipe's buffer grows and shrinks again.
const SizeCase sizeCases[] = {{"Empty", 0}, {"Small", 1000}, {"PastTheGrowthStep", 200000}};

class FileReadTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileReadTest, RegularFileGivesExactlyItsBytes) {
    const std::string dir = testsupport::makeScratchDir(std::string("file_read_") + GetParam().name);
    const std::string path = dir + "/bytes.bin";
    const std::string content = pattern(GetParam().size);
    ASSERT_TRUE(testsupport::writeFile(path, content));
    platform::FileBytes bytes(5, 'x');  // replaced, not appended to
    int readError = -1;
    ASSERT_TRUE(platform::readWholeFile(path.c_str(), bytes, &readError));
    EXPECT_EQ(readError, 0);
    EXPECT_EQ(asString(bytes), content);
}

// The string form reads by the same loop: the same bytes, zeros and all.
TEST_P(FileReadTest, RegularFileGivesExactlyItsBytesAsAString) {
    const std::string dir = testsupport::makeScratchDir(std::string("file_read_string_") + GetParam().name);
    const std::string path = dir + "/bytes.bin";
    const std::string content = pattern(GetParam().size);
    ASSERT_TRUE(testsupport::writeFile(path, content));
    std::string bytes = "stale";  // replaced, not appended to
    int readError = -1;
    ASSERT_TRUE(platform::readWholeFile(path.c_str(), bytes, &readError));
    EXPECT_EQ(readError, 0);
    EXPECT_EQ(bytes, content);
}

TEST_P(FileReadTest, PipeGivesExactlyWhatWasWritten) {
    const std::string dir = testsupport::makeScratchDir(std::string("file_read_pipe_") + GetParam().name);
    const std::string path = dir + "/pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string content = pattern(GetParam().size);
    std::thread writer([&] {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out) {
            std::fwrite(content.data(), 1, content.size(), out);
            std::fclose(out);
        }
    });
    platform::FileBytes bytes;
    const bool read = platform::readWholeFile(path.c_str(), bytes);
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(asString(bytes), content);
}

INSTANTIATE_TEST_SUITE_P(Table, FileReadTest, ::testing::ValuesIn(sizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& p) { return std::string(p.param.name); });

TEST(FileRead, MissingFileIsFalseAndEmpty) {
    const std::string dir = testsupport::makeScratchDir("file_read_missing");
    platform::FileBytes bytes(3, 'x');
    errno = 0;
    EXPECT_FALSE(platform::readWholeFile((dir + "/none.bin").c_str(), bytes));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(platform::readWholeFile(nullptr, bytes));
    std::string text = "stale";
    errno = 0;
    EXPECT_FALSE(platform::readWholeFile((dir + "/none.txt").c_str(), text));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(text.empty());
}

// A directory opens but cannot be read: the read error says so, and nothing is kept.
TEST(FileRead, DirectoryGivesItsReadError) {
    const std::string dir = testsupport::makeScratchDir("file_read_directory");
    std::string text = "stale";
    int readError = 0;
    ASSERT_TRUE(platform::readWholeFile(dir.c_str(), text, &readError));
    EXPECT_EQ(readError, EISDIR);
    EXPECT_TRUE(text.empty());
}

}  // namespace
