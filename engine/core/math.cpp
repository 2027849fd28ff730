/*
 * Vector, rotation, interpolation and colour helpers, all free functions without shared state.
 * Directions pass through Normalized, whose exact zero result is what the rotation builders test
 * to fall back to identity. Degrees are converted to radians at the glm calls, and clamping before
 * acos, asin and integer casts keeps rounding error out of their domains.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace velmora {

namespace {
constexpr float kEpsilon = 1e-5f;
}

Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    // Written as a negated comparison so that a NaN length also ends up as zero.
    if (!(len > kEpsilon)) return Vector3{0, 0, 0};
    return v / len;
}

Vector2 Normalized(Vector2 v) {
    float len = glm::length(v);
    if (!(len > kEpsilon)) return Vector2{0, 0};
    return v / len;
}

float Magnitude(Vector3 v) {
    return glm::length(v);
}
float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}
float Dot(Vector3 a, Vector3 b) {
    return glm::dot(a, b);
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}

float Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 2.5 gives -7.5
    // / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

double RoundHalfEven(double v) {
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5) return r + 1.0;
    if (diff < 0.5) return r;
    // An exact half goes to the even neighbour. For -2.5 the floor is -3, which is odd, so the
    // result is -2.
    return std::fmod(r, 2.0) == 0.0 ? r : r + 1.0;
}

int RoundToInt(float v) {
    return static_cast<int>(RoundHalfEven(static_cast<double>(v)));
}

float FMod(float a, float b) {
    return std::fmod(a, b);
}

float WrapAngle360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-8 rounds to exactly 360 in float, which must
    // become 0 to stay in range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float WrapAngle180(float d) {
    float r = WrapAngle360(d);
    // 190 becomes -170, and -180 comes back as 180.
    return r > 180.0f ? r - 360.0f : r;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = Normalized(axis);
    if (n == Vector3{0, 0, 0}) return kQuaternionIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first, so changing the order here also means changing how
    // EulerAngles reads the matrix.
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Quaternion Euler(Vector3 d) {
    return Euler(d.x, d.y, d.z);
}

Vector3 EulerAngles(Quaternion q) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix (column-major glm: m[col][row]).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // In this rotation order, row 1, column 2 holds -sin(x).
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The other entries read here are scaled by cos(x), which vanishes near 90 degrees and would
    // leave atan2 with only noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-R(2, 0), R(0, 0));
        // Only a combination of yaw and roll is recoverable here: pitch 90, yaw 30, roll 10 reads
        // back as yaw 20, roll 0.
        z = 0.0f;
    }
    return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3{0, 0, 0}) return kQuaternionIdentity;
    Vector3 u = Normalized(up);
    if (u == Vector3{0, 0, 0}) u = {0, 1, 0};
    // Up cross forward gives right in this frame: +y cross +z is +x.
    Vector3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick another up so the result is still a proper rotation.
        Vector3 alt = std::abs(f.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        r = glm::cross(alt, f);
        if (glm::dot(alt, Vector3{0, 0, 1}) > 0.5f) r = -r;  // keep right-ish pointing along +x
    }
    r = glm::normalize(r);
    // Recomputed from forward and right, so the axes are perpendicular even when the given up was
    // tilted.
    Vector3 newUp = glm::cross(f, r);
    glm::mat3 m(r, newUp, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3{0, 0, 0} || b == Vector3{0, 0, 0}) return kQuaternionIdentity;
    float d = glm::dot(a, b);
    if (d > 1.0f - 1e-6f) return kQuaternionIdentity;
    if (d < -1.0f + 1e-6f) {
        // A half turn needs an axis perpendicular to the input. Crossing with x gives one unless
        // the input lies along x, when y is used.
        Vector3 axis = glm::cross(Vector3{1, 0, 0}, a);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vector3{0, 1, 0}, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    Vector3 axis = glm::cross(a, b);
    // Half-angle form: s is twice the cosine of half the angle. For a 90 degree turn d = 0, s =
    // 1.414, and w = 0.707. The opposite-direction case above keeps s from reaching zero in the
    // divisions.
    float s = std::sqrt((1.0f + d) * 2.0f);
    return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}

float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, so the absolute value picks the smaller
    // angle.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}

Matrix4 TRS(Vector3 p, Quaternion r, Vector3 s) {
    Matrix4 m = glm::mat4_cast(r);
    // Scaling the columns applies scale before rotation, and translation comes last.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color32 ToColor32(Color c) {
    // Clamping first keeps HDR values from overflowing the byte. 0.5 gives 127.5, which rounds to
    // 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace velmora
