#pragma once
// The resource folder. Paths are exact, spaces and case included, and have no extension:
// "Weapons/Bigrocket" is the template data/Weapons/Bigrocket.json, "dataPlanet" the text
// data/dataPlanet.csv. Everything is loaded on first use and cached, so loading one path twice
// gives the same object; a missing path gives null and is not cached (the next load retries).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"

namespace velmora {

struct JsonFile;

// An asynchronous load: done in a later frame (or at once when the asset was already loaded).
struct ResourceRequest {
    bool isDone = false;
    std::string path;
    GameObject* asset = nullptr;  // the template, or null when there is none
};

class Resources : public AssetResolver {
  public:
    Resources(World& world, std::filesystem::path dataDir, ComponentRegistry& registry);

    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
    [[nodiscard]] World& world() { return world_; }
    [[nodiscard]] ComponentRegistry& registry() { return registry_; }

    // The template at path, or null when there is none. A template that exists but is broken
    // throws a LoadError naming the file and line.
    GameObject* LoadTemplate(const std::string& path) override;
    std::shared_ptr<ResourceRequest> LoadTemplateAsync(const std::string& path);
    [[nodiscard]] bool TemplateExists(const std::string& path) const;

    // The text of a text resource (.csv, .txt, .json or no extension), or nullopt.
    [[nodiscard]] std::optional<std::string> LoadText(const std::string& path) const;

    // Other asset kinds come from loaders the areas register for their type. A missing file gives
    // null; so does a type with no loader, which is a fault and a failed check in the log.
    using Loader = std::function<std::shared_ptr<void>(Resources&, const std::filesystem::path& file,
                                                       const std::string& path)>;
    void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) override;
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
    }
    // The file a resource path names, trying the given extensions in order.
    [[nodiscard]] std::optional<std::filesystem::path> Locate(
        const std::string& path, const std::vector<std::string>& extensions) const;

    // Builds one node of a template or scene (and its subtree) as template objects.
    GameObject* BuildNode(const JsonFile& file, const Json& node, const std::string& pointer,
                          Transform* parent, GameObject* root);
    // Loads data/Scenes/<name>.json into the world (install with World::SetSceneLoader).
    void LoadScene(World& world, const std::string& name);
    // Parses every template and scene under the folder, so a broken file stops start-up at once.
    void ValidateAll();

    [[nodiscard]] std::vector<std::string> LoadedTemplatePaths() const;
    [[nodiscard]] std::string TemplatePathOf(const GameObject* tpl) const;

    // Children nested deeper than this are refused (file and line named).
    static constexpr int kMaxChildDepth = 64;

  private:
    // The object a node starts from: a copy of its "template", or a new empty object.
    GameObject* NewNode(const JsonFile& file, const Json& node, const std::string& pointer,
                        Transform* parent);
    void ApplyNode(const JsonFile& file, const Json& node, const std::string& pointer, GameObject* obj,
                   GameObject* root, std::vector<std::function<void()>>& fieldSteps, int depth);

    World& world_;
    std::filesystem::path dataDir_;
    ComponentRegistry& registry_;
    std::map<std::string, ObjectRef> templates_;
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader loader;
    };
    std::map<std::type_index, LoaderEntry> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
    std::vector<std::string> loading_;  // guards against a template that contains itself
};

}  // namespace velmora
