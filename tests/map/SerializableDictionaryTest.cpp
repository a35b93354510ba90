// The serializable dictionary: against std::unordered_map and a model of its slot order over random
// operation sequences, and its edge cases: growth by the prime table, removal and free-list reuse,
// enumeration order and versions, trimming, copies, views, untyped access and stored state.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "map/helpers/RoadType.h"
#include "map/helpers/SerializableCollections/DictionaryKeyCollectionDebugView.h"
#include "map/helpers/SerializableCollections/DictionaryValueCollectionDebugView.h"
#include "map/helpers/SerializableCollections/HashHelpers.h"
#include "map/helpers/SerializableCollections/IDictionaryDebugView.h"
#include "map/helpers/SerializableCollections/SerializableDictionary.h"
#include "map/helpers/SettingsLayersDictionary.h"
#include "map/settings/RoadSettings.h"

// Keys that all fall into a few chains, so chains grow long and removal walks them.
struct Crowded {
    int v = 0;
    bool operator==(const Crowded& o) const { return v == o.v; }
};
template <>
struct std::hash<Crowded> {
    // The random sequences use v from 0 to 119, so 24 keys share each hash value. 7 and 12 both
    // give 2 but stay unequal, so a lookup must compare keys, not just hashes.
    size_t operator()(const Crowded& c) const { return static_cast<size_t>(c.v % 5); }
};

namespace {

using SerializableCollections::DictionaryEntry;
using SerializableCollections::DictionaryError;
using SerializableCollections::HashHelpers;
using SerializableCollections::KeyValuePair;
using SerializableCollections::SerializableDictionary;
using Kind = DictionaryError::Kind;

using IntDict = SerializableDictionary<int, std::string>;

// Runs f and gives the error it raised; fails the test when it raised none.
DictionaryError errorOf(const std::function<void()>& f) {
    // Only DictionaryError is caught; any other exception passes through and fails the test by
    // itself.
    try {
        f();
    } catch (const DictionaryError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    // ADD_FAILURE doesn't leave the function, so some error still has to be returned.
    return DictionaryError(Kind::Argument, "none");
}
// An empty key means the error carries no message key; its what() text is then left unchecked.
void expectError(const std::function<void()>& f, Kind kind, const std::string& key,
                 const std::string& param = "") {
    const DictionaryError e = errorOf(f);
    EXPECT_EQ(e.kind(), kind);
    EXPECT_EQ(e.messageKey(), key);
    EXPECT_EQ(e.paramName(), param);
    if (!key.empty()) {
        EXPECT_EQ(std::string(e.what()), key);
    }
}

template <class K, class V>
std::vector<K> keysInOrder(const SerializableDictionary<K, V>& d) {
    std::vector<K> out;
    for (const auto& pair : d) out.push_back(pair.Key);
    return out;
}

// The slot order the dictionary promises: new keys take the most recently freed slot, else the next
// new one; trimming packs the used slots in order.
template <class K>
struct SlotModel {
    // The index is the slot number and an empty optional is a freed slot. freed works as a stack
    // with the latest freed slot at the back.
    std::vector<std::optional<K>> slots;
    std::vector<size_t> freed;
    // The key must be absent; callers check that first. With slots 10, empty, 30 and freed holding
    // 1, adding 40 gives 10, 40, 30.
    void add(const K& k) {
        if (!freed.empty()) {
            slots[freed.back()] = k;
            freed.pop_back();
        } else {
            slots.push_back(k);
        }
    }
    void remove(const K& k) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && *slots[i] == k) {
                // The slot stays as a hole, so the entries after it keep their numbers.
                slots[i].reset();
                freed.push_back(i);
                return;
            }
    }
    // The freed slots are forgotten too, so the next key takes slot 0.
    void clear() {
        slots.clear();
        freed.clear();
    }
    void trim() {
        std::vector<std::optional<K>> packed;
        for (auto& s : slots)
            if (s) packed.push_back(s);
        slots = packed;
        // Packing leaves no holes, and an old number left here would make add overwrite a used
        // slot or write past the end.
        freed.clear();
    }
    std::vector<K> order() const {
        std::vector<K> out;
        for (auto& s : slots)
            if (s) out.push_back(*s);
        return out;
    }
};

