#pragma once
// Records as XML, through the same field lists the templates and the CSV reader use: the root
// element is named after the type and holds one element per field, in field-list order.
//
//     <?xml version="1.0" encoding="utf-8"?>
//     <DataWeapon><name>Laser</name><isUnlockByAds>true</isUnlockByAds></DataWeapon>
//
// Lists (and vectors, colours) hold one <item> per value. Reading is strict: the root must be the
// type's element, every child must name a field, every value must convert, and a document with a
// document type declaration is refused (no DTD and no external entity is ever read). pugixml stays
// behind this header.
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/result.h"

namespace velmora {

// The element name of a type: its unqualified C++ name ("velmora::DataWeapon" gives "DataWeapon").
[[nodiscard]] std::string XmlTypeName(const std::type_info& type);

[[nodiscard]] std::string WriteXmlRecord(std::string_view rootName, const std::vector<FieldInfo>& fields,
                                         const void* record);
// The largest document ReadXmlRecord takes; a longer one is refused before it is parsed.
inline constexpr std::size_t kMaxXmlBytes = 8u << 20;

// Fills the record's fields from the document; the result is how many field elements were read.
// `source` names the document in errors.
[[nodiscard]] Result<std::size_t> ReadXmlRecord(std::string_view xml, std::string_view rootName,
                                                const std::vector<FieldInfo>& fields, void* record,
                                                std::string_view source = "<xml>");

template <class T>
[[nodiscard]] std::string ToXml(const T& record) {
    return WriteXmlRecord(XmlTypeName(typeid(T)), RecordFields<T>(), &record);
}

// A default-constructed T with the document's fields filled in, or what was wrong with it.
template <class T>
[[nodiscard]] Result<T> FromXml(std::string_view xml, std::string_view source = "<xml>") {
    T record{};
    auto read = ReadXmlRecord(xml, XmlTypeName(typeid(T)), RecordFields<T>(), &record, source);
    if (!read.Ok()) return read.Error();
    return record;
}

}  // namespace velmora
