#include "CachedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace {
constexpr std::int64_t kBlock = FileBlockCache::kBlockBytes;

FileIdentity IdentityOf(const struct stat& info)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.bytes = static_cast<std::int64_t>(info.st_size);
    identity.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    identity.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
    return identity;
}
} // namespace

CachedFile::~CachedFile()
{
    close();
}

void CachedFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (entry_ != nullptr) {
        cache_->release(entry_);
        entry_.reset();
    }
    recent_.reset();
    recentIndex_ = -1;
    lost_ = false;
}

bool CachedFile::open(const std::string& path)
{
    close();
    path_ = path;
    struct stat seen
    {
    };
    if (::stat(path.c_str(), &seen) != 0) {
        return false;
    }
    if (!S_ISREG(seen.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (FileBlockCache::Settled(IdentityOf(seen)) &&
        (entry_ = cache_->find(path, IdentityOf(seen))) != nullptr) {
        return true;
    }
    if (!openDescriptor()) {
        return false;
    }
    struct stat opened
    {
    };
    if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close();
        errno = EISDIR;
        return false;
    }
    // The open file's identity is the one that counts: the path may have changed since the look.
    const FileIdentity identity = IdentityOf(opened);
    const bool shared = FileBlockCache::Settled(identity);
    if (shared && (entry_ = cache_->find(path, identity)) != nullptr) {
        return true;
    }
    Fragments walked;
    FileCovers::Layout layout = walk(walked, identity.bytes);
    entry_ = cache_->add(path, identity, std::move(layout), shared);
    // The blocks the walk has read into are made from what it read, not read again.
    std::set<std::int64_t> touched;
    for (const auto& [pos, bytes] : walked) {
        for (std::int64_t b = pos / kBlock; b * kBlock < pos + std::ssize(bytes); ++b) {
            touched.insert(b);
        }
    }
    for (const std::int64_t index : touched) {
        const std::int64_t from = index * kBlock;
        if (!FileCovers::AllHidden(entry_->layout, from, std::min(from + kBlock, size()))) {
            recent_ =
                cache_->block(*entry_, index, [&](bool& keep) { return makeBlock(index, &walked, keep); });
            recentIndex_ = recent_ != nullptr ? index : -1;
        }
    }
    return true;
}

bool CachedFile::openDescriptor()
{
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    cache_->observe(path_, -1, 0);
    return fd_ >= 0;
}

bool CachedFile::stillTheFile() const
{
    struct stat info
    {
    };
    return ::fstat(fd_, &info) == 0 && IdentityOf(info) == entry_->identity;
}

FileCovers::Layout CachedFile::walk(Fragments& walked, std::int64_t fileBytes)
{
    const auto reader = [&](std::int64_t pos, std::int64_t bytes, bool onward) {
        std::vector<unsigned char> out;
        if (pos < 0 || pos >= fileBytes || bytes <= 0) {
            return out;
        }
        bytes = std::min(bytes, fileBytes - pos);
        for (const auto& [at, data] : walked) {
            if (at <= pos && pos + bytes <= at + std::ssize(data)) {
                out.assign(data.begin() + (pos - at), data.begin() + (pos - at + bytes));
                return out;
            }
        }
        // Onward to the end of the block, or of the next one when little of this one is left: the
        // first sample should not wait for a second read just past the tags.
        std::int64_t blockEnd = (pos / kBlock + 1) * kBlock;
        blockEnd += blockEnd - pos < kBlock / 4 ? kBlock : 0;
        const std::int64_t end = onward ? std::max(pos + bytes, std::min(fileBytes, blockEnd)) : pos + bytes;
        std::vector<unsigned char> data(static_cast<std::size_t>(end - pos));
        data.resize(
            static_cast<std::size_t>(std::max<std::int64_t>(readStorage(pos, data.data(), end - pos), 0)));
        out.assign(data.begin(), data.begin() + std::min<std::int64_t>(bytes, std::ssize(data)));
        if (!data.empty()) {
            walked.emplace_back(pos, std::move(data));
        }
        return out;
    };
    return FileCovers::Find(reader, fileBytes, FileCovers::FirstBytesFor(path_));
}

std::int64_t CachedFile::readStorage(std::int64_t pos, unsigned char* to, std::int64_t bytes)
{
    ++storageReads_;
    if (fd_ < 0) {
        // Opened from the cache: storage is asked only now, and must still hold the same file.
        if (lost_ || !openDescriptor() || !stillTheFile()) {
            lost_ = true;
            if (fd_ >= 0) {
                ::close(fd_);
                fd_ = -1;
            }
            return -1;
        }
    }
    std::int64_t done = 0;
    while (done < bytes) {
        cache_->observe(path_, pos + done, bytes - done);
        const ssize_t got =
            ::pread(fd_, to + done, static_cast<std::size_t>(bytes - done), static_cast<off_t>(pos + done));
        if (got > 0) {
            done += got;
        } else if (got == 0 || errno != EINTR) {
            return got < 0 && done == 0 ? -1 : done;
        }
    }
    return done;
}

std::shared_ptr<const FileBlockCache::Block> CachedFile::makeBlock(std::int64_t index,
                                                                   const Fragments* walked, bool& keep)
{
    const std::int64_t from = index * kBlock;
    const std::int64_t to = std::min(from + kBlock, size());
    auto block = std::make_shared<Block>(static_cast<std::size_t>(to - from));
    const Fragments none;
    const Fragments& pieces = walked != nullptr ? *walked : none;
    bool readAny = false;
    std::int64_t made = to - from; // less when storage ends early
    for (const FileCovers::Range& visible : FileCovers::Visible(entry_->layout, from, to)) {
        std::int64_t at = visible.from;
        while (at < visible.to && made == to - from) {
            // What the walk read serves first; storage gives the rest up to the next such piece.
            std::int64_t next = visible.to;
            bool served = false;
            for (const auto& [pos, bytes] : pieces) {
                const std::int64_t end = pos + std::ssize(bytes);
                if (pos <= at && at < end) {
                    const std::int64_t n = std::min(end, visible.to) - at;
                    std::memcpy(block->data() + (at - from), bytes.data() + (at - pos),
                                static_cast<std::size_t>(n));
                    at += n;
                    served = true;
                    break;
                }
                if (pos > at) {
                    next = std::min(next, pos);
                }
            }
            if (served) {
                continue;
            }
            const std::int64_t got = readStorage(at, block->data() + (at - from), next - at);
            readAny = true;
            if (got < next - at) {
                if (got < 0 && at == from) {
                    return nullptr;
                }
                made = at - from + std::max<std::int64_t>(got, 0);
            }
            at = next;
        }
    }
    block->resize(static_cast<std::size_t>(made));
    FileCovers::Present(entry_->layout, from, block->data(), made);
    // Bytes read after the file changed are not the file that was opened: given, never kept.
    keep = made == to - from && (!readAny || stillTheFile());
    return block;
}

std::shared_ptr<const FileBlockCache::Block> CachedFile::blockAt(std::int64_t index, bool mayRead)
{
    if (index == recentIndex_ && recent_ != nullptr) {
        return recent_;
    }
    const std::int64_t from = index * kBlock;
    if (entry_ == nullptr || from >= size()) {
        return nullptr;
    }
    const std::int64_t to = std::min(from + kBlock, size());
    std::shared_ptr<const Block> block;
    if (FileCovers::AllHidden(entry_->layout, from, to)) {
        // Nothing of the file to read: made afresh each time rather than kept.
        auto shown = std::make_shared<Block>(static_cast<std::size_t>(to - from));
        FileCovers::Present(entry_->layout, from, shown->data(), to - from);
        block = std::move(shown);
    } else if (mayRead) {
        block = cache_->block(*entry_, index, [&](bool& keep) { return makeBlock(index, nullptr, keep); });
    } else {
        block = cache_->kept(*entry_, index);
    }
    if (block != nullptr) {
        recentIndex_ = index;
        recent_ = block;
    }
    return block;
}

std::int64_t CachedFile::copy(std::int64_t pos, void* to, std::int64_t bytes, bool readAll)
{
    if (entry_ == nullptr || pos < 0 || bytes < 0) {
        return -1;
    }
    auto* out = static_cast<unsigned char*>(to);
    const std::int64_t end = std::min(pos + bytes, size());
    std::int64_t done = 0;
    while (pos + done < end) {
        const std::int64_t at = pos + done;
        const std::int64_t index = at / kBlock;
        const auto block = blockAt(index, readAll || done == 0);
        if (block == nullptr) {
            return done > 0 ? done : -1;
        }
        const std::int64_t offset = at - index * kBlock;
        const std::int64_t have = std::ssize(*block);
        if (offset >= have) {
            break; // storage ended before the file's size
        }
        const std::int64_t n = std::min(end - at, have - offset);
        std::memcpy(out + done, block->data() + offset, static_cast<std::size_t>(n));
        done += n;
        if (have < std::min(kBlock, size() - index * kBlock)) {
            break;
        }
    }
    return done;
}

std::int64_t CachedFile::read(std::int64_t pos, void* to, std::int64_t bytes)
{
    return copy(pos, to, bytes, true);
}

std::int64_t CachedFile::readSome(std::int64_t pos, void* to, std::int64_t bytes)
{
    return copy(pos, to, bytes, false);
}
