#pragma once
// Base of every scene object (GameObject and Component) and the weak reference to one.
//
// A scene object lives until the end of the frame in which it was destroyed. From then on every
// ObjectRef to it reads as null, as the engine's destroyed objects compare equal to null. Fields that
// point at other scene objects, and async callbacks, hold ObjectRefs; no raw pointer to a scene object
// is kept past the frame it was read in.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class Object {
public:
    Object() : life_(std::make_shared<bool>(true)), id_(++nextId_) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = false; }

    uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<bool>& life() const { return life_; }

private:
    std::shared_ptr<bool> life_;  // true while the object exists; shared with every ObjectRef
    uint64_t id_;
    static inline uint64_t nextId_ = 0;
};

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectRef(const ObjectRef<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->life() : nullptr) {}

    T* get() const { return (life_ && *life_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};
