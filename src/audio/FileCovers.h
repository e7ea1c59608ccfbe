#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The parts of a sound file that playing never needs and that may be large: the ID3v2 tags ahead
// of the sound (an MP3's cover picture is an APIC frame in one) and the PICTURE blocks of a FLAC
// file's metadata. They are found from their headers alone, so their bytes are never read: the
// decoder's readers see the file with those bytes as zeros, under headers that call them padding
// (a tag holding one padding frame, a FLAC PADDING block), which demuxers step over by seeking.
// Positions and the size stay those of the file. Any thread.
class FileCovers
{
public:
    struct Range
    {
        std::int64_t from = 0;
        std::int64_t to = 0;
    };
    struct Patch
    {
        std::int64_t at = 0;
        std::vector<unsigned char> bytes;
    };
    struct Layout
    {
        std::vector<Range> hidden;  // in file order; shown as zeros under the patches, never read
        std::vector<Patch> patches; // the headers shown there, each within a hidden range
        std::int64_t tagsEnd = 0;   // where the ID3v2 tags at the start end
    };
    // How the walk reads the file: [pos, pos + bytes) as the file holds them (fewer at its end or
    // after a failed read). `onward`: what follows in the same block is wanted too (it is sound
    // or headers, never a picture), so reading it now saves asking storage again.
    using Reader =
        std::function<std::vector<unsigned char>(std::int64_t pos, std::int64_t bytes, bool onward)>;

    // `firstBytes`: what to read of the start before anything is known, 0 for a whole block.
    static Layout Find(const Reader& read, std::int64_t fileBytes, std::int64_t firstBytes);
    // The first read for a file of this name: the headers alone where a tag or a FLAC header is
    // likely (they may hide a picture right behind), the whole first block otherwise. The name
    // decides only how much is read at once; the contents decide the rest.
    static std::int64_t FirstBytesFor(const std::string& path);
    // Turns `data`, the file's bytes [from, from + bytes), into what readers see.
    static void Present(const Layout& layout, std::int64_t from, unsigned char* data, std::int64_t bytes);
    // True when every byte of [from, to) is hidden: nothing there is worth reading.
    static bool AllHidden(const Layout& layout, std::int64_t from, std::int64_t to);
    // The parts of [from, to) that are not hidden, in order.
    static std::vector<Range> Visible(const Layout& layout, std::int64_t from, std::int64_t to);
};
