// SPDX-License-Identifier: MIT
#include "audio/headless/SilentAudio.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <cstddef>

namespace ov {

namespace {
// Past twice the records kept, the oldest go at once: a bounded list, at an amortised constant cost a record.
template <class Record>
void keepLatest(std::vector<Record>& records) {
    // With kRecordsKept at 1000, a list grows untouched to 1999 entries; the push that makes 2000
    // erases the oldest 1000 in one move.
    if (records.size() < 2 * SilentAudio::kRecordsKept) return;
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(SilentAudio::kRecordsKept));
}
}  // namespace

PlayRecord SilentAudio::makeRecord(SoundKind kind, const std::string& file) {
    PlayRecord r;
    r.kind = kind;
    r.file = file;
    FileUtils& fu = FileUtils::instance();
    r.path = fu.fullPathFor(file);
    r.found = !file.empty() && fu.isFileExist(file);
    // The insert runs only for a sound that was not found, and its `second` is true only the first
    // time, so each missing name is logged once until clear(). Effects and music share this set.
    if (!r.found && reportedMissing_.insert(file).second)
        logLine("Audio: missing sound \"%s\", playing silence", file.c_str());
    return r;
}

void SilentAudio::preloadEffect(const std::string& file) {
    preloads_.push_back({SoundKind::Effect, file});
    keepLatest(preloads_);
    // The record is dropped; the call is made for its missing-file log line, which a later play of
    // the same name then does not repeat.
    makeRecord(SoundKind::Effect, file);
}

unsigned SilentAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    PlayRecord r = makeRecord(SoundKind::Effect, file);
    r.loop = loop;
    r.pitch = pitch;
    r.pan = clampPan(pan);
    r.gain = clampUnit(gain);
    r.id = ++nextId_;
    if (nextId_ == 0) r.id = nextId_ = 1;  // 0 means "nothing plays"
    // Only loops are tracked, as nothing here ever ends a one-shot; stopping a one-shot's id
    // erases nothing.
    if (loop) activeLoops_.insert(r.id);
    plays_.push_back(r);
    keepLatest(plays_);
    return r.id;
}

void SilentAudio::stopEffect(unsigned id) { activeLoops_.erase(id); }

void SilentAudio::stopAllEffects() { activeLoops_.clear(); }

void SilentAudio::preloadBackgroundMusic(const std::string& file) {
    preloads_.push_back({SoundKind::Music, file});
    keepLatest(preloads_);
    makeRecord(SoundKind::Music, file);
}

void SilentAudio::playBackgroundMusic(const std::string& file, bool loop) {
    PlayRecord r = makeRecord(SoundKind::Music, file);
    r.loop = loop;
    // This is the volume at the moment of the request, so a later volume change leaves the record
    // as it was. The id stays 0.
    r.gain = musicVolume_;
    plays_.push_back(r);
    keepLatest(plays_);
    musicFile_ = file;
    // Like the real player: a sound that cannot be found does not play.
    musicPlaying_ = r.found;
}

void SilentAudio::stopBackgroundMusic(bool) { musicPlaying_ = false; }

std::vector<std::string> SilentAudio::effectFiles() const {
    std::vector<std::string> out;
    for (const PlayRecord& r : plays_)
        if (r.kind == SoundKind::Effect) out.push_back(r.file);
    return out;
}

// The id counter and the pause flag also stay, so ids go on from the last one, while a missing
// file is logged afresh.
void SilentAudio::clear() {
    plays_.clear();
    preloads_.clear();
    activeLoops_.clear();
    reportedMissing_.clear();
    musicFile_.clear();
    musicPlaying_ = false;
}

}  // namespace ov
