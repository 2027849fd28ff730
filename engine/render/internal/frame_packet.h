#pragma once
// A finished frame as the backends receive it: the submitted items and the order to draw them in.
#include <cstdint>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/material.h"

namespace velmora {

enum class QueuedKind : std::uint8_t { Mesh, Line, Particles };

struct QueuedItem {
    QueuedKind kind = QueuedKind::Mesh;
    RenderQueue queue = RenderQueue::Opaque;
    std::uint32_t index = 0;  // into the packet's list of that kind
    int sortOrder = 0;
    float depth = 0.0f;  // view depth of the item's centre
};

struct OverlayItem {
    bool isText = false;
    std::uint32_t index = 0;
};

struct FramePacket {
    FrameDesc desc;
    std::vector<DrawItem> meshes;
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
    std::vector<ScreenQuad> quads;
    std::vector<TextItem> texts;
    // Opaque items first, then transparent, then additive, each sorted; the sky goes before the
    // first non-opaque item.
    std::vector<QueuedItem> order;
    std::vector<OverlayItem> overlay;

    void Clear() {
        meshes.clear();
        lines.clear();
        particles.clear();
        quads.clear();
        texts.clear();
        order.clear();
        overlay.clear();
    }
};

}  // namespace velmora
