#pragma once
#include <string>
#include <utility>
#include <variant>

namespace velmora {

// Why a clip or a mixer could not be made: the file (or the name given to in-memory data) and
// what was wrong with it.
struct AudioError {
    std::string file;
    std::string message;

    [[nodiscard]] std::string What() const { return file + ": " + message; }
};

// A value or the error that prevented it.
template <class T>
class [[nodiscard]] AudioResult {
  public:
    AudioResult(T value) : state_(std::move(value)) {}
    AudioResult(AudioError error) : state_(std::move(error)) {}

    [[nodiscard]] bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    [[nodiscard]] T& Value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& Value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& Value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] const AudioError& Error() const { return std::get<1>(state_); }

  private:
    std::variant<T, AudioError> state_;
};

}  // namespace velmora
