#pragma once
// XML object serialisation of a type's public fields (its field list), both ways. Reading reports
// what is wrong with a document (not XML, another root element, an unknown member, a value that does
// not convert, a document type declaration) to the caller.
#include <string>
#include <string_view>

#include "engine/assets/xml_record.h"

namespace velmora {

struct XMLSerializerUltil {
    template <class T>
    static std::string SerializeXML(const T& data) {
        return ToXml(data);
    }
    template <class T>
    static Result<T> DeserializeXML(std::string_view xml) {
        return FromXml<T>(xml);
    }
};

}  // namespace velmora
