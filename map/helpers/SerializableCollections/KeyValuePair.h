#pragma once
// One entry of a dictionary, as its enumerators and copies hand it out.
namespace SerializableCollections {
template <class TKey, class TValue>
struct KeyValuePair {
    TKey Key{};
    TValue Value{};
    bool operator==(const KeyValuePair& o) const { return Key == o.Key && Value == o.Value; }
};
}  // namespace SerializableCollections
