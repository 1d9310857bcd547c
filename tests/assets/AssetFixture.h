#pragma once
// A world with its own content and data directories in a temporary folder,
// driven frame by frame like the main loop, with helpers to author content
// files and package zips.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "../framework/TestWorld.h"
#include "engine/Log.h"
#include "engine/assets/PackageStore.h"
#include "framework/AssetBundlePath.h"

namespace fs = std::filesystem;

// Writes a zip holding the entries (name -> bytes); false when libzip refuses.
inline bool WriteZip(const fs::path& file, const std::map<std::string, std::string>& entries) {
    fs::create_directories(file.parent_path());
    fs::remove(file);
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) return false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("pie-assets-" + std::string(info->test_suite_name()) + "-" +
                                             info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content");
        fs::create_directories(root_ / "data");
        tw_.world.paths().contentDir = (root_ / "content").string();
        tw_.world.paths().dataDir = (root_ / "data").string();
        tw_.world.paths().privateDir = (root_ / "private").string();
        engine::Log::Capture(&log_);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    }
    void TearDown() override {
        engine::Log::Capture(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        fs::remove_all(root_);
    }

    engine::World& world() { return tw_.world; }
    const fs::path& root() const { return root_; }
    std::string& log() { return log_; }

    // A file of the built-in store at a path relative to the content directory.
    void WriteContent(const std::string& relative, const std::string& bytes) {
        WriteFile(root_ / "content" / relative, bytes);
    }
    static void WriteFile(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The package file of a package path, where the loaders look for it.
    void WritePackage(const std::string& packagePath, const std::map<std::string, std::string>& entries) {
        const std::string location = Kelvo::AssetBundlePath::GetStreamingLoadPath(packagePath);
        ASSERT_FALSE(location.empty()) << packagePath;
        ASSERT_TRUE(WriteZip(location, entries)) << location;
    }

    void Frame() { tw_.Frame(); }
    // Frames until the condition holds (the worker thread gets a moment between frames).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Runs a routine to its end on the Frame list.
    bool RunRoutine(const Kelvo::Routine& routine, int maxFrames = 500) {
        Kelvo::Co::Run(routine);
        return RunUntil([&] { return !Kelvo::Co::IsRun(routine); }, maxFrames);
    }

    TestWorld tw_;

private:
    fs::path root_;
    std::string log_;
};
