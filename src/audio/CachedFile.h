#pragma once

#include "FileBlockCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One reader's view of a sound file, the way every reader in the decoder reads one: the file's
// bytes with its cover pictures hidden (FileCovers), from the decoder's cache where any reader
// read them before (FileBlockCache), else from storage in whole blocks. A file already at hand is
// not even opened: a look at its size, times and inode tells it unchanged. Each storage read
// brings one block (a network share or a stick makes every call wait, whatever its size).
// A file under the path that is no longer the one opened fails the reads the cache cannot serve.
// One thread at a time.
class CachedFile
{
public:
    explicit CachedFile(FileBlockCache& cache = FileBlockCache::Instance()) : cache_(&cache) {}
    ~CachedFile();
    CachedFile(const CachedFile&) = delete;
    CachedFile& operator=(const CachedFile&) = delete;

    // False (errno set) when the file cannot be opened or is not a regular file.
    bool open(const std::string& path);
    void close();
    std::int64_t size() const { return entry_ != nullptr ? entry_->identity.bytes : -1; }
    // The file as it was opened (valid while open).
    const FileIdentity& identity() const { return entry_->identity; }
    // Where the ID3v2 tags at the file's start end (0 without any).
    std::int64_t tagsEnd() const { return entry_ != nullptr ? entry_->layout.tagsEnd : 0; }
    // How often storage itself was read: bytes at hand already were what was opened.
    std::uint64_t storageReads() const { return storageReads_; }

    // Reads [pos, pos + bytes): all of it, fewer only at the end of the file; -1 when storage fails.
    std::int64_t read(std::int64_t pos, void* to, std::int64_t bytes);
    // As read, but asks storage for one block at most: some bytes at once rather than all later.
    std::int64_t readSome(std::int64_t pos, void* to, std::int64_t bytes);

private:
    using Block = FileBlockCache::Block;
    using Fragments = std::vector<std::pair<std::int64_t, std::vector<unsigned char>>>;

    std::int64_t copy(std::int64_t pos, void* to, std::int64_t bytes, bool readAll);
    std::shared_ptr<const Block> blockAt(std::int64_t index, bool mayRead);
    // `walked`: what the walk over the file's headers read, used before storage is asked.
    std::shared_ptr<const Block> makeBlock(std::int64_t index, const Fragments* walked, bool& keep);
    FileCovers::Layout walk(Fragments& walked, std::int64_t fileBytes);
    std::int64_t readStorage(std::int64_t pos, unsigned char* to, std::int64_t bytes);
    bool openDescriptor();
    bool stillTheFile() const;

    FileBlockCache* cache_;
    std::string path_;
    std::shared_ptr<FileBlockCache::Entry> entry_;
    int fd_ = -1;
    bool lost_ = false; // the path names another file now
    std::uint64_t storageReads_ = 0;
    std::int64_t recentIndex_ = -1;
    std::shared_ptr<const Block> recent_;
};