// Runs the same operations on the dictionary, on ref for its contents and on model for its order.
// ref is keyed by the int that id gives, so it doesn't depend on the hash of K.
template <class K>
void runRandomSequence(unsigned seed, const std::function<K(int)>& makeKey,
                       const std::function<int(const K&)>& id) {
    std::mt19937 rng(seed);
    SerializableDictionary<K, int> d;
    std::unordered_map<int, int> ref;
    SlotModel<K> model;
    // Gives 0 to n - 1. The numbers drawn from a distribution may differ between standard
    // libraries, so a seed repeats its sequence only with the same one.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int step = 0; step < 4000; ++step) {
        const K key = makeKey(pick(120));
        const int value = pick(1000);
        // Of 100 draws, 35 add, 15 set, 30 remove, 17 look up, 2 trim and 1 clears.
        const int op = pick(100);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
        if (op < 35) {
            const bool present = ref.count(id(key)) > 0;
            if (present) {
                // ref and model stay untouched here, so the later comparisons also show that the
                // refused add changed nothing.
                EXPECT_THROW(d.Add(key, value), DictionaryError);
            } else {
                d.Add(key, value);
                ref[id(key)] = value;
                model.add(key);
            }
        } else if (op < 50) {
            // This has to be decided before ref takes the key below, or every key would look
            // present. A key already there keeps its slot, so the model changes only for a new
            // one.
            if (!ref.count(id(key))) model.add(key);
            d.Set(key, value);
            ref[id(key)] = value;
        } else if (op < 80) {
            const bool removed = d.Remove(key);
            // erase returns how many keys it dropped, so this line updates ref and checks the
            // answer in one go.
            EXPECT_EQ(removed, ref.erase(id(key)) > 0);
            if (removed) model.remove(key);
        } else if (op < 97) {
            int got = -1;
            const bool found = d.TryGetValue(key, got);
            auto it = ref.find(id(key));
            // Also guards the use of it below, which is valid only when the key was found.
            ASSERT_EQ(found, it != ref.end());
            if (found) {
                EXPECT_EQ(got, it->second);
            }
            EXPECT_EQ(d.ContainsKey(key), found);
            EXPECT_EQ(d.ContainsValue(value),
                      std::any_of(ref.begin(), ref.end(), [&](auto& kv) { return kv.second == value; }));
        } else if (op < 99) {
            d.TrimExcess();
            model.trim();
            // The capacity becomes the exact count, not the next prime; it is 0 when nothing is
            // left.
            EXPECT_EQ(d.Capacity(), static_cast<int>(ref.size()));
        } else {
            d.Clear();
            ref.clear();
            model.clear();
        }
        ASSERT_EQ(d.Count(), static_cast<int>(ref.size()));
        // Comparing the full order is slow, so it is done on 80 of the 4000 steps; the count is
        // checked on each one.
        if (step % 50 == 0) {
            ASSERT_EQ(keysInOrder(d), model.order());
            for (const auto& pair : d) EXPECT_EQ(ref.at(id(pair.Key)), pair.Value);
        }
    }
    // Step 3999 is not a multiple of 50, so the end state needs its own comparison.
    EXPECT_EQ(keysInOrder(d), model.order());
}

TEST(SerializableDictionaryTest, RandomSequencesAgreeWithUnorderedMapAndTheSlotOrder) {
    for (unsigned seed : {1u, 2u, 20261226u}) {
        SCOPED_TRACE(seed);
        runRandomSequence<int>(
            seed, [](int k) { return k; }, [](const int& k) { return k; });
        runRandomSequence<Crowded>(
            seed, [](int k) { return Crowded{k}; }, [](const Crowded& k) { return k.v; });
    }
}

