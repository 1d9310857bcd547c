/*
 * Reads assets from zip packages in the data directory and from loose files in the content
 * directory. The async loads hand their reading to Post, which queues it for a single worker
 * thread or, with runInline_ set, does it in place; the job then completes the request the caller
 * holds. ReadContent and LoadAllBuiltin read on the calling thread. Locations are checked as text
 * and again after links are resolved before a file is opened. Each PackageFile guards its zip
 * handle with its own mutex, as the worker and other threads may use it at once.
 */
#include "engine/assets/PackageStore.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// True when `path` is `root` or lies below it (both already canonical).
bool IsInside(const fs::path& root, const fs::path& path) {
    // Whole path components are compared, not characters, so "/a/bc" does not count as lying below
    // "/a/b".
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

std::optional<fs::path> ResolveUnder(const std::string& rootText, std::string_view relative,
                                     const char* what) {
    // An empty root is refused here, because joined with the relative path it would mean the
    // process's working directory.
    if (rootText.empty()) {
        Log::Warning("assets: no ", what, " directory set; cannot read '", relative, "'");
        return std::nullopt;
    }
    if (auto reason = UnsafeRelativePath(relative)) {
        Log::Warning("assets: refused '", relative, "' in the ", what, " directory: ", *reason);
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(rootText), ec);
    if (ec) {
        Log::Warning("assets: cannot resolve the ", what, " directory '", rootText, "': ", ec.message());
        return std::nullopt;
    }
    // Links in the part of the path that exists are followed here, so the test below sees where a
    // link really leads. The file need not exist: a missing tail is kept as it is.
    const fs::path full = fs::weakly_canonical(root / fs::path(relative), ec);
    if (ec) return std::nullopt;
    if (!IsInside(root, full)) {
        Log::Warning("assets: refused '", relative, "': it leads out of the ", what, " directory");
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only a real read error gives none. For an empty file it is out that sets its fail bit, which
    // is not looked at, so the result is an empty string.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// The regular files in a folder and below it, as paths relative to it, sorted the way the
// packer orders a package's entries, so both stores find the same asset first.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms keep the walk from throwing: a missing folder gives an empty list, and
    // a failed step ends the walk with the files found so far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string FileNameOf(const std::string& relative) {
    const size_t slash = relative.find_last_of('/');
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

bool NameMatches(std::string_view fileName, std::string_view name) {
    // Matches with or without the ending: "hit.wav" is found as "hit.wav" and as "hit".
    return fileName == name || AssetNameOfFile(fileName) == name;
}

// Opens a package file, or gives none with one log line naming it: a file that is not a
// package (said in words), or a package whose assets would take more memory once read than
// any package may (each entry's own bound keeps one entry small, not forty of them).
zip_t* OpenArchive(const fs::path& file, const std::string& location) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        // There is no archive to ask for its error when opening failed, so the message is built
        // from the code alone and has to be released again.
        zip_error_t details;
        zip_error_init_with_code(&details, code);
        Log::Warning("assets: cannot open package '", location, "': ", zip_error_strerror(&details));
        zip_error_fini(&details);
        return nullptr;
    }
    uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The sizes come from the package's directory, so nothing is unpacked here. The loop stops
    // once the total is over the limit, and since one entry adds at most its own bound, the sum
    // cannot overflow.
    for (zip_int64_t i = 0; i < count && total <= PackageFile::kMaxTotalBytes; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE))
            continue;
        // Only what can be read counts: other files, and entries over their own bound, stay unread.
        const auto kind = AssetKindOfFile(stat.name);
        if (kind && stat.size <= PackageFile::MaxEntryBytes(*kind)) total += stat.size;
    }
    if (total > PackageFile::kMaxTotalBytes) {
        Log::Warning("assets: package '", location, "' holds more than ", PackageFile::kMaxTotalBytes,
                     " bytes of assets uncompressed, more than any package; not opened");
        // Until it is returned the handle belongs to this function, so it is released here. On
        // success it passes to the caller, who gives it to a PackageFile.
        zip_discard(archive);
        return nullptr;
    }
    return archive;
}

}  // namespace

