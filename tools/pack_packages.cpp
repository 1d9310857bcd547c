// Builds the asset packages the game ships in its data directory.
//
//     pack-packages <content dir> <data dir> [platform]
//
// A package is the first folder on the way down from <content dir>/AssetBundles/InApp
// that holds asset files of its own; it takes every asset file in it and below
// it, named by its path relative to the folder ("Menus/Canvas_License.template.json").
// Each becomes one zip file at <data dir>/<platform>/<folder path after
// "AssetBundles/" in lower case> (no extension).
// A hash list (hashlist.json) of the packages is written beside them; packages
// of an earlier run whose folder is gone are removed. The zips are byte for byte
// the same for the same content, so an unchanged package does not look changed.
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Digest.h"

namespace fs = std::filesystem;

namespace {

constexpr time_t kFixedTime = 315532800;  // 1980-01-01, the earliest time a zip can hold

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool IsAsset(const fs::path& file) {
    return engine::AssetKindOfFile(file.filename().string()).has_value();
}

bool HoldsAssetsOfItsOwn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && IsAsset(entry.path())) return true;
    return false;
}

// Entry name -> file, in entry order.
std::map<std::string, fs::path> AssetFilesUnder(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && IsAsset(entry.path()))
            files[entry.path().lexically_relative(folder).generic_string()] = entry.path();
    return files;
}

// The package folders below `folder`: the first ones down each branch that hold assets of their own.
void FindPackages(const fs::path& folder, std::vector<fs::path>& packages) {
    std::vector<fs::path> children;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory()) children.push_back(entry.path());
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children) {
        if (HoldsAssetsOfItsOwn(child))
            packages.push_back(child);
        else
            FindPackages(child, packages);
    }
}

bool WriteZip(const fs::path& target, const std::map<std::string, fs::path>& files) {
    const fs::path temporary = target.string() + ".tmp";
    fs::remove(temporary);
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) {
        std::cerr << "pack-packages: cannot create " << temporary << "\n";
        return false;
    }
    // The sources must outlive zip_close, which is when libzip reads them.
    std::vector<std::string> contents;
    contents.reserve(files.size());
    for (const auto& [name, file] : files) {
        contents.push_back(ReadFile(file));
        zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            std::cerr << "pack-packages: cannot add " << file << ": " << zip_strerror(archive) << "\n";
            zip_discard(archive);
            return false;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        std::cerr << "pack-packages: cannot write " << temporary << ": " << zip_strerror(archive) << "\n";
        zip_discard(archive);
        return false;
    }
    // Only a package whose bytes changed is replaced, so its time stamp tells the truth.
    if (fs::exists(target) && ReadFile(target) == ReadFile(temporary)) {
        fs::remove(temporary);
    } else {
        fs::rename(temporary, target);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: pack-packages <content dir> <data dir> [platform]\n";
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path platformDir = fs::path(argv[2]) / (argc > 3 ? argv[3] : "Android");
    const fs::path inApp = content / "AssetBundles" / "InApp";
    if (!fs::is_directory(inApp)) {
        std::cerr << "pack-packages: no folder " << inApp << "\n";
        return 1;
    }
    try {
        fs::create_directories(platformDir);
        std::map<std::string, std::string> hashes;  // package name ("inapp/message") -> MD5 of its file
        std::vector<fs::path> folders;
        FindPackages(inApp, folders);
        for (const fs::path& folder : folders) {
            const auto files = AssetFilesUnder(folder);
            const std::string name = Lower(fs::relative(folder, content / "AssetBundles").generic_string());
            const fs::path target = platformDir / name;
            // Leftovers of an earlier layout: a folder where this package belongs, or a
            // package file where this one needs a folder.
            if (fs::is_directory(target)) fs::remove_all(target);
            for (fs::path up = target.parent_path(); up != platformDir && up.has_relative_path();
                 up = up.parent_path())
                if (fs::is_regular_file(up)) fs::remove(up);
            fs::create_directories(target.parent_path());
            if (!WriteZip(target, files)) return 1;
            const std::string bytes = ReadFile(target);
            hashes[name] = engine::Md5Hex(bytes.data(), bytes.size());
        }

        // Packages of an earlier run whose content folder is gone.
        const fs::path hashListFile = platformDir / "hashlist.json";
        if (fs::exists(hashListFile)) {
            const auto old = nlohmann::json::parse(ReadFile(hashListFile), nullptr, false);
            if (old.is_object() && old.contains("list") && old["list"].is_array()) {
                for (const auto& item : old["list"]) {
                    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
                    const std::string name = item["name"];
                    if (hashes.contains(name) || name.find("..") != std::string::npos || name.empty() ||
                        name.front() == '/')
                        continue;
                    std::error_code ignored;
                    fs::remove(platformDir / name, ignored);
                }
            }
        }

        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, hash] : hashes) list.push_back({{"name", name}, {"hash", hash}});
        const fs::path temporary = hashListFile.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << nlohmann::json{{"list", list}}.dump(2) << "\n";
            if (!out) {
                std::cerr << "pack-packages: cannot write " << temporary << "\n";
                return 1;
            }
        }
        fs::rename(temporary, hashListFile);
        std::cout << "pack-packages: " << hashes.size() << " package(s) in " << platformDir.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "pack-packages: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
