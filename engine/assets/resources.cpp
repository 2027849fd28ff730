/*
 * Turns resource paths into live objects: Locate maps a path to a file under the data folder, and
 * templates, assets and texts are then read from it. Templates and assets are cached by path,
 * while a text is read again on each call. A template or scene node goes through BuildNode, which
 * first creates the whole subtree with its components through NewNode and ApplyNode, and only then
 * runs the queued steps that fill component fields. A node may name another template, so
 * LoadTemplate and BuildNode call each other, and loading_ records which paths are in progress.
 * Broken data is reported by throwing LoadError, a path without a file by an empty result, except
 * for scenes, where that throws too.
 */
#include "engine/assets/resources.h"

#include <algorithm>

#include "engine/assets/json_file.h"
#include "engine/core/bounded_file.h"
#include "engine/core/check.h"

namespace velmora {

namespace fs = std::filesystem;

// The world and the registry are kept by reference, so both must outlive this object.
Resources::Resources(World& world, fs::path dataDir, ComponentRegistry& registry)
    : world_(world), dataDir_(std::move(dataDir)), registry_(registry) {}

// The order of the extensions decides when several files share a path: the first regular file
// found wins. The ".." test is on plain text, so a name such as "a..b" is refused as well.
std::optional<fs::path> Resources::Locate(const std::string& path,
                                          const std::vector<std::string>& extensions) const {
    // Paths are relative to the data folder and stay inside it: no way up, and no absolute path
    // (joined to the folder, an absolute path would replace it).
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    // This is wider than a test for an absolute path: on Windows "C:x" is relative but has a root
    // name, and joining it could still leave the data folder.
    if (fs::path(path).has_root_path()) return std::nullopt;
    for (auto& ext : extensions) {
        fs::path p = dataDir_ / (path + ext);
        std::error_code ec;
        // With the error code, a file system error counts as "not this file" and the next
        // extension is tried instead of an exception leaving the function.
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool Resources::TemplateExists(const std::string& path) const {
    return Locate(path, {".json"}).has_value();
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    // For "dataPlanet" a .csv is preferred to a .txt of the same name. The empty extension comes
    // last and takes the path as written, which also lets a caller spell out the extension itself.
    auto file = Locate(path, {".csv", ".txt", ".json", ".bytes", ""});
    if (!file) return std::nullopt;
    Result<std::string> text = ReadBoundedFile(*file, kMaxDataTableBytes, path + file->extension().string());
    // A file that exists but can't be read within the size limit throws, so nullopt keeps the
    // single meaning that no file was found.
    if (!text.Ok()) throw LoadError(text.Error().What());
    return std::move(text).Value();
}

// Registering a type again replaces its loader, but assets already cached for that type stay as
// they are.
void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    loaders_[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::shared_ptr<void> Resources::LoadAsset(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path can be cached as two kinds of asset. Load<T> casts
    // the result without a check, so the loader registered for T must really return a T.
    auto key = std::make_pair(type, path);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    // Every asset type the game loads has its loader registered at start-up: one without is a fault,
    // unlike a file that is not there.
    auto lit = loaders_.find(type);
    VELMORA_CHECK(world_.log(), lit != loaders_.end(), nullptr);
    auto file = Locate(path, lit->second.extensions);
    if (!file) return nullptr;
    // The loader gets this object and may load further resources from it; lit stays valid
    // meanwhile, because inserting into a std::map doesn't invalidate iterators. A null result
    // isn't cached, so the next call runs the loader again.
    auto asset = lit->second.loader(*this, *file, path);
    if (asset) assets_[key] = asset;
    return asset;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        // A cached reference can have lost its object. Such an entry is dropped and the template
        // is built afresh from its file.
        if (GameObject* g = it->second.Get()) return g;
        templates_.erase(it);
    }
    auto file = Locate(path, {".json"});
    if (!file) return nullptr;
    // loading_ lists the templates being built, outermost first. If A has a node with template B
    // and B has one with template A, the list is {A, B} when A is asked for again, and the load
    // stops here instead of recursing forever. The cache can't answer that request, since A is
    // entered only once it is finished.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw LoadError(path + ".json: the template contains itself");
    loading_.push_back(path);
    // The destructor removes the path on a throw as well. Otherwise a template that failed once
    // would be reported as containing itself on the next attempt.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    JsonFile json = ReadJsonFile(*file, path + ".json");
    if (!json.root.is_object()) throw LoadError(json.name + ":1: a template is one JSON object");
    GameObject* root = BuildNode(json, json.root, "", nullptr, nullptr);
    // Without a "name" the last path segment is used, "Bigrocket" for "Weapons/Bigrocket". This
    // also replaces a name that came with the copy when the root node is itself built from another
    // template.
    if (!json.root.contains("name")) {
        auto slash = path.find_last_of('/');
        root->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    // The entry is made last, so a load that throws leaves nothing in the cache and can be tried
    // again.
    templates_[path] = ObjectRef(root);
    return root;
}

std::shared_ptr<ResourceRequest> Resources::LoadTemplateAsync(const std::string& path) {
    auto req = std::make_shared<ResourceRequest>();
    req->path = path;
    if (auto it = templates_.find(path); it != templates_.end() && it->second.Get()) {
        req->asset = it->second.Get();
        req->isDone = true;
        return req;
    }
    // The load itself is quick; doing it on the main thread in a later frame keeps it ordered
    // with everything else and lets callers poll like any other request.
    world_.mainThread().Post([this, req] {
        // The lambda shares ownership of the request, so the caller may drop its own pointer
        // early. It holds this object by plain pointer, however, so the object must still exist
        // when the posted work runs.
        try {
            req->asset = LoadTemplate(req->path);
        } catch (const LoadError& e) {
            world_.log().Write(e.what());
            req->asset = nullptr;
        }
        // This is reached after a success and after a logged LoadError alike, so a polling caller
        // stops waiting in both cases and tells them apart by asset.
        req->isDone = true;
    });
    return req;
}

namespace {

// The properties every node may set, read the same way: one row per key.
struct NodeProperty {
    const char* key;
    void (*apply)(GameObject& obj, const Json& value, const FieldContext& at);
};

template <class V>
V Read(const Json& value, const FieldContext& at) {
    // Reading starts from a value-initialised V, not from the object's present value.
    V v{};
    FieldTraits<V>::FromJson(v, value, at);
    return v;
}

// ApplyNode applies these in the order it meets the keys in the node, not in table order, so no
// row may rely on another having run first.
const NodeProperty kNodeProperties[] = {
    {"name", [](GameObject& o, const Json& v, const FieldContext& c) { o.SetName(Read<std::string>(v, c)); }},
    {"tag", [](GameObject& o, const Json& v, const FieldContext& c) { o.SetTag(Read<std::string>(v, c)); }},
    {"layer",
     [](GameObject& o, const Json& v, const FieldContext& c) {
         int layer = Read<int>(v, c);
         if (layer < 0 || layer > 31) c.Fail("a layer is a number from 0 to 31, got " + v.dump());
         o.SetLayer(layer);
     }},
    {"active", [](GameObject& o, const Json& v, const FieldContext& c) { o.SetActive(Read<bool>(v, c)); }},
    {"position", [](GameObject& o, const Json& v,
                    const FieldContext& c) { o.transform().SetLocalPosition(Read<Vector3>(v, c)); }},
    {"rotation", [](GameObject& o, const Json& v,
                    const FieldContext& c) { o.transform().SetLocalRotation(Read<Quaternion>(v, c)); }},
    {"scale", [](GameObject& o, const Json& v,
                 const FieldContext& c) { o.transform().SetLocalScale(Read<Vector3>(v, c)); }},
};

// Keys a node may have besides its properties.
const char* const kNodeStructure[] = {"components", "children", "template"};

}  // namespace

// Only creates the starting object; the caller applies the node's own keys on top. With a
// "template" key the cached template is cloned, so the overrides that follow change the copy and
// not the template shared by others.
GameObject* Resources::NewNode(const JsonFile& file, const Json& node, const std::string& pointer,
                               Transform* parent) {
    // This helper throws and never returns, so the code after each call can rely on the tested
    // condition, such as source being non-null.
    auto fail = [&](const std::string& ptr, const std::string& what) {
        throw LoadError(file.name + ":" + std::to_string(file.LineOf(ptr)) + ": " + what);
    };
    if (!node.is_object()) fail(pointer, "an object node must be a JSON object");
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) fail(pointer + "/template", "\"template\" must be a resource path");
        GameObject* source = LoadTemplate(t->get<std::string>());
        if (!source) fail(pointer + "/template", "no template at \"" + t->get<std::string>() + "\"");
        return world_.CloneAsTemplate(source, parent);
    }
    // The name, when there is one, is set with the other properties.
    return world_.CreateTemplateObject("GameObject", parent);
}

// A null root means that the new object is the root its fields are read against. The queued steps
// point into the JSON document, so they run here, while the caller still holds it, and after every
// object and component of the subtree has been created.
GameObject* Resources::BuildNode(const JsonFile& file, const Json& node, const std::string& pointer,
                                 Transform* parent, GameObject* root) {
    std::vector<std::function<void()>> fieldSteps;
    GameObject* obj = NewNode(file, node, pointer, parent);
    ApplyNode(file, node, pointer, obj, root ? root : obj, fieldSteps, 0);
    for (auto& step : fieldSteps) step();
    return obj;
}

// Applies one node in three stages: its properties, its components, then its children by
// recursion. Properties and "enabled" take effect at once, whereas component fields are only
// queued in fieldSteps, which the whole subtree shares along with root.
void Resources::ApplyNode(const JsonFile& file, const Json& node, const std::string& pointer, GameObject* obj,
                          GameObject* root, std::vector<std::function<void()>>& fieldSteps, int depth) {
    FieldContext ctx;
    ctx.resolver = this;
    ctx.root = root;
    ctx.file = file.name;
    // Each call returns its own copy of the context, so a line or field name set for one value
    // can't show up in the error for another.
    auto at = [&](const std::string& ptr) {
        FieldContext c = ctx;
        c.line = file.LineOf(ptr);
        return c;
    };
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        bool structure = std::find_if(std::begin(kNodeStructure), std::end(kNodeStructure),
                                      [&](const char* k) { return key == k; }) != std::end(kNodeStructure);
        auto prop = std::find_if(std::begin(kNodeProperties), std::end(kNodeProperties),
                                 [&](const NodeProperty& p) { return key == p.key; });
        if (prop != std::end(kNodeProperties)) {
            FieldContext c = at(pointer + "/" + key);
            c.field = key;
            prop->apply(*obj, it.value(), c);
        } else if (!structure) {
            at(pointer + "/" + key).Fail("unknown key \"" + key + "\"");
        }
    }
    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) at(pointer + "/components").Fail("\"components\" must be an array");
        for (size_t i = 0; i < comps->size(); ++i) {
            const Json& cj = (*comps)[i];
            std::string cptr = pointer + "/components/" + std::to_string(i);
            // The order of these tests matters: reading a missing key from a const JSON object
            // with [] is undefined, so contains has to come before it.
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                at(cptr).Fail("a component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = registry_.Find(typeName);
            if (!type) at(cptr + "/type").Fail("unknown component type \"" + typeName + "\"");
            // A node built from another template overrides that template's component of the same type.
            Component* comp = nullptr;
            for (auto& existing : obj->components())
                if (&existing->Type() == type) comp = existing.get();
            if (!comp) {
                // A type without a create function can't be added here, yet its fields can still
                // be overridden on a copy that already has such a component.
                if (!type->create) at(cptr + "/type").Fail("\"" + typeName + "\" cannot be attached");
                comp = obj->AttachComponent(type->create());
            }
            for (auto f = cj.begin(); f != cj.end(); ++f) {
                if (f.key() == "type") continue;
                std::string fptr = cptr + "/" + f.key();
                if (f.key() == "enabled") {
                    comp->SetEnabled(Read<bool>(f.value(), at(fptr)));
                    continue;
                }
                const TypeInfo::Binding* b = type->FindField(f.key());
                if (!b) at(fptr).Fail("\"" + typeName + "\" has no field \"" + f.key() + "\"");
                FieldContext fc = at(fptr);
                fc.field = f.key();
                const Json* value = &f.value();
                // The step keeps pointers to the binding, the component and the JSON value, so all
                // three must stay in place until BuildNode has run it. The context is copied,
                // because fc ends with this iteration.
                fieldSteps.push_back([b, comp, value, fc] {
                    // A conversion the field's own reader did not foresee still names file and line.
                    try {
                        b->field->fromJson(b->self(comp), *value, fc);
                    } catch (const Json::exception& e) {
                        fc.Fail(e.what());
                    }
                });
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) at(pointer + "/children").Fail("\"children\" must be an array");
        // The top node has depth 0, so with a limit of 64 a node at depth 64 is accepted but may
        // not have children itself. The count covers one file: a nested template is built by its
        // own BuildNode call and starts again at 0.
        if (!children->empty() && depth >= kMaxChildDepth)
            at(pointer + "/children")
                .Fail("children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
        for (size_t i = 0; i < children->size(); ++i) {
            std::string cptr = pointer + "/children/" + std::to_string(i);
            GameObject* c = NewNode(file, (*children)[i], cptr, &obj->transform());
            ApplyNode(file, (*children)[i], cptr, c, root, fieldSteps, depth + 1);
        }
    }
}

// The world passed in has to be the one given to the constructor, because nodes are created in
// world_ while Destroy and AdoptScene are called on the argument.
void Resources::LoadScene(World& world, const std::string& name) {
    auto file = Locate("Scenes/" + name, {".json"});
    if (!file) throw LoadError("Scenes/" + name + ".json: no such scene");
    JsonFile json = ReadJsonFile(*file, "Scenes/" + name + ".json");
    if (!json.root.is_object() || !json.root.contains("objects") || !json.root["objects"].is_array())
        throw LoadError(json.name + ":1: a scene is an object with an \"objects\" array");
    for (auto it = json.root.begin(); it != json.root.end(); ++it)
        if (it.key() != "objects")
            throw LoadError(json.name + ":" + std::to_string(json.LineOf("/" + it.key())) +
                            ": unknown key \"" + it.key() + "\"");
    std::vector<GameObject*> roots;
    const Json& objects = json.root["objects"];
    try {
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(BuildNode(json, objects[i], "/objects/" + std::to_string(i), nullptr, nullptr));
    } catch (...) {
        // If objects[2] is broken, the finished roots 0 and 1 are destroyed before the error goes
        // on to the caller.
        for (auto* r : roots) world.Destroy(r);
        throw;
    }
    // The roots are handed over together, after the last one is built, so a scene that fails
    // part-way is never adopted in part.
    world.AdoptScene(roots);
}

void Resources::ValidateAll() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // The walk uses an error code, so a folder that can't be read ends it instead of throwing.
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dataDir_);
        // "Weapons/Bigrocket.json" becomes the path "Weapons/Bigrocket" and the top folder
        // "Weapons". The generic form has forward slashes on every platform, so the templates
        // loaded below are cached under the same keys that other callers use. A file directly in
        // the data folder has its own name as top.
        std::string path = rel.replace_extension().generic_string();
        std::string top = path.substr(0, path.find('/'));
        static const char* kTemplateFolders[] = {"Manager", "Weapons", "Effects",     "UI",
                                                 "Others",  "Sounds",  "AudioSources"};
        if (top == "Scenes") {
            // A scene is parsed (not instantiated) to check its JSON and its templates.
            JsonFile json = ReadJsonFile(it->path(), path + ".json");
            (void)json;
        } else if (std::find(std::begin(kTemplateFolders), std::end(kTemplateFolders), top) !=
                   std::end(kTemplateFolders)) {
            (void)LoadTemplate(path);
        }
    }
}

// Templates whose object is gone are left out. The map is ordered, so the paths come out sorted.
std::vector<std::string> Resources::LoadedTemplatePaths() const {
    std::vector<std::string> out;
    for (auto& [p, ref] : templates_)
        if (ref.Get()) out.push_back(p);
    return out;
}

// Compares object identity over the whole cache, so a clone of a template isn't recognised and
// gives an empty string.
std::string Resources::TemplatePathOf(const GameObject* tpl) const {
    for (auto& [p, ref] : templates_)
        if (ref.Get() == tpl) return p;
    return {};
}

}  // namespace velmora
