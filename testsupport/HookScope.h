#pragma once

#include <type_traits>
#include <utility>

// Sets a hook of shared code (a static setter and its getter) for the life of a scope and
// then puts back what it held: how a test runs shared code with an edition's behaviour, or
// with the general edition's whatever the build installed.
//   HookScope stop(&ProdModelStop::byModel, &ProdModelStop::setByModel, true);
template <class T>
class HookScope {
public:
    HookScope(T (*get)(), void (*set)(T), std::type_identity_t<T> value) : set_(set), old_(get()) {
        set_(std::move(value));
    }
    ~HookScope() { set_(std::move(old_)); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    void (*set_)(T);
    T old_;
};
