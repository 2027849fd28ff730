#pragma once
// One reflection mechanism for every type whose values come from data: a type lists its fields once,
//
//     static void Fields(FieldList<Rocket>& f) { f.Add("speed", &Rocket::speed); }
//
// and the template loader (JSON), the CSV reader (text cells) and the state dump all use that list.
// How one value kind converts is a FieldTraits<V> specialisation; areas add their own (materials,
// curves, ...) next to the type. Conversions reach JSON values through json_access, so this header
// needs only the JSON library's forward declarations.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/json_access.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace velmora {

// A bad value in a data file. The message already names the file, the line and the field.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A bad text cell; the reader that catches it adds the file, row and column.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a field conversion may need from the loader: where the value came from (for errors), the
// template being built (for "@child/path" references) and the resource folder (for asset paths).
class AssetResolver {
  public:
    virtual ~AssetResolver() = default;
    // The template at a resource path, loaded once and cached; null when there is none.
    virtual GameObject* LoadTemplate(const std::string& path) = 0;
    // Any other asset kind, by the type its loader registered.
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) = 0;
};

struct FieldContext {
    AssetResolver* resolver = nullptr;
    GameObject* root = nullptr;  // the template or scene object tree being built
    std::string file;
    int line = 0;
    std::string field;
    [[noreturn]] void Fail(const std::string& what) const;
    // Finds "@a/b/c" under root ("@" alone is root itself); throws a LoadError when missing.
    GameObject* ResolvePath(const std::string& value) const;
};

// A reference from a component to another template (a weapon's explosion, a bullet).
struct TemplateRef {
    GameObject* ptr = nullptr;
    std::string path;
    [[nodiscard]] GameObject* Get() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const TemplateRef& o) const { return ptr == o.ptr; }
};

// A reference to a shared asset (material, texture, sprite, clip...) by resource path.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    std::string path;
    [[nodiscard]] T* Get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const AssetRef& o) const { return asset == o.asset; }
};

// Remaps references into a cloned tree: object -> its copy.
class RefRemapper {
  public:
    virtual ~RefRemapper() = default;
    [[nodiscard]] virtual GameObject* Map(GameObject* original) const = 0;  // null when outside the tree
    [[nodiscard]] virtual Component* Map(Component* original) const = 0;
};

// Enumerations read by member name list their names with this trait.
template <class E>
struct EnumNames;  // specialise: static constexpr std::pair<E, const char*> values[] = {...};

template <class V, class = void>
struct FieldTraits;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

namespace fields_detail {
bool ParseBool(std::string_view s, bool& out);
[[noreturn]] void BadCell(std::string_view cell, const char* kind);
long long ParseIntegerCell(std::string_view cell);  // "." in the cell: float rounded half to even
bool InLongLongRange(double v);                     // v converts to a 64-bit integer
double ParseFloatCell(std::string_view cell);
std::vector<std::string> SplitArrayCell(std::string_view cell);
const char* JsonKind(const Json& v);
}  // namespace fields_detail

template <>
struct FieldTraits<bool> {
    static void FromJson(bool& out, const Json& v, const FieldContext& c) {
        if (!json_access::IsBoolean(v))
            c.Fail(std::string("expected true or false, got ") + fields_detail::JsonKind(v));
        out = json_access::GetBool(v);
    }
    static void FromText(bool& out, std::string_view s) {
        if (!fields_detail::ParseBool(s, out)) fields_detail::BadCell(s, "a boolean");
    }
    static void ToJson(const bool& v, Json& out) { json_access::SetBool(out, v); }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void FromJson(I& out, const Json& v, const FieldContext& c) {
        if (!json_access::IsNumber(v))
            c.Fail(std::string("expected a number, got ") + fields_detail::JsonKind(v));
        if (json_access::IsNumberFloat(v)) {
            double r = RoundHalfEven(json_access::GetDouble(v));
            if (!fields_detail::InLongLongRange(r) || !std::in_range<I>(static_cast<long long>(r)))
                c.Fail("the number is out of the field's range");
            out = static_cast<I>(r);
        } else if (json_access::IsNumberUnsigned(v)) {
            auto u = json_access::GetUint64(v);
            if (!std::in_range<I>(u)) c.Fail("the number is out of the field's range");
            out = static_cast<I>(u);
        } else {
            auto n = json_access::GetInt64(v);
            if (!std::in_range<I>(n)) c.Fail("the number is out of the field's range");
            out = static_cast<I>(n);
        }
    }
    static void FromText(I& out, std::string_view s) {
        long long v = fields_detail::ParseIntegerCell(s);
        if (!std::in_range<I>(v)) fields_detail::BadCell(s, "an integer in range");
        out = static_cast<I>(v);
    }
    static void ToJson(const I& v, Json& out) {
        if constexpr (std::is_signed_v<I>)
            json_access::SetInt64(out, v);
        else
            json_access::SetUint64(out, v);
    }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void FromJson(F& out, const Json& v, const FieldContext& c) {
        if (!json_access::IsNumber(v))
            c.Fail(std::string("expected a number, got ") + fields_detail::JsonKind(v));
        const double d = json_access::GetDouble(v);
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<F>::max())))
            c.Fail("number out of range: " + json_access::Dump(v));
        out = static_cast<F>(d);
    }
    static void FromText(F& out, std::string_view s) {
        double d = fields_detail::ParseFloatCell(s);
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<F>::max())))
            fields_detail::BadCell(s, "a number in range");
        out = static_cast<F>(d);
    }
    static void ToJson(const F& v, Json& out) { json_access::SetDouble(out, static_cast<double>(v)); }
};

