#pragma once
// An error of the serializable dictionary: what kind it is, the message key (see SR) and the name of
// the parameter it concerns. what() is the message key, or "<kind> <parameter>" when there is none.
#include <exception>
#include <string>
#include <utility>

namespace SerializableCollections {
class DictionaryError : public std::exception {
  public:
    enum class Kind {
        Argument,
        ArgumentNull,
        ArgumentOutOfRange,
        KeyNotFound,
        InvalidOperation,
        NotSupported
    };

    DictionaryError(Kind kind, std::string messageKey, std::string paramName = "")
        : kind_(kind), messageKey_(std::move(messageKey)), paramName_(std::move(paramName)) {
        what_ = messageKey_.empty() ? KindName(kind_) + (paramName_.empty() ? "" : " " + paramName_)
                                    : messageKey_;
    }
    static DictionaryError Null(const std::string& paramName) { return {Kind::ArgumentNull, "", paramName}; }

    Kind kind() const { return kind_; }
    const std::string& messageKey() const { return messageKey_; }
    const std::string& paramName() const { return paramName_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static std::string KindName(Kind kind) {
        switch (kind) {
            case Kind::Argument:
                return "Argument";
            case Kind::ArgumentNull:
                return "ArgumentNull";
            case Kind::ArgumentOutOfRange:
                return "ArgumentOutOfRange";
            case Kind::KeyNotFound:
                return "KeyNotFound";
            case Kind::InvalidOperation:
                return "InvalidOperation";
            case Kind::NotSupported:
                return "NotSupported";
        }
        return "Error";
    }

  private:
    Kind kind_;
    std::string messageKey_;
    std::string paramName_;
    std::string what_;
};
}  // namespace SerializableCollections
