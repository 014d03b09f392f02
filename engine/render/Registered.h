#pragma once
// Registered<T>: every live T in one list, kept by construction and destruction, so the renderer
// finds cameras, lights and renderers without walking the scene (and without relying on
// subclasses calling base lifecycle hooks).

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Registered {
  public:
    /// Every live instance, in creation order (a copy: safe against changes while used).
    /// Check IsActiveAndEnabled() before use.
    static std::vector<T*> All() {
        std::vector<T*> out;
        out.reserve(List().size());
        for (Registered* r : List()) out.push_back(static_cast<T*>(r));
        return out;
    }

    /// Calls `f` with every live instance, in creation order, without copying the list. `f` may create
    /// instances (they are visited too) but must not destroy any.
    template <class F>
    static void ForEach(F&& f) {
        auto& list = List();
        for (size_t i = 0; i < list.size(); ++i) f(static_cast<T*>(list[i]));
    }

  protected:
    // Stores the base pointer: the derived object is not built yet here.
    Registered() { List().push_back(this); }
    ~Registered() {
        auto& list = List();
        list.erase(std::find(list.begin(), list.end(), this));
    }
    Registered(const Registered&) = delete;

  private:
    static std::vector<Registered*>& List() {
        static std::vector<Registered*> list;
        return list;
    }
};

}  // namespace engine