template <>
struct FieldTraits<std::string> {
    static void FromJson(std::string& out, const Json& v, const FieldContext& c) {
        if (!json_access::IsString(v))
            c.Fail(std::string("expected a string, got ") + fields_detail::JsonKind(v));
        out = json_access::GetString(v);
    }
    static void FromText(std::string& out, std::string_view s) { out = std::string(s); }
    static void ToJson(const std::string& v, Json& out) { json_access::SetString(out, v); }
};

template <NamedEnum E>
struct FieldTraits<E> {
    static bool FromName(E& out, std::string_view s) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (s == name) {
                out = value;
                return true;
            }
        return false;
    }
    static void FromJson(E& out, const Json& v, const FieldContext& c) {
        if (json_access::IsNumberInteger(v)) {
            // A number is accepted only when it is the value of one of the members.
            bool found = false;
            for (auto& [value, name] : EnumNames<E>::values)
                if (json_access::GetInt64(v) == static_cast<std::int64_t>(value)) {
                    out = value;
                    found = true;
                }
            if (!found) c.Fail("not a member value: " + json_access::Dump(v));
        } else if (!json_access::IsString(v) || !FromName(out, json_access::GetString(v))) {
            c.Fail("not a member name: " + json_access::Dump(v));
        }
    }
    static void FromText(E& out, std::string_view s) {
        if (!FromName(out, s)) fields_detail::BadCell(s, "a member name");
    }
    static void ToJson(const E& v, Json& out) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return json_access::SetString(out, name);
        json_access::SetInt64(out, static_cast<int>(v));
    }
};

template <int N>
struct FloatArrayTraits {
    static void Read(float* out, const Json& v, const FieldContext& c) {
        if (!json_access::IsArray(v) || json_access::Size(v) != N)
            c.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            const Json& e = json_access::At(v, static_cast<std::size_t>(i));
            if (!json_access::IsNumber(e)) c.Fail("expected numbers in the array");
            FieldTraits<float>::FromJson(out[i], e, c);
        }
    }
    static void ReadText(float* out, std::string_view s) {
        auto parts = fields_detail::SplitArrayCell(s);
        if (parts.size() != N) fields_detail::BadCell(s, "a vector");
        for (int i = 0; i < N; ++i) FieldTraits<float>::FromText(out[i], parts[i]);
    }
};

