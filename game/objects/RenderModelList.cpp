/*
 * Turns a JSON list of pictures into PNG files. The top-level members are read first; then each
 * picture in turn is parsed over the shared view, its object is built in the world, the children
 * to hide are switched off, and RenderModelTo2D draws it before the object is destroyed again.
 * Errors in the list travel as LoadError to the catch at the end of RenderAll, so the run stops at
 * the first failure, and files written before it stay on disk.
 */
#include "game/objects/RenderModelList.h"

#include "engine/assets/record_reader.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/image_io.h"
#include "game/objects/FileUltil.h"

namespace velmora {

namespace {

// The members of a picture that are not view settings.
constexpr const char* kOwnMembers[] = {"name", "object", "hide", "strike"};

struct Picture {
    std::string name;
    std::string pointer;  // of its entry in the list
    RenderModelView view;
    std::vector<Vector3> strike;
    std::vector<std::string> hide;
};

// The descendant at a path of child names ("Body/segment3"), or null.
Transform* FindPath(Transform& root, const std::string& path) {
    // For "Body/segment3" the first turn takes characters 0 to 3 and moves start to 5; the second
    // finds no further slash, so end is 13, "segment3" is looked up and start becomes 14, past the
    // end. A name that is not found makes `at` null, which stops the walk.
    Transform* at = &root;
    for (std::size_t start = 0; at && start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        at = at->Find(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return at;
}

// The JSON pointer is turned into a line of the list, giving messages such as "list.json:12: ...".
// Callers rely on this not returning: the code after a failed check uses the value unchecked.
[[noreturn]] void Fail(const JsonFile& file, const std::string& pointer, const std::string& what) {
    throw LoadError(file.name + ":" + std::to_string(file.LineOf(pointer)) + ": " + what);
}

Picture ReadPicture(const JsonFile& file, const Json& entry, const std::string& pointer,
                    const RenderModelView& common) {
    Picture p;
    p.pointer = pointer;
    // The shared view is the starting point and the picture's own members are read over it. With a
    // margin of 1.2 in the list and only an outline of 0.5 in the picture, the result has both.
    p.view = common;
    if (!entry.is_object()) Fail(file, pointer, "a picture must be a JSON object");
    auto name = entry.find("name");
    // The order of the tests matters: the text is fetched only once the member is known to exist
    // and to be a string. The name later becomes part of the output path.
    if (name == entry.end() || !name->is_string() ||
        !RenderModelTo2D::IsSafeFileName(name->get<std::string>()))
        Fail(file, pointer + "/name",
             "a picture needs a \"name\" that is a file name (no folders, no \"..\")");
    p.name = name->get<std::string>();
    auto object = entry.find("object");
    if (object == entry.end() || !object->is_object())
        Fail(file, pointer, "a picture needs an \"object\" node");
    // Works on a copy, so ReadRecord is handed view settings only while `entry` keeps its other
    // members for the reads below.
    Json rest = entry;
    for (const char* own : kOwnMembers) rest.erase(own);
    ReadRecord(file, rest, pointer, p.view);
    if (auto hide = entry.find("hide"); hide != entry.end()) {
        FieldContext ctx;
        ctx.file = file.name;
        ctx.line = file.LineOf(pointer + "/hide");
        ctx.field = "hide";
        FieldTraits<std::vector<std::string>>::FromJson(p.hide, *hide, ctx);
    }
    if (auto strike = entry.find("strike"); strike != entry.end()) {
        FieldContext ctx;
        ctx.file = file.name;
        ctx.line = file.LineOf(pointer + "/strike");
        ctx.field = "strike";
        FieldTraits<std::vector<Vector3>>::FromJson(p.strike, *strike, ctx);
        if (p.strike.size() % 2 != 0) Fail(file, pointer + "/strike", "strikes go in pairs of points");
    }
    return p;
}

}  // namespace

Result<std::vector<std::string>> RenderModelList::RenderAll(World& world, const std::filesystem::path& list,
                                                            const std::filesystem::path& outDir) {
    using R = Result<std::vector<std::string>>;
    Resources* resources = world.Service<Resources>();
    if (!resources) return R::Fail("no resources");
    std::vector<std::string> written;
    try {
        const JsonFile file = ReadJsonFile(list, list.filename().string());
        if (!file.root.is_object()) Fail(file, "", "the list must be a JSON object");
        int size = 128;
        RenderModelView common;
        // Pictures are set aside until the loop ends, so "size" and "view" apply to them wherever
        // they stand in the file. A list without "pictures" succeeds with no files.
        Json pictures = Json::array();
        for (auto it = file.root.begin(); it != file.root.end(); ++it) {
            const std::string at = "/" + it.key();
            if (it.key() == "size") {
                if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 1024)
                    Fail(file, at, "\"size\" must be a number of pixels from 1 to 1024");
                size = it->get<int>();
            } else if (it.key() == "view") {
                ReadRecord(file, *it, at, common);
            } else if (it.key() == "pictures") {
                if (!it->is_array()) Fail(file, at, "\"pictures\" must be a list");
                pictures = *it;
            } else {
                Fail(file, at, "unknown member \"" + it.key() + "\"");
            }
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::string pointer = "/pictures/" + std::to_string(i);
            const Picture p = ReadPicture(file, pictures[i], pointer, common);
            GameObject* built =
                resources->BuildNode(file, pictures[i]["object"], pointer + "/object", nullptr, nullptr);
            for (std::size_t h = 0; h < p.hide.size(); ++h) {
                Transform* child = FindPath(built->transform(), p.hide[h]);
                if (!child) {
                    // Fail throws, so the object has to leave the world first.
                    world.Destroy(built);
                    Fail(file, pointer + "/hide/" + std::to_string(h),
                         "no child \"" + p.hide[h] + "\" to hide");
                }
                // Switching the child off is enough: the copy made for the picture skips inactive
                // children with everything below them.
                child->gameObject()->SetActive(false);
            }
            Result<Image> img = RenderModelTo2D::RenderPicture(world, *built, p.view, size, p.strike);
            // Destroyed before the result is looked at, so a failed picture leaves no object
            // behind either.
            world.Destroy(built);
            if (!img.Ok()) Fail(file, pointer, p.name + ": " + img.Error().What());
            const std::vector<std::uint8_t> png = EncodePngTopDown(img.Value());
            if (png.empty()) Fail(file, pointer, p.name + ": the picture cannot be encoded");
            const std::string path = (outDir / (p.name + ".png")).string();
            auto done = FileUltil::WriteFile(path, png, true);
            if (!done.Ok()) return done.Error();
            written.push_back(path);
        }
    } catch (const LoadError& e) {
        return R::Fail(e.what());
    }
    return written;
}

}  // namespace velmora
