#pragma once
// A hash map that keeps its whole state in plain arrays and integers, so that a settings asset can
// store it and restore it unchanged, without rehashing (GetState/SetState).
//
// Separate chaining: `buckets` holds, per bucket, the first slot of its chain; the four entry arrays
// hold per slot the key's hash code (sign bit cleared; -1 for a freed slot), the next slot of the
// chain (for a freed slot: the next freed slot), the key and the value. New entries go to the front
// of their chain; removed slots form a free list and are reused, the most recently freed first.
// Enumeration runs in slot order: insertion order, with freed slots taken again by later inserts.
//
// Keys are hashed with std::hash and compared with ==; a key that reads as none (a null pointer, an
// empty optional) is refused. Errors are raised as DictionaryError, and leave the dictionary as it
// was. Not safe for concurrent use.
//
//   SerializableDictionary<int, std::string> d;
//   d.Add(1, "one");
//   d.Set(1, "uno");                  // insert or replace
//   for (const auto& [key, value] : d) ...
#include <algorithm>
#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "map/helpers/SerializableCollections/DictionaryEntry.h"
#include "map/helpers/SerializableCollections/DictionaryError.h"
#include "map/helpers/SerializableCollections/HashHelpers.h"
#include "map/helpers/SerializableCollections/KeyValuePair.h"
#include "map/helpers/SerializableCollections/SR.h"

namespace SerializableCollections {

namespace detail {
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};

template <class T>
bool IsNone(const T& v) {
    if constexpr (IsNullable<T>::value)
        return !v;
    else
        return false;
}

// Index and space checks shared by every copy into an array.
inline void CheckCopyTarget(size_t arrayLength, int index, int needed) {
    if (index < 0 || static_cast<size_t>(index) > arrayLength)
        throw DictionaryError(DictionaryError::Kind::ArgumentOutOfRange, SR::ArgumentOutOfRange_Index,
                              "index");
    if (arrayLength - static_cast<size_t>(index) < static_cast<size_t>(needed))
        throw DictionaryError(DictionaryError::Kind::Argument, SR::Arg_ArrayPlusOffTooSmall);
}
}  // namespace detail

template <class TKey, class TValue>
class SerializableDictionary {
  public:
    using Pair = KeyValuePair<TKey, TValue>;

    // The default equality of TKey.
    class EqualityComparer {
      public:
        virtual ~EqualityComparer() = default;
        virtual int GetHashCode(const TKey& key) const {
            return static_cast<int>(static_cast<std::uint32_t>(std::hash<TKey>{}(key)));
        }
        virtual bool Equals(const TKey& a, const TKey& b) const { return a == b; }
    };

  private:
    enum class Yield { Pair, Key, Value };

    // The walk every enumerator makes: slots in order, freed ones skipped, the version compared on
    // every step and on reset. What it yields per used slot: the pair, the key or the value.
    template <class Item, Yield What>
    class SlotWalk {
      public:
        // Advances to the next used slot; false past the last one.
        bool MoveNext() {
            CheckVersion();
            while (static_cast<unsigned>(index) < static_cast<unsigned>(dictionary->count)) {
                const int slot = index++;
                if (dictionary->entriesHashCode[slot] >= 0) {
                    current = Read(slot);
                    return true;
                }
            }
            index = dictionary->count + 1;
            current = Item{};
            return false;
        }
        const Item& Current() const { return current; }
        void Reset() {
            CheckVersion();
            index = 0;
            current = Item{};
        }

      protected:
        explicit SlotWalk(const SerializableDictionary* d) : dictionary(d), version(d->version) {}
        // Before the first step or past the end there is no current item.
        void CheckInside() const {
            if (index == 0 || index == dictionary->count + 1)
                throw DictionaryError(DictionaryError::Kind::InvalidOperation,
                                      SR::InvalidOperation_EnumOpCantHappen);
        }

        const SerializableDictionary* dictionary;
        std::uint32_t version;
        int index = 0;
        Item current{};