template <>
struct FieldTraits<Vector2> {
    static void FromJson(Vector2& o, const Json& v, const FieldContext& c) {
        FloatArrayTraits<2>::Read(&o.x, v, c);
    }
    static void FromText(Vector2& o, std::string_view s) { FloatArrayTraits<2>::ReadText(&o.x, s); }
    static void ToJson(const Vector2& v, Json& out) { json_access::SetFloats(out, &v.x, 2); }
};
template <>
struct FieldTraits<Vector3> {
    static void FromJson(Vector3& o, const Json& v, const FieldContext& c) {
        FloatArrayTraits<3>::Read(&o.x, v, c);
    }
    static void FromText(Vector3& o, std::string_view s) { FloatArrayTraits<3>::ReadText(&o.x, s); }
    static void ToJson(const Vector3& v, Json& out) { json_access::SetFloats(out, &v.x, 3); }
};
// Rotations in data are Euler degrees.
template <>
struct FieldTraits<Quaternion> {
    static void FromJson(Quaternion& o, const Json& v, const FieldContext& c) {
        Vector3 e;
        FloatArrayTraits<3>::Read(&e.x, v, c);
        o = Euler(e);
    }
    static void FromText(Quaternion& o, std::string_view s) {
        Vector3 e;
        FloatArrayTraits<3>::ReadText(&e.x, s);
        o = Euler(e);
    }
    static void ToJson(const Quaternion& q, Json& out) {
        Vector3 e = EulerAngles(q);
        json_access::SetFloats(out, &e.x, 3);
    }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static void FromJson(Color& o, const Json& v, const FieldContext& c);
    static void FromText(Color& o, std::string_view s);
    static void ToJson(const Color& v, Json& out) { json_access::SetFloats(out, &v.r, 4); }
};
template <>
struct FieldTraits<Color32> {
    static void FromJson(Color32& o, const Json& v, const FieldContext& c) {
        Color f;
        FieldTraits<Color>::FromJson(f, v, c);
        o = ToColor32(f);
    }
    static void FromText(Color32& o, std::string_view s) {
        Color f;
        FieldTraits<Color>::FromText(f, s);
        o = ToColor32(f);
    }
    static void ToJson(const Color32& v, Json& out) {
        json_access::SetArray(out);
        for (auto channel : {v.r, v.g, v.b, v.a}) json_access::SetUint64(json_access::Append(out), channel);
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void FromJson(std::vector<V>& out, const Json& v, const FieldContext& c) {
        if (!json_access::IsArray(v)) c.Fail("expected an array");
        out.clear();
        out.resize(json_access::Size(v));
        for (size_t i = 0; i < out.size(); ++i) {
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                FieldTraits<bool>::FromJson(b, json_access::At(v, i), c);
                out[i] = b;
            } else {
                FieldTraits<V>::FromJson(out[i], json_access::At(v, i), c);
            }
        }
    }
    static void FromText(std::vector<V>& out, std::string_view s) {
        out.clear();
        for (auto& part : fields_detail::SplitArrayCell(s)) {
            V value{};
            if constexpr (requires { FieldTraits<V>::FromText(value, std::string_view{}); }) {
                FieldTraits<V>::FromText(value, part);
            } else {
                fields_detail::BadCell(s, "a value of this kind");
            }
            out.push_back(std::move(value));
        }
    }
    static void ToJson(const std::vector<V>& v, Json& out) {
        json_access::SetArray(out);
        for (const auto& e : v) {
            if constexpr (std::is_same_v<V, bool>)
                json_access::SetBool(json_access::Append(out), static_cast<bool>(e));
            else
                FieldTraits<V>::ToJson(e, json_access::Append(out));
        }
    }
    static void Remap(std::vector<V>& v, const RefRemapper& m) {
        if constexpr (requires(V & e) { FieldTraits<V>::Remap(e, m); })
            for (auto& e : v) FieldTraits<V>::Remap(e, m);
    }
};

template <>
struct FieldTraits<ObjectRef> {
    static void FromJson(ObjectRef& o, const Json& v, const FieldContext& c);
    static void ToJson(const ObjectRef& v, Json& out);
    static void Remap(ObjectRef& v, const RefRemapper& m);
};

template <>
struct FieldTraits<TemplateRef> {
    static void FromJson(TemplateRef& o, const Json& v, const FieldContext& c);
    static void ToJson(const TemplateRef& v, Json& out) { json_access::SetString(out, v.path); }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static void FromJson(AssetRef<T>& o, const Json& v, const FieldContext& c) {
        if (json_access::IsNull(v)) {
            o = {};
            return;
        }
        if (!json_access::IsString(v)) c.Fail("expected a resource path");
        o.path = json_access::GetString(v);
        o.asset =
            std::static_pointer_cast<T>(c.resolver ? c.resolver->LoadAsset(typeid(T), o.path) : nullptr);
        if (!o.asset) c.Fail("no resource at \"" + o.path + "\"");
    }
    static void ToJson(const AssetRef<T>& v, Json& out) { json_access::SetString(out, v.path); }
};

// Component references are declared in component.h (they need the component type).