TEST(SerializableDictionaryTest, GrowsAlongThePrimeTable) {
    IntDict d;
    EXPECT_EQ(d.Count(), 0);
    // A default dictionary reports three slots before the first key is added.
    EXPECT_EQ(d.Capacity(), 3);
    for (int i = 0; i < 3; ++i) d.Add(i, "v");
    EXPECT_EQ(d.Capacity(), 3);
    d.Add(3, "v");
    EXPECT_EQ(d.Capacity(), 7);  // ExpandPrime(3) is GetPrime(6)
    // The slot order must survive the move to the larger table.
    EXPECT_EQ(keysInOrder(d), (std::vector<int>{0, 1, 2, 3}));

    // A requested 10 is rounded up to the prime 11. With true as second argument the number is
    // taken exactly, prime or not, and 0 is allowed.
    EXPECT_EQ(IntDict(10).Capacity(), 11);
    EXPECT_EQ(IntDict(10, true).Capacity(), 10);
    EXPECT_EQ(IntDict(0, true).Capacity(), 0);
    expectError([] { IntDict(-1); }, Kind::Argument, "Arg_HTCapacityOverflow");
    expectError([] { IntDict(-1, true); }, Kind::Argument, "Arg_HTCapacityOverflow");
}

TEST(SerializableDictionaryTest, PrimeTable) {
    const auto& p = HashHelpers::primes;
    EXPECT_EQ(p.size(), 104u);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[23], 1103);
    EXPECT_EQ(p[71], 7199369);
    EXPECT_EQ(p[72], 8639249);
    EXPECT_EQ(p[74], 12440537);
    EXPECT_EQ(p[102], 2050765853);
    EXPECT_EQ(p[103], 2146435069);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_GT(p[i], p[i - 1]);
        if (i < 103) {
            // Bounds how much room one step through the table can add. The widest early step, from
            // 3 to 7, is a factor of about 2.33.
            EXPECT_LE(static_cast<double>(p[i]) / p[i - 1], 2.4) << i;
        }
        bool prime = p[i] > 1;
        // Trial division up to the square root, at most about 46,300 for the largest entry; it
        // stops at the first divisor found.
        for (long long f = 2; f * f <= p[i] && prime; ++f) prime = p[i] % f != 0;
        EXPECT_TRUE(prime) << p[i];
    }

    struct Case {
        int in, getPrime;
    };
    // An entry is returned for itself, and a number between two entries gives the larger: 7199370
    // is one past an entry and gives 8639249. Beyond the last entry, 2146435070 comes back
    // unchanged although it is even.
    for (const Case& c : {Case{0, 3}, Case{3, 3}, Case{4, 7}, Case{7199370, 8639249},
                          Case{2146435069, 2146435069}, Case{2146435070, 2146435070}})
        EXPECT_EQ(HashHelpers::GetPrime(c.in), c.getPrime) << c.in;
    EXPECT_EQ(HashHelpers::GetMinPrime(), 3);
    EXPECT_EQ(HashHelpers::ExpandPrime(3), 7);
    // Doubling gives 2200000000, more than an int holds, so the result is capped at the last prime
    // of the table.
    EXPECT_EQ(HashHelpers::ExpandPrime(1100000000), 2146435069);
    expectError([] { HashHelpers::GetPrime(-1); }, Kind::Argument, "Arg_HTCapacityOverflow");
}

TEST(SerializableDictionaryTest, RemovedSlotsAreReusedMostRecentFirst) {
    IntDict d;
    d.Add(10, "a");
    d.Add(20, "b");
    d.Add(30, "c");
    EXPECT_TRUE(d.Remove(20));
    // Removing a key that is already gone is no error, just false.
    EXPECT_FALSE(d.Remove(20));
    d.Add(40, "d");  // takes slot 1
    EXPECT_EQ(keysInOrder(d), (std::vector<int>{10, 40, 30}));

    d.Remove(10);
    // Slot 0 was freed before slot 2, so the next two keys take slot 2 and then slot 0.
    d.Remove(30);
    d.Add(50, "e");  // slot 2, freed last
    d.Add(60, "f");  // slot 0
    d.Add(70, "g");  // a new slot
    EXPECT_EQ(keysInOrder(d), (std::vector<int>{60, 40, 50, 70}));
    EXPECT_EQ(d[50], "e");
    // -1 marks an empty free list: both freed slots have been taken again.
    EXPECT_EQ(d.GetState().freeList, -1);

    // Removing from the middle of one chain keeps the rest of it.
    SerializableDictionary<Crowded, int> chain;
    // All four hash to 0 and share one chain at any bucket count. 5 lies between the ends
    // whichever end new keys join, so its removal has to link its neighbours.
    for (int v : {0, 5, 10, 15}) chain.Add(Crowded{v}, v);
    EXPECT_TRUE(chain.Remove(Crowded{5}));
    for (int v : {0, 10, 15}) EXPECT_TRUE(chain.ContainsKey(Crowded{v})) << v;
    EXPECT_FALSE(chain.ContainsKey(Crowded{5}));
}

