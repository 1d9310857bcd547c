#pragma once
// Reads and writes of the files the game keeps in its save directory, made so
// that nothing planted there can turn them against the player: a write never
// goes through a symbolic link, a read never blocks on a FIFO or a device and
// never takes more memory than the file's bound. Also the checked write of a
// file the player names.
//
// Nothing here logs: each call that fails says why in `error`, one sentence
// naming the path, and the caller writes the one log line, with what the file
// is for and what the game does instead.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class SafeFile {
public:
    enum class eRead {
        Read,     // `text` holds the whole file
        Missing,  // nothing is at the path (`error` stays empty)
        Refused,  // a link, a FIFO, a device, a directory, larger than the bound, or a read error
    };

    // Reads the whole of the regular file at `path` if it holds at most `max_bytes`.
    // A link at the path is not followed; the file is opened without blocking and
    // checked to be a regular file before a byte is read.
    static eRead Read(const std::string& path, size_t max_bytes, std::string& text, std::string& error);

    // Replaces the file at `path` with `bytes`, whole or not at all: they go to a
    // temporary file of this write's own beside it ("<path>.tmp-XXXXXX", created
    // exclusively, so never through a link), are flushed to the disk and renamed over
    // `path`. Something at `path` that is not a regular file (a link, a FIFO, a
    // directory) is left alone and the write refused. On failure the previous file
    // is kept and no temporary is left.
    static bool Replace(const std::string& path, std::string_view bytes, std::string& error);

    // Appends `bytes` to the regular file at `path`, creating it (owner only) when
    // missing, and flushes them to the disk. Never through a link, never into a FIFO
    // or a device. A write that cannot be completed is taken back, so the file never
    // ends in a torn record.
    static bool Append(const std::string& path, std::string_view bytes, std::string& error);

    // Writes `bytes` to a file the player named (a screenshot): links are followed and
    // a device or a FIFO is written as it is, since the player chose it. False unless
    // every byte was written and the file closed cleanly; a regular file left
    // incomplete is removed rather than left looking like a finished one.
    static bool WriteOut(const std::string& path, std::string_view bytes, std::string& error);
};

}  // namespace engine
