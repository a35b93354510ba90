#pragma once
// What a debugger shows of a serializable dictionary: its entries in slot order.
#include <vector>

#include "map/helpers/SerializableCollections/SerializableDictionary.h"

namespace SerializableCollections {
template <class K, class V>
class IDictionaryDebugView {
  public:
    explicit IDictionaryDebugView(const SerializableDictionary<K, V>* dictionary) : _dict(dictionary) {
        if (!dictionary) throw DictionaryError::Null("dictionary");
    }
    std::vector<KeyValuePair<K, V>> Items() const {
        std::vector<KeyValuePair<K, V>> items(static_cast<size_t>(_dict->Count()));
        _dict->CopyTo(items, 0);
        return items;
    }

  private:
    const SerializableDictionary<K, V>* _dict;
};
}  // namespace SerializableCollections
