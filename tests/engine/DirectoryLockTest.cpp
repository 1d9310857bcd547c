/*
 * Checks that a directory can be claimed by one lock object at a time, that the claim ends when
 * its holder is destroyed, and that a symbolic link in the lock file's place is refused.
 */
#include "engine/platform/DirectoryLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using engine::DirectoryLock;

namespace {

// The process id keeps parallel runs apart, and the removal clears what an earlier process with
// the same id left. The directory is not created here, which lets a test see the lock create it.
fs::path TestDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("pie-lock-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

}  // namespace

TEST(DirectoryLock, OneHolderAtATimeAndTheClaimEndsWithIt) {
    const fs::path dir = TestDir("holders");
    std::string error;
    // Held by pointer so that reset() can end the claim in mid-test while the other locks live on.
    auto first = std::make_unique<DirectoryLock>();
    ASSERT_EQ(first->Lock((dir / "save").string(), error), DirectoryLock::eResult::Locked) << error;
    EXPECT_TRUE(fs::is_regular_file(dir / "save" / DirectoryLock::kFileName)) << "the directory is made first";

    // A second claim (a second copy of the game) is refused and names the holder.
    DirectoryLock second;
    EXPECT_EQ(second.Lock((dir / "save").string(), error), DirectoryLock::eResult::Busy);
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;
    EXPECT_FALSE(second.isLocked());

    // Another directory is free.
    DirectoryLock elsewhere;
    EXPECT_EQ(elsewhere.Lock((dir / "other").string(), error), DirectoryLock::eResult::Locked) << error;

    first.reset();
    // The object that was refused before can try again; a Busy answer does not use it up.
    EXPECT_EQ(second.Lock((dir / "save").string(), error), DirectoryLock::eResult::Locked) << error;
    fs::remove_all(dir);
}

TEST(DirectoryLock, ALinkAtTheLockFileIsLeftAlone) {
    const fs::path dir = TestDir("link");
    fs::create_directories(dir);
    std::ofstream(dir / "target") << "not yours";
    fs::create_symlink(dir / "target", dir / DirectoryLock::kFileName);
    DirectoryLock lock;
    std::string error;
    EXPECT_EQ(lock.Lock(dir.string(), error), DirectoryLock::eResult::Failed);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    // Had the lock written through the link, the text read here would differ.
    std::ifstream in(dir / "target");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not yours");
    fs::remove_all(dir);
}
