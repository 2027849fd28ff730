#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class Beam : public Behaviour {
    VELMORA_COMPONENT(Beam, Behaviour)
  public:
    float speed = 1;
    std::vector<int> counts;
    Color tint;
    ObjectRef endLaser;
    TemplateRef explosion;
    ComponentRef<Beam> other;
    static void Fields(FieldList<Beam>& f) {
        f.Add("speed", &Beam::speed).Add("counts", &Beam::counts).Add("tint", &Beam::tint);
        f.Add("endLaser", &Beam::endLaser).Add("explosion", &Beam::explosion).Add("other", &Beam::other);
    }
};

struct ResourcesTest : ::testing::Test {
    fs::path dir;
    World world;
    ComponentRegistry registry;
    std::unique_ptr<Resources> res;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora_assets_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Weapons");
        fs::create_directories(dir / "Effects");
        fs::create_directories(dir / "Scenes");
        registry.Register<Beam>();
        res = std::make_unique<Resources>(world, dir, registry);
        world.log().SetEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(ResourcesTest, TemplatesLoadOnceWithFieldsChildrenAndReferences) {
    Write("Effects/base explosion.json", R"({"components": []})");
    Write("Weapons/Laser Ship.json", R"({
  "components": [{"type": "Beam", "speed": 2.5, "counts": [1, 2], "tint": "#FF000080",
                  "endLaser": "@gun/endLaser", "explosion": "Effects/base explosion", "other": "@gun"}],
  "children": [
    {"name": "gun", "position": [0, 1, 0], "active": false,
     "components": [{"type": "Beam"}], "children": [{"name": "endLaser"}]}
  ]
})");
    GameObject* tpl = res->LoadTemplate("Weapons/Laser Ship");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->name(), "Laser Ship") << "a template is named after the last part of its path";
    EXPECT_EQ(res->LoadTemplate("Weapons/Laser Ship"), tpl) << "the same path gives the same template";
    EXPECT_EQ(res->LoadTemplate("Weapons/laser ship"), nullptr) << "paths are exact";
    EXPECT_EQ(res->LoadTemplate("Weapons/Missing"), nullptr);

    GameObject* clone = world.Instantiate(tpl);
    Beam* b = clone->GetComponent<Beam>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 2.5f);
    EXPECT_EQ(b->counts, (std::vector<int>{1, 2}));
    EXPECT_NEAR(b->tint.a, 128 / 255.0f, 1e-6);
    GameObject* gun = clone->transform().Find("gun")->gameObject();
    EXPECT_FALSE(gun->activeSelf());
    EXPECT_EQ(b->endLaser.Get(), gun->transform().Find("endLaser")->gameObject());
    EXPECT_EQ(b->other.Get(), gun->GetComponent<Beam>());
    EXPECT_EQ(b->explosion.Get(), res->LoadTemplate("Effects/base explosion"));
}

TEST_F(ResourcesTest, BrokenTemplatesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\n  \"components\": [\n    {\"type\": \"Beam\",\n     \"speed\": \"fast\"}]}",
         "Weapons/Bad.json:4: field \"speed\""},
        {"{\n  \"components\": [{\"type\": \"Nope\"}]\n}",
         "Weapons/Bad.json:2: unknown component type \"Nope\""},
        {"{\n  \"components\": [\n  {\"type\": \"Beam\", \"endLaser\": \"@nothere\"}]}",
         "Weapons/Bad.json:3:"},
        {"{\n  \"name\": \"x\",\n  oops\n}", "Weapons/Bad.json:3:"},
        {"{\"colour\": 1}", "unknown key \"colour\""},
        // Numbers that the field's integer type cannot hold.
        {"{\n  \"components\": [\n    {\"type\": \"Beam\", \"counts\": [1, 1e39]}]}",
         "Weapons/Bad.json:3: field \"counts\""},
        {"{\n  \"components\": [\n    {\"type\": \"Beam\", \"counts\": [4294967296]}]}",
         "Weapons/Bad.json:3: field \"counts\""},
    };
    for (auto& c : cases) {
        Write("Weapons/Bad.json", c.text);
        try {
            res->LoadTemplate("Weapons/Bad");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// Resource paths are relative to the data folder: a way out of it finds nothing, even where a file
// is, and a reference through it fails the way a missing resource does.
TEST_F(ResourcesTest, PathsLeadingOutOfTheDataFolderFindNothing) {
    Write("Weapons/Rock.json", R"({})");
    Write("Weapons/table.csv", "a,b\n");
    const std::string outside[] = {(dir / "Weapons/Rock").string(), "/" + dir.filename().string(),
                                   "../" + dir.filename().string() + "/Weapons/Rock"};
    for (const std::string& path : outside) {
        EXPECT_FALSE(res->TemplateExists(path)) << path;
        EXPECT_EQ(res->LoadTemplate(path), nullptr) << path;
    }
    EXPECT_FALSE(res->LoadText((dir / "Weapons/table").string()).has_value());
    EXPECT_TRUE(res->LoadText("Weapons/table").has_value());
    Write("Weapons/Ref.json", "{\n  \"components\": [\n    {\"type\": \"Beam\", \"explosion\": \"" +
                                  (dir / "Weapons/Rock").string() + "\"}]}");
    try {
        res->LoadTemplate("Weapons/Ref");
        ADD_FAILURE() << "an absolute reference loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Weapons/Ref.json:3: field \"explosion\": no template at"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ResourcesTest, ScenesReplaceTheCurrentOneAndKeepPersistentObjects) {
    Write("Scenes/First.json", R"({"objects": [{"name": "loader"}, {"name": "keeper"}]})");
    Write("Scenes/Home.json", R"({"objects": [{"name": "planet", "components": [{"type": "Beam"}]}]})");
    world.SetSceneLoader([this](World& w, const std::string& name) { res->LoadScene(w, name); });
    world.LoadScene("First");
    world.DontDestroyOnLoad(world.Find("keeper"));
    auto op = world.LoadSceneAsync("Home");
    EXPECT_FALSE(op->isDone);
    world.Step(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.Find("loader"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("planet"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "Home");
}

TEST_F(ResourcesTest, AsyncTemplateLoadsFinishInALaterFrame) {
    Write("Weapons/Rock.json", R"({})");
    auto req = res->LoadTemplateAsync("Weapons/Rock");
    EXPECT_FALSE(req->isDone);
    world.Step(0.01f);
    EXPECT_TRUE(req->isDone);
    EXPECT_EQ(req->asset, res->LoadTemplate("Weapons/Rock"));
    auto again = res->LoadTemplateAsync("Weapons/Rock");
    EXPECT_TRUE(again->isDone) << "an asset already loaded is done at once";
    auto missing = res->LoadTemplateAsync("Weapons/None");
    world.Step(0.01f);
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);
}

}  // namespace