      private:
        void CheckVersion() const {
            if (version != dictionary->version)
                throw DictionaryError(DictionaryError::Kind::InvalidOperation,
                                      SR::InvalidOperation_EnumFailedVersion);
        }
        Item Read(int slot) const {
            if constexpr (What == Yield::Pair)
                return Pair{dictionary->entriesKey[slot], dictionary->entriesValue[slot]};
            else if constexpr (What == Yield::Key)
                return dictionary->entriesKey[slot];
            else
                return dictionary->entriesValue[slot];
        }
    };

  public:
    // What the untyped current item of an enumerator is.
    enum class RetType { DictEntry = 1, KeyValuePair = 2 };

    class Enumerator : public SlotWalk<Pair, Yield::Pair> {
      public:
        // The current item as a pair or a dictionary entry, as the enumerator was made for.
        std::any CurrentObject() const {
            this->CheckInside();
            if (getEnumeratorRetType == RetType::DictEntry)
                return DictionaryEntry{this->current.Key, this->current.Value};
            return this->current;
        }
        std::any Key() const {
            this->CheckInside();
            return this->current.Key;
        }
        std::any Value() const {
            this->CheckInside();
            return this->current.Value;
        }

      private:
        friend class SerializableDictionary;
        Enumerator(const SerializableDictionary* d, RetType type)
            : SlotWalk<Pair, Yield::Pair>(d), getEnumeratorRetType(type) {}

        RetType getEnumeratorRetType;
    };

    // A read-only view of the keys (Element = TKey) or the values (Element = TValue).
    template <class Element, bool IsKeys>
    class View {
        static constexpr Yield kYield = IsKeys ? Yield::Key : Yield::Value;

      public:
        class Enumerator : public SlotWalk<Element, kYield> {
          public:
            std::any CurrentObject() const {
                this->CheckInside();
                return this->current;
            }

          private:
            friend class View;
            explicit Enumerator(const SerializableDictionary* d) : SlotWalk<Element, kYield>(d) {}
        };

        explicit View(const SerializableDictionary* d) : dictionary(d) {
            if (!d) throw DictionaryError::Null("dictionary");
        }
        int Count() const { return dictionary->Count(); }
        bool Contains(const Element& item) const {
            if constexpr (IsKeys)
                return dictionary->ContainsKey(item);
            else
                return dictionary->ContainsValue(item);
        }
        bool IsReadOnly() const { return true; }
        Enumerator GetEnumerator() const { return Enumerator(dictionary); }
        void CopyTo(std::vector<Element>& array, int index) const { CopyInto(array, index); }
        void CopyTo(std::vector<std::any>& array, int index) const { CopyInto(array, index); }
        // A view never changes its dictionary.
        [[noreturn]] void Add(const Element&) { Refuse(); }
        [[noreturn]] bool Remove(const Element&) { Refuse(); }
        [[noreturn]] void Clear() { Refuse(); }

      private:
        friend class SerializableDictionary;
        static Element Item(const SerializableDictionary& d, int slot) {
            if constexpr (IsKeys)
                return d.entriesKey[slot];
            else
                return d.entriesValue[slot];
        }
        template <class T>
        void CopyInto(std::vector<T>& array, int index) const {
            detail::CheckCopyTarget(array.size(), index, dictionary->Count());
            for (int i = 0; i < dictionary->count; ++i)
                if (dictionary->entriesHashCode[i] >= 0) array[index++] = Item(*dictionary, i);
        }
        [[noreturn]] static void Refuse() {
            throw DictionaryError(
                DictionaryError::Kind::NotSupported,
                IsKeys ? SR::NotSupported_KeyCollectionSet : SR::NotSupported_ValueCollectionSet);
        }

        const SerializableDictionary* dictionary;
    };
    using KeyCollection = View<TKey, true>;
    using ValueCollection = View<TValue, false>;

    // For range-for over the pairs; modifying the dictionary meanwhile fails the next step.
    class Iterator {
      public:
        const Pair& operator*() const { return e_.Current(); }
        const Pair* operator->() const { return &e_.Current(); }
        Iterator& operator++() {
            atEnd_ = !e_.MoveNext();
            return *this;
        }
        bool operator==(const Iterator& o) const { return atEnd_ == o.atEnd_; }
        bool operator!=(const Iterator& o) const { return atEnd_ != o.atEnd_; }

