// The template and scene reader: any bytes either build an object tree or end in a LoadError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/layer_mask.h"

namespace velmora {
namespace {

enum class Mode { Calm, Wild };

}  // namespace

// The specialisation has to sit in velmora itself, so the unnamed namespace closes before it and
// reopens after. It must also come before Sample::Fields, which uses Mode as a field.
template <>
struct EnumNames<Mode> {
    static constexpr std::pair<Mode, const char*> values[] = {{Mode::Calm, "Calm"}, {Mode::Wild, "Wild"}};
};

namespace {

// One field of every kind templates use.
class Sample : public Behaviour {
    VELMORA_COMPONENT(Sample, Behaviour)
  public:
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    std::vector<int> counts;
    std::vector<Vector3> points;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Mode mode = Mode::Calm;
    LayerMask mask;
    ObjectRef target;
    TemplateRef spawn;
    ComponentRef<Sample> other;
    int bounded = 0;
    static void Fields(FieldList<Sample>& f) {
        f.Add("count", &Sample::count).Add("small", &Sample::small).Add("speed", &Sample::speed);
        f.Add("flag", &Sample::flag).Add("label", &Sample::label).Add("counts", &Sample::counts);
        f.Add("points", &Sample::points).Add("size", &Sample::size).Add("offset", &Sample::offset);
        f.Add("turn", &Sample::turn).Add("tint", &Sample::tint).Add("mode", &Sample::mode);
        f.Add("mask", &Sample::mask).Add("target", &Sample::target).Add("spawn", &Sample::spawn);
        // The one field with a range, so inputs can also reach the reader's handling of limits.
        f.Add("other", &Sample::other).Add("bounded", &Sample::bounded, FieldRange{0, 100});
    }
};

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    // The registry is built on the first call and reused, while the world and resources are new
    // for each input, so objects from one input do not carry over to the next.
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.Register<Sample>();
        return r;
    }();
    World world;
    world.log().SetEcho(false);
    // The data folder is meant not to exist, so a template named by the input finds no file there
    // and results depend on the input alone.
    Resources resources(world, "/nonexistent-velmora-data", registry);
    try {
        JsonFile file =
            ParseJson(std::string(reinterpret_cast<const char*>(data), size), "Weapons/Fuzz.json");
        (void)file.LineOf("/children/0/components/0/count");
        // Valid JSON such as 7 or [1] parses but is no node, so only an object root is built.
        if (file.root.is_object()) (void)resources.BuildNode(file, file.root, "", nullptr, nullptr);
    } catch (const LoadError&) {
    }
    return 0;
}
