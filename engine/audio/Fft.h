#pragma once

#include <complex>
#include <span>

namespace engine {

/// In-place forward radix-2 FFT (decimation in time). `data.size()` must be a power of two.
/// X[k] = sum_n x[n] e^(-2 pi i k n / N), unscaled.
void Fft(std::span<std::complex<float>> data);

} // namespace engine
