#pragma once
// The engine's one way to say that something could not be made: a Result<T> holds either the value
// or an Error. Results are [[nodiscard]]: a failure is read (and logged or passed on), never
// dropped. Reading Value() of a failed result is a fault (it throws std::bad_variant_access, which
// the world's guard logs). See "Errors" in docs/architecture.md for when to use which.
#include <string>
#include <utility>
#include <variant>

namespace velmora {

// What went wrong: the file (or the name given to in-memory data) when there is one, the line
// within it when known (0 when not), and the reason.
struct Error {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", "file: message" or "message", as much as is known.
    [[nodiscard]] std::string What() const {
        if (file.empty()) return message;
        if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
        return file + ": " + message;
    }
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}                 // NOLINT: a value is a success
    Result(::velmora::Error error) : state_(std::move(error)) {}  // NOLINT: an error is a failure
    // A failure with no file, only a reason.
    [[nodiscard]] static Result Fail(std::string message) {
        return ::velmora::Error{{}, 0, std::move(message)};
    }

    [[nodiscard]] bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    [[nodiscard]] T& Value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& Value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& Value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] const ::velmora::Error& Error() const { return std::get<1>(state_); }

  private:
    std::variant<T, ::velmora::Error> state_;
};

}  // namespace velmora
