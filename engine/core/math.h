#pragma once
// Vectors, rotations and scalar helpers in the game's frame: left-handed, +x right, +y up, +z forward.
// Euler angles are degrees applied z, then x, then y (q = Qy * Qx * Qz).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmora {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vector3 kVectorZero{0, 0, 0};
inline const Vector3 kVectorOne{1, 1, 1};
inline const Vector3 kVectorUp{0, 1, 0};
inline const Vector3 kVectorRight{1, 0, 0};
inline const Vector3 kVectorForward{0, 0, 1};
inline const Quaternion kQuaternionIdentity{1, 0, 0, 0};

// A zero or near-zero vector normalises to zero, never NaN: callers rely on "no direction, no effect".
[[nodiscard]] Vector3 Normalized(Vector3 v);
[[nodiscard]] Vector2 Normalized(Vector2 v);
[[nodiscard]] float Magnitude(Vector3 v);
[[nodiscard]] float Distance(Vector3 a, Vector3 b);
[[nodiscard]] float Dot(Vector3 a, Vector3 b);
[[nodiscard]] Vector3 Cross(Vector3 a, Vector3 b);
// Unsigned angle in degrees, 0..180.
[[nodiscard]] float Angle(Vector3 a, Vector3 b);

[[nodiscard]] float Clamp(float v, float lo, float hi);
[[nodiscard]] float Clamp01(float v);
[[nodiscard]] int Clamp(int v, int lo, int hi);
// Lerps clamp t to [0, 1].
[[nodiscard]] float Lerp(float a, float b, float t);
[[nodiscard]] Vector3 Lerp(Vector3 a, Vector3 b, float t);
[[nodiscard]] Vector2 Lerp(Vector2 a, Vector2 b, float t);
[[nodiscard]] float LerpUnclamped(float a, float b, float t);
[[nodiscard]] Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
[[nodiscard]] float InverseLerp(float a, float b, float v);
// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, 2164.5 -> 2164).
[[nodiscard]] int RoundToInt(float v);
[[nodiscard]] double RoundHalfEven(double v);
// Float modulo keeping the sign of the dividend.
[[nodiscard]] float FMod(float a, float b);
// Wraps an angle in degrees into [0, 360).
[[nodiscard]] float WrapAngle360(float degrees);
// Wraps an angle in degrees into [-180, 180].
[[nodiscard]] float WrapAngle180(float degrees);

// Rotation from Euler degrees (z, then x, then y about the parent's fixed axes).
[[nodiscard]] Quaternion Euler(float x, float y, float z);
[[nodiscard]] Quaternion Euler(Vector3 degrees);
// Euler degrees of a rotation, each in [0, 360); x is decomposed in [-90, 90] before wrapping,
// so a pitch of -10 reads 350, never (190, 180, 180).
[[nodiscard]] Vector3 EulerAngles(Quaternion q);
[[nodiscard]] Quaternion AngleAxis(float degrees, Vector3 axis);
// The rotation whose +z is forward and whose +y is as close to up as possible. A zero forward gives
// identity; a forward parallel to up falls back to another up axis.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3{0, 1, 0});
// Shortest-arc rotation turning from onto to. Parallel inputs give identity, antiparallel ones a half
// turn about a perpendicular axis, and a zero input identity.
[[nodiscard]] Quaternion FromToRotation(Vector3 from, Vector3 to);
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);
[[nodiscard]] Quaternion Inverse(Quaternion q);
[[nodiscard]] float AngleBetween(Quaternion a, Quaternion b);  // degrees
[[nodiscard]] Vector3 Rotate(Quaternion q, Vector3 v);
[[nodiscard]] Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

// Float RGBA colour, components 0..1 (may leave that range when authored as HDR).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};
// 8-bit RGBA colour.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32&) const = default;
};
[[nodiscard]] Color ToColor(Color32 c);
[[nodiscard]] Color32 ToColor32(Color c);
[[nodiscard]] Color Lerp(Color a, Color b, float t);

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    [[nodiscard]] float width() const { return xMax - xMin; }
    [[nodiscard]] float height() const { return yMax - yMin; }
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax;
    }
};

// Axis-aligned box that starts as a point and grows.
struct Bounds {
    Vector3 min{0}, max{0};
    Bounds() = default;
    explicit Bounds(Vector3 point) : min(point), max(point) {}
    void Encapsulate(Vector3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    [[nodiscard]] Vector3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 size() const { return max - min; }
};

}  // namespace velmora
