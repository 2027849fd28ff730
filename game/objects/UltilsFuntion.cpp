/*
 * Turns text into vectors, measures models and the screen, and converts between textures, sprites
 * and render targets. Pixel work meets in one form, an Image of four bytes per pixel with its top
 * row first: ReadPixels copies a texture into it and MakeTexture wraps a finished one as a new
 * texture, so source textures stay unchanged. Parsing and pixel reading report failure through a
 * Result that carries the message. No state is kept between calls.
 */
#include "game/objects/UltilsFuntion.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/paint/paintable_texture.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"

namespace velmora {

std::string UltilsFuntion::LoadTextFile(Resources& resources, const std::string& path) {
    return resources.LoadText(path).value_or("");
}

std::vector<std::string_view> UltilsFuntion::Split(std::string_view text, char separator) {
    // The pieces are views into text, so that text must outlive them. There is one more piece than
    // there are separators: "a,,b" gives "a", "" and "b", and empty text gives one empty piece.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool UltilsFuntion::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal with three iterators would read past the end of
    // a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a signed char
               // holds for bytes above 127; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int UltilsFuntion::RandomIndex(Random& random, int count) {
    // Callers use the result directly as an index into count items, so the draw has to stay below
    // count, and count must be above zero.
    return random.Range(0, count);
}

Result<Vector3> UltilsFuntion::ParseVector3(std::string_view text) {
    // The length test comes first: front() and back() are undefined on an empty view, and size() -
    // 2 below would wrap. The two ends are checked separately, so "(1,2,3]" is accepted too.
    const bool bracketed = text.size() >= 2 && (text.front() == '(' || text.front() == '[') &&
                           (text.back() == ')' || text.back() == ']');
    if (!bracketed)
        return Result<Vector3>::Fail(std::string(1, '"').append(text).append("\" is not a bracketed vector"));
    auto parts = Split(text.substr(1, text.size() - 2), ',');
    if (parts.size() != 3)
        return Result<Vector3>::Fail(
            std::string(1, '"').append(text).append("\" does not hold three numbers"));
    Vector3 v;
    try {
        for (int i = 0; i < 3; ++i) FieldTraits<float>::FromText(v[i], parts[static_cast<std::size_t>(i)]);
    } catch (const ConversionError& e) {
        // Number conversion reports bad text by throwing; it is turned into a failed Result here
        // so callers have one way to check.
        return Result<Vector3>::Fail(e.what());
    }
    return v;
}

Result<std::vector<Vector3>> UltilsFuntion::ParseArrayVector3(std::string_view text, char separator) {
    std::vector<Vector3> out;
    // Split would give one empty piece, which ParseVector3 refuses, so empty text is answered here
    // with an empty list.
    if (text.empty()) return out;
    // With ';' the text "(1,2,3);(4,5,6)" gives two vectors. A comma as separator would cut inside
    // the brackets and fail. The first bad piece fails the whole list.
    for (std::string_view piece : Split(text, separator)) {
        auto v = ParseVector3(piece);
        if (!v.Ok()) return v.Error();
        out.push_back(v.Value());
    }
    return out;
}

bool UltilsFuntion::IsOutScreen(const Input& input, const Screen& screen) {
    Vector2 p = input.PointerPosition();
    // On a screen 100 wide, x counts as inside only between 0 and 99, both ends excluded.
    return p.x <= 0 || p.y <= 0 || p.x >= static_cast<float>(screen.width - 1) ||
           p.y >= static_cast<float>(screen.height - 1);
}

namespace {

// Works depth first, adding to the same box. A child that is switched off is skipped with its
// whole subtree; the starting object's own active flag is not looked at.
void GrowOver(GameObject& object, Bounds& box) {
    std::vector<MeshRenderer*> renderers;
    object.GetComponents(renderers);
    for (MeshRenderer* r : renderers) {
        auto mesh = r->ResolvedMesh();
        if (!r->enabled() || !mesh || mesh->data.positions.empty()) continue;
        // Starting from a real vertex, not from zero, keeps the mesh's local origin out of the box
        // when the mesh lies away from it.
        Vector3 lo = mesh->data.positions[0], hi = lo;
        for (const auto& p : mesh->data.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The world box of the mesh's local box: its eight corners, transformed.
        const Matrix4 world = object.transform().localToWorldMatrix();
        // The low three bits of i pick the high or low side per axis: i = 5 gives (hi.x, lo.y,
        // hi.z). Rotation can make any corner the outermost, so transforming lo and hi alone is
        // not enough. The result can be larger than the tightest box around the vertices.
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            box.Encapsulate(Vector3(world * glm::vec4(corner, 1.0f)));
        }
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject()->activeSelf()) GrowOver(*child->gameObject(), box);
}

}  // namespace

Bounds UltilsFuntion::CalculateBoundGroupModel(GameObject& object) {
    // The seed point means an object with no usable mesh gives an empty-sized box at its position,
    // and that the position is inside the box even when the meshes are off to one side.
    Bounds box(object.transform().position());
    GrowOver(object, box);
    return box;
}

Result<Image> UltilsFuntion::ReadPixels(const Texture& t) {
    Image image;
    // The order sets precedence: painted pixels win over stored ones, and the file is loaded only
    // when neither is there.
    if (t.paintable) {
        image.width = t.paintable->Width();
        image.height = t.paintable->Height();
        auto px = t.paintable->Pixels();
        image.rgba.assign(px.begin(), px.end());
    } else if (!t.pixels.empty()) {
        image.width = t.width;
        image.height = t.height;
        image.rgba = t.pixels;
    } else if (!t.file.empty()) {
        auto loaded = LoadPng(t.file);
        if (!loaded.Ok()) return loaded.Error();
        image = std::move(loaded).Value();
    } else {
        return Result<Image>::Fail("texture \"" + t.path + "\" has no pixels");
    }
    // Later code indexes rgba by width and height with no checks of its own, so a buffer of
    // another length must be stopped here.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return Result<Image>::Fail("texture \"" + t.path + "\" has no pixels of its size");
    return image;
}

std::shared_ptr<Texture> UltilsFuntion::MakeTexture(Image image) {
    auto t = std::make_shared<Texture>();
    t->width = image.width;
    t->height = image.height;
    t->pixels = std::move(image.rgba);
    return t;
}

namespace {
// Integer halves round toward zero; y counts from the bottom.
glm::ivec2 WaterMarkOrigin(int W, int H, int w, int h, TextAnchor anchor) {
    // Each half is rounded by itself: 2 on 7 gives 3 - 1 = 2, while 3 on 8 gives 4 - 1 = 3. A mark
    // larger than the texture gives a negative origin, which AddWaterMark clips.
    const int left = 0, centre = W / 2 - w / 2, right = W - w;
    const int top = H - h, middle = H / 2 - h / 2, bottom = 0;
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return {left, top};
        case TextAnchor::UpperCenter:
            return {centre, top};
        case TextAnchor::UpperRight:
            return {right, top};
        case TextAnchor::MiddleLeft:
            return {left, middle};
        case TextAnchor::MiddleCenter:
            return {centre, middle};
        case TextAnchor::MiddleRight:
            return {right, middle};
        case TextAnchor::LowerLeft:
            return {left, bottom};
        case TextAnchor::LowerCenter:
            return {centre, bottom};
        case TextAnchor::LowerRight:
            return {right, bottom};
    }
    return {left, bottom};
}
}  // namespace

