/*
 * Exercises the file helpers against a real directory: bounded reads, replacement through a
 * temporary, appends and whole-file writes. Each test plants obstacles such as links, FIFOs,
 * folders, a size limit or a full device, then checks the result, the error text and what is left
 * on disk. The last point matters most, since a failed write must leave the old contents and no
 * stray files. The fixture gives each test an empty directory and helpers that use plain streams,
 * so the checks do not depend on the code under test.
 */
#include "engine/platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileSizeLimit.h"
#include "engine/render/PngFile.h"

namespace fs = std::filesystem;
using engine::SafeFile;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test's name keeps tests within a run
        // apart. The current test is known here because SetUp() runs as part of it.
        dir = fs::temp_directory_path() / ("pie-safefile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Files in the directory but the ones named: left-over temporaries.
    size_t Others(std::initializer_list<std::string> known) const {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (std::find(known.begin(), known.end(), entry.path().filename().string()) == known.end()) ++n;
        return n;
    }

    fs::path dir;
};

}  // namespace

TEST_F(SafeFileTest, ReadsOnlyARegularFileWithinItsBound) {
    Write(Path("target"), "secret");
    Write(Path("file"), "0123456789");
    // The target is a regular file of 6 bytes, well within the bound, so only the link itself can
    // be the reason for refusal.
    fs::create_symlink(Path("target"), Path("link"));
    // The device yields zeros without end, so a read that followed this link would find no end of
    // file.
    fs::create_symlink("/dev/zero", Path("zero"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder"));
    struct Case {
        const char* name;
        size_t bound;
        SafeFile::eRead want;
        const char* said;  // in the error
    };
    // The bound is inclusive: the 10-byte file is read with a bound of 10 and refused with 9.
    const Case cases[] = {
        {"file", 10, SafeFile::eRead::Read, ""},
        {"file", 9, SafeFile::eRead::Refused, "10 bytes, more than the 9"},
        {"missing", 10, SafeFile::eRead::Missing, ""},
        {"link", 10, SafeFile::eRead::Refused, "is a symbolic link"},
        {"zero", 10, SafeFile::eRead::Refused, "is a symbolic link"},
        {"fifo", 10, SafeFile::eRead::Refused, "is a FIFO"},
        {"folder", 10, SafeFile::eRead::Refused, "is a directory"},
    };
    for (const Case& c : cases) {
        // Starts with old text to show that a read that fails clears the output instead of leaving
        // it.
        std::string text = "stale", error;
        EXPECT_EQ(SafeFile::Read(Path(c.name), c.bound, text, error), c.want) << c.name;
        // An empty expected text is found in any string, so those rows put no demand on the
        // message.
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
        if (c.want == SafeFile::eRead::Read) {
            EXPECT_EQ(text, "0123456789");
        } else {
            EXPECT_TRUE(text.empty()) << c.name;
            if (c.want == SafeFile::eRead::Refused) {
                EXPECT_NE(error.find(Path(c.name)), std::string::npos) << error;
            }
        }
    }
}

TEST_F(SafeFileTest, ReplaceWritesThroughATemporaryOfItsOwnAndNeverThroughALink) {
    const std::string save = Path("save.dat");
    Write(Path("target"), "not yours");
    // A link where the temporary used to go: the write must not land in its target.
    fs::create_symlink(Path("target"), save + ".tmp");
    std::string error;
    ASSERT_TRUE(SafeFile::Replace(save, "first", error)) << error;
    // The second call covers the case where the file already exists.
    ASSERT_TRUE(SafeFile::Replace(save, "second", error)) << error;
    EXPECT_EQ(Contents(save), "second");
    EXPECT_EQ(Contents(Path("target")), "not yours");
    EXPECT_EQ(fs::status(save).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The planted link counts as known; anything else here would be a temporary that was not
    // renamed or removed.
    EXPECT_EQ(Others({"save.dat", "save.dat.tmp", "target"}), 0u) << "a temporary was left behind";

    // A link, a FIFO or a directory where the file belongs is left as it is.
    fs::create_symlink(Path("target"), Path("linked"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder/inside"));
    for (const char* name : {"linked", "fifo", "folder"}) {
        EXPECT_FALSE(SafeFile::Replace(Path(name), "x", error)) << name;
        EXPECT_NE(error.find("left alone"), std::string::npos) << error;
    }
    // A rename onto a link or a FIFO would succeed and put a regular file in its place, so the
    // kind of entry is checked as well as the target's text.
    EXPECT_TRUE(fs::is_symlink(Path("linked")));
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_EQ(Contents(Path("target")), "not yours");
    EXPECT_EQ(Others({"save.dat", "save.dat.tmp", "target", "linked", "fifo", "folder"}), 0u);
}

TEST_F(SafeFileTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    const std::string save = Path("save.dat");
    const std::string log = Path("log.jsonl");
    std::string error;
    // Both files are made before the limit applies, so there is old content to lose.
    ASSERT_TRUE(SafeFile::Replace(save, "old", error));
    ASSERT_TRUE(SafeFile::Append(log, "one\n", error));
    {
        // The limit holds for the whole process, so the block keeps it to the three writes that
        // must fail. The log already has 4 bytes, so 12 of the 64 new ones can land before the
        // limit of 16 stops the rest; those are what the append has to take back.
        FileSizeLimit limit(16);
        EXPECT_FALSE(SafeFile::Replace(save, std::string(64, 'n'), error));
        // This is the system's text for EFBIG, which shows that the cause of the failure reaches
        // the caller.
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_FALSE(SafeFile::Append(log, std::string(64, 'n'), error));
        EXPECT_FALSE(SafeFile::WriteOut(Path("shot.png"), std::string(64, 'n'), error));
    }
    EXPECT_EQ(Contents(save), "old");
    EXPECT_EQ(Contents(log), "one\n") << "a torn append is taken back";
    EXPECT_FALSE(fs::exists(Path("shot.png"))) << "no incomplete picture is left";
    EXPECT_EQ(Others({"save.dat", "log.jsonl"}), 0u);
}

TEST_F(SafeFileTest, AppendCreatesARegularFileAndRefusesLinksAndFifos) {
    const std::string outbox = Path("outbox.jsonl");
    std::string error;
    ASSERT_TRUE(SafeFile::Append(outbox, "a\n", error)) << error;
    ASSERT_TRUE(SafeFile::Append(outbox, "b\n", error)) << error;
    EXPECT_EQ(Contents(outbox), "a\nb\n");
    // Read and write for the owner alone, the same as for a replaced file.
    EXPECT_EQ(fs::status(outbox).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    Write(Path("target"), "not yours");
    fs::create_symlink(Path("target"), Path("linked"));
    EXPECT_FALSE(SafeFile::Append(Path("linked"), "x", error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(Contents(Path("target")), "not yours");
    // Nobody reads this FIFO: waiting for a reader would hang the game.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(SafeFile::Append(Path("fifo"), "x", error));
    EXPECT_NE(error.find("is a FIFO"), std::string::npos) << error;
}

TEST_F(SafeFileTest, APictureThatCannotBeWrittenWholeIsAFailure) {
    // Four pixels of four bytes each: red, green, blue and a dark grey, all opaque.
    const unsigned char pixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string error;
    ASSERT_TRUE(engine::WritePngFile(Path("shot.png"), 2, 2, pixels, true, error)) << error;
    // A PNG file starts with one non-text byte and then these three letters, hence the offset of
    // 1. On an empty file substr would throw.
    EXPECT_EQ(Contents(Path("shot.png")).substr(1, 3), "PNG");
    // A full disk.
    EXPECT_FALSE(engine::WritePngFile("/dev/full", 2, 2, pixels, true, error));
    // The device can be opened but fails its writes for lack of space, so the error has to come
    // from writing and still name the path.
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}
