/*
 * Thin forwarding layer over the JSON library, so the full library header is needed here and not
 * by its callers. Kind tests come first, then the matching read. The writers replace what the
 * target held, while Append and SetMember add a null slot and return a reference for the caller to
 * fill with another writer.
 */
#include "engine/core/json_access.h"

#include <nlohmann/json.hpp>

namespace velmora::json_access {

bool IsNull(const Json& v) {
    return v.is_null();
}
bool IsBoolean(const Json& v) {
    return v.is_boolean();
}
bool IsNumber(const Json& v) {
    return v.is_number();
}
bool IsNumberFloat(const Json& v) {
    return v.is_number_float();
}
bool IsNumberUnsigned(const Json& v) {
    return v.is_number_unsigned();
}
// True for signed and unsigned integers alike, so 5 parsed from text passes both this and
// IsNumberUnsigned, while -5 passes only this one.
bool IsNumberInteger(const Json& v) {
    return v.is_number_integer();
}
bool IsString(const Json& v) {
    return v.is_string();
}
bool IsArray(const Json& v) {
    return v.is_array();
}
bool IsObject(const Json& v) {
    return v.is_object();
}

bool GetBool(const Json& v) {
    return v.get<bool>();
}
double GetDouble(const Json& v) {
    return v.get<double>();
}
float GetFloat(const Json& v) {
    return v.get<float>();
}
std::int64_t GetInt64(const Json& v) {
    return v.get<std::int64_t>();
}
std::uint64_t GetUint64(const Json& v) {
    return v.get<std::uint64_t>();
}
int GetInt(const Json& v) {
    return v.get<int>();
}
std::string GetString(const Json& v) {
    return v.get<std::string>();
}

// A null has size 0, and a string or number has size 1.
std::size_t Size(const Json& v) {
    return v.size();
}
const Json& At(const Json& v, std::size_t i) {
    return v[i];
}
bool Contains(const Json& v, const char* key) {
    return v.contains(key);
}
const Json& Member(const Json& v, const char* key) {
    return v[key];
}
std::string Dump(const Json& v) {
    return v.dump();
}

void SetNull(Json& out) {
    out = nullptr;
}
void SetBool(Json& out, bool value) {
    out = value;
}
void SetInt64(Json& out, std::int64_t value) {
    out = value;
}
void SetUint64(Json& out, std::uint64_t value) {
    out = value;
}
void SetDouble(Json& out, double value) {
    out = value;
}
void SetString(Json& out, const std::string& value) {
    out = value;
}
void SetArray(Json& out) {
    out = Json::array();
}
// The returned reference points into the array's storage, so fill it before the next Append, which
// may move the elements.
Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}
void SetFloats(Json& out, const float* values, std::size_t count) {
    out = Json::array();
    // Each float widens to double on storage, so 0.1f is kept as about 0.10000000149.
    for (std::size_t i = 0; i < count; ++i) out.push_back(values[i]);
}
Json& SetMember(Json& object, const char* key) {
    return object[key];
}

}  // namespace velmora::json_access
