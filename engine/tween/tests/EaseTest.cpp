/*
 * Checks each listed easing curve against a formula written separately in double precision, then
 * pins down the properties that tweens depend on. The Curve table feeds one parameterised test,
 * which sweeps the inside of the range with a tolerance and compares both ends exactly. The plain
 * tests cover the optional third argument of EvaluateEase: the overshoot for the Back curves and
 * the number of flashes for Flash. No state is shared beyond the constant table.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

using namespace engine;

namespace {

constexpr double Pi = std::numbers::pi;

// Textbook forms, written independently of the library's (often in another algebraic shape).
double BounceOut(double t) {
    // Since 7.5625 is 2.75 squared, the four parabolas all meet at height 1: at t = 1/2.75 the
    // first gives 1, and the second gives 7.5625 * (0.5/2.75)² + 0.75 = 0.25 + 0.75 = 1. Changing
    // one shift or offset alone makes the curve jump.
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double ElasticOut(double t) {
    return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * (2 * Pi / 3)) + 1;
}
// With u = t - 1 this is 1 + (s + 1)u³ + su², so t = 0 gives 1 - (s + 1) + s = 0 for whatever s,
// and s = 0 leaves the plain cubic.
double BackOut(double t, double s) {
    return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
}

struct Curve {
    std::string name;
    Ease ease;
    std::function<double(double)> closedForm;
};

const Curve curves[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"InSine", Ease::InSine, [](double t) { return 1 - std::cos(t * Pi / 2); }},
    {"OutSine", Ease::OutSine, [](double t) { return std::sin(t * Pi / 2); }},
    {"InOutSine", Ease::InOutSine, [](double t) { return 0.5 * (1 - std::cos(Pi * t)); }},
    {"InQuad", Ease::InQuad, [](double t) { return t * t; }},
    {"OutQuad", Ease::OutQuad, [](double t) { return t * (2 - t); }},
    {"InOutQuad", Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
    {"InCubic", Ease::InCubic, [](double t) { return t * t * t; }},
    {"OutCubic", Ease::OutCubic, [](double t) { return std::pow(t - 1, 3) + 1; }},
    {"InOutCubic", Ease::InOutCubic,
     [](double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }},
    {"InBack", Ease::InBack, [](double t) { return 1 - BackOut(1 - t, 1.70158); }},
    {"OutBack", Ease::OutBack, [](double t) { return BackOut(t, 1.70158); }},
    {"InOutBack", Ease::InOutBack,
     [](double t) {
         // The overshoot is enlarged for the two-sided form, to about 2.595, because each half is
         // squeezed into half the time and half the height.
         const double k = 1.70158 * 1.525;
         return t < 0.5 ? (std::pow(2 * t, 2) * ((k + 1) * 2 * t - k)) / 2
                        : (std::pow(2 * t - 2, 2) * ((k + 1) * (t * 2 - 2) + k) + 2) / 2;
     }},
    {"InBounce", Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
    {"OutBounce", Ease::OutBounce, BounceOut},
    {"InOutBounce", Ease::InOutBounce,
     [](double t) { return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
    {"InElastic", Ease::InElastic, [](double t) { return 1 - ElasticOut(1 - t); }},
    {"OutElastic", Ease::OutElastic, ElasticOut},
};

class EaseCurve : public testing::TestWithParam<Curve> {};

TEST_P(EaseCurve, MatchesClosedFormOverSweepAndEndsExactly) {
    const Curve& c = GetParam();
    // Runs from 0.005 to 0.995 and leaves out both ends, which have to match exactly and not just
    // within the tolerance.
    for (int i = 1; i < 200; ++i) {
        const double t = i / 200.0;
        EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.closedForm(t), 2e-5) << "t = " << t;
    }
    // Exact ends are what let tweens land bit for bit on their end and start values.
    EXPECT_EQ(EvaluateEase(c.ease, 0), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1), 1.0f);
    // Input outside 0 to 1 is clamped, so a frame that overruns the end still gives the end value,
    // even on curves that overshoot in between.
    EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(All, EaseCurve, testing::ValuesIn(curves),
                         [](const testing::TestParamInfo<Curve>& info) { return info.param.name; });

TEST(Ease, BackWithZeroOvershootIsCubic) {
    for (int i = 0; i <= 100; ++i) {
        const float t = i / 100.0f;
        EXPECT_NEAR(EvaluateEase(Ease::OutBack, t, 0), EvaluateEase(Ease::OutCubic, t), 1e-6f);
        EXPECT_NEAR(EvaluateEase(Ease::InBack, t, 0), EvaluateEase(Ease::InCubic, t), 1e-6f);
    }
}

TEST(Ease, OutBackOvershootsByTheTextbookPeak) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.0998, 1e-3); // the well-known 10 % overshoot of s = 1.70158
}

// Flash with n flashes: at t_k = (k + ½)/(n − ½) the value is the end value, between two
// visits it falls back toward the start, and the last visit is t = 1.
TEST(Ease, FlashVisitsTheEndValueOncePerFlashAndEndsThere) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("flashes " + std::to_string(n));
        EXPECT_EQ(EvaluateEase(Ease::Flash, 1, static_cast<float>(n)), 1.0f);
        for (int k = 0; k < n; ++k) {
            // With n = 2 the visits fall at 0.5/1.5 = 1/3 and 1.5/1.5 = 1. The single dip between
            // them is at 1/1.5 = 2/3, where the value falls back to 2/3, so later dips are
            // shallower.
            const float visit = (k + 0.5f) / (n - 0.5f);
            EXPECT_NEAR(EvaluateEase(Ease::Flash, visit, static_cast<float>(n)), 1, 1e-5f);
            if (k + 1 < n) {
                const float between = (k + 1) / (n - 0.5f); // cos² peaks here: the deepest fall
                EXPECT_NEAR(EvaluateEase(Ease::Flash, between, static_cast<float>(n)), between, 1e-5f);
            }
        }
        for (int i = 0; i <= 100; ++i) {
            const float v = EvaluateEase(Ease::Flash, i / 100.0f, static_cast<float>(n));
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f + 1e-6f);
        }
    }
    // The default is one flash: a single rise that never falls back.
    float previous = 0;
    for (int i = 0; i <= 100; ++i) {
        const float v = EvaluateEase(Ease::Flash, i / 100.0f);
        EXPECT_EQ(v, EvaluateEase(Ease::Flash, i / 100.0f, 1));
        EXPECT_GE(v, previous);
        previous = v;
    }
}

} // namespace
