#include "FfmpegIndexCache.h"

#include "CachedFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// A set's worth of recently played buttons; a kept index of a song is about 100 KB.
constexpr std::size_t kKeptIndexes = 16;
} // namespace

FfmpegIndexCache& FfmpegIndexCache::Instance()
{
    static FfmpegIndexCache cache(kKeptIndexes);
    return cache;
}

FfmpegIndexCache::FfmpegIndexCache(std::size_t keep) : keep_(keep)
{}

std::string FfmpegIndexCache::KeyOf(const std::string& path, FfmpegFrameIndex::Mode mode)
{
    // Read through the decoder's cache like the file's other readers: a file opened again costs
    // storage nothing here either.
    CachedFile file;
    if (!file.open(path)) {
        return {};
    }
    const FileIdentity& identity = file.identity();
    // Size and times alone can match two contents: a file rewritten within the file system's
    // timestamp granularity (a few ms) keeps both when the new copy has the old size. The file's
    // identity and a fingerprint of its first and last bytes (headers, tags, the end of the data)
    // tell such contents apart.
    std::uint64_t hash = 1469598103934665603ULL;
    constexpr std::int64_t kEdge = 4096;
    std::array<unsigned char, kEdge> bytes{};
    const auto mix = [&](std::int64_t got) {
        for (std::int64_t i = 0; i < got; ++i) {
            hash = (hash ^ bytes[static_cast<std::size_t>(i)]) * 1099511628211ULL;
        }
    };
    mix(file.read(0, bytes.data(), kEdge));
    if (identity.bytes > kEdge) {
        mix(file.read(identity.bytes - kEdge, bytes.data(), kEdge));
    }
    return path + '\n' + std::to_string(identity.bytes) + '\n' + std::to_string(identity.modifiedNs) + '\n' +
           std::to_string(identity.changedNs) + '\n' + std::to_string(identity.device) + ':' +
           std::to_string(identity.inode) + '\n' + std::to_string(hash) + '\n' +
           (mode == FfmpegFrameIndex::Mode::Packets ? "p" : "d");
}

void FfmpegIndexCache::keep(const std::string& key, const std::shared_ptr<FfmpegFrameIndex>& index)
{
    const auto same = std::find_if(kept_.begin(), kept_.end(), [&](const auto& e) { return e.first == key; });
    if (same != kept_.end()) {
        kept_.erase(same);
    }
    kept_.emplace_back(key, index);
    while (kept_.size() > keep_) {
        kept_.pop_front();
    }
}

std::shared_ptr<FfmpegFrameIndex> FfmpegIndexCache::Get(const std::string& path, FfmpegFrameIndex::Mode mode)
{
    const std::string key = KeyOf(path, mode);
    if (key.empty()) {
        return std::make_shared<FfmpegFrameIndex>(path, mode);
    }
    std::shared_ptr<FfmpegFrameIndex> dropped; // joined outside the lock
    std::lock_guard lock(mutex_);
    std::shared_ptr<FfmpegFrameIndex> index = shared_[key].lock();
    if (!index) {
        index = std::make_shared<FfmpegFrameIndex>(path, mode);
        shared_[key] = index;
    }
    if (keep_ > 0) {
        if (kept_.size() >= keep_) {
            dropped = kept_.front().second;
        }
        keep(key, index);
    }
    for (auto it = shared_.begin(); it != shared_.end();) {
        it = it->second.expired() ? shared_.erase(it) : std::next(it);
    }
    return index;
}
