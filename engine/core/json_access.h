#pragma once
// What field conversions ask of a JSON value and how they write one, as plain functions, so headers
// that declare field lists compile against the forward declaration of the JSON library alone. Code
// that reads or writes JSON documents includes <nlohmann/json.hpp> itself.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

using Json = nlohmann::json;

namespace json_access {

[[nodiscard]] bool IsNull(const Json& v);
[[nodiscard]] bool IsBoolean(const Json& v);
[[nodiscard]] bool IsNumber(const Json& v);
[[nodiscard]] bool IsNumberFloat(const Json& v);
[[nodiscard]] bool IsNumberUnsigned(const Json& v);
[[nodiscard]] bool IsNumberInteger(const Json& v);
[[nodiscard]] bool IsString(const Json& v);
[[nodiscard]] bool IsArray(const Json& v);
[[nodiscard]] bool IsObject(const Json& v);

// Each reads the value as the library's get<T>() does; the caller checks the kind first.
[[nodiscard]] bool GetBool(const Json& v);
[[nodiscard]] double GetDouble(const Json& v);
[[nodiscard]] float GetFloat(const Json& v);
[[nodiscard]] std::int64_t GetInt64(const Json& v);
[[nodiscard]] std::uint64_t GetUint64(const Json& v);
[[nodiscard]] int GetInt(const Json& v);
[[nodiscard]] std::string GetString(const Json& v);

// Arrays and objects: the number of elements, element i (i < Size), whether a key is there and its
// value (the key must be there).
[[nodiscard]] std::size_t Size(const Json& v);
[[nodiscard]] const Json& At(const Json& v, std::size_t i);
[[nodiscard]] bool Contains(const Json& v, const char* key);
[[nodiscard]] const Json& Member(const Json& v, const char* key);
// The value as JSON text, for messages.
[[nodiscard]] std::string Dump(const Json& v);

void SetNull(Json& out);
void SetBool(Json& out, bool value);
void SetInt64(Json& out, std::int64_t value);
void SetUint64(Json& out, std::uint64_t value);
void SetDouble(Json& out, double value);
void SetString(Json& out, const std::string& value);
// An empty array, then elements appended one by one (each starts as null).
void SetArray(Json& out);
Json& Append(Json& array);
// An array of numbers.
void SetFloats(Json& out, const float* values, std::size_t count);
// A member of an object (out becomes an object if it is null), null until set.
Json& SetMember(Json& object, const char* key);

}  // namespace json_access
}  // namespace velmora