Result<std::shared_ptr<Texture>> UltilsFuntion::AddWaterMark(const Texture& texture, const Texture& watermark,
                                                             TextAnchor anchor) {
    auto base = ReadPixels(texture);
    if (!base.Ok()) return base.Error();
    auto mark = ReadPixels(watermark);
    if (!mark.Ok()) return mark.Error();
    Image out = std::move(base.Value());
    const Image& m = mark.Value();
    const glm::ivec2 origin = WaterMarkOrigin(out.width, out.height, m.width, m.height, anchor);
    // Pixel rows are stored top row first; (x, y) here count from the bottom-left.
    for (int y = 0; y < m.height; ++y) {
        const int ty = origin.y + y;
        if (ty < 0 || ty >= out.height) continue;
        for (int x = 0; x < m.width; ++x) {
            const int tx = origin.x + x;
            if (tx < 0 || tx >= out.width) continue;
            // The row is flipped on both sides: with a mark 4 high, y = 0 reads stored row 3.
            const std::uint8_t* src = &m.rgba[(static_cast<std::size_t>(m.height - 1 - y) * m.width + x) * 4];
            std::uint8_t* dst =
                &out.rgba[(static_cast<std::size_t>(out.height - 1 - ty) * out.width + tx) * 4];
            const float a = src[3] / 255.0f;
            for (int c = 0; c < 4; ++c) {
                // A source of 200 over 100 at alpha 51 (a = 0.2) gives 120. The alpha channel is
                // mixed by the same formula.
                const float blended = dst[c] + (src[c] - dst[c]) * a;
                dst[c] = static_cast<std::uint8_t>(std::clamp(std::lround(blended), 0L, 255L));
            }
        }
    }
    return MakeTexture(std::move(out));
}

