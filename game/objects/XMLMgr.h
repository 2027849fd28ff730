#pragma once
// XML reading and writing, owned by the game manager (nothing in the game flow uses it); the same
// serialisation as XMLSerializerUltil.
#include "game/objects/XMLSerializerUltil.h"

namespace velmora {

class GameMgr;

class XMLMgr {
  public:
    explicit XMLMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;

    template <class T>
    std::string SerializeXML(const T& data) const {
        return XMLSerializerUltil::SerializeXML(data);
    }
    template <class T>
    Result<T> DeserializeXML(std::string_view xml) const {
        return XMLSerializerUltil::DeserializeXML<T>(xml);
    }
};

}  // namespace velmora
