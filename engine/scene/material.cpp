/*
 * Holds a material's named properties and registers the loaders that turn .png and .mat files into
 * textures, sprites and materials. Each setter stores its value and raises the material's version,
 * which is how a renderer learns that an uploaded copy is stale. The sprite and material loaders
 * call back into Resources for their textures, so loading one of them also loads the images it
 * names. A material read from disk goes through the same setters as one changed at run time.
 */
#include "engine/scene/material.h"

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"
#include "engine/assets/resources.h"

namespace velmora {

// The version rises even when the value is the same as before, so setting a property every frame
// marks the material as changed every frame.
void Material::SetFloat(const std::string& p, float v) {
    floats_[p] = v;
    ++version_;
}
// Looks up with find, since operator[] would insert the missing name and make HasFloat true for
// it.
float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? fallback : it->second;
}
void Material::SetColor(const std::string& p, Color c) {
    colors_[p] = c;
    ++version_;
}
Color Material::GetColor(const std::string& p, Color fallback) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? fallback : it->second;
}
// A null texture keeps its key in the map, but GetTexture gives null for it just as for a name
// that was never set.
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) {
    textures_[p] = std::move(t);
    ++version_;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

void RegisterVisualAssetLoaders(Resources& resources) {
    resources.RegisterLoader(
        typeid(Texture), {".png"},
        [](Resources&, const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<void> {
            int w = 0, h = 0, n = 0;
            // Reads the image's size without decoding its pixels. The texture's pixels vector
            // stays empty, which marks it as backed by a file.
            if (!stbi_info(file.string().c_str(), &w, &h, &n))
                throw LoadError(path + ".png: not a readable image");
            auto t = std::make_shared<Texture>();
            t->path = path;
            t->file = file.string();
            t->width = w;
            t->height = h;
            return t;
        });
    resources.RegisterLoader(
        typeid(Sprite), {".png"},
        [](Resources& res, const std::filesystem::path&, const std::string& path) -> std::shared_ptr<void> {
            auto tex = res.Load<Texture>(path);
            if (!tex) return nullptr;
            auto s = std::make_shared<Sprite>();
            s->texture = tex;
            // The rectangle spans the whole image: a 64 x 32 texture gives {0, 0, 64, 32}.
            s->rect = Rect{0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
            s->path = path;
            return s;
        });
    resources.RegisterLoader(
        typeid(Material), {".mat"},
        [](Resources& res, const std::filesystem::path& file,
           const std::string& path) -> std::shared_ptr<void> {
            JsonFile json = ReadJsonFile(file, path + ".mat");
            const Json& j = json.root;
            FieldContext ctx;
            ctx.file = json.name;
            ctx.resolver = &res;
            // Copies the shared context and adds the line of one JSON value, so an error points at
            // the entry that caused it.
            auto at = [&](const std::string& ptr) {
                FieldContext c = ctx;
                c.line = json.LineOf(ptr);
                return c;
            };
            if (!j.is_object()) at("").Fail("a material is a JSON object");
            auto m = std::make_shared<Material>();
            // Keeps what follows the last slash: "fx/glow" gives "glow". Without a slash, npos + 1
            // wraps to 0 and the whole path is the name.
            m->name = path.substr(path.find_last_of('/') + 1);
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                if (k == "shader") {
                    FieldTraits<std::string>::FromJson(m->shader, it.value(), at("/shader"));
                } else if (k == "transparent") {
                    FieldTraits<bool>::FromJson(m->transparent, it.value(), at("/transparent"));
                } else if (k == "floats" && it->is_object()) {
                    for (auto f = it->begin(); f != it->end(); ++f) {
                        float v = 0;
                        FieldTraits<float>::FromJson(v, f.value(), at("/floats/" + f.key()));
                        m->SetFloat(f.key(), v);
                    }
                } else if (k == "colors" && it->is_object()) {
                    for (auto f = it->begin(); f != it->end(); ++f) {
                        Color c;
                        FieldTraits<Color>::FromJson(c, f.value(), at("/colors/" + f.key()));
                        m->SetColor(f.key(), c);
                    }
                } else if (k == "textures" && it->is_object()) {
                    for (auto f = it->begin(); f != it->end(); ++f) {
                        if (!f->is_string()) at("/textures/" + f.key()).Fail("expected a texture path");
                        auto t = res.Load<Texture>(f->get<std::string>());
                        if (!t)
                            at("/textures/" + f.key())
                                .Fail("no texture at \"" + f->get<std::string>() + "\"");
                        m->SetTexture(f.key(), t);
                    }
                } else {
                    // A "floats", "colors" or "textures" entry whose value is not an object also
                    // ends here, so "floats": 3 is reported as an unknown key.
                    at("/" + k).Fail("unknown material key \"" + k + "\"");
                }
            }
            return m;
        });
}

}  // namespace velmora
