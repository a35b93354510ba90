#pragma once
// The prime table sizes of the serializable dictionary: 104 ascending primes from 3 to the largest
// array length allowed, each about 1.2 times the one before.
#include <array>

namespace SerializableCollections {
class HashHelpers {
  public:
    static constexpr int MaxPrimeArrayLength = 2146435069;
    static const std::array<int, 104> primes;

    // The first table entry that is at least min; min itself above the last entry. A negative min is
    // an argument error "Arg_HTCapacityOverflow".
    static int GetPrime(int min);
    static int GetMinPrime() { return primes[0]; }
    // The size to grow to from oldSize: twice it, rounded up to a table prime, held to
    // MaxPrimeArrayLength.
    static int ExpandPrime(int oldSize);
};
}  // namespace SerializableCollections
