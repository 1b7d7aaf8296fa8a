// The nose shapes a job may ask for with its `shape = NAME [VALUE]` line:
// their names as the job file writes them, their words for the machinist,
// and the one value some of them take with its limits. The tangent ogive is
// what a job without the line turns.
//
// The radius of each shape is machining/ogive_profile's; the line is read
// by job/shape_line.h.
#pragma once

#include <cstdint>

enum class NoseShape : uint8_t {
  kTangent,
  kSecant,  // value: the ogive's radius rho
  kConical,
  kElliptical,
  kParabolic,  // value: K, 0 to 1
  kPower,      // value: n, above 0, at most 1
  kHaack,      // value: C, 0 to 2/3
  kVonKarman,  // haack 0
  kLvHaack,    // haack 1/3
};

struct NoseShapeInfo {
  NoseShape shape;
  const char* name;        // as the job file writes it, in lower case
  const char* words;       // what the report's readers call it ("secant ogive")
  const char* value_name;  // the value's name in messages ("rho"), null when it takes none
  const char* value_sign;  // the value's sign on the sheet ("ρ"), null when it takes none
  const char* limits;      // what the value may be, in words; null when it takes none
};

inline constexpr int kNoseShapeCount = 9;
inline constexpr NoseShapeInfo kNoseShapes[kNoseShapeCount] = {
    {NoseShape::kTangent, "tangent", "tangent ogive", nullptr, nullptr, nullptr},
    {NoseShape::kSecant, "secant", "secant ogive", "rho", "ρ", "at least half the distance from the tip to the base"},
    {NoseShape::kConical, "conical", "cone", nullptr, nullptr, nullptr},
    {NoseShape::kElliptical, "elliptical", "ellipse", nullptr, nullptr, nullptr},
    {NoseShape::kParabolic, "parabolic", "parabola", "K", "K", "from 0 to 1"},
    {NoseShape::kPower, "power", "power series", "n", "n", "above 0 and at most 1"},
    {NoseShape::kHaack, "haack", "Haack series", "C", "C", "from 0 to 2/3"},
    {NoseShape::kVonKarman, "vonkarman", "von Kármán", nullptr, nullptr, nullptr},
    {NoseShape::kLvHaack, "lvhaack", "LV-Haack", nullptr, nullptr, nullptr},
};

inline const NoseShapeInfo& nose_shape_info(NoseShape shape) { return kNoseShapes[static_cast<int>(shape)]; }

// The Haack series' C of the two named members.
inline constexpr float kLvHaackC = 1.0f / 3;
