#include "LeadingQuiet.h"

#include <cstdlib>
#include <vector>

std::int64_t LeadingQuietFrames(PcmSource& source, int level, std::chrono::steady_clock::time_point deadline)
{
    constexpr std::int64_t kBlockSamples = 10000;
    const int channels = source.channels();
    const int quarter = level / 4;
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlockSamples));
    std::int64_t samples = 0;
    do {
        // Whole blocks, as a decoder may give fewer frames than asked for: where a block ends
        // bounds the walk back from the attack.
        std::int64_t got = 0;
        while (got < kBlockSamples) {
            const std::int64_t frames = source.read(block.data() + got, (kBlockSamples - got) / channels);
            if (frames <= 0) {
                break;
            }
            got += frames * channels;
        }
        if (got <= 0) {
            break;
        }
        std::int64_t k = 0;
        while (k < got && std::abs(static_cast<int>(block[static_cast<std::size_t>(k)])) <= level) {
            ++k;
        }
        if (k == got) {
            samples += got;
            continue;
        }
        std::int64_t j = k;
        while (j > 0 && std::abs(static_cast<int>(block[static_cast<std::size_t>(j)])) > quarter) {
            --j;
        }
        samples += j;
        break;
    } while (std::chrono::steady_clock::now() < deadline);
    return samples / channels;
}