TEST(SerializableDictionaryTest, AddRefusesADuplicateAndSetReplaces) {
    IntDict d;
    d.Add(1, "one");
    expectError([&] { d.Add(1, "uno"); }, Kind::Argument, "Argument_AddingDuplicate");
    EXPECT_EQ(d[1], "one");
    EXPECT_EQ(d.Count(), 1);
    d.Set(1, "uno");
    EXPECT_EQ(d[1], "uno");
    EXPECT_EQ(d.Count(), 1);
    // Reading an absent key raises an error, unlike operator[] of std::unordered_map, which would
    // insert it.
    expectError([&] { (void)d[2]; }, Kind::KeyNotFound, "", "key");
    std::string v = "x";
    EXPECT_FALSE(d.TryGetValue(2, v));
    // A miss overwrites the output with a default value; the x put there beforehand makes that
    // visible.
    EXPECT_EQ(v, "");
}

TEST(SerializableDictionaryTest, EnumeratorsFailAfterAnyModification) {
    // Each change really alters the dictionary that holds keys 1 and 2. Set counts too, although
    // it only replaces a value and moves no slot.
    const std::vector<std::pair<const char*, std::function<void(IntDict&)>>> changes = {
        {"add", [](IntDict& d) { d.Add(9, "n"); }},
        {"replace a value", [](IntDict& d) { d.Set(1, "other"); }},
        {"remove", [](IntDict& d) { d.Remove(2); }},
        {"clear", [](IntDict& d) { d.Clear(); }},
    };
    for (const auto& entry : changes) {
        // A plain reference: lambdas below use it, and clang 14 cannot capture structured bindings.
        const auto& change = entry.second;
        SCOPED_TRACE(entry.first);
        IntDict d;
        d.Add(1, "a");
        d.Add(2, "b");
        auto e = d.GetEnumerator();
        // One step first, so the enumerator stands in the middle when the change comes. Afterwards
        // neither going on nor starting over is allowed.
        ASSERT_TRUE(e.MoveNext());
        change(d);
        expectError([&] { e.MoveNext(); }, Kind::InvalidOperation, "InvalidOperation_EnumFailedVersion");
        expectError([&] { e.Reset(); }, Kind::InvalidOperation, "InvalidOperation_EnumFailedVersion");
        // Range-for too: the step after the change fails.
        IntDict again;
        again.Add(1, "a");
        again.Add(2, "b");
        expectError(
            [&] {
                for (const auto& pair : again) {
                    (void)pair;
                    // The body runs once; the step to the next entry then throws instead of ending
                    // the loop, even after clear, when no entry is left.
                    change(again);
                }
            },
            Kind::InvalidOperation, "InvalidOperation_EnumFailedVersion");
    }

    // Not modifications: a failed add, removing what is absent, clearing an empty dictionary,
    // trimming.
    IntDict d;
    auto empty = d.GetEnumerator();
    d.Clear();
    // Clearing an already empty dictionary leaves the version alone, so this enumerator simply
    // reaches its end.
    EXPECT_FALSE(empty.MoveNext());
    d.Add(1, "a");
    auto e = d.GetEnumerator();
    EXPECT_THROW(d.Add(1, "b"), DictionaryError);
    EXPECT_FALSE(d.Remove(5));
    // The capacity shrinks from 3 to 1 but the one entry stays in slot 0, so the enumerator can
    // still go on.
    d.TrimExcess();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
}