std::optional<std::string> UnsafeRelativePath(std::string_view relative) {
    if (relative.empty()) return "the path is empty";
    // C file functions end a name at the NUL, so the name opened would differ from the one
    // checked.
    if (relative.find('\0') != std::string_view::npos) return "the path contains a NUL";
    if (relative.front() == '/' || fs::path(relative).is_absolute()) return "the path is absolute";
    // Some platforms treat a backslash as a separator, while the split below knows only "/".
    if (relative.find('\\') != std::string_view::npos) return "the path contains a backslash";
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        // Only a whole component counts: "a/../b" is refused, "a..b" is accepted.
        if (relative.substr(start, end - start) == "..") return "the path contains \"..\"";
        start = end + 1;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- PackageFile

PackageFile::PackageFile(std::string location, zip_t* archive)
    : location_(std::move(location)), archive_(archive) {
    // Lists the usable entries once, in archive order, which decides the first match in FindEntry.
    // The methods below do not change the list, so it is read without the mutex and stays
    // available after Unload.
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        std::string entry(name);
        // Names ending in "/" are folders. Files of no known kind are left out and so cannot be
        // found by FindEntry.
        if (entry.empty() || entry.back() == '/' || !AssetKindOfFile(entry)) continue;
        entries_.push_back(std::move(entry));
    }
}

PackageFile::~PackageFile() {
    Unload();
}

std::vector<std::string> PackageFile::scenePaths() const {
    std::vector<std::string> scenes;
    for (const std::string& entry : entries_)
        if (AssetKindOfFile(entry) == AssetKind::Scene) scenes.push_back(entry);
    return scenes;
}

bool PackageFile::isLoaded() const {
    std::lock_guard lock(mutex_);
    return archive_ != nullptr;
}

void PackageFile::Unload() {
    // Waits for a read in progress, since ReadEntry holds the same mutex. Later reads find a null
    // handle and give null with a warning. A second call does nothing, so the destructor may call
    // it after an explicit Unload.
    std::lock_guard lock(mutex_);
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
}

// An entry "ui/menus/main.template.json" is found under that full name, as "main" or as
// "ui/menus/main". The first match in archive order wins, so a bare name shared by two folders
// gives the earlier entry.
std::optional<std::string> PackageFile::FindEntry(std::string_view name, AssetKind kind) const {
    for (const std::string& entry : entries_) {
        if (AssetKindOfFile(entry) != kind) continue;
        std::string withFolders = entry;
        // The search starts behind the last slash, so a dot in a folder name is not taken for the
        // ending. Without a slash, npos + 1 wraps to 0 and the whole name is searched.
        if (const size_t dot = withFolders.find('.', withFolders.find_last_of('/') + 1);
            dot != std::string::npos)
            withFolders.resize(dot);
        if (NameMatches(entry, name) || withFolders == name) return entry;
    }
    return std::nullopt;
}

// The largest uncompressed size accepted for one entry. OpenArchive uses it to decide which
// entries count towards the total, and ReadEntry to refuse an entry, so the two must agree.
uint64_t PackageFile::MaxEntryBytes(AssetKind kind) {
    constexpr uint64_t kMiB = 1024 * 1024;
    switch (kind) {
        case AssetKind::Text:
        case AssetKind::Template:
        case AssetKind::Scene:
            return 8 * kMiB;
        case AssetKind::AudioClip:
        case AssetKind::Texture:
            return 64 * kMiB;
    }
    return 8 * kMiB;
}

AssetPtr PackageFile::ReadEntry(const std::string& entry) const {
    const auto kind = AssetKindOfFile(entry);
    if (!kind) return nullptr;
    // Held for the whole read, because a libzip handle must not be used by two threads at once and
    // Unload must not release it halfway.
    std::lock_guard lock(mutex_);
    if (!archive_) {
        Log::Warning("assets: package '", location_, "' is already unloaded; cannot read '", entry, "'");
        return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, entry.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        Log::Warning("assets: package '", location_, "' has no readable entry '", entry, "'");
        return nullptr;
    }
    // Tested before the buffer is allocated, since the size is whatever the package claims.
    if (stat.size > MaxEntryBytes(*kind)) {
        Log::Warning("assets: package '", location_, "' entry '", entry, "' is ", stat.size,
                     " bytes uncompressed, more than any ", AssetKindName(*kind), " (at most ",
                     MaxEntryBytes(*kind), "); not read");
        return nullptr;
    }
    zip_file_t* file = zip_fopen(archive_, entry.c_str(), 0);
    if (!file) {
        Log::Warning("assets: cannot open '", entry, "' in package '", location_,
                     "': ", zip_strerror(archive_));
        return nullptr;
    }
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    // An empty entry is valid and gives an empty asset; there is nothing to ask zip_fread for.
    const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // A short read counts as a failure. Otherwise the rest of the buffer, filled with zeros above,
    // would pass as content.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        Log::Warning("assets: cannot read '", entry, "' in package '", location_, "'");
        return nullptr;
    }
    return MakeAsset(AssetNameOfFile(entry), *kind, std::move(bytes), location_ + ":" + entry);
}

