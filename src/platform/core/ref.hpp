#pragma once
#include <memory>

namespace qe {

// A token owned by every scene object and component; Ref<T> watches it so a
// handle to something destroyed reads as empty instead of dangling.
using LifeToken = std::shared_ptr<const char>;
inline LifeToken MakeLifeToken() { return std::make_shared<const char>(0); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.GetUnchecked()), token_(other.Token()) {}

    void Reset(T* ptr = nullptr) {
        ptr_ = ptr;
        token_.reset();
        if (ptr) token_ = ptr->Life();
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* GetUnchecked() const { return ptr_; }
    const std::weak_ptr<const char>& Token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace qe
