/*
 * Records two blocks of a mixer's output to a WAV file and compares the file with the rendered
 * buffers. A source plays a generated tone, Publish hands its commands to the audio side, and each
 * Render both fills the test's block and feeds the attached recorder. The file is read back
 * between blocks while the recorder still has it open.
 */
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// The process id in the folder name keeps test processes running at the same time apart.
std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() / ("lanefire-recorder-" + std::to_string(::getpid())) /
           name;
}

// What the mixer renders reaches the file sample for sample, and the file reads back whole
// after every block, before it is closed.
TEST(AudioRecorder, WritesWhatTheMixerRendersAndStaysReadable) {
    const std::filesystem::path path = Scratch("nested/out.wav");
    // Going up two levels from nested/out.wav gives the folder of this process. It is removed so
    // that Open has to create both levels.
    std::filesystem::remove_all(path.parent_path().parent_path());
    World world;
    AudioMixer& mixer = world.Service<AudioMixer>();
    PcmData tone;
    tone.channels = 1;
    for (int i = 0; i < 1200; ++i) {
        tone.samples.push_back(0.25f * float(i % 48) / 48.0f);
    }
    auto& source = world.CreateObject("Source").AddComponent<AudioSource>();
    source.SetClip(AudioClip::FromPcm("tone", std::move(tone)));
    source.Play();
    mixer.Publish();

    AudioRecorder recorder;
    ASSERT_EQ(recorder.Open(path.string()), "") << "missing folders are made";
    mixer.SetRecorder(&recorder);
    std::vector<float> rendered;
    std::vector<float> block(800 * 2);
    for (int b = 0; b < 2; ++b) {
        mixer.Render(block.data(), 800);
        rendered.insert(rendered.end(), block.begin(), block.end());
        PcmData read;
        ASSERT_EQ(ReadWav(path.string(), read), "") << "after block " << b;
        EXPECT_EQ(read.Frames(), 800 * (b + 1));
    }
    mixer.SetRecorder(nullptr);
    // If detaching had no effect, this block would make the file 2400 frames long and the
    // comparison with rendered would fail.
    mixer.Render(block.data(), 800); // not recorded
    recorder.Close();
    PcmData read;
    ASSERT_EQ(ReadWav(path.string(), read), "");
    ASSERT_EQ(read.channels, 2);
    EXPECT_EQ(read.samples, rendered);
    // The tone's first frame is 0, so the check takes index 2, the left sample of the second
    // frame.
    EXPECT_NE(read.samples[2], 0.0f) << "the tone is in it";
    // Puts a regular file where Open would need a folder.
    std::ofstream(Scratch("file")) << "not a folder";
    EXPECT_NE(recorder.Open((Scratch("file") / "x.wav").string()).find("x.wav"), std::string::npos)
        << "a path that cannot be written is named in the error";
    std::filesystem::remove_all(path.parent_path().parent_path());
}

} // namespace
} // namespace engine
