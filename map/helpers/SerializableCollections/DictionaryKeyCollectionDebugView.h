#pragma once
// What a debugger shows of a dictionary's key view: the keys in slot order.
#include <vector>

#include "map/helpers/SerializableCollections/SerializableDictionary.h"

namespace SerializableCollections {
template <class TKey, class TValue>
class DictionaryKeyCollectionDebugView {
  public:
    using Collection = typename SerializableDictionary<TKey, TValue>::KeyCollection;
    explicit DictionaryKeyCollectionDebugView(const Collection* collection) : _collection(collection) {
        if (!collection) throw DictionaryError::Null("collection");
    }
    std::vector<TKey> Items() const {
        std::vector<TKey> items(static_cast<size_t>(_collection->Count()));
        _collection->CopyTo(items, 0);
        return items;
    }

  private:
    const Collection* _collection;
};
}  // namespace SerializableCollections
