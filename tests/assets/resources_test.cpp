/*
 * Tests loading templates, text and scenes from a data folder. The fixture makes an empty folder
 * for the running test, which writes the JSON it needs and loads it through Resources, with Beam
 * as the one registered component. Good data is checked on an instantiated clone or in the world
 * after a scene load. Bad template data must throw a LoadError that says where or what the trouble
 * is, while a bad scene must end the run with an exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Covers the kinds of field a template can fill: a number, a list, a colour, and references to an
// object, a template and a component.
class Beam : public Behaviour {
    VELMORA_COMPONENT(Beam, Behaviour)
  public:
    // Differs from the 2.5 in the template, so a value that wasn't loaded shows up.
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
    // Declared after the world and the registry it is built on, so it is destroyed before them.
    std::unique_ptr<Resources> res;
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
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
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line loads it. The sub-folder must already exist.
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

    // The values are read from a clone, which shows that copying carries them over as well as
    // loading them.
    GameObject* clone = world.Instantiate(tpl);
    Beam* b = clone->GetComponent<Beam>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 2.5f);
    EXPECT_EQ(b->counts, (std::vector<int>{1, 2}));
    // The last two hex digits of "#FF000080" are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(b->tint.a, 128 / 255.0f, 1e-6);
    GameObject* gun = clone->transform().Find("gun")->gameObject();
    EXPECT_FALSE(gun->activeSelf());
    // "@" paths start at the template's root. In the clone they must lead to the clone's own
    // children, not back to the template's.
    EXPECT_EQ(b->endLaser.Get(), gun->transform().Find("endLaser")->gameObject());
    EXPECT_EQ(b->other.Get(), gun->GetComponent<Beam>());
    // A template reference, unlike the two above, isn't remapped by cloning: it stays the one
    // shared template that a load by path gives.
    EXPECT_EQ(b->explosion.Get(), res->LoadTemplate("Effects/base explosion"));
}

TEST_F(ResourcesTest, BrokenTemplatesNameTheFileAndLine) {
    // The range cases sit just where a plain conversion would hide the error: 4294967296 cut to 32
    // bits is 0 and 4294967309 is 13. 1e300 fits a double but not a float, and 1e400 doesn't even
    // fit a double. Where a line is expected, the text has its line breaks placed so that the
    // fault falls on it.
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
        {"{\n  \"name\": 5}", "Weapons/Bad.json:2: field \"name\""},
        {"{\n\n  \"components\": [{\"type\": \"Beam\", \"speed\": 1e400}]}", "Weapons/Bad.json:3:"},
        {"{\"layer\": 99}", "field \"layer\""},
        {"{\"layer\": -1}", "field \"layer\""},
        {"{\"layer\": 4294967309}", "field \"layer\""},
        {"{\"layer\": 1e30}", "field \"layer\""},
        {"{\"components\": [{\"type\": \"Beam\", \"speed\": 1e300}]}", "field \"speed\""},
        {"{\"components\": [{\"type\": \"Beam\", \"counts\": [3000000000]}]}", "field \"counts\""},
        {"{\"components\": [{\"type\": \"Beam\", \"tint\": [1, 1e300, 1]}]}", "field \"tint\""},
    };
    for (auto& c : cases) {
        // The same path is used again for each text, so a failed load must not be remembered: the
        // next one has to read the new file.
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
    // The first and the last lead to the Rock file that was just written. A null result there
    // shows that the path itself was refused, not that no file was found.
    const std::string outside[] = {(dir / "Weapons/Rock").string(), "/" + dir.filename().string(),
                                   "../" + dir.filename().string() + "/Weapons/Rock"};
    for (const std::string& path : outside) {
        EXPECT_FALSE(res->TemplateExists(path)) << path;
        EXPECT_EQ(res->LoadTemplate(path), nullptr) << path;
    }
    EXPECT_FALSE(res->LoadText((dir / "Weapons/table").string()).has_value());
    // The same file by its relative path, as proof that the line above failed because of the path.
    EXPECT_TRUE(res->LoadText("Weapons/table").has_value());
    // The reference stands on the third line of the file, which the error must name.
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

// A template whose children, or whose arrays, nest depth levels deep.
std::string NestedChildren(int depth) {
    std::string s;
    // One line break a level, so the list at level n opens on line n. A depth of 2 gives three
    // objects, one inside the other, the innermost empty.
    for (int i = 0; i < depth; ++i) s += "{\"children\": [\n";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}
std::string NestedArrays(int depth) {
    return "{\"components\": [{\"type\": \"Beam\", \"counts\": " + std::string(depth, '[') +
           std::string(depth, ']') + "}]}";
}

TEST_F(ResourcesTest, NestingPastTheLimitIsRefusedNamingTheLine) {
    Write("Weapons/Deep.json", NestedChildren(Resources::kMaxChildDepth));
    EXPECT_NE(res->LoadTemplate("Weapons/Deep"), nullptr) << "the deepest nesting allowed still loads";
    // One level past each limit checks the exact edge. The depths of 10000 and 100000 must also
    // end in a LoadError, where a reader that recursed without a limit could run out of stack.
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {NestedChildren(Resources::kMaxChildDepth + 1),
         "Weapons/Bad.json:" + std::to_string(Resources::kMaxChildDepth + 1) + ": children nested deeper"},
        {NestedChildren(10000), "Weapons/Bad.json:"},
        {NestedArrays(kMaxJsonArrayNesting + 1), "Weapons/Bad.json:1: arrays nested deeper"},
        {NestedArrays(100000), "Weapons/Bad.json:1: arrays nested deeper"},
    };
    for (auto& c : cases) {
        Write("Weapons/Bad.json", c.text);
        try {
            res->LoadTemplate("Weapons/Bad");
            ADD_FAILURE() << "no error for " << c.text.substr(0, 60);
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourcesTest, ABrokenSceneQuitsWithItsErrorInsteadOfThrowing) {
    struct Case {
        const char* text;  // null: no such file
        const char* expect;
    } cases[] = {
        {nullptr, "Scenes/Home.json: no such scene"},
        {"{\"objects\": [{\"name\": \"a\",\n \"layer\": \"x\"}]}", "Scenes/Home.json:2:"},
        {"{\"objects\": [],\n \"lights\": 1}", "Scenes/Home.json:2: unknown key \"lights\""},
    };
    for (auto& c : cases) {
        // Clears the file of the case before, so that a null text really means a missing scene.
        fs::remove(dir / "Scenes/Home.json");
        if (c.text) Write("Scenes/Home.json", c.text);
        // A new world for each case: a quit request or log line left from an earlier one would
        // make the checks below pass by themselves.
        World w;
        w.log().SetEcho(false);
        Resources r(w, dir, registry);
        // The loader holds r by reference, so r has to live until the step that runs it.
        w.SetSceneLoader([&r](World& wl, const std::string& name) { r.LoadScene(wl, name); });
        auto op = w.LoadSceneAsync("Home");
        // The scene is loaded inside this step, not by the call above, so this is where an error
        // would get out.
        EXPECT_NO_THROW(w.Step(0.01f)) << c.expect;
        EXPECT_TRUE(w.quitRequested()) << c.expect;
        EXPECT_EQ(w.exitCode(), 1);
        EXPECT_TRUE(w.log().Contains(c.expect)) << c.expect;
    }
}

TEST_F(ResourcesTest, ScenesReplaceTheCurrentOneAndKeepPersistentObjects) {
    Write("Scenes/First.json", R"({"objects": [{"name": "loader"}, {"name": "keeper"}]})");
    Write("Scenes/Home.json", R"({"objects": [{"name": "planet", "components": [{"type": "Beam"}]}]})");
    world.SetSceneLoader([this](World& w, const std::string& name) { res->LoadScene(w, name); });
    world.LoadScene("First");
    // Marks the one object that should outlive the switch; "loader", from the same scene, is left
    // unmarked for comparison.
    world.DontDestroyOnLoad(world.Find("keeper"));
    auto op = world.LoadSceneAsync("Home");
    // Asking for the scene doesn't switch it; the old objects go and the new ones come in the next
    // step.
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
    // A missing template isn't an error here: the request finishes like any other with a null
    // asset, so a caller must check the asset and not just isDone.
    auto missing = res->LoadTemplateAsync("Weapons/None");
    world.Step(0.01f);
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);
}

}  // namespace