std::shared_ptr<Sprite> UltilsFuntion::CreateSpriteFromTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    if (texture)
        sprite->rect = Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // Moved last, since the rectangle above still reads the texture's size. A null texture still
    // yields a sprite, with its rectangle left as constructed.
    sprite->texture = std::move(texture);
    sprite->pivot = {0.5f, 0.5f};
    return sprite;
}

Result<std::shared_ptr<Texture>> UltilsFuntion::ConvertSpriteToTexture(const Sprite& sprite) {
    if (!sprite.texture) return Result<std::shared_ptr<Texture>>::Fail("the sprite has no texture");
    auto source = ReadPixels(*sprite.texture);
    if (!source.Ok()) return source.Error();
    const Image& src = source.Value();
    const int x0 = static_cast<int>(sprite.rect.xMin), y0 = static_cast<int>(sprite.rect.yMin);
    const int w = static_cast<int>(sprite.rect.width()), h = static_cast<int>(sprite.rect.height());
    // The row copies below rely on this check to stay within the source; it uses the whole-pixel
    // values left after the casts drop fractions.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > src.width || y0 + h > src.height)
        return Result<std::shared_ptr<Texture>>::Fail("the sprite's rectangle is not inside its texture");
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // The rectangle's rows from its top one down (the sprite's rect counts from the bottom).
    for (int row = 0; row < h; ++row) {
        // For a source 10 high and a rectangle with y0 = 2 and h = 3, the top row is stored row 10
        // - 5 = 5, and the copy runs through rows 5 to 7.
        const int srcRow = src.height - (y0 + h) + row;
        std::copy_n(&src.rgba[(static_cast<std::size_t>(srcRow) * src.width + x0) * 4],
                    static_cast<std::size_t>(w) * 4, &out.rgba[static_cast<std::size_t>(row) * w * 4]);
    }
    return MakeTexture(std::move(out));
}

Result<std::shared_ptr<Texture>> UltilsFuntion::ToTexture2D(Renderer& renderer, RenderTargetId target) {
    if (!renderer.IsAlive(target)) return Result<std::shared_ptr<Texture>>::Fail("no such render target");
    Image read = renderer.ReadRenderTarget(target);
    if (read.Empty())
        return Result<std::shared_ptr<Texture>>::Fail("the render target's pixels cannot be read");
    // Read-backs are bottom row first; textures keep their top row first.
    Image upright = read;
    const std::size_t stride = static_cast<std::size_t>(read.width) * 4;
    // Reading from one image and writing to another keeps a row from being overwritten before it
    // is copied.
    for (int y = 0; y < read.height; ++y)
        std::copy_n(&read.rgba[static_cast<std::size_t>(read.height - 1 - y) * stride], stride,
                    &upright.rgba[static_cast<std::size_t>(y) * stride]);
    return MakeTexture(std::move(upright));
}

float UltilsFuntion::AdHeight(const Screen& screen) {
    const float d = screen.dpi / 160.0f;
    // The height in units of 1/160 inch picks the step, and the step is scaled back to pixels:
    // 1920 pixels at 320 dpi gives d = 2, h = 960 and a banner of 184. The limits are strict, so
    // exactly 720 falls to the 50 step.
    const float h = static_cast<float>(screen.height) / d;
    if (h > 920) return d * 92;
    if (h > 720) return d * 62;
    if (h > 400) return d * 50;
    return d * 32;
}

}  // namespace velmora
