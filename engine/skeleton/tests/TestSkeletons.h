#pragma once

// Small skeleton documents shared by the skeleton tests.

#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::testdata {

// root → body (10 up) → arm (5 right, turned 90°). "wave" turns the arm 0→90 over 1 s; "slide"
// moves the body 0→10 in x over 2 s; "flash" turns the body slot red; "talk" switches the
// mouth at 0.5 s. Skin "outfit1" replaces the torso with a blue one.
inline const char* RigJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 10},
    {"name": "arm", "parent": "body", "x": 5, "rotation": 90, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso"},
    {"name": "mouth", "bone": "body", "attachment": "closed"},
    {"name": "arm", "bone": "arm", "color": "#ffffff80", "attachment": "hand"}
  ],
  "skins": {
    "default": {
      "body": {"torso": {"type": "rect", "width": 10, "height": 20, "radius": 3, "fill": "#ff0000",
                          "outline": "#000000", "outlineWidth": 1}},
      "mouth": {"closed": {"type": "line", "points": [-2, 0, 2, 0], "width": 1},
                "open": {"type": "ellipse", "rx": 2, "ry": 1, "segments": 12}},
      "arm": {"hand": {"type": "circle", "cx": 10, "r": 2, "gradient": {"top": "#ffffff", "bottom": "#000000"}}}
    },
    "outfit1": {
      "body": {"torso": {"type": "polygon", "points": [-5, -10, 5, -10, 5, 10, -5, 10], "fill": "#0000ff", "smooth": 1}}
    }
  },
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "slide": {"bones": {"body": {"translate": [{"time": 0}, {"time": 2, "x": 10}]}}},
    "flash": {"duration": 0.5, "slots": {"body": {"color": [{"time": 0, "color": "#ff0000"}]}}},
    "talk": {"slots": {"mouth": {"attachment": [{"time": 0.5, "name": "open"}]}}, "duration": 1}
  }
})";

inline std::shared_ptr<const SkeletonData> LoadRig() {
    SkeletonLoadResult r = LoadSkeletonData(RigJson, "rig.json");
    EXPECT_TRUE(r) << r.error;
    return r.data;
}

} // namespace engine::testdata
