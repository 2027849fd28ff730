// Mesh generators. Every generator builds rings of vertices and stitches neighbouring rings with
// quads whose winding makes cross(b - a, c - a) point along the outward normal.
#include <algorithm>
#include <cmath>

#include "engine/render/mesh_data.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Adds the two triangles of the quad a-b-c-d, given in the order that makes the face point the way
// cross(b - a, d - a) does.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Direction on the unit circle in the xz plane at longitude u (0..1), matching the sphere mapping:
// u = 0.5 faces +z, u = 0 and 1 face -z.
glm::vec2 Longitude(float u) {
    const float phi = (u - 0.5f) * 2.0f * kPi;
    return {std::sin(phi), std::cos(phi)};
}

// A surface of revolution about y: profile points (radius, y) with their 2D normals (nr, ny), from
// top to bottom. Texture v follows the profile index.
void AddRevolution(MeshData& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
                   int segments, float v0, float v1) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const float v = rows > 1 ? v0 + (v1 - v0) * static_cast<float>(r) / static_cast<float>(rows - 1) : v0;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec2 dir = Longitude(u);
            // sin(pi) is not quite 0 in floats: snap pole rings shut so their slivers are dropped below
            // instead of surviving with a flipped winding.
            const float radius = std::abs(profile[r].x) < 1e-5f ? 0.0f : profile[r].x;
            const glm::vec3 p{dir.x * radius, profile[r].y, dir.y * radius};
            glm::vec3 n{dir.x * normals[r].x, normals[r].y, dir.y * normals[r].x};
            const float len = glm::length(n);
            n = len > 0 ? n / len : glm::vec3(0, 1, 0);
            AddVertex(m, p, n, {u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + r * stride + s;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + stride + 1;
            const std::uint32_t d = a + stride;
            // Rows run top to bottom, u runs towards +x from -z: a (top-left), d (below), c, b.
            AddQuad(m, a, d, c, b);
        }
    }
    // Rings of zero radius (poles, apex) give degenerate triangles; drop them.
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        if (glm::length(glm::cross(b - a, c - a)) > 1e-12f)
            kept.insert(kept.end(), &m.indices[i], &m.indices[i] + 3);
    }
    m.indices.swap(kept);
}

// A flat disc cap at height y facing up (+1) or down (-1).
void AddCap(MeshData& m, float radius, float y, float facing, int segments) {
    const std::uint32_t centre = AddVertex(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const glm::vec2 dir = Longitude(static_cast<float>(s) / static_cast<float>(segments));
        AddVertex(m, {dir.x * radius, y, dir.y * radius}, {0, facing, 0},
                  {0.5f + 0.5f * dir.x, 0.5f - 0.5f * dir.y});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = first + s;
        const std::uint32_t b = a + 1;
        if (facing > 0)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

}  // namespace

std::string MeshData::Validate() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return "normal count does not match position count";
    if (!uvs.empty() && uvs.size() != n) return "uv count does not match position count";
    if (!colors.empty() && colors.size() != n) return "colour count does not match position count";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (const std::uint32_t i : indices)
        if (i >= n)
            return "index " + std::to_string(i) + " is out of range (" + std::to_string(n) + " vertices)";
    return {};
}

namespace primitives {

MeshData Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    longitudeSegments = std::max(3, longitudeSegments);
    latitudeSegments = std::max(2, latitudeSegments);
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= latitudeSegments; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(latitudeSegments);
        const glm::vec2 n{std::sin(theta), std::cos(theta)};
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    MeshData m;
    AddRevolution(m, profile, normals, longitudeSegments, 0.0f, 1.0f);
    return m;
}

MeshData Box(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face: outward normal, and two in-plane axes (right, up) as seen from outside.
    struct Face {
        glm::vec3 n, right, up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * h;
        const glm::vec3 r = f.right * h;
        const glm::vec3 u = f.up * h;
        const std::uint32_t a = AddVertex(m, c - r + u, f.n, {0, 0});
        const std::uint32_t b = AddVertex(m, c + r + u, f.n, {1, 0});
        const std::uint32_t cc = AddVertex(m, c + r - u, f.n, {1, 1});
        const std::uint32_t d = AddVertex(m, c - r - u, f.n, {0, 1});
        // Seen from outside (left-handed) top-left -> top-right -> bottom-right is clockwise.
        AddQuad(m, a, b, cc, d);
    }
    return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(1, capRings);
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        const glm::vec2 n{std::sin(theta), std::cos(theta)};
        profile.push_back({n.x * radius, half + n.y * radius});
        normals.push_back(n);
    }
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        const glm::vec2 n{std::sin(theta), std::cos(theta)};
        profile.push_back({n.x * radius, -half + n.y * radius});
        normals.push_back(n);
    }
    MeshData m;
    AddRevolution(m, profile, normals, segments, 0.0f, 1.0f);
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    MeshData m;
    AddRevolution(m, {{radius, h}, {radius, -h}}, {{1, 0}, {1, 0}}, segments, 0.0f, 1.0f);
    AddCap(m, radius, h, 1.0f, segments);
    AddCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // The side's normal leans up by the slope; the apex row repeats it so shading stays smooth.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    MeshData m;
    AddRevolution(m, {{0.0f, h}, {radius, -h}}, {n, n}, segments, 0.0f, 1.0f);
    AddCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    std::vector<glm::vec2> profile, normals;
    // The tube's cross-section, from the top going outward and round.
    for (int r = 0; r <= minorSegments; ++r) {
        const float a = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(minorSegments);
        const glm::vec2 n{std::sin(a), std::cos(a)};
        profile.push_back({majorRadius + n.x * minorRadius, n.y * minorRadius});
        normals.push_back(n);
    }
    MeshData m;
    AddRevolution(m, profile, normals, majorSegments, 0.0f, 1.0f);
    return m;
}

MeshData Quad(glm::vec2 size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n{0, 0, -1};
    const std::uint32_t a = AddVertex(m, {-h.x, h.y, 0}, n, {0, 0});
    const std::uint32_t b = AddVertex(m, {h.x, h.y, 0}, n, {1, 0});
    const std::uint32_t c = AddVertex(m, {h.x, -h.y, 0}, n, {1, 1});
    const std::uint32_t d = AddVertex(m, {-h.x, -h.y, 0}, n, {0, 1});
    AddQuad(m, a, b, c, d);
    return m;
}

}  // namespace primitives
}  // namespace velmora
