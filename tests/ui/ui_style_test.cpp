/*
 * Checks that a style sheet is parsed against the registered UI components, and that its values
 * reach an element when it is instantiated. Load does the parsing and throws LoadError on bad
 * input; the world finds the loaded sheet as a service.
 */
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "tests/ui/ui_world.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Resolves no assets: the sheets here name none that exist.
struct NoAssets : AssetResolver {
    GameObject* LoadTemplate(const std::string&) override { return nullptr; }
    // The null result is what makes the sheet naming a sprite fail with "no resource at".
    std::shared_ptr<void> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
};

// A style writes its values over the element's components when the element is created; only the
// fields it names change.
TEST(UIStyleTest, AStyleWritesItsValuesWhenTheElementIsCreated) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    NoAssets assets;
    auto sheet =
        UIStyleSheet::Load(assets,
                           R"({"title": {"UIText": {"font": "Bold", "fontSize": 96, "color": "#FF000080"},
                                                  "Button": {"pressedScale": 0.9}}})",
                           registry);
    UIWorld u;
    // The world gets a raw pointer. The sheet is declared before the world, so it is destroyed
    // after it.
    u.world.SetService<UIStyleSheet>(sheet.get());
    GameObject* o = u.world.CreateTemplateObject("label");
    auto* text = o->AddComponent<UIText>();
    text->text = "Earth";
    // The style also sets a Button value, though this label has no Button; instantiating it must
    // still apply the UIText part.
    o->AddComponent<UIStyle>()->style = "title";
    GameObject* clone = u.world.Instantiate(o);
    const UIText* styled = clone->GetComponent<UIText>();
    EXPECT_EQ(styled->font, UIFont::Bold);
    EXPECT_EQ(styled->fontSize, 96.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(styled->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(styled->text, "Earth") << "fields the style does not name keep the element's own";
}

// A broken sheet stops start-up naming the file, the line and what is wrong.
TEST(UIStyleTest, ABrokenSheetNamesTheFileAndLine) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    NoAssets assets;
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"{\n \"panel\": {\n  \"UIPicture\": {}\n }\n}",
         "Config/UIStyle.json:3: style \"panel\": unknown component type \"UIPicture\""},
        {"{\n \"panel\": {\n  \"UIImage\": {\n   \"colour\": [1, 1, 1]\n  }\n }\n}",
         "Config/UIStyle.json:4: field \"colour\": style \"panel\": UIImage has no such field"},
        {"{\n \"panel\": {\n  \"UIImage\": {\"imageType\": \"Round\"}\n }\n}",
         "Config/UIStyle.json:3: field \"imageType\": not a member name"},
        {"{\n \"panel\": {\n  \"UIImage\": {\"sprite\": \"Textures/UI/None\"}\n }\n}",
         "no resource at \"Textures/UI/None\""},
        {"[1, 2]", "expected an object of named styles"},
    };
    for (const Case& c : cases) {
        try {
            (void)UIStyleSheet::Load(assets, c.text, registry);
            // A non-fatal failure, so the remaining sheets are still tried.
            ADD_FAILURE() << c.text << ": loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
