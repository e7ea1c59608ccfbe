#include "FileCovers.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::int64_t kTagHeaderBytes = 10;
// "fLaC", the STREAMINFO block's header and body, and the next block's header: the whole start
// of a FLAC file up to the first block that may be a picture.
constexpr std::int64_t kFlacStartBytes = 4 + 4 + 34 + 4;
constexpr int kFlacPicture = 6;
constexpr int kFlacPadding = 1;
// Far more metadata blocks than any encoder writes; a damaged chain is not followed further.
constexpr int kMaxFlacBlocks = 1024;
// The largest size an ID3v2 header can state (28 bits).
constexpr std::int64_t kMaxTagBody = (std::int64_t{1} << 28) - 1;

bool EndsWith(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[text.size() - n + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i]) {
            return false;
        }
    }
    return true;
}

// An ID3v2 header as FFmpeg's demuxers and the MPEG readers accept one.
bool IsTagHeader(const std::vector<unsigned char>& h)
{
    return h.size() >= kTagHeaderBytes && std::memcmp(h.data(), "ID3", 3) == 0 && h[3] != 0xFF &&
           h[4] != 0xFF && ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0;
}

// The tag's header rewritten as version 2.3 with no flags, stating the same end, followed by one
// padding frame over the whole body: a reader then skips to the end without looking inside.
void HideTag(FileCovers::Layout& layout, std::int64_t at, const std::vector<unsigned char>& h,
             std::int64_t fileBytes)
{
    const std::int64_t body =
        (std::int64_t{h[6]} << 21) | (std::int64_t{h[7]} << 14) | (std::int64_t{h[8]} << 7) | h[9];
    const std::int64_t shown = body + ((h[5] & 0x10) != 0 ? kTagHeaderBytes : 0); // the footer, if any
    const std::int64_t end = at + kTagHeaderBytes + shown;
    if (shown > kMaxTagBody) {
        return;
    }
    FileCovers::Patch header{at, {'I', 'D', '3', 3, 0, 0}};
    for (int shift = 21; shift >= 0; shift -= 7) {
        header.bytes.push_back(static_cast<unsigned char>((shown >> shift) & 0x7F));
    }
    layout.patches.push_back(std::move(header));
    if (shown >= kTagHeaderBytes) {
        const std::int64_t frame = shown - kTagHeaderBytes;
        layout.patches.push_back(
            {at + kTagHeaderBytes,
             {0, 0, 0, 0, static_cast<unsigned char>(frame >> 24), static_cast<unsigned char>(frame >> 16),
              static_cast<unsigned char>(frame >> 8), static_cast<unsigned char>(frame), 0, 0}});
    }
    layout.hidden.push_back({at, std::min(end, fileBytes)});
}

// Walks the metadata blocks from `at` (just after "fLaC") by their headers: pictures become
// padding, padding is not read, every other block is read with the header after it.
void HideFlacPictures(FileCovers::Layout& layout, const FileCovers::Reader& read, std::int64_t at,
                      std::int64_t fileBytes)
{
    for (int i = 0; i < kMaxFlacBlocks; ++i) {
        const std::vector<unsigned char> h = read(at, 4, false);
        if (h.size() < 4) {
            return;
        }
        const bool last = (h[0] & 0x80) != 0;
        const int type = h[0] & 0x7F;
        const std::int64_t body = (std::int64_t{h[1]} << 16) | (std::int64_t{h[2]} << 8) | h[3];
        const std::int64_t end = at + 4 + body;
        if (end > fileBytes) {
            return;
        }
        if (type == kFlacPicture || type == kFlacPadding) {
            layout.patches.push_back(
                {at, {static_cast<unsigned char>((h[0] & 0x80) | kFlacPadding), h[1], h[2], h[3]}});
            layout.hidden.push_back({at, end});
        } else if (read(at + 4, body + (last ? 0 : 4), last).size() < static_cast<std::size_t>(body)) {
            return;
        }
        if (last) {
            return;
        }
        at = end;
    }
}
} // namespace

std::int64_t FileCovers::FirstBytesFor(const std::string& path)
{
    for (const char* tagged : {".mp3", ".mp2", ".mp1", ".mpga"}) {
        if (EndsWith(path, tagged)) {
            return kTagHeaderBytes;
        }
    }
    return EndsWith(path, ".flac") || EndsWith(path, ".fla") ? kFlacStartBytes : 0;
}

FileCovers::Layout FileCovers::Find(const Reader& read, std::int64_t fileBytes, std::int64_t firstBytes)
{
    Layout layout;
    std::int64_t at = 0;
    // Tags follow one another; the sound (or a FLAC header) comes after the last.
    std::vector<unsigned char> head = read(0, firstBytes > 0 ? firstBytes : kTagHeaderBytes, firstBytes == 0);
    while (IsTagHeader(head) && at + kTagHeaderBytes <= fileBytes) {
        const std::size_t patches = layout.patches.size();
        HideTag(layout, at, head, fileBytes);
        if (layout.patches.size() == patches) {
            break; // a tag too large to state again: left as it is
        }
        at = layout.hidden.back().to;
        if (at >= fileBytes) {
            break;
        }
        head = read(at, kTagHeaderBytes, true);
    }
    layout.tagsEnd = at;
    if (head.size() >= 4 && std::memcmp(head.data(), "fLaC", 4) == 0) {
        HideFlacPictures(layout, read, at + 4, fileBytes);
    }
    return layout;
}

void FileCovers::Present(const Layout& layout, std::int64_t from, unsigned char* data, std::int64_t bytes)
{
    const std::int64_t to = from + bytes;
    for (const Range& r : layout.hidden) {
        const std::int64_t a = std::max(r.from, from);
        const std::int64_t b = std::min(r.to, to);
        if (a < b) {
            std::memset(data + (a - from), 0, static_cast<std::size_t>(b - a));
        }
    }
    for (const Patch& p : layout.patches) {
        const auto end = p.at + static_cast<std::int64_t>(p.bytes.size());
        const std::int64_t a = std::max(p.at, from);
        const std::int64_t b = std::min(end, to);
        if (a < b) {
            std::memcpy(data + (a - from), p.bytes.data() + (a - p.at), static_cast<std::size_t>(b - a));
        }
    }
}

std::vector<FileCovers::Range> FileCovers::Visible(const Layout& layout, std::int64_t from, std::int64_t to)
{
    std::vector<Range> out;
    std::int64_t at = from;
    for (const Range& r : layout.hidden) {
        if (r.to <= at || r.from >= to) {
            continue;
        }
        if (r.from > at) {
            out.push_back({at, r.from});
        }
        at = std::max(at, r.to);
    }
    if (at < to) {
        out.push_back({at, to});
    }
    return out;
}

bool FileCovers::AllHidden(const Layout& layout, std::int64_t from, std::int64_t to)
{
    return Visible(layout, from, to).empty();
}
