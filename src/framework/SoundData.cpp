/*
 * Turns a clip name into a channel and id, and moves a sound between its compressed file and its
 * decoded samples. The constructor parses the name; one that does not parse leaves id at -1, and
 * isEnable then answers false. For a sound made by FromFile, DecodeFile produces samples without
 * touching the sound, SetDecoded installs them, and Release swaps them for a clip that holds just
 * the name.
 */
#include "framework/SoundData.h"

#include <cctype>
#include <charconv>
#include <string>

namespace Kelvo {
namespace {

// The search resumes at the erased position, because the text behind the mark has moved there.
// `mark` must not be empty, or the loop would not end.
void RemoveAll(std::string& text, std::string_view mark) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
}

// Decimal integer with optional surrounding blanks and sign, the whole text and nothing else.
bool ParseDecimal(std::string_view text, int& out) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so the plus is dropped by hand; "+-5" would otherwise
    // pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int value = 0;
    // Leftover characters ("12a" stops at the 'a') and a value too big for int both fail, and
    // `out` keeps its old value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

bool SoundData::ParseName(std::string_view name, eAudioClipType& type, int& id) {
    id = -1;
    // "SE_[A]5_x" gives the head "SE", the piece "[A]5", then "5" and id 5. Without a '_' the head
    // is the whole name, so "BGM" sets the type and still fails.
    const size_t cut = name.find('_');
    const std::string_view head = name.substr(0, cut);
    if (head == _BGM_PREFIX) {
        type = eAudioClipType::BGM;
    } else if (head == _VOICE_PREFIX) {
        type = eAudioClipType::Voice;
    } else if (head == _SE_PREFIX) {
        type = eAudioClipType::SE;
    } else {
        return false;
    }
    if (cut == std::string_view::npos) return false;
    const std::string_view rest = name.substr(cut + 1);
    std::string piece(rest.substr(0, rest.find('_')));
    RemoveAll(piece, "[A]");
    RemoveAll(piece, "[R]");
    return ParseDecimal(piece, id);
}

SoundData::SoundData(engine::AudioClipPtr clip_, float volume_) : clip(std::move(clip_)) {
    // Only a name that gave an id takes the volume asked for.
    if (clip && ParseName(clip->name, type, id)) volume = volume_;
}

std::shared_ptr<SoundData> SoundData::FromFile(std::string name, std::shared_ptr<const std::string> file,
                                               float volume_) {
    auto bare = std::make_shared<engine::AudioClip>();
    bare->name = std::move(name);
    auto sound = std::make_shared<SoundData>(std::move(bare), volume_);
    // From here isDecoded() is false: there is a file, but no samples yet.
    sound->_file = std::move(file);
    return sound;
}

engine::AudioClipPtr SoundData::DecodeFile(bool lengthOnly) const {
    if (!_file || !clip) return nullptr;
    const auto read = lengthOnly ? engine::ReadAudioClipLength : engine::DecodeAudioClip;
    return read(clip->name, reinterpret_cast<const uint8_t*>(_file->data()), _file->size());
}

bool SoundData::SetDecoded(engine::AudioClipPtr decoded) {
    // With nothing to install the answer is the present state: true for a sound without a file,
    // false for one still compressed.
    if (!decoded) return isDecoded();
    clip = std::move(decoded);
    _decoded = true;
    return true;
}

bool SoundData::Decode() {
    return isDecoded() || SetDecoded(DecodeFile());
}

void SoundData::Release() {
    if (!_file || !_decoded || !clip) return;
    // A fresh clip replaces the old one instead of emptying it, so whoever still shares the old
    // clip keeps its samples.
    auto bare = std::make_shared<engine::AudioClip>();
    bare->name = clip->name;
    clip = std::move(bare);
    _decoded = false;
}

const char* ToString(eAudioClipType type) {
    switch (type) {
        case eAudioClipType::BGM:
            return "BGM";
        case eAudioClipType::SE:
            return "SE";
        case eAudioClipType::Voice:
            return "Voice";
        default:
            return "Invalid";
    }
}

}  // namespace Kelvo
