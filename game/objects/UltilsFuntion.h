#pragma once
// Stateless helpers: text to values and back, enumerations, shuffles, matrices, screen and banner
// sizes, bounds of a model, and texture conversions. Text is read the way the data files are
// (invariant culture: "." in floats, true/false in any case); malformed text is an error the caller
// sees, never a guess.
#include <charconv>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/render/render_types.h"

namespace velmora {

class Resources;
class Random;
class Input;
class Renderer;
class Texture;
class Sprite;
class GameObject;
struct Screen;

// Where a watermark goes on a texture.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A rectangular two-dimensional array, row-major.
template <class T>
struct Array2D {
    int rows = 0;
    int columns = 0;
    std::vector<T> cells;
    Array2D() = default;
    Array2D(int r, int c) : rows(r), columns(c), cells(static_cast<std::size_t>(r) * c) {}
    T& At(int r, int c) { return cells[static_cast<std::size_t>(r) * columns + c]; }
    const T& At(int r, int c) const { return cells[static_cast<std::size_t>(r) * columns + c]; }
};

struct UltilsFuntion {
    // The text of the text resource at path, or "" when there is none.
    static std::string LoadTextFile(Resources& resources, const std::string& path);

    // "(1,2,3)": the first and last characters are dropped and the rest must be three numbers.
    static Result<Vector3> ParseVector3(std::string_view text);
    static Result<std::vector<Vector3>> ParseArrayVector3(std::string_view text, char separator);
    static Result<std::vector<Vector3>> ParseListVector3(std::string_view text, char separator) {
        return ParseArrayVector3(text, separator);
    }

    // Each piece between separators converted as a data-file cell of that type; "" gives none.
    template <class T>
    static Result<std::vector<T>> ParseArray(std::string_view text, char separator) {
        std::vector<T> out;
        if (text.empty()) return out;
        for (std::string_view piece : Split(text, separator)) {
            T value{};
            try {
                FieldTraits<T>::FromText(value, piece);
            } catch (const ConversionError& e) {
                return Result<std::vector<T>>::Fail(e.what());
            }
            out.push_back(std::move(value));
        }
        return out;
    }
    template <class T>
    static Result<std::vector<T>> ParseList(std::string_view text, char separator) {
        return ParseArray<T>(text, separator);
    }

    // The items' texts joined with the separator; no items give "".
    template <class T>
    static std::string ConvertArrayToString(const std::vector<T>& items, char separator) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += separator;
            out += ToText(items[i]);
        }
        return out;
    }
    template <class T>
    static std::string ConvertListToString(const std::vector<T>& items, char separator) {
        return ConvertArrayToString(items, separator);
    }

    // The member of that name, letter case ignored.
    template <NamedEnum E>
    static Result<E> ParseEnum(std::string_view name) {
        for (auto& [value, member] : EnumNames<E>::values)
            if (EqualsIgnoreCase(name, member)) return value;
        return Result<E>::Fail(std::string(1, '"').append(name).append("\" is not a member name"));
    }
    // A uniformly drawn member.
    template <NamedEnum E>
    static E RandomEnumValue(Random& random) {
        constexpr int count = static_cast<int>(std::size(EnumNames<E>::values));
        return EnumNames<E>::values[RandomIndex(random, count)].first;
    }
    // A new list made by moving uniformly drawn items out of `list`, which is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& list, Random& random) {
        std::vector<T> out;
        out.reserve(list.size());
        while (!list.empty()) {
            int i = RandomIndex(random, static_cast<int>(list.size()));
            out.push_back(std::move(list[static_cast<std::size_t>(i)]));
            list.erase(list.begin() + i);
        }
        return out;
    }

    // Between a two-dimensional array and its rows. Rows of different lengths are refused (the row
    // length is the first row's).
    template <class T>
    static std::vector<std::vector<T>> ConvertMatrix(const Array2D<T>& matrix) {
        std::vector<std::vector<T>> rows(static_cast<std::size_t>(matrix.rows));
        for (int r = 0; r < matrix.rows; ++r)
            for (int c = 0; c < matrix.columns; ++c)
                rows[static_cast<std::size_t>(r)].push_back(matrix.At(r, c));
        return rows;
    }
    template <class T>
    static Result<Array2D<T>> ConvertMatrix(const std::vector<std::vector<T>>& rows) {
        if (rows.empty()) return Array2D<T>{};
        const std::size_t columns = rows[0].size();
        for (std::size_t r = 1; r < rows.size(); ++r)
            if (rows[r].size() != columns)
                return Result<Array2D<T>>::Fail("row " + std::to_string(r) + " has " +
                                                std::to_string(rows[r].size()) + " items, the first row " +
                                                std::to_string(columns));
        Array2D<T> m(static_cast<int>(rows.size()), static_cast<int>(columns));
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < m.columns; ++c)
                m.At(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        return m;
    }

    static float VolumeVector(Vector3 v) { return v.x * v.y * v.z; }
    // The pointer on the screen's outermost pixels (or beyond).
    static bool IsOutScreen(const Input& input, const Screen& screen);
    // A box from the object's position grown over every mesh renderer on it and on its shown
    // descendants.
    static Bounds CalculateBoundGroupModel(GameObject& object);

    // A copy of the texture with the watermark blended in at the anchor by the watermark's alpha;
    // the parts of a watermark that fall outside the texture are left out.
    static Result<std::shared_ptr<Texture>> AddWaterMark(const Texture& texture, const Texture& watermark,
                                                         TextAnchor anchor);
    // A sprite over the whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> CreateSpriteFromTexture(std::shared_ptr<Texture> texture);
    // The sprite's rectangle of its texture as a texture of its own.
    static Result<std::shared_ptr<Texture>> ConvertSpriteToTexture(const Sprite& sprite);
    // All of the render target's pixels as a texture of its size.
    static Result<std::shared_ptr<Texture>> ToTexture2D(Renderer& renderer, RenderTargetId target);
    // A texture's pixels, top row first, whether it was made at run time, painted or read from a file.
    static Result<Image> ReadPixels(const Texture& texture);
    static std::shared_ptr<Texture> MakeTexture(Image topRowFirst);

    // The banner's height in pixels for this screen.
    static float AdHeight(const Screen& screen);

    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  private:
    static int RandomIndex(Random& random, int count);
    template <class T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_same_v<T, std::string> || std::is_convertible_v<T, std::string_view>) {
            return std::string(v);
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        } else if constexpr (NamedEnum<T>) {
            Json j;
            FieldTraits<T>::ToJson(v, j);
            return j.template get<std::string>();
        } else {
            Json j;
            FieldTraits<T>::ToJson(v, j);
            return j.dump();
        }
    }
};

}  // namespace velmora
