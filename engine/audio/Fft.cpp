/*
 * Computes the transform in place in two passes: the first puts the input in bit-reversed order,
 * the second merges blocks of 2, 4, 8 and so on up to the full length. The merging relies on that
 * order.
 */
#include "engine/audio/Fft.h"

#include "engine/base/Assert.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

void Fft(std::span<std::complex<float>> data) {
    const std::size_t n = data.size();
    ENGINE_ASSERT((n & (n - 1)) == 0, "Fft needs a power-of-two length; pad or cut the input");
    // j steps through the bit-reversed indices, for n = 8: 4, 2, 6, 1, 5, 3, 7. Testing i < j
    // swaps each pair once; a second swap would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        // Twiddles in double: at 4096 points float recurrences drift visibly into the noise floor.
        const double angle = -2.0 * std::numbers::pi / double(len);
        for (std::size_t k = 0; k < len / 2; ++k) {
            const std::complex<float> w(float(std::cos(angle * double(k))),
                                        float(std::sin(angle * double(k))));
            for (std::size_t start = 0; start < n; start += len) {
                const std::complex<float> even = data[start + k];
                const std::complex<float> odd = data[start + k + len / 2] * w;
                data[start + k] = even + odd;
                data[start + k + len / 2] = even - odd;
            }
        }
    }
}

} // namespace engine
