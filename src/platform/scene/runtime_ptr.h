#pragma once
// Owning pointer to a component's runtime state that copies start without.

namespace engine {

/// Owns one T; copying yields an empty pointer, so a cloned component (instantiate) starts
/// with fresh runtime state while its authored fields are copied. T may be incomplete where
/// the owner is declared: the deleter is captured by make(), where T is complete.
template <class T>
class RuntimePtr {
  public:
    RuntimePtr() = default;
    RuntimePtr(const RuntimePtr&) {}
    RuntimePtr& operator=(const RuntimePtr&) { return *this; }
    ~RuntimePtr() { reset(); }

    /// The state, or nullptr before make().
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    /// The state, created on first use.
    T& make() {
        if (!p_) {
            p_ = new T();
            delete_ = [](T* p) { delete p; };
        }
        return *p_;
    }
    void reset() {
        if (p_) delete_(p_);
        p_ = nullptr;
    }

  private:
    T* p_ = nullptr;
    void (*delete_)(T*) = nullptr;
};

}  // namespace engine
