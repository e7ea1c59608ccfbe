#include "FileBlockCache.h"

#include <algorithm>
#include <chrono>

namespace {
// A show's worth of buttons pressed again: a few minutes of WAV, or the start of a hundred songs.
constexpr std::int64_t kKeptBytes = 64LL << 20;
// What one file may hold of that: a long file played through keeps its start, not its whole.
constexpr std::int64_t kKeptBytesPerFile = 16LL << 20;
// Timestamps are coarse (a few ms on local disks, 2 s on a stick's FAT): a file changed within
// this of now could change again without its times showing it.
constexpr std::int64_t kSettleNs = 3'000'000'000LL;
} // namespace

FileBlockCache& FileBlockCache::Instance()
{
    static FileBlockCache cache(kKeptBytes, kKeptBytesPerFile);
    return cache;
}

FileBlockCache::FileBlockCache(std::int64_t capacityBytes, std::int64_t fileCapacityBytes)
    : capacity_(capacityBytes), fileCapacity_(fileCapacityBytes)
{}

bool FileBlockCache::Settled(const FileIdentity& identity)
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const std::int64_t since = now - identity.modifiedNs;
    return since > kSettleNs || since < -kSettleNs;
}

std::shared_ptr<FileBlockCache::Entry> FileBlockCache::find(const std::string& path,
                                                            const FileIdentity& identity)
{
    std::lock_guard lock(mutex_);
    const auto it = shared_.find(path);
    if (it == shared_.end()) {
        return nullptr;
    }
    if (!(it->second->identity == identity)) {
        // Changed since: its readers keep what they hold, nobody else is given it.
        uncountLocked(*it->second);
        shared_.erase(it);
        return nullptr;
    }
    it->second->lastUse = ++uses_;
    return it->second;
}

std::shared_ptr<FileBlockCache::Entry> FileBlockCache::add(const std::string& path,
                                                           const FileIdentity& identity,
                                                           FileCovers::Layout layout, bool shared)
{
    auto entry = std::make_shared<Entry>(path, identity, std::move(layout));
    std::lock_guard lock(mutex_);
    entry->counted = true;
    entry->lastUse = ++uses_;
    if (!shared) {
        private_.push_back(entry);
        return entry;
    }
    const auto it = shared_.find(path);
    if (it != shared_.end()) {
        if (it->second->identity == identity) {
            return it->second; // opened at the same time by another reader
        }
        uncountLocked(*it->second);
    }
    shared_[path] = entry;
    return entry;
}

void FileBlockCache::release(const std::shared_ptr<Entry>& entry)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find(private_.begin(), private_.end(), entry);
    if (it != private_.end()) {
        uncountLocked(**it);
        private_.erase(it);
    }
}

std::shared_ptr<const FileBlockCache::Block> FileBlockCache::kept(Entry& entry, std::int64_t index)
{
    std::lock_guard lock(mutex_);
    const auto it = entry.blocks.find(index);
    if (it == entry.blocks.end()) {
        return nullptr;
    }
    entry.lastUse = ++uses_;
    return it->second;
}

std::shared_ptr<const FileBlockCache::Block> FileBlockCache::block(Entry& entry, std::int64_t index,
                                                                   const Loader& load)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto it = entry.blocks.find(index);
        if (it != entry.blocks.end()) {
            entry.lastUse = ++uses_;
            return it->second;
        }
        if (entry.loading.count(index) == 0) {
            break;
        }
        loaded_.wait(lock);
    }
    entry.loading.insert(index);
    lock.unlock();
    bool keep = false;
    std::shared_ptr<const Block> data;
    try {
        data = load(keep);
    } catch (...) {
        lock.lock();
        entry.loading.erase(index);
        lock.unlock();
        loaded_.notify_all();
        throw;
    }
    lock.lock();
    entry.loading.erase(index);
    if (data != nullptr && keep) {
        storeLocked(entry, index, data);
    }
    lock.unlock();
    loaded_.notify_all();
    return data;
}

void FileBlockCache::storeLocked(Entry& entry, std::int64_t index, std::shared_ptr<const Block> data)
{
    const auto bytes = static_cast<std::int64_t>(data->size());
    if (!entry.counted || entry.bytes + bytes > fileCapacity_ || entry.blocks.count(index) != 0) {
        return;
    }
    entry.blocks.emplace(index, std::move(data));
    entry.bytes += bytes;
    entry.lastUse = ++uses_;
    bytes_ += bytes;
    evictLocked(entry);
}

void FileBlockCache::uncountLocked(Entry& entry)
{
    // Its blocks live on with the readers that hold the entry, outside the bounds.
    bytes_ -= entry.bytes;
    entry.counted = false;
}

void FileBlockCache::evictLocked(const Entry& keep)
{
    while (bytes_ > capacity_) {
        Entry* oldest = nullptr;
        const auto consider = [&](Entry& e) {
            if (&e != &keep && e.bytes > 0 && (oldest == nullptr || e.lastUse < oldest->lastUse)) {
                oldest = &e;
            }
        };
        for (auto& [path, e] : shared_) {
            consider(*e);
        }
        for (auto& e : private_) {
            consider(*e);
        }
        if (oldest == nullptr) {
            return;
        }
        bytes_ -= oldest->bytes;
        oldest->bytes = 0;
        oldest->blocks.clear();
        const auto it = shared_.find(oldest->path);
        if (it != shared_.end() && it->second.get() == oldest) {
            // Nothing of it left to find: a reader still holding it reads on without keeping.
            oldest->counted = false;
            shared_.erase(it);
        }
    }
}

void FileBlockCache::setObserver(Observer observer)
{
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void FileBlockCache::observe(const std::string& path, std::int64_t pos, std::int64_t bytes)
{
    std::lock_guard lock(observerMutex_);
    if (observer_) {
        observer_(path, pos, bytes);
    }
}