// ---------------------------------------------------------------- PackageStore

PackageStore::PackageStore(const Paths& paths) : paths_(paths) {}

PackageStore::~PackageStore() {
    {
        // The flag is set under the mutex so that the worker cannot test its condition, miss the
        // change and then sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_ = false;
    }
    wake_.notify_all();
    // The job that is running is waited for, as jobs may use this store. Jobs still queued are
    // dropped, and their requests do not become done.
    if (worker_.joinable()) worker_.join();
}

void PackageStore::Post(std::function<void()> job) {
    // The job has finished when Post returns, so the caller gets a request that is already done.
    if (runInline_) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread starts with the first job. Doing this under the mutex keeps two callers from
        // both starting one, and the new thread waits for the mutex before it looks at the queue.
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
}

void PackageStore::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested again after every wake-up, so a spurious one or a
            // HoldWorker(true) does not start a job. Stopping counts even while the worker is
            // held.
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the mutex, so Post does not wait for a file to be read. With a single
        // worker, jobs run one at a time in the order they were posted.
        job();
    }
}

// Holding only keeps the next job from starting; one already running goes on to its end. Jobs
// posted meanwhile queue up and run in order after the release.
void PackageStore::HoldWorker(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    wake_.notify_all();
}

std::optional<fs::path> PackageStore::ResolveBuiltin(std::string_view relative) const {
    return ResolveUnder(paths_.contentDir, relative, "content");
}

std::optional<fs::path> PackageStore::ResolveData(std::string_view location) const {
    const std::string& dataDir = paths_.dataDir;
    std::string_view rest = location;
    // The character after the prefix must be a slash. With the data directory "/data",
    // "/data/a.pkg" is accepted and leaves "a.pkg", while "/data2/a.pkg" is refused although it
    // starts with the same text.
    if (dataDir.empty() || !rest.starts_with(dataDir) || rest.size() <= dataDir.size() ||
        rest[dataDir.size()] != '/') {
        Log::Warning("assets: refused '", location, "': not a location in the data directory '", dataDir,
                     "'");
        return std::nullopt;
    }
    // The slash goes too, or ResolveUnder would refuse the rest as an absolute path.
    rest.remove_prefix(dataDir.size() + 1);
    return ResolveUnder(dataDir, rest, "data");
}

