#pragma once
// What a debugger shows of a dictionary's value view: the values in slot order.
#include <vector>

#include "map/helpers/SerializableCollections/SerializableDictionary.h"

namespace SerializableCollections {
template <class TKey, class TValue>
class DictionaryValueCollectionDebugView {
  public:
    using Collection = typename SerializableDictionary<TKey, TValue>::ValueCollection;
    explicit DictionaryValueCollectionDebugView(const Collection* collection) : _collection(collection) {
        if (!collection) throw DictionaryError::Null("collection");
    }
    std::vector<TValue> Items() const {
        std::vector<TValue> items(static_cast<size_t>(_collection->Count()));
        _collection->CopyTo(items, 0);
        return items;
    }

  private:
    const Collection* _collection;
};
}  // namespace SerializableCollections
