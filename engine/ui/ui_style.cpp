/*
 * Sets component fields from named styles kept as parsed JSON, keyed by style, component type and
 * field. Load checks the sheet by applying its entries to throwaway components; later a UIStyle
 * component looks up the sheet as a world service when it awakes and applies its style to the
 * components of its own object. Both paths go through ApplyEntry, so they read values the same
 * way.
 */
#include "engine/ui/ui_style.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora {

std::shared_ptr<UIStyleSheet> UIStyleSheet::Load(AssetResolver& resolver, const std::string& text,
                                                 const ComponentRegistry& registry) {
    auto sheet = std::make_shared<UIStyleSheet>();
    // Only the address is kept and ApplyEntry uses it later, so the resolver has to outlive the
    // sheet.
    sheet->resolver_ = &resolver;
    sheet->file_ = ParseJson(text, std::string(kPath) + ".json");
    const JsonFile& f = sheet->file_;
    FieldContext where{&resolver, nullptr, f.name, f.LineOf(""), ""};
    if (!f.root.is_object()) where.Fail("expected an object of named styles");
    for (auto& [style, types] : f.root.items()) {
        where.line = f.LineOf("/" + style);
        if (!types.is_object()) where.Fail("style \"" + style + "\": expected an object of component types");
        for (auto& [typeName, fields] : types.items()) {
            where.line = f.LineOf("/" + style + "/" + typeName);
            const TypeInfo* type = registry.Find(typeName);
            if (!type || !type->create)
                where.Fail("style \"" + style + "\": unknown component type \"" + typeName + "\"");
            if (!fields.is_object())
                where.Fail("style \"" + style + "\": expected an object of field values");
            // Every value is tried on a fresh component, so a bad one is caught here, not on screen.
            std::unique_ptr<Component> probe = type->create();
            sheet->ApplyEntry(style, *probe, *type);
        }
    }
    return sheet;
}

bool UIStyleSheet::Has(const std::string& style) const {
    return file_.root.is_object() && file_.root.contains(style);
}

// The style must exist in the file: Load passes names it is iterating over, and Apply asks Has
// first.
void UIStyleSheet::ApplyEntry(const std::string& style, Component& component, const TypeInfo& type) const {
    auto entry = file_.root[style].find(type.name);
    if (entry == file_.root[style].end()) return;
    for (auto& [name, value] : entry->items()) {
        const std::string pointer = "/" + style + "/" + type.name + "/" + name;
        FieldContext c{resolver_, component.gameObject(), file_.name, file_.LineOf(pointer), name};
        const TypeInfo::Binding* b = type.FindField(name);
        if (!b) c.Fail("style \"" + style + "\": " + type.name + " has no such field");
        b->field->fromJson(b->self(&component), value, c);
    }
}

bool UIStyleSheet::Apply(const std::string& style, GameObject& object) const {
    if (!Has(style)) return false;
    // The search goes from the component's own type towards its bases and stops at the first
    // entry, so a base type's entry is not merged with a derived one's.
    for (auto& c : object.components())
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            if (file_.root[style].contains(t->name)) {
                ApplyEntry(style, *c, *t);
                break;
            }
    // True means the style exists, even if none of its types matched a component.
    return true;
}

// An empty name asks for no style; a missing sheet or style is logged and the fields stay as they
// are.
void UIStyle::Awake() {
    if (style.empty()) return;
    const UIStyleSheet* sheet = world()->Service<UIStyleSheet>();
    if (!sheet) {
        world()->log().Write("UIStyle on \"" + gameObject()->name() + "\": no style sheet is loaded");
        return;
    }
    if (!sheet->Apply(style, *gameObject()))
        world()->log().Write("UIStyle on \"" + gameObject()->name() + "\": no style \"" + style + "\" in " +
                             UIStyleSheet::kPath);
}

}  // namespace velmora