TEST(SerializableDictionaryTest, UntypedCurrentOnlyBetweenFirstStepAndEnd) {
    IntDict d;
    d.Add(7, "seven");
    auto pairs = d.GetEnumerator();
    auto entries = d.GetDictionaryEnumerator();
    // Both enumerators have the same C++ type, or this list would not compile; they differ in what
    // CurrentObject() wraps, a KeyValuePair or a DictionaryEntry. Before the first step both
    // refuse.
    for (auto* e : {&pairs, &entries})
        expectError([&] { e->CurrentObject(); }, Kind::InvalidOperation, "InvalidOperation_EnumOpCantHappen");
    ASSERT_TRUE(pairs.MoveNext());
    ASSERT_TRUE(entries.MoveNext());
    const auto pair = std::any_cast<KeyValuePair<int, std::string>>(pairs.CurrentObject());
    EXPECT_EQ(pair.Key, 7);
    const auto entry = std::any_cast<DictionaryEntry>(entries.CurrentObject());
    EXPECT_EQ(std::any_cast<int>(entry.Key), 7);
    EXPECT_EQ(std::any_cast<std::string>(entries.Value()), "seven");
    EXPECT_FALSE(entries.MoveNext());
    expectError([&] { entries.Key(); }, Kind::InvalidOperation, "InvalidOperation_EnumOpCantHappen");
    // The typed Current() has no position check: past the end it returns a default pair, where
    // Key() raises an error.
    EXPECT_EQ(entries.Current().Key, 0);  // cleared at the end
    // Reset is allowed at the end because the dictionary hasn't changed since the enumerator was
    // made.
    entries.Reset();
    EXPECT_TRUE(entries.MoveNext());

    auto keys = d.Keys().GetEnumerator();
    expectError([&] { keys.CurrentObject(); }, Kind::InvalidOperation, "InvalidOperation_EnumOpCantHappen");
    ASSERT_TRUE(keys.MoveNext());
    EXPECT_EQ(keys.Current(), 7);
}

TEST(SerializableDictionaryTest, TrimExcessPacksToTheExactCount) {
    IntDict d;
    for (int i = 0; i < 8; ++i) d.Add(i, std::to_string(i));
    d.Remove(1);
    d.Remove(4);
    d.Remove(6);
    d.TrimExcess();
    // Eight keys less three leaves exactly 5, which is a count and not a rounded size.
    EXPECT_EQ(d.Capacity(), 5);
    EXPECT_EQ(keysInOrder(d), (std::vector<int>{0, 2, 3, 5, 7}));
    EXPECT_EQ(d[7], "7");
    d.Add(8, "8");
    // The trimmed table is full, so one more key doubles 5 to 10 and rounds up to the prime 11.
    EXPECT_EQ(d.Capacity(), 11);

    IntDict empty;
    empty.Add(1, "x");
    empty.Remove(1);
    empty.TrimExcess();
    // With no buckets at all, the lookups below must not take a hash modulo the bucket count, as
    // that would divide by zero.
    EXPECT_EQ(empty.Capacity(), 0);
    EXPECT_FALSE(empty.ContainsKey(1));
    EXPECT_FALSE(empty.Remove(1));
    std::string v;
    EXPECT_FALSE(empty.TryGetValue(1, v));
    empty.Add(2, "y");
    // Growth from 0 doubles to 0, and the smallest prime, 3, is what comes out.
    EXPECT_EQ(empty.Capacity(), 3);
    EXPECT_EQ(empty[2], "y");
}

TEST(SerializableDictionaryTest, ClearKeepsTheCapacity) {
    IntDict d;
    for (int i = 0; i < 5; ++i) d.Add(i, "v");
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    // The fourth key had grown the table from 3 to 7; Clear keeps that room for reuse.
    EXPECT_EQ(d.Capacity(), 7);
    EXPECT_TRUE(keysInOrder(d).empty());
    d.Add(3, "w");
    // One slot in use: the new key starts again at the front, not after the five cleared ones.
    EXPECT_EQ(d.GetState().count, 1);
}

