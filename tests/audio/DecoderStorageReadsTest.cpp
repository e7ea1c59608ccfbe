#include "DecoderTestFiles.h"

#include "audio/FileBlockCache.h"
#include "audio/FileDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace DecoderTestFiles;

namespace {
using Bytes = std::vector<char>;

Bytes Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PutBig(Bytes& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Every call the decoder makes to storage for one file, as [pos, pos + bytes) (pos -1: an open).
class StorageCalls
{
public:
    explicit StorageCalls(std::string path) : path_(std::move(path))
    {
        FileBlockCache::Instance().setObserver(
            [this](const std::string& file, std::int64_t pos, std::int64_t bytes) {
                if (file == path_) {
                    std::lock_guard lock(mutex_);
                    calls_.emplace_back(pos, bytes);
                }
            });
    }
    ~StorageCalls() { FileBlockCache::Instance().setObserver({}); }
    std::vector<std::pair<std::int64_t, std::int64_t>> taken()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    const std::string path_;
    std::mutex mutex_;
    std::vector<std::pair<std::int64_t, std::int64_t>> calls_;
};

std::vector<std::int16_t> Decoded(const std::string& path)
{
    int code = -1;
    const auto source = OpenAudioFile(path, 2, code);
    EXPECT_NE(source, nullptr) << path << " code " << code;
    return source != nullptr ? ReadToEnd(*source, 4096) : std::vector<std::int16_t>{};
}

// A picture as bought music carries one: 3 MB that no decoder step needs.
Bytes Picture()
{
    std::mt19937 noise(7);
    Bytes picture(3 << 20);
    for (char& c : picture) {
        c = static_cast<char>(noise());
    }
    return picture;
}

// The MP3 with its own tag replaced by one holding a title and an APIC frame: where the picture's
// bytes lie goes to `picture`.
Bytes WithApic(const Bytes& mp3, std::pair<std::int64_t, std::int64_t>& picture)
{
    const auto tagBytes = [&](std::size_t i) { return static_cast<std::int64_t>(mp3[i] & 0x7F); };
    const std::int64_t soundAt =
        10 + ((tagBytes(6) << 21) | (tagBytes(7) << 14) | (tagBytes(8) << 7) | tagBytes(9));
    Bytes frames;
    const std::string title = "Anthem";
    frames.insert(frames.end(), {'T', 'I', 'T', '2'});
    PutBig(frames, static_cast<std::uint32_t>(title.size() + 1), 4);
    frames.insert(frames.end(), {0, 0, 0});
    frames.insert(frames.end(), title.begin(), title.end());
    const Bytes image = Picture();
    const std::string head =
        std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + '\3' + std::string(1, '\0');
    frames.insert(frames.end(), {'A', 'P', 'I', 'C'});
    PutBig(frames, static_cast<std::uint32_t>(head.size() + image.size()), 4);
    frames.insert(frames.end(), {0, 0});
    frames.insert(frames.end(), head.begin(), head.end());
    Bytes out = {'I', 'D', '3', 3, 0, 0};
    const auto size = static_cast<std::uint32_t>(frames.size() + image.size());
    for (int shift = 21; shift >= 0; shift -= 7) {
        out.push_back(static_cast<char>((size >> shift) & 0x7F));
    }
    out.insert(out.end(), frames.begin(), frames.end());
    picture = {std::ssize(out), std::ssize(out) + std::ssize(image)};
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), mp3.begin() + soundAt, mp3.end());
    return out;
}

// The FLAC with a PICTURE block after its STREAMINFO.
Bytes WithPictureBlock(const Bytes& flac, std::pair<std::int64_t, std::int64_t>& picture)
{
    constexpr std::size_t kStreamInfoEnd = 4 + 4 + 34;
    Bytes out(flac.begin(), flac.begin() + kStreamInfoEnd);
    const char last = static_cast<char>(out[4] & 0x80);
    out[4] = static_cast<char>(out[4] & 0x7F);
    const Bytes image = Picture();
    const std::string mime = "image/jpeg";
    Bytes body;
    PutBig(body, 3, 4); // front cover
    PutBig(body, static_cast<std::uint32_t>(mime.size()), 4);
    body.insert(body.end(), mime.begin(), mime.end());
    PutBig(body, 0, 4); // no description
    for (const std::uint32_t field : {1600u, 1600u, 24u, 0u}) {
        PutBig(body, field, 4);
    }
    PutBig(body, static_cast<std::uint32_t>(image.size()), 4);
    out.push_back(static_cast<char>(last | 6));
    PutBig(out, static_cast<std::uint32_t>(body.size() + image.size()), 3);
    out.insert(out.end(), body.begin(), body.end());
    picture = {std::ssize(out), std::ssize(out) + std::ssize(image)};
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), flac.begin() + kStreamInfoEnd, flac.end());
    return out;
}

class DecoderCovers : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { ASSERT_FALSE(Folder().empty()) << "the test files could not be made"; }
};
} // namespace

// A cover picture is never read to play a sound, and the sound is the one without the picture.
TEST_P(DecoderCovers, APictureIsNeverReadAndTheSoundIsTheOneWithout)
{
    const std::string plain = PathOf(GetParam());
    const bool mp3 = std::filesystem::path(plain).extension() == ".mp3";
    std::pair<std::int64_t, std::int64_t> picture;
    const std::string covered = Folder() + "/covered-" + GetParam();
    Write(covered, mp3 ? WithApic(Read(plain), picture) : WithPictureBlock(Read(plain), picture));
    StorageCalls calls(covered);
    const std::vector<std::int16_t> heard = Decoded(covered);
    const auto taken = calls.taken();
    EXPECT_FALSE(taken.empty());
    for (const auto& [pos, bytes] : taken) {
        EXPECT_TRUE(pos + bytes <= picture.first || pos >= picture.second)
            << "read " << bytes << " bytes at " << pos << ", the picture lies at " << picture.first;
    }
    const std::vector<std::int16_t> without = Decoded(plain);
    ASSERT_GE(without.size(), 2u * kReferenceFrames);
    EXPECT_EQ(heard, without);
}

INSTANTIATE_TEST_SUITE_P(Mp3AndFlac, DecoderCovers, ::testing::Values("gapless.mp3", "lossless.flac"),
                         [](const auto& param) {
                             return std::string(param.param) == "gapless.mp3" ? "Mp3" : "Flac";
                         });

// A second open of a file already read asks storage nothing, not even to open it (its index and
// every other reader included); once the file is rewritten, its new sound is what plays.
TEST(DecoderStorageReads, AFileOpenedAgainReadsNoStorageAndARewrittenOneIsReadAfresh)
{
    ASSERT_FALSE(Folder().empty()) << "the test files could not be made";
    const std::string path = Folder() + "/again.mp3";
    std::filesystem::copy_file(PathOf("gapless.mp3"), path,
                               std::filesystem::copy_options::overwrite_existing);
    // Changed long ago, as the files of a show are.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(path, now - std::chrono::hours(2));
    StorageCalls calls(path);
    const std::vector<std::int16_t> first = Decoded(path);
    EXPECT_FALSE(calls.taken().empty());
    EXPECT_EQ(Decoded(path), first);
    EXPECT_TRUE(calls.taken().empty()) << "the second open went to storage";

    const std::string other = PathOf("untagged.mp3");
    std::filesystem::copy_file(other, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(path, now - std::chrono::hours(1));
    const std::vector<std::int16_t> rewritten = Decoded(path);
    EXPECT_FALSE(calls.taken().empty());
    EXPECT_NE(rewritten, first);
    EXPECT_EQ(rewritten, Decoded(other));
}