      private:
        friend class SerializableDictionary;
        Iterator(Enumerator e, bool atEnd) : e_(std::move(e)), atEnd_(atEnd) {}
        Enumerator e_;
        bool atEnd_;
    };

    // The stored state, exactly as the dictionary holds it.
    struct State {
        std::vector<int> buckets;
        int count = 0;
        std::vector<int> entriesHashCode;
        std::vector<int> entriesNext;
        std::vector<TKey> entriesKey;
        std::vector<TValue> entriesValue;
        int freeCount = 0;
        int freeList = -1;
    };

    SerializableDictionary() : SerializableDictionary(0) {}
    explicit SerializableDictionary(int initialCapacity) {
        Initialize(HashHelpers::GetPrime(initialCapacity));
    }
    // With forceSize the capacity is exactly staticCapacity, not rounded to a prime.
    SerializableDictionary(int staticCapacity, bool forceSize) {
        if (forceSize && staticCapacity < 0)
            throw DictionaryError(DictionaryError::Kind::Argument, SR::Arg_HTCapacityOverflow);
        Initialize(forceSize ? staticCapacity : HashHelpers::GetPrime(staticCapacity));
    }
    // Copies the stored state; views, version and synchronisation object are the copy's own.
    SerializableDictionary(const SerializableDictionary& o) { SetStateUnchecked(o.GetState()); }
    SerializableDictionary(SerializableDictionary&& o) noexcept { TakeState(o); }
    SerializableDictionary& operator=(const SerializableDictionary& o) {
        if (this != &o) {
            SetStateUnchecked(o.GetState());
            ++version;
        }
        return *this;
    }
    SerializableDictionary& operator=(SerializableDictionary&& o) noexcept {
        if (this != &o) {
            TakeState(o);
            ++version;
        }
        return *this;
    }
    virtual ~SerializableDictionary() = default;

    int Count() const { return count - freeCount; }
    int Capacity() const { return static_cast<int>(buckets.size()); }
    virtual const EqualityComparer& Comparer() const {
        static const EqualityComparer comparer;
        return comparer;
    }
    // Made on first request and kept.
    const KeyCollection& Keys() const {
        if (!keys) keys = std::make_unique<KeyCollection>(this);
        return *keys;
    }
    const ValueCollection& Values() const {
        if (!values) values = std::make_unique<ValueCollection>(this);
        return *values;
    }

