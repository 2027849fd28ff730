/*
 * Reads a slice border from JSON or text and writes it back: one number sets all four sides, while
 * writing gives four, so 8 comes back as 8, 8, 8, 8.
 */
#include "engine/ui/ui_image.h"

#include "engine/core/json_access.h"

namespace velmora {

void FieldTraits<SliceBorder>::FromJson(SliceBorder& o, const Json& v, const FieldContext& c) {
    if (json_access::IsNumber(v)) {
        float all = 0;
        FieldTraits<float>::FromJson(all, v, c);
        o = SliceBorder(all);
    } else {
        // The order is left, bottom, right, top, and ToJson must write the same order or a saved
        // border would swap sides.
        float f[4];
        FloatArrayTraits<4>::Read(f, v, c);
        o = SliceBorder(f[0], f[1], f[2], f[3]);
    }
    if (o.left < 0 || o.bottom < 0 || o.right < 0 || o.top < 0) c.Fail("a border is not negative");
}

void FieldTraits<SliceBorder>::FromText(SliceBorder& o, std::string_view s) {
    if (s.find(',') == std::string_view::npos) {
        float all = 0;
        FieldTraits<float>::FromText(all, s);
        o = SliceBorder(all);
        return;
    }
    float f[4];
    FloatArrayTraits<4>::ReadText(f, s);
    o = SliceBorder(f[0], f[1], f[2], f[3]);
}

void FieldTraits<SliceBorder>::ToJson(const SliceBorder& v, Json& out) {
    const float f[4] = {v.left, v.bottom, v.right, v.top};
    json_access::SetFloats(out, f, 4);
}

}  // namespace velmora
