#pragma once
// Reads a JSON object into a record through the record's field list: each member sets the field of
// that name; an unknown member or a value of the wrong kind is a LoadError naming file and line.
#include "engine/assets/json_file.h"

namespace velmora {

template <class T>
void ReadRecord(const JsonFile& file, const Json& object, const std::string& pointer, T& out,
                AssetResolver* resolver = nullptr) {
    FieldContext ctx;
    ctx.file = file.name;
    ctx.resolver = resolver;
    if (!object.is_object()) {
        ctx.line = file.LineOf(pointer);
        ctx.Fail("expected a JSON object");
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        ctx.line = file.LineOf(pointer + "/" + it.key());
        ctx.field = it.key();
        const FieldInfo* info = nullptr;
        for (auto& f : RecordFields<T>())
            if (f.name == it.key()) info = &f;
        if (!info) ctx.Fail("unknown setting");
        info->fromJson(&out, it.value(), ctx);
    }
}

}  // namespace velmora