// One reflected field, type-erased over a pointer to the record that owns it.
struct FieldInfo {
    std::string name;
    std::function<void(void*, const Json&, const FieldContext&)> fromJson;
    std::function<void(void*, std::string_view)> fromText;  // null: not readable from a text cell
    std::function<void(void*, const RefRemapper&)> remap;   // null: holds no scene references
    std::function<void(const void*, Json&)> toJson;
};

// The bounds a number read from data must lie in (both included); counts and sizes name theirs
// where they are declared, so a value that would make the game allocate without end is a load error.
struct FieldRange {
    double min;
    double max;
};

template <class T>
class FieldList {
  public:
    template <class V>
    requires std::is_arithmetic_v<V> FieldList& Add(std::string name, V T::*member, FieldRange range) {
        Add(std::move(name), member);
        FieldInfo& f = fields_.back();
        auto describe = [range] {
            auto num = [](double d) {
                std::string s = std::to_string(d);
                s.erase(s.find_last_not_of('0') + 1);
                if (s.back() == '.') s.pop_back();
                return s;
            };
            return "out of range: must be from " + num(range.min) + " to " + num(range.max);
        };
        f.fromJson = [member, range, describe](void* o, const Json& v, const FieldContext& c) {
            V value{};
            FieldTraits<V>::FromJson(value, v, c);
            if (!(static_cast<double>(value) >= range.min && static_cast<double>(value) <= range.max))
                c.Fail(json_access::Dump(v) + " is " + describe());
            static_cast<T*>(o)->*member = value;
        };
        f.fromText = [member, range](void* o, std::string_view s) {
            V value{};
            FieldTraits<V>::FromText(value, s);
            if (!(static_cast<double>(value) >= range.min && static_cast<double>(value) <= range.max))
                fields_detail::BadCell(s, "a number in range");
            static_cast<T*>(o)->*member = value;
        };
        return *this;
    }
    // A field whose value `check` must accept: it returns what is wrong with a value read from data,
    // or nothing, and a value it refuses is a load error naming file, line and field.
    template <class V>
    FieldList& Add(std::string name, V T::*member, std::string (*check)(const V&)) {
        Add(std::move(name), member);
        FieldInfo& f = fields_.back();
        f.fromJson = [member, check](void* o, const Json& v, const FieldContext& c) {
            V value{};
            FieldTraits<V>::FromJson(value, v, c);
            if (std::string wrong = check(value); !wrong.empty()) c.Fail(json_access::Dump(v) + " " + wrong);
            static_cast<T*>(o)->*member = std::move(value);
        };
        f.fromText = nullptr;
        return *this;
    }
    template <class V>
    FieldList& Add(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.fromJson = [member](void* o, const Json& v, const FieldContext& c) {
            FieldTraits<V>::FromJson(static_cast<T*>(o)->*member, v, c);
        };
        if constexpr (requires(V & x, std::string_view s) { FieldTraits<V>::FromText(x, s); })
            f.fromText = [member](void* o, std::string_view s) {
                FieldTraits<V>::FromText(static_cast<T*>(o)->*member, s);
            };
        if constexpr (requires(V & x, const RefRemapper& m) { FieldTraits<V>::Remap(x, m); })
            f.remap = [member](void* o, const RefRemapper& m) {
                FieldTraits<V>::Remap(static_cast<T*>(o)->*member, m);
            };
        f.toJson = [member](const void* o, Json& out) {
            FieldTraits<V>::ToJson(static_cast<const T*>(o)->*member, out);
        };
        fields_.push_back(std::move(f));
        return *this;
    }
    // A member T inherits from a plain base (a server's side of a component, such as PhysicsBody).
    template <class V, class Base>
    requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) FieldList& Add(std::string name,
                                                                                    V Base::*member) {
        return Add(std::move(name), static_cast<V T::*>(member));
    }
    [[nodiscard]] const std::vector<FieldInfo>& fields() const { return fields_; }
    std::vector<FieldInfo>& fields() { return fields_; }

  private:
    std::vector<FieldInfo> fields_;
};

template <class T>
concept HasFields = requires(FieldList<T>& f) {
    T::Fields(f);
};

// The field list of a plain record type (CSV rows, configuration records).
template <class T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> list = [] {
        FieldList<T> f;
        if constexpr (HasFields<T>) T::Fields(f);
        return f.fields();
    }();
    return list;
}

}  // namespace velmora
