#pragma once
// By-name calls: each component class lists, in one table, the methods that Invoke, InvokeRepeating
// and SendMessage may reach by name. A method takes no argument or one int, float, bool or string; an
// int argument reaches a receiver that takes a float as that float, and a receiver without a parameter
// takes any argument.
//
//   class Brain : public Behaviour {
//       FENWISP_MESSAGES();
//       ...
//   };
//   const MessageTable* Brain::messageTable() const {
//       static const MessageTable table{{"TotalTiles", &Brain::TotalTiles}, {"menu", &Brain::menu}};
//       return &table;
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

class Behaviour;

using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

class MessageTable {
public:
    // Calls the method with the argument; false when the argument does not fit the method.
    using Call = std::function<bool(Behaviour&, const MessageArg&)>;
    struct Entry {
        std::string name;
        Call call;
        template <class T>
        Entry(std::string n, void (T::*m)()) : name(std::move(n)) {
            call = [m](Behaviour& b, const MessageArg&) {
                (static_cast<T&>(b).*m)();
                return true;
            };
        }
        template <class T>
        Entry(std::string n, void (T::*m)(int)) : name(std::move(n)) {
            call = [m](Behaviour& b, const MessageArg& a) {
                if (auto* i = std::get_if<int>(&a)) return (static_cast<T&>(b).*m)(*i), true;
                if (auto* f = std::get_if<bool>(&a)) return (static_cast<T&>(b).*m)(*f ? 1 : 0), true;
                return false;
            };
        }
        template <class T>
        Entry(std::string n, void (T::*m)(float)) : name(std::move(n)) {
            call = [m](Behaviour& b, const MessageArg& a) {
                if (auto* f = std::get_if<float>(&a)) return (static_cast<T&>(b).*m)(*f), true;
                if (auto* i = std::get_if<int>(&a)) return (static_cast<T&>(b).*m)(static_cast<float>(*i)), true;
                return false;
            };
        }
        template <class T>
        Entry(std::string n, void (T::*m)(bool)) : name(std::move(n)) {
            call = [m](Behaviour& b, const MessageArg& a) {
                if (auto* f = std::get_if<bool>(&a)) return (static_cast<T&>(b).*m)(*f), true;
                return false;
            };
        }
        template <class T>
        Entry(std::string n, void (T::*m)(std::string)) : name(std::move(n)) {
            call = [m](Behaviour& b, const MessageArg& a) {
                if (auto* s = std::get_if<std::string>(&a)) return (static_cast<T&>(b).*m)(*s), true;
                return false;
            };
        }
    };

    MessageTable(std::initializer_list<Entry> entries) : entries_(entries) {}
    // A table that extends a base class's table.
    MessageTable(const MessageTable* base, std::initializer_list<Entry> entries) : entries_(entries) {
        if (base) entries_.insert(entries_.end(), base->entries_.begin(), base->entries_.end());
    }
    const Call* find(const std::string& name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e.call;
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

#define FENWISP_MESSAGES() \
public:                    \
    const MessageTable* messageTable() const override

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
