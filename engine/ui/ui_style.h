#pragma once
// The look every screen shares, kept in one data file ("Config/UIStyle"): named styles, each giving
// field values per component type, for example
//     "panel":  {"UIImage": {"sprite": "UI/Sprites/Panel", "type": "Sliced", "color": "#141C2ED9"}},
//     "title":  {"UIText": {"font": "Bold", "fontSize": 96, "effect": "Shadow"}}
// An element names its style with a UIStyle component; when the element is created the style's
// values are written over the matching components of its object, so a template picks a style rather
// than repeating colours and sizes. The whole file is checked when it is loaded: an unknown type,
// field or value stops start-up naming the file and line.
#include <memory>
#include <string>

#include "engine/assets/json_file.h"
#include "engine/core/component.h"

namespace velmora {

class ComponentRegistry;
class GameObject;

class UIStyleSheet {
  public:
    static constexpr const char* kPath = "Config/UIStyle";
    // Reads and checks the sheet; throws LoadError naming file and line.
    static std::shared_ptr<UIStyleSheet> Load(AssetResolver& resolver, const std::string& text,
                                              const ComponentRegistry& registry);
    // Writes the style's values into the object's components; false when there is no such style.
    bool Apply(const std::string& style, GameObject& object) const;
    [[nodiscard]] bool Has(const std::string& style) const;

  private:
    void ApplyEntry(const std::string& style, Component& component, const TypeInfo& type) const;
    JsonFile file_;
    AssetResolver* resolver_ = nullptr;
};

class UIStyle : public Behaviour {
    VELMORA_COMPONENT(UIStyle, Behaviour)
  public:
    std::string style;
    static void Fields(FieldList<UIStyle>& f) { f.Add("style", &UIStyle::style); }
    void Awake() override;
};

}  // namespace velmora
