#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/json_file.h"

namespace velmora {

namespace fs = std::filesystem;

Resources::Resources(World& world, fs::path dataDir, ComponentRegistry& registry)
    : world_(world), dataDir_(std::move(dataDir)), registry_(registry) {}

std::optional<fs::path> Resources::Locate(const std::string& path,
                                          const std::vector<std::string>& extensions) const {
    // Paths are relative to the data folder and stay inside it: no way up, and no absolute path
    // (joined to the folder, an absolute path would replace it).
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    if (fs::path(path).has_root_path()) return std::nullopt;
    for (auto& ext : extensions) {
        fs::path p = dataDir_ / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool Resources::TemplateExists(const std::string& path) const {
    return Locate(path, {".json"}).has_value();
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto file = Locate(path, {".csv", ".txt", ".json", ".bytes", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    loaders_[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::shared_ptr<void> Resources::LoadAsset(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) return nullptr;
    auto file = Locate(path, lit->second.extensions);
    if (!file) return nullptr;
    auto asset = lit->second.loader(*this, *file, path);
    if (asset) assets_[key] = asset;
    return asset;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (GameObject* g = it->second.Get()) return g;
        templates_.erase(it);
    }
    auto file = Locate(path, {".json"});
    if (!file) return nullptr;
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw LoadError(path + ".json: the template contains itself");
    loading_.push_back(path);
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    JsonFile json = ReadJsonFile(*file, path + ".json");
    if (!json.root.is_object()) throw LoadError(json.name + ":1: a template is one JSON object");
    GameObject* root = nullptr;
    try {
        root = BuildNode(json, json.root, "", nullptr, nullptr);
    } catch (...) {
        throw;
    }
    if (!json.root.contains("name")) {
        auto slash = path.find_last_of('/');
        root->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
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
        try {
            req->asset = LoadTemplate(req->path);
        } catch (const LoadError& e) {
            world_.log().Write(e.what());
            req->asset = nullptr;
        }
        req->isDone = true;
    });
    return req;
}

GameObject* Resources::BuildNode(const JsonFile& file, const Json& node, const std::string& pointer,
                                 Transform* parent, GameObject* root) {
    std::vector<std::function<void()>> fieldSteps;
    GameObject* obj = nullptr;
    auto fail = [&](const std::string& ptr, const std::string& what) {
        throw LoadError(file.name + ":" + std::to_string(file.LineOf(ptr)) + ": " + what);
    };
    if (!node.is_object()) fail(pointer, "an object node must be a JSON object");
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) fail(pointer + "/template", "\"template\" must be a resource path");
        GameObject* source = LoadTemplate(t->get<std::string>());
        if (!source) fail(pointer + "/template", "no template at \"" + t->get<std::string>() + "\"");
        obj = world_.CloneAsTemplate(source, parent);
    } else {
        std::string name = node.value("name", std::string("GameObject"));
        obj = world_.CreateTemplateObject(name, parent);
    }
    ApplyNode(file, node, pointer, obj, root ? root : obj, fieldSteps);
    for (auto& step : fieldSteps) step();
    return obj;
}

void Resources::ApplyNode(const JsonFile& file, const Json& node, const std::string& pointer, GameObject* obj,
                          GameObject* root, std::vector<std::function<void()>>& fieldSteps) {
    FieldContext ctx;
    ctx.resolver = this;
    ctx.root = root;
    ctx.file = file.name;
    auto at = [&](const std::string& ptr) {
        FieldContext c = ctx;
        c.line = file.LineOf(ptr);
        return c;
    };
    static const char* kKnown[] = {"name",     "active", "tag",        "layer",    "position",
                                   "rotation", "scale",  "components", "children", "template"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find_if(std::begin(kKnown), std::end(kKnown),
                         [&](const char* k) { return it.key() == k; }) == std::end(kKnown))
            at(pointer + "/" + it.key()).Fail("unknown key \"" + it.key() + "\"");
    }
    if (node.contains("name")) {
        std::string n;
        FieldTraits<std::string>::FromJson(n, node["name"], at(pointer + "/name"));
        obj->SetName(n);
    }
    if (node.contains("tag")) {
        std::string t;
        FieldTraits<std::string>::FromJson(t, node["tag"], at(pointer + "/tag"));
        obj->SetTag(t);
    }
    if (node.contains("layer")) {
        int l = 0;
        FieldTraits<int>::FromJson(l, node["layer"], at(pointer + "/layer"));
        obj->SetLayer(l);
    }
    if (node.contains("active")) {
        bool a = true;
        FieldTraits<bool>::FromJson(a, node["active"], at(pointer + "/active"));
        obj->SetActive(a);
    }
    if (node.contains("position")) {
        Vector3 p;
        FieldTraits<Vector3>::FromJson(p, node["position"], at(pointer + "/position"));
        obj->transform().SetLocalPosition(p);
    }
    if (node.contains("rotation")) {
        Quaternion q;
        FieldTraits<Quaternion>::FromJson(q, node["rotation"], at(pointer + "/rotation"));
        obj->transform().SetLocalRotation(q);
    }
    if (node.contains("scale")) {
        Vector3 s;
        FieldTraits<Vector3>::FromJson(s, node["scale"], at(pointer + "/scale"));
        obj->transform().SetLocalScale(s);
    }
    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) at(pointer + "/components").Fail("\"components\" must be an array");
        for (size_t i = 0; i < comps->size(); ++i) {
            const Json& cj = (*comps)[i];
            std::string cptr = pointer + "/components/" + std::to_string(i);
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
                if (!type->create) at(cptr + "/type").Fail("\"" + typeName + "\" cannot be attached");
                comp = obj->AttachComponent(type->create());
            }
            for (auto f = cj.begin(); f != cj.end(); ++f) {
                if (f.key() == "type") continue;
                std::string fptr = cptr + "/" + f.key();
                if (f.key() == "enabled") {
                    bool e = true;
                    FieldTraits<bool>::FromJson(e, f.value(), at(fptr));
                    comp->SetEnabled(e);
                    continue;
                }
                const TypeInfo::Binding* b = type->FindField(f.key());
                if (!b) at(fptr).Fail("\"" + typeName + "\" has no field \"" + f.key() + "\"");
                FieldContext fc = at(fptr);
                fc.field = f.key();
                const Json* value = &f.value();
                fieldSteps.push_back([b, comp, value, fc] { b->field->fromJson(b->self(comp), *value, fc); });
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) at(pointer + "/children").Fail("\"children\" must be an array");
        for (size_t i = 0; i < children->size(); ++i) {
            const Json& child = (*children)[i];
            std::string cptr = pointer + "/children/" + std::to_string(i);
            if (!child.is_object()) at(cptr).Fail("a child must be a JSON object");
            GameObject* c = nullptr;
            if (auto t = child.find("template"); t != child.end()) {
                if (!t->is_string()) at(cptr + "/template").Fail("\"template\" must be a resource path");
                GameObject* source = LoadTemplate(t->get<std::string>());
                if (!source) at(cptr + "/template").Fail("no template at \"" + t->get<std::string>() + "\"");
                c = world_.CloneAsTemplate(source, &obj->transform());
            } else {
                c = world_.CreateTemplateObject(child.value("name", std::string("GameObject")),
                                                &obj->transform());
            }
            ApplyNode(file, child, cptr, c, root, fieldSteps);
        }
    }
}

void Resources::LoadScene(World& world, const std::string& name) {
    auto file = Locate("Scenes/" + name, {".json"});
    if (!file) throw LoadError("Scenes/" + name + ".json: no such scene");
    JsonFile json = ReadJsonFile(*file, "Scenes/" + name + ".json");
    if (!json.root.is_object() || !json.root.contains("objects") || !json.root["objects"].is_array())
        throw LoadError(json.name + ":1: a scene is an object with an \"objects\" array");
    std::vector<GameObject*> roots;
    const Json& objects = json.root["objects"];
    try {
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(BuildNode(json, objects[i], "/objects/" + std::to_string(i), nullptr, nullptr));
    } catch (...) {
        for (auto* r : roots) world.Destroy(r);
        throw;
    }
    world.AdoptScene(roots);
}

void Resources::ValidateAll() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dataDir_);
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

std::vector<std::string> Resources::LoadedTemplatePaths() const {
    std::vector<std::string> out;
    for (auto& [p, ref] : templates_)
        if (ref.Get()) out.push_back(p);
    return out;
}

std::string Resources::TemplatePathOf(const GameObject* tpl) const {
    for (auto& [p, ref] : templates_)
        if (ref.Get() == tpl) return p;
    return {};
}

}  // namespace velmora