    // The value of a key; a key-not-found error when it is absent.
    TValue operator[](const TKey& key) const {
        const int i = FindEntry(key);
        if (i < 0) throw DictionaryError(DictionaryError::Kind::KeyNotFound, "", "key");
        return entriesValue[i];
    }
    // Inserts or replaces.
    void Set(const TKey& key, TValue value) { Insert(key, std::move(value), false); }
    // Inserts; "Argument_AddingDuplicate" when the key is present.
    void Add(const TKey& key, TValue value) { Insert(key, std::move(value), true); }
    bool ContainsKey(const TKey& key) const { return FindEntry(key) >= 0; }
    bool ContainsValue(const TValue& value) const {
        const bool none = detail::IsNone(value);
        for (int i = 0; i < count; ++i) {
            if (entriesHashCode[i] < 0) continue;
            if (none ? detail::IsNone(entriesValue[i]) : entriesValue[i] == value) return true;
        }
        return false;
    }
    // False (and the default value) when the key is absent.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const int i = FindEntry(key);
        value = i >= 0 ? entriesValue[i] : TValue{};
        return i >= 0;
    }
    bool Remove(const TKey& key) {
        if (detail::IsNone(key)) throw DictionaryError::Null("key");
        if (buckets.empty()) return false;
        const int h = HashOf(key);
        const int bucket = h % Capacity();
        int last = -1;
        for (int i = buckets[bucket]; i >= 0; last = i, i = entriesNext[i]) {
            if (entriesHashCode[i] != h || !Comparer().Equals(entriesKey[i], key)) continue;
            if (last < 0)
                buckets[bucket] = entriesNext[i];
            else
                entriesNext[last] = entriesNext[i];
            entriesHashCode[i] = -1;
            entriesNext[i] = freeList;
            entriesKey[i] = TKey{};
            entriesValue[i] = TValue{};
            freeList = i;
            ++freeCount;
            ++version;
            return true;
        }
        return false;
    }
    // Keeps the capacity; an empty dictionary is left alone, its version included.
    void Clear() {
        if (count <= 0) return;
        std::fill(buckets.begin(), buckets.end(), -1);
        for (int i = 0; i < count; ++i) {
            entriesHashCode[i] = 0;
            entriesNext[i] = 0;
            entriesKey[i] = TKey{};
            entriesValue[i] = TValue{};
        }
        freeList = -1;
        count = 0;
        freeCount = 0;
        ++version;
    }
    // The entries in slot order from index on.
    void CopyTo(std::vector<Pair>& array, int index) const { CopyPairs(array, index); }
    void CopyTo(std::vector<DictionaryEntry>& array, int index) const { CopyPairs(array, index); }
    // Each entry as a pair.
    void CopyTo(std::vector<std::any>& array, int index) const { CopyPairs(array, index); }
    Enumerator GetEnumerator() const { return Enumerator(this, RetType::KeyValuePair); }
    // The enumerator whose untyped current item is a dictionary entry.
    Enumerator GetDictionaryEnumerator() const { return Enumerator(this, RetType::DictEntry); }
    Iterator begin() const {
        Iterator it(GetEnumerator(), false);
        ++it;
        return it;
    }
    Iterator end() const { return Iterator(GetEnumerator(), true); }
    // Shrinks the capacity to the number of entries, exactly; the version stays.
    void TrimExcess() {
        SerializableDictionary trimmed(Count(), true);
        for (int i = 0; i < count; ++i)
            if (entriesHashCode[i] >= 0) trimmed.Add(entriesKey[i], entriesValue[i]);
        buckets = std::move(trimmed.buckets);
        count = trimmed.count;
        entriesHashCode = std::move(trimmed.entriesHashCode);
        entriesNext = std::move(trimmed.entriesNext);
        entriesKey = std::move(trimmed.entriesKey);
        entriesValue = std::move(trimmed.entriesValue);
        freeCount = trimmed.freeCount;
        freeList = trimmed.freeList;
    }

    // As a collection of pairs: the key must be present with an equal value.
    void Add(const Pair& pair) { Add(pair.Key, pair.Value); }
    bool Contains(const Pair& pair) const {
        const int i = FindEntry(pair.Key);
        return i >= 0 && entriesValue[i] == pair.Value;
    }
    bool Remove(const Pair& pair) { return Contains(pair) && Remove(pair.Key); }
    bool IsReadOnly() const { return false; }

    // Untyped access; a key or value of another type than TKey or TValue is an "Arg_WrongType" error
    // on writes and reads as absent otherwise. An empty std::any is none.
    std::any GetObject(const std::any& key) const {
        if (!key.has_value()) throw DictionaryError::Null("key");
        const TKey* k = std::any_cast<TKey>(&key);
        if (!k) return {};
        const int i = FindEntry(*k);
        return i >= 0 ? std::any(entriesValue[i]) : std::any();
    }
    void SetObject(const std::any& key, const std::any& value) { Set(KeyOf(key), ValueOf(value)); }
    void AddObject(const std::any& key, const std::any& value) { Add(KeyOf(key), ValueOf(value)); }
    bool ContainsObject(const std::any& key) const {
        if (!key.has_value()) throw DictionaryError::Null("key");
        const TKey* k = std::any_cast<TKey>(&key);
        return k && ContainsKey(*k);
    }
    void RemoveObject(const std::any& key) {
        if (!key.has_value()) throw DictionaryError::Null("key");
        if (const TKey* k = std::any_cast<TKey>(&key)) Remove(*k);
    }
    bool IsFixedSize() const { return false; }
    bool IsSynchronized() const { return false; }
    // One object for every caller, for locking of their own; made on first request.
    std::shared_ptr<std::mutex> SyncRoot() const {
        std::shared_ptr<std::mutex> root = _syncRoot.load();
        if (root) return root;
        auto made = std::make_shared<std::mutex>();
        if (_syncRoot.compare_exchange_strong(root, made)) return made;
        return root;
    }

    State GetState() const {
        return State{buckets,    count,        entriesHashCode, entriesNext,
                     entriesKey, entriesValue, freeCount,       freeList};
    }
    // Takes a stored state over unchanged, without rehashing; false (nothing changed) when the state is
    // not one a dictionary can be in: arrays of different lengths, slots out of range, a chain that
    // loops or holds a slot of another bucket, a free list that does not hold exactly the freed slots.
    bool SetState(State s) {
        if (!Valid(s)) return false;
        SetStateUnchecked(std::move(s));
        ++version;
        return true;
    }

  private:
    void Initialize(int capacity) {
        buckets.assign(static_cast<size_t>(capacity), -1);
        entriesHashCode.assign(static_cast<size_t>(capacity), 0);
        entriesNext.assign(static_cast<size_t>(capacity), 0);
        entriesKey.assign(static_cast<size_t>(capacity), TKey{});
        entriesValue.assign(static_cast<size_t>(capacity), TValue{});
        freeList = -1;
    }
    int HashOf(const TKey& key) const { return Comparer().GetHashCode(key) & 0x7FFFFFFF; }
    int FindEntry(const TKey& key) const {
        if (detail::IsNone(key)) throw DictionaryError::Null("key");
        if (buckets.empty()) return -1;
        const int h = HashOf(key);
        for (int i = buckets[h % Capacity()]; i >= 0; i = entriesNext[i])
            if (entriesHashCode[i] == h && Comparer().Equals(entriesKey[i], key)) return i;
        return -1;
    }
    void Insert(const TKey& key, TValue value, bool add) {
        if (detail::IsNone(key)) throw DictionaryError::Null("key");
        if (buckets.empty()) Initialize(HashHelpers::GetPrime(0));
        const int h = HashOf(key);
        int target = h % Capacity();
        for (int i = buckets[target]; i >= 0; i = entriesNext[i]) {
            if (entriesHashCode[i] != h || !Comparer().Equals(entriesKey[i], key)) continue;
            if (add) throw DictionaryError(DictionaryError::Kind::Argument, SR::Argument_AddingDuplicate);
            entriesValue[i] = std::move(value);
            ++version;
            return;
        }
        int index;
        if (freeCount > 0) {
            index = freeList;
            freeList = entriesNext[index];
            --freeCount;
        } else {
            if (count == Capacity()) {
                Resize(HashHelpers::ExpandPrime(count), false);
                target = h % Capacity();
            }
            index = count++;
        }
        entriesHashCode[index] = h;
        entriesNext[index] = buckets[target];
        entriesKey[index] = key;
        entriesValue[index] = std::move(value);
        buckets[target] = index;
        ++version;
    }
    void Resize(int newSize, bool forceNewHashCodes) {
        std::vector<int> newBuckets(static_cast<size_t>(newSize), -1);
        std::vector<int> newHash(static_cast<size_t>(newSize), 0);
        std::vector<int> newNext(static_cast<size_t>(newSize), 0);
        std::vector<TKey> newKeys(static_cast<size_t>(newSize), TKey{});
        std::vector<TValue> newValues(static_cast<size_t>(newSize), TValue{});
        for (int i = 0; i < count; ++i) {
            newHash[i] = entriesHashCode[i];
            newNext[i] = entriesNext[i];
            newKeys[i] = std::move(entriesKey[i]);
            newValues[i] = std::move(entriesValue[i]);
        }
        if (forceNewHashCodes)
            for (int i = 0; i < count; ++i)
                if (newHash[i] != -1) newHash[i] = HashOf(newKeys[i]);
        for (int i = 0; i < count; ++i) {
            if (newHash[i] < 0) continue;
            const int bucket = newHash[i] % newSize;
            newNext[i] = newBuckets[bucket];
            newBuckets[bucket] = i;
        }
        buckets = std::move(newBuckets);
        entriesHashCode = std::move(newHash);
        entriesNext = std::move(newNext);
        entriesKey = std::move(newKeys);
        entriesValue = std::move(newValues);
    }
    template <class T>
    void CopyPairs(std::vector<T>& array, int index) const {
        detail::CheckCopyTarget(array.size(), index, Count());
        for (int i = 0; i < count; ++i) {
            if (entriesHashCode[i] < 0) continue;
            if constexpr (std::is_same_v<T, DictionaryEntry>)
                array[index++] = DictionaryEntry{entriesKey[i], entriesValue[i]};
            else
                array[index++] = Pair{entriesKey[i], entriesValue[i]};
        }
    }
    static TKey KeyOf(const std::any& key) {
        if (!key.has_value()) throw DictionaryError::Null("key");
        const TKey* k = std::any_cast<TKey>(&key);
        if (!k) throw DictionaryError(DictionaryError::Kind::Argument, SR::Arg_WrongType, "key");
        return *k;
    }
    static TValue ValueOf(const std::any& value) {
        if (!value.has_value()) {
            // None stands only for a value that can be none.
            if constexpr (detail::IsNullable<TValue>::value)
                return TValue{};
            else
                throw DictionaryError::Null("value");
        }
        const TValue* v = std::any_cast<TValue>(&value);
        if (!v) throw DictionaryError(DictionaryError::Kind::Argument, SR::Arg_WrongType, "value");
        return *v;
    }
    static bool Valid(const State& s) {
        const size_t n = s.buckets.size();
        if (s.entriesHashCode.size() != n || s.entriesNext.size() != n || s.entriesKey.size() != n ||
            s.entriesValue.size() != n)
            return false;
        if (n > static_cast<size_t>(HashHelpers::MaxPrimeArrayLength)) return false;
        const int cap = static_cast<int>(n);
        if (s.count < 0 || s.count > cap || s.freeCount < 0 || s.freeCount > s.count) return false;
        std::vector<char> seen(n, 0);
        int used = 0;
        for (int b = 0; b < cap; ++b) {
            for (int i = s.buckets[b]; i != -1; i = s.entriesNext[i]) {
                if (i < 0 || i >= s.count || seen[i] || s.entriesHashCode[i] < 0 ||
                    s.entriesHashCode[i] % cap != b)
                    return false;
                seen[i] = 1;
                ++used;
            }
        }
        int freed = 0;
        for (int i = s.freeList; i != -1; i = s.entriesNext[i]) {
            if (i < 0 || i >= s.count || seen[i] || s.entriesHashCode[i] != -1) return false;
            seen[i] = 1;
            ++freed;
        }
        return freed == s.freeCount && used + freed == s.count;
    }
    void SetStateUnchecked(State s) {
        buckets = std::move(s.buckets);
        count = s.count;
        entriesHashCode = std::move(s.entriesHashCode);
        entriesNext = std::move(s.entriesNext);
        entriesKey = std::move(s.entriesKey);
        entriesValue = std::move(s.entriesValue);
        freeCount = s.freeCount;
        freeList = s.freeList;
    }
    void TakeState(SerializableDictionary& o) {
        SetStateUnchecked(State{std::move(o.buckets), o.count, std::move(o.entriesHashCode),
                                std::move(o.entriesNext), std::move(o.entriesKey), std::move(o.entriesValue),
                                o.freeCount, o.freeList});
        o.buckets.clear();
        o.entriesHashCode.clear();
        o.entriesNext.clear();
        o.entriesKey.clear();
        o.entriesValue.clear();
        o.count = o.freeCount = 0;
        o.freeList = -1;
        ++o.version;
    }

    // Stored with the asset.
    std::vector<int> buckets;
    int count = 0;
    std::vector<int> entriesHashCode;
    std::vector<int> entriesNext;
    std::vector<TKey> entriesKey;
    std::vector<TValue> entriesValue;
    int freeCount = 0;
    int freeList = -1;
    // Not stored. Unsigned, so that it wraps after very many changes.
    std::uint32_t version = 0;
    mutable std::unique_ptr<KeyCollection> keys;
    mutable std::unique_ptr<ValueCollection> values;
    mutable std::atomic<std::shared_ptr<std::mutex>> _syncRoot;
};

}  // namespace SerializableCollections