TEST(SerializableDictionaryTest, NoneKeysAndValues) {
    int a = 1, b = 2;
    // Pointer keys and shared_ptr values, because both can be null: a null key is refused, a null
    // value is allowed.
    SerializableDictionary<int*, std::shared_ptr<int>> d;
    expectError([&] { d.Add(nullptr, nullptr); }, Kind::ArgumentNull, "", "key");
    expectError([&] { d.ContainsKey(nullptr); }, Kind::ArgumentNull, "", "key");
    expectError([&] { d.Remove(nullptr); }, Kind::ArgumentNull, "", "key");
    // An empty std::any counts as a null key in the untyped calls.
    expectError([&] { d.GetObject(std::any()); }, Kind::ArgumentNull, "", "key");
    EXPECT_FALSE(d.ContainsValue(nullptr));
    d.Add(&a, std::make_shared<int>(5));
    // Two slots are still unused; whatever they hold must not pass for a stored null value.
    EXPECT_FALSE(d.ContainsValue(nullptr));
    d.Add(&b, nullptr);
    EXPECT_TRUE(d.ContainsValue(nullptr));
    d.SetObject(std::any(&a), std::any());  // none stands for a null value
    EXPECT_EQ(d[&a], nullptr);

    IntDict plain;
    // A std::string can't be null, so an empty any is refused here, and before the key is
    // inserted, as the count of 0 shows.
    expectError([&] { plain.SetObject(std::any(1), std::any()); }, Kind::ArgumentNull, "", "value");
    EXPECT_EQ(plain.Count(), 0);
}

TEST(SerializableDictionaryTest, UntypedAccess) {
    IntDict d;
    // The std::string is spelled out because std::any("one") would hold a const char*, which is
    // not the value type.
    d.AddObject(std::any(1), std::any(std::string("one")));
    EXPECT_EQ(std::any_cast<std::string>(d.GetObject(std::any(1))), "one");
    EXPECT_FALSE(d.GetObject(std::any(2)).has_value());
    // A key of another type is never converted: the text 1 does not find the int 1, and reading it
    // gives an empty any, as for an absent key.
    EXPECT_FALSE(d.GetObject(std::any(std::string("1"))).has_value());
    EXPECT_TRUE(d.ContainsObject(std::any(1)));
    EXPECT_FALSE(d.ContainsObject(std::any(1.0)));
    // Writing is stricter than reading: a key or value of the wrong type raises an error that
    // names the argument at fault.
    expectError([&] { d.SetObject(std::any(1.5), std::any(std::string("x"))); }, Kind::Argument,
                "Arg_WrongType", "key");
    expectError([&] { d.SetObject(std::any(2), std::any(2)); }, Kind::Argument, "Arg_WrongType", "value");
    expectError([&] { d.AddObject(std::any(1), std::any(std::string("again"))); }, Kind::Argument,
                "Argument_AddingDuplicate");
    d.RemoveObject(std::any(std::string("1")));  // not a key type: nothing
    EXPECT_EQ(d.Count(), 1);
    d.RemoveObject(std::any(1));
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.IsFixedSize());
    EXPECT_FALSE(d.IsReadOnly());
    EXPECT_FALSE(d.IsSynchronized());
    EXPECT_NE(d.SyncRoot(), nullptr);
    // Repeated calls must give the same object, or callers locking on it would not exclude each
    // other.
    EXPECT_EQ(d.SyncRoot(), d.SyncRoot());
}

TEST(SerializableDictionaryTest, PairsAsACollection) {
    IntDict d;
    d.Add(KeyValuePair<int, std::string>{1, "one"});
    EXPECT_TRUE(d.Contains({1, "one"}));
    // A pair matches only when its value is equal too; the same holds for removing a pair, where a
    // wrong value leaves the entry in place.
    EXPECT_FALSE(d.Contains({1, "uno"}));
    EXPECT_FALSE(d.Remove(KeyValuePair<int, std::string>{1, "uno"}));
    EXPECT_TRUE(d.Remove(KeyValuePair<int, std::string>{1, "one"}));
    EXPECT_EQ(d.Count(), 0);
}