bool PackageStore::PackageFileExists(const std::string& location) const {
    // No data directory (a test world, a tool): there are no package files, which is no mistake.
    if (paths_.dataDir.empty()) return false;
    const auto file = ResolveData(location);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

AsyncRequest<PackagePtr> PackageStore::OpenPackageAsync(const std::string& location) {
    AsyncRequest<PackagePtr> request;
    // Resolved before posting, so a refused location is logged and answered within this call.
    const auto file = ResolveData(location);
    if (!file) {
        request.Complete(nullptr);
        return request;
    }
    // Copies of a request share one state, so completing the copy inside the job also completes
    // the one returned to the caller.
    Post([request, file = *file, location]() mutable {
        zip_t* archive = OpenArchive(file, location);
        request.Complete(archive ? std::make_shared<PackageFile>(location, archive) : nullptr);
    });
    return request;
}

AsyncRequest<AssetPtr> PackageStore::LoadAssetAsync(const PackagePtr& package, std::string name,
                                                    AssetKind kind) {
    AsyncRequest<AssetPtr> request;
    if (!package) {
        request.Complete(nullptr);
        return request;
    }
    // The captured pointer keeps the package alive until the job has run, even if the caller drops
    // its own. An explicit Unload in between still makes the read give null.
    Post([request, package, name = std::move(name), kind]() mutable {
        const auto entry = package->FindEntry(name, kind);
        if (!entry) {
            Log::Warning("assets: package '", package->location(), "' has no ", AssetKindName(kind), " '",
                         name, "'");
            request.Complete(nullptr);
            return;
        }
        request.Complete(package->ReadEntry(*entry));
    });
    return request;
}

AsyncRequest<std::vector<AssetPtr>> PackageStore::LoadAllAssetsAsync(const PackagePtr& package) {
    AsyncRequest<std::vector<AssetPtr>> request;
    if (!package) {
        request.Complete({});
        return request;
    }
    Post([request, package]() mutable {
        std::vector<AssetPtr> assets;
        assets.reserve(package->entries().size());
        // An entry that cannot be read stays in the list as null, so the result lines up with
        // entries() and callers have to test each element.
        for (const std::string& entry : package->entries()) assets.push_back(package->ReadEntry(entry));
        request.Complete(std::move(assets));
    });
    return request;
}

void PackageStore::SetPackageLocator(std::function<std::string(std::string_view packagePath)> locate) {
    locatePackage_ = std::move(locate);
}

AssetPtr PackageStore::ReadContent(std::string_view relative) {
    if (auto reason = UnsafeRelativePath(relative)) {
        Log::Warning("assets: refused '", relative, "' in the content tree: ", *reason);
        return nullptr;
    }
    const std::string path(relative);
    const std::string fileName = FileNameOf(path);
    // A file with an unknown ending is not refused here but read as text.
    const AssetKind kind = AssetKindOfFile(fileName).value_or(AssetKind::Text);
    // Any folder on the way may be a package: the entry is the rest of the path.
    for (size_t slash = path.find('/'); locatePackage_ && slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // For "packs/ui/menu.txt" this asks about "packs" with the entry "ui/menu.txt", then about
        // "packs/ui" with "menu.txt". The first package that lists the entry wins; if none does,
        // the loose file is read.
        const std::string location = locatePackage_(std::string_view(path).substr(0, slash));
        if (location.empty()) continue;
        PackagePtr package;
        {
            // Held while the package is opened, so two threads asking for the same location share
            // one PackageFile instead of opening it twice.
            std::lock_guard lock(contentMutex_);
            auto it = contentPackages_.find(location);
            if (it == contentPackages_.end()) {
                if (PackageFileExists(location))
                    if (zip_t* archive = OpenArchive(*ResolveData(location), location))
                        package = std::make_shared<PackageFile>(location, archive);
                // A null package is stored as well. A missing or unreadable file is therefore not
                // tried again on each read, and one that appears later is not noticed.
                it = contentPackages_.emplace(location, package).first;
            }
            package = it->second;
        }
        const std::string entry = path.substr(slash + 1);
        if (package && std::find(package->entries().begin(), package->entries().end(), entry) != package->entries().end())
            return package->ReadEntry(entry);
    }
    // Reached when no package lists the entry. If one lists it but reading fails, the null is
    // returned above without trying the loose file.
    const auto file = ResolveBuiltin(path);
    auto bytes = file ? ReadWholeFile(*file) : std::nullopt;
    if (!bytes) {
        Log::Warning("assets: no content file '", path, "' in a package or the built-in store");
        return nullptr;
    }
    return MakeAsset(AssetNameOfFile(fileName), kind, std::move(*bytes), file->string());
}

AssetPtr PackageStore::ReadBuiltin(const std::string& path, AssetKind kind) const {
    const size_t slash = path.find_last_of('/');
    // A path without a slash is looked up from the top of the content directory.
    const std::string folderText = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto folder = ResolveBuiltin(folderText);
    if (!folder) return nullptr;
    // Subfolders are searched as well, so "menus/main" also finds "menus/old/main.template.json".
    // Among several matches the first in sorted order is taken.
    for (const std::string& relative : FilesUnder(*folder)) {
        const std::string fileName = FileNameOf(relative);
        if (AssetKindOfFile(fileName) != kind || !NameMatches(fileName, name)) continue;
        // Checked again as a file: a link in the store must not lead out of it either.
        const auto checked = ResolveBuiltin(folderText + "/" + relative);
        if (!checked) return nullptr;
        auto bytes = ReadWholeFile(*checked);
        if (!bytes) {
            Log::Warning("assets: cannot read built-in file '", checked->string(), "'");
            return nullptr;
        }
        return MakeAsset(AssetNameOfFile(fileName), kind, std::move(*bytes), checked->string());
    }
    Log::Warning("assets: no built-in ", AssetKindName(kind), " '", path, "'");
    return nullptr;
}

AsyncRequest<AssetPtr> PackageStore::LoadBuiltinAsync(std::string path, AssetKind kind) {
    AsyncRequest<AssetPtr> request;
    // Refused paths are answered at once, so the log line belongs to the caller's frame.
    if (auto reason = UnsafeRelativePath(path)) {
        Log::Warning("assets: refused '", path, "' in the content directory: ", *reason);
        request.Complete(nullptr);
        return request;
    }
    // The job uses this store, which is valid because the destructor joins the worker before the
    // members go away.
    Post([this, request, path = std::move(path), kind]() mutable {
        request.Complete(ReadBuiltin(path, kind));
    });
    return request;
}

// Reads on the calling thread, from the folder and those below it; without a kind, files of every
// known kind are taken. Unlike LoadAllAssetsAsync it skips what it cannot read, so the result
// holds no gap for a failed file.
std::vector<AssetPtr> PackageStore::LoadAllBuiltin(std::string_view packagePath,
                                                   std::optional<AssetKind> kind) {
    std::vector<AssetPtr> assets;
    while (packagePath.ends_with('/')) packagePath.remove_suffix(1);
    const auto folder = ResolveBuiltin(packagePath);
    if (!folder) return assets;
    for (const std::string& relative : FilesUnder(*folder)) {
        const std::string fileName = FileNameOf(relative);
        const auto fileKind = AssetKindOfFile(fileName);
        if (!fileKind || (kind && *kind != *fileKind)) continue;
        const auto checked = ResolveBuiltin(std::string(packagePath) + "/" + relative);
        if (!checked) continue;
        auto bytes = ReadWholeFile(*checked);
        if (!bytes) {
            Log::Warning("assets: cannot read built-in file '", checked->string(), "'");
            continue;
        }
        assets.push_back(
            MakeAsset(AssetNameOfFile(fileName), *fileKind, std::move(*bytes), checked->string()));
    }
    return assets;
}

AsyncRequest<AssetPtr> PackageStore::LoadBuiltinSceneAsync(std::string packagePath, std::string sceneName) {
    AsyncRequest<AssetPtr> request;
    if (auto reason = UnsafeRelativePath(sceneName)) {
        Log::Warning("assets: refused scene '", sceneName, "': ", *reason);
        request.Complete(nullptr);
        return request;
    }
    Post([this, request, packagePath = std::move(packagePath), sceneName = std::move(sceneName)]() mutable {
        // The package's own folder first, so two packages can each carry a scene of the same name.
        for (const std::string& folder : {packagePath, std::string(".")}) {
            // A package path that is empty or refused is passed over without a log line, and the
            // search goes on in the whole content directory.
            if (UnsafeRelativePath(folder)) continue;
            const auto resolved = ResolveBuiltin(folder);
            if (!resolved) continue;
            for (const std::string& relative : FilesUnder(*resolved)) {
                const std::string fileName = FileNameOf(relative);
                // Only the bare scene name matches here, without folders or ending.
                if (AssetKindOfFile(fileName) != AssetKind::Scene || AssetNameOfFile(fileName) != sceneName)
                    continue;
                const size_t slash = relative.find_last_of('/');
                const std::string sub = slash == std::string::npos ? "" : "/" + relative.substr(0, slash);
                // ReadBuiltin gets the exact folder of the match and does the link check and the
                // reading. For the folder "town" and the file "maps/inn.scene.json" the path is
                // "town/maps/inn". The search ends here even if that read fails.
                request.Complete(ReadBuiltin(folder + sub + "/" + sceneName, AssetKind::Scene));
                return;
            }
        }
        Log::Warning("assets: no built-in scene '", sceneName, "'");
        request.Complete(nullptr);
    });
    return request;
}

}  // namespace engine
