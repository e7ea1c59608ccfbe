#pragma once

#include "FileCovers.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A file at one moment: a rewrite changes its size or its times, a replacement its inode.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bytes = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The bytes of sound files the decoder has read, in blocks as its readers see them (covers
// hidden, FileCovers), so that a file opened again, by any of its readers, reads no storage: on a
// network share or a stick every read waits, and a button pressed again must sound as quickly as
// from a local disk. Files are told apart by path and identity; a file whose identity changed is
// read afresh, and one modified moments ago is not kept at all (a rewrite within the file
// system's timestamp granularity would keep its identity). Bounded in all and per file; a file
// keeps the first blocks read of it, and the files used least recently give way first.
// Thread-safe; the reading itself is CachedFile's.
class FileBlockCache
{
public:
    // Bytes asked of storage in one read. FFmpeg's own file reader asks 32 KB at a time; where
    // each read waits (a network share, a USB stick) a WAV then needs several reads a second and
    // its read-ahead falls behind. Eight times that keeps a slow folder's reads to one every second
    // or so of CD-quality sound, and costs a local disk nothing.
    static constexpr std::int64_t kBlockBytes = 256 * 1024;
    using Block = std::vector<unsigned char>;
    struct Entry
    {
        Entry(std::string p, const FileIdentity& i, FileCovers::Layout l)
            : path(std::move(p)), identity(i), layout(std::move(l))
        {}
        const std::string path;
        const FileIdentity identity;
        const FileCovers::Layout layout;
        // Guarded by the cache's mutex.
        std::map<std::int64_t, std::shared_ptr<const Block>> blocks;
        std::set<std::int64_t> loading;
        std::int64_t bytes = 0;
        std::uint64_t lastUse = 0;
        bool counted = false; // its blocks count against the bounds (it may take more)
    };
    // Makes a block; `keep` tells whether it may be kept for other readers.
    using Loader = std::function<std::shared_ptr<const Block>(bool& keep)>;
    // Tests: told of every call that reaches storage, an open (pos -1) or a read.
    using Observer = std::function<void(const std::string& path, std::int64_t pos, std::int64_t bytes)>;

    // The decoder's cache.
    static FileBlockCache& Instance();

    FileBlockCache(std::int64_t capacityBytes, std::int64_t fileCapacityBytes);
    FileBlockCache(const FileBlockCache&) = delete;
    FileBlockCache& operator=(const FileBlockCache&) = delete;

    // True when the file's last change is far enough from now that a later change will show in its
    // identity.
    static bool Settled(const FileIdentity& identity);

    // The entry kept for the file at path, when it is still this file; null otherwise.
    std::shared_ptr<Entry> find(const std::string& path, const FileIdentity& identity);
    // The entry for a file just opened: found again by later opens when `shared`, else the opener's
    // alone until it calls release().
    std::shared_ptr<Entry> add(const std::string& path, const FileIdentity& identity,
                               FileCovers::Layout layout, bool shared);
    void release(const std::shared_ptr<Entry>& entry);
    // Block `index` of the entry: kept, or made now by `load` outside the lock. A reader that wants
    // a block another is making waits for it instead of reading storage too.
    std::shared_ptr<const Block> block(Entry& entry, std::int64_t index, const Loader& load);
    // The block when it is kept; null otherwise (nothing is read).
    std::shared_ptr<const Block> kept(Entry& entry, std::int64_t index);

    void setObserver(Observer observer);
    void observe(const std::string& path, std::int64_t pos, std::int64_t bytes);

private:
    void storeLocked(Entry& entry, std::int64_t index, std::shared_ptr<const Block> data);
    void uncountLocked(Entry& entry);
    void evictLocked(const Entry& keep);

    const std::int64_t capacity_;
    const std::int64_t fileCapacity_;
    std::mutex mutex_;
    std::condition_variable loaded_;
    std::map<std::string, std::shared_ptr<Entry>> shared_;
    std::vector<std::shared_ptr<Entry>> private_;
    std::int64_t bytes_ = 0;
    std::uint64_t uses_ = 0;
    std::mutex observerMutex_;
    Observer observer_;
};