TEST(SerializableDictionaryTest, CopiesInSlotOrderWithTheirChecks) {
    IntDict d;
    d.Add(5, "five");
    d.Add(6, "six");
    d.Add(7, "seven");
    d.Remove(6);
    // 8 takes slot 1, freed by 6, so the copies come out as 5, 8, 7 rather than in the order of
    // insertion.
    d.Add(8, "eight");

    std::vector<KeyValuePair<int, std::string>> pairs(4);
    // Three entries from index 1 exactly fill the four places.
    d.CopyTo(pairs, 1);
    EXPECT_EQ(pairs[1].Key, 5);
    EXPECT_EQ(pairs[2].Key, 8);
    EXPECT_EQ(pairs[3].Value, "seven");
    // -1 and 5 lie outside the four places. Index 2 is inside but leaves room for only two of the
    // three entries, which is a different error.
    expectError([&] { d.CopyTo(pairs, -1); }, Kind::ArgumentOutOfRange, "ArgumentOutOfRange_Index", "index");
    expectError([&] { d.CopyTo(pairs, 5); }, Kind::ArgumentOutOfRange, "ArgumentOutOfRange_Index", "index");
    expectError([&] { d.CopyTo(pairs, 2); }, Kind::Argument, "Arg_ArrayPlusOffTooSmall");
    std::vector<KeyValuePair<int, std::string>> none;
    d.Clear();
    // An index equal to the size is allowed as long as there is nothing to copy.
    d.CopyTo(none, 0);  // nothing to copy into no room

    d.Add(1, "a");
    d.Add(2, "b");
    std::vector<DictionaryEntry> entries(2);
    // The element type of the target picks the form: DictionaryEntry holds key and value as
    // separate anys, while a plain any holds a whole KeyValuePair.
    d.CopyTo(entries, 0);
    EXPECT_EQ(std::any_cast<int>(entries[1].Key), 2);
    std::vector<std::any> objects(2);
    d.CopyTo(objects, 0);
    EXPECT_EQ((std::any_cast<KeyValuePair<int, std::string>>(objects[0]).Value), "a");

    std::vector<int> keys(3);
    d.Keys().CopyTo(keys, 1);
    // The leading 0 is the untouched element before the start index.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2}));
    std::vector<std::string> values(1);
    expectError([&] { d.Values().CopyTo(values, 0); }, Kind::Argument, "Arg_ArrayPlusOffTooSmall");
    std::vector<std::any> valueObjects(2);
    d.Values().CopyTo(valueObjects, 0);
    EXPECT_EQ(std::any_cast<std::string>(valueObjects[1]), "b");
}

