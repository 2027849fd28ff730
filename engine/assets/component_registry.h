#pragma once
// Component types by the name data files use. Each area registers its own types explicitly
// (no static initialisers, so nothing is lost when linking static libraries).
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace velmora {

class ComponentRegistry {
  public:
    template <class T>
    void Register() {
        const TypeInfo& t = T::StaticType();
        types_[t.name] = &t;
    }
    [[nodiscard]] const TypeInfo* Find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }
    [[nodiscard]] size_t size() const { return types_.size(); }

  private:
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace velmora
