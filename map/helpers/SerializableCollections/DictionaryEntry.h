#pragma once
// An untyped dictionary entry: key and value as objects of any type.
#include <any>

namespace SerializableCollections {
struct DictionaryEntry {
    std::any Key;
    std::any Value;
};
}  // namespace SerializableCollections
