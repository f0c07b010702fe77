/*
 * Checks the Fourier transform against a directly computed one, then the mixer's spectrum against
 * sines of known pitch. In the second test a stereo clip carries a tone on one channel, the mixer
 * renders 800 frames of it, and GetSpectrumData analyses what was rendered. It must therefore be
 * called after Render.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

TEST(Fft, MatchesTheDirectTransform) {
    const int n = 64;
    std::vector<std::complex<float>> x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = {std::sin(float(i) * 0.7f) + 0.3f * float(i % 5), 0.0f};
    }
    // Fft works in place, so it gets a copy and x stays as input for the direct sum.
    std::vector<std::complex<float>> fast = x;
    Fft(fast);
    for (int k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        for (int i = 0; i < n; ++i) {
            // The plain definition, summed in double so that its own rounding stays far below the
            // tolerance. It also fixes the conventions Fft must keep: a negative exponent and no
            // division by n.
            sum += std::complex<double>(x[i]) * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
        }
        ASSERT_NEAR(fast[k].real(), sum.real(), 1e-3) << "bin " << k;
        ASSERT_NEAR(fast[k].imag(), sum.imag(), 1e-3) << "bin " << k;
    }
}

TEST(Spectrum, PureSinePeaksInItsBinOnItsChannel) {
    // Bin k of 128 is centred on k * 187.5 Hz.
    const struct {
        int bin;
        int channel;
    } cases[] = {{4, 0}, {10, 1}, {40, 0}, {100, 1}};
    for (const auto& c : cases) {
        World world;
        AudioMixer& mixer = world.Service<AudioMixer>();
        // 128 bins cover 0 to 24000 Hz, 187.5 Hz each, so bin 4 is a tone of 750 Hz. A tone
        // centred on a bin does not split its peak between two neighbours.
        const float hz = float(c.bin) * 187.5f;
        PcmData pcm;
        pcm.channels = 2;
        for (int i = 0; i < 4800; ++i) {
            const float s =
                0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / AudioSampleRate);
            pcm.samples.push_back(c.channel == 0 ? s : 0.0f);
            pcm.samples.push_back(c.channel == 1 ? s : 0.0f);
        }
        AudioSource& source = world.CreateObject("Tone").AddComponent<AudioSource>();
        source.SetClip(AudioClip::FromPcm("tone", std::move(pcm)));
        source.Play();
        mixer.Publish();
        std::vector<float> out(800 * 2);
        mixer.Render(out.data(), 800);

        std::vector<float> bins(128);
        mixer.GetSpectrumData(bins, c.channel);
        const auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
        EXPECT_EQ(peak, c.bin) << hz << " Hz";
        EXPECT_NEAR(bins[std::size_t(c.bin)], 0.25f, 0.01f) << "amplitude 0.5 reads half of it";
        // The highest tested bin is 100, so the index reaches 108 at most and stays within the 128
        // bins.
        EXPECT_LT(bins[std::size_t(c.bin + 8)], 1e-3f) << "the window keeps the peak narrow";
        mixer.GetSpectrumData(bins, 1 - c.channel);
        EXPECT_LT(*std::max_element(bins.begin(), bins.end()), 1e-6f) << "the other channel is silent";
    }
}