TEST(SerializableDictionaryTest, ViewsAreKeptReadOnlyAndLive) {
    IntDict d;
    const auto& keys = d.Keys();
    // The view is made once and returned by reference, so it can be held while the dictionary
    // changes; the key added next shows up in it.
    EXPECT_EQ(&keys, &d.Keys());
    EXPECT_EQ(&d.Values(), &d.Values());
    d.Add(1, "a");
    EXPECT_EQ(keys.Count(), 1);
    EXPECT_TRUE(keys.Contains(1));
    EXPECT_TRUE(d.Values().Contains("a"));
    EXPECT_FALSE(d.Values().Contains("b"));
    EXPECT_TRUE(keys.IsReadOnly());
    // Keys() returns a const view. The cast reaches its modifying calls, which exist but raise
    // NotSupported.
    auto& mutableKeys = const_cast<IntDict::KeyCollection&>(keys);
    expectError([&] { mutableKeys.Add(2); }, Kind::NotSupported, "NotSupported_KeyCollectionSet");
    expectError([&] { mutableKeys.Clear(); }, Kind::NotSupported, "NotSupported_KeyCollectionSet");
    auto& mutableValues = const_cast<IntDict::ValueCollection&>(d.Values());
    expectError([&] { mutableValues.Remove("a"); }, Kind::NotSupported, "NotSupported_ValueCollectionSet");
    EXPECT_EQ(d.Count(), 1);

    auto e = keys.GetEnumerator();
    // Only a value changes, yet an enumerator over the keys fails as well, because any
    // modification of the dictionary counts for its views.
    d.Set(1, "b");
    expectError([&] { e.MoveNext(); }, Kind::InvalidOperation, "InvalidOperation_EnumFailedVersion");

    d.Add(2, "c");
    EXPECT_EQ((SerializableCollections::IDictionaryDebugView<int, std::string>(&d).Items().size()), 2u);
    EXPECT_EQ((SerializableCollections::DictionaryKeyCollectionDebugView<int, std::string>(&keys).Items()),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(
        (SerializableCollections::DictionaryValueCollectionDebugView<int, std::string>(&d.Values()).Items()),
        (std::vector<std::string>{"b", "c"}));
    // The null is refused as soon as the debug view is built, before its items are asked for.
    expectError([] { SerializableCollections::IDictionaryDebugView<int, std::string>(nullptr); },
                Kind::ArgumentNull, "", "dictionary");
    expectError([] { SerializableCollections::DictionaryKeyCollectionDebugView<int, std::string>(nullptr); },
                Kind::ArgumentNull, "", "collection");
}

TEST(SerializableDictionaryTest, StoredStateRestoresUnchangedAndBadStatesAreRefused) {
    IntDict d;
    // Keys 0, 3, 6, 9, 12 and 15 fill slots 0 to 5, so removing 3 and then 9 frees slot 1 and then
    // slot 3.
    for (int i = 0; i < 6; ++i) d.Add(i * 3, std::to_string(i));
    d.Remove(3);
    d.Remove(9);
    const IntDict::State state = d.GetState();
    EXPECT_EQ(state.freeCount, 2);
    // The head of the free list is the slot freed last, 3. A hash of -1 marks a freed slot, as in
    // slot 1 below.
    EXPECT_EQ(state.freeList, 3);
    EXPECT_EQ(state.entriesHashCode[1], -1);

    // Starts with no room at all, so the capacity checked below can only come from the stored
    // state.
    IntDict restored(0, true);
    ASSERT_TRUE(restored.SetState(state));
    EXPECT_EQ(keysInOrder(restored), keysInOrder(d));
    EXPECT_EQ(restored[12], "4");
    EXPECT_EQ(restored.Capacity(), d.Capacity());
    restored.Add(100, "new");  // the free list carries over: slot 3 first
    EXPECT_EQ(restored.GetState().entriesKey[3], 100);

    IntDict copy = d;
    EXPECT_EQ(keysInOrder(copy), keysInOrder(d));
    // The copy has storage of its own, so the new key must not appear in the original.
    copy.Add(1, "only in the copy");
    EXPECT_FALSE(d.ContainsKey(1));

    // Each entry breaks one rule of a good state: arrays of matching length, a count within the
    // capacity, chains that end, entries in the bucket of their hash, a free list as long as
    // freeCount, and bucket indexes in range.
    const std::vector<std::pair<const char*, std::function<void(IntDict::State&)>>> corruptions = {
        {"lengths differ", [](IntDict::State& s) { s.entriesKey.pop_back(); }},
        {"count beyond capacity",
         [](IntDict::State& s) { s.count = static_cast<int>(s.buckets.size()) + 1; }},
        {"chain loops", [](IntDict::State& s) { s.entriesNext[s.buckets[0]] = s.buckets[0]; }},
        {"slot in the wrong bucket", [](IntDict::State& s) { s.entriesHashCode[0] += 1; }},
        {"free list misses a slot", [](IntDict::State& s) { s.freeCount = 1; }},
        {"bucket out of range", [](IntDict::State& s) { s.buckets[1] = 99; }},
    };
    // Structured bindings work here because no lambda captures them.
    for (const auto& [name, corrupt] : corruptions) {
        SCOPED_TRACE(name);
        IntDict::State bad = state;
        corrupt(bad);
        IntDict target;
        target.Add(42, "kept");
        // A bad state must be refused before anything is replaced, so the old entry is still there
        // afterwards.
        EXPECT_FALSE(target.SetState(bad));
        EXPECT_EQ(keysInOrder(target), std::vector<int>{42});
    }
}

TEST(SerializableDictionaryTest, SettingsDictionaryHoldsStyleEntriesByKind) {
    Kartovel::Models::Settings::Base::SettingsLayersDictionary styles;
    EXPECT_EQ(styles.Count(), 0);
    EXPECT_EQ(styles.Capacity(), 3);
    auto road = std::make_shared<Kartovel::Models::Settings::RoadSettings>();
    road->Width = 9;
    styles.Add(static_cast<int>(Kartovel::Models::Enums::RoadType::Highway), road);
    // A kind may be listed without a style: its value is null, and ContainsValue(nullptr) finds
    // it.
    styles.Add(static_cast<int>(Kartovel::Models::Enums::RoadType::Path), nullptr);
    // The dictionary is keyed by the plain number of the kind, and Highway is 4. Comparing with
    // road shows that the same style object is shared, not copied.
    EXPECT_EQ(styles[4], road);
    EXPECT_TRUE(styles.ContainsValue(nullptr));
}

}  // namespace
