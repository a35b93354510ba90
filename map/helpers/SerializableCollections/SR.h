/*
 * Holds the text constants that the dictionary, its enumerators and its views hand to
 * DictionaryError when an operation is refused, plus a helper that fills numbered placeholders.
 */
#pragma once
// The message keys of the serializable dictionary's errors; each message is its key.
#include <string>
#include <vector>

namespace SerializableCollections {
class SR {
  public:
    static constexpr const char* Argument_AddingDuplicate = "Argument_AddingDuplicate";
    static constexpr const char* Arg_WrongType = "Arg_WrongType";
    // Raised for a negative capacity; zero is accepted.
    static constexpr const char* Arg_HTCapacityOverflow = "Arg_HTCapacityOverflow";
    static constexpr const char* ArgumentOutOfRange_Index = "ArgumentOutOfRange_Index";
    // The room from index on is too small: length 5, index 3 and three entries fail, as 5 - 3 = 2.
    static constexpr const char* Arg_ArrayPlusOffTooSmall = "Arg_ArrayPlusOffTooSmall";
    static constexpr const char* Arg_RankMultiDimNotSupported = "Arg_RankMultiDimNotSupported";
    static constexpr const char* Arg_NonZeroLowerBound = "Arg_NonZeroLowerBound";
    static constexpr const char* Argument_InvalidArrayType = "Argument_InvalidArrayType";
    static constexpr const char* NotSupported_KeyCollectionSet = "NotSupported_KeyCollectionSet";
    static constexpr const char* NotSupported_ValueCollectionSet = "NotSupported_ValueCollectionSet";
    // The dictionary's version changed since the enumerator was made, so MoveNext and Reset refuse
    // to go on.
    static constexpr const char* InvalidOperation_EnumFailedVersion = "InvalidOperation_EnumFailedVersion";
    static constexpr const char* InvalidOperation_EnumOpCantHappen = "InvalidOperation_EnumOpCantHappen";
    static constexpr const char* ArgumentOutOfRange_NeedNonNegNum = "ArgumentOutOfRange_NeedNonNegNum";

    // Composite formatting: "{0}", "{1}", ... take the arguments.
    static std::string Format(const std::string& f, const std::vector<std::string>& args);
};
}  // namespace SerializableCollections
