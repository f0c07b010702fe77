/*
 * Tests which addresses the desktop opener accepts, and that an accepted one reaches xdg-open as a
 * single untouched argument. Most cases inject a launcher that records the argument lists instead
 * of starting a process. The last two use the default launcher with PATH pointed at a temporary
 * folder, so that the xdg-open found there is a script written by the test, or none at all.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "TempDir.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

using engine::DesktopUrlOpener;
using engine::LogCapture;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;

namespace {

struct RecordingLauncher {
    std::vector<std::vector<std::string>> launched;
    bool succeeds = true;
    DesktopUrlOpener::Launcher Get() {
        // The returned function keeps a pointer to this object, so the recorder must outlive the
        // opener, and a later change to succeeds affects launches already wired up.
        return [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return succeeds;
        };
    }
};

TEST(DesktopUrlOpener, AcceptedAddressesLaunchXdgOpenWithTheAddressAsOneArgument) {
    const char* accepted[] = {"http://example.com", "https://example.com/path?q=1&r=2#part",
                              "HTTPS://Example.COM", "HtTp://a", "https://a/$(touch${IFS}x);`id`|'\"<>"};
    RecordingLauncher launcher;
    DesktopUrlOpener opener(launcher.Get());
    for (const char* url : accepted) {
        EXPECT_EQ(DesktopUrlOpener::RefusalReason(url), "") << url;
        EXPECT_TRUE(opener.Open(url)) << url;
        // Stops the test here if nothing was recorded, since calling back() on an empty vector is
        // undefined.
        ASSERT_FALSE(launcher.launched.empty());
        EXPECT_EQ(launcher.launched.back(), (std::vector<std::string>{"xdg-open", url}));
    }
    EXPECT_EQ(launcher.launched.size(), std::size(accepted));

    launcher.succeeds = false;
    EXPECT_FALSE(opener.Open("https://example.com")) << "a launch that fails is reported";
}

TEST(DesktopUrlOpener, RefusedAddressesSayWhyAndLaunchNothing) {
    // The explicit length 11 counts the 8 characters of the scheme part plus a, the NUL and b;
    // without it the string would end at the NUL and look like a valid address.
    const std::string refused[] = {"file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "https://x y",
                                   "-foo",
                                   "",
                                   "https://",
                                   "http:///etc/passwd",
                                   "https://a\nb",
                                   "https://a\tb",
                                   "https://a\x7f",
                                   std::string("https://a\0b", 11),
                                   "https://caf\xc3\xa9.example",
                                   "ftp://example.com",
                                   "httpx://example.com",
                                   "http:/example.com",
                                   " https://example.com",
                                   "https://" + std::string(9000, 'a')};
    RecordingLauncher launcher;
    DesktopUrlOpener opener(launcher.Get());
    for (const auto& url : refused) {
        // Cuts the trace to 40 characters, because the last address is over 9000 long.
        SCOPED_TRACE(url.substr(0, 40));
        EXPECT_NE(DesktopUrlOpener::RefusalReason(url), "");
        // A new capture for each address lets the count of exactly one line apply to that address
        // alone.
        LogCapture log;
        EXPECT_FALSE(opener.Open(url));
        EXPECT_TRUE(log.Contains("refused"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << "the address cannot forge log lines";
    }
    EXPECT_TRUE(launcher.launched.empty());
}

// Points PATH at one folder for the test's lifetime.
class ScopedPath {
public:
    // The old value is copied in the initialiser, before setenv in the body can invalidate the
    // pointer getenv returned.
    explicit ScopedPath(const std::string& path) : previous(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", previous.c_str(), 1); }

private:
    std::string previous;
};

TEST(DesktopUrlOpener, SpawnsWithoutAShell) {
    TempDir bin;
    auto out = bin.Path() / "argument";
    auto script = bin.Path() / "xdg-open";
    // The script writes its argument count and first argument to a .part file and then renames it,
    // so the waiting test can't see a half-written result.
    WriteFile(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.part\" && mv \"$0.part\" \"" +
                          out.string() + "\"\n");
    ::chmod(script.c_str(), 0755);
    // A shell would run the embedded touch and create the pwned file. ${IFS} stands for the space
    // the command needs, because a literal space would get the address refused.
    const std::string url = "https://a/$(touch${IFS}" + (bin.Path() / "pwned").string() + ");`id`";
    {
        // The test's folder comes first so that its xdg-open wins over an installed one; the
        // system folders are still needed for the script's mv.
        ScopedPath path(bin.Path().string() + ":/usr/bin:/bin");
        DesktopUrlOpener opener;
        ASSERT_TRUE(opener.Open(url));
        // Open doesn't guarantee that the script has finished, so this polls for up to 500 waits
        // of 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(ReadFile(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(bin.Path() / "pwned"));
}

TEST(DesktopUrlOpener, MissingXdgOpenIsReported) {
    TempDir empty;
    ScopedPath path(empty.Path().string());
    DesktopUrlOpener opener;
    LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("xdg-open"));
}

} // namespace
