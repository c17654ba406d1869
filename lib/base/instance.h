#pragma once

namespace qor {

// The shared instance of a service that tests can swap: `get()` answers the
// installed override while there is one, else the one `Default` object,
// made on first use and kept until the process ends. `Default` is `T` or an
// implementation of it. Main thread only.
//
//   Foo& Foo::instance() { return Instance<Foo, SupabaseFoo>::get(); }
//   void Foo::setInstanceForTesting(Foo* foo) { Instance<Foo, SupabaseFoo>::setForTesting(foo); }
template <class T, class Default = T>
class Instance {
 public:
  static T& get() {
    if (override_) return *override_;
    static Default value;
    return value;
  }
  // Installs `value` (not owned) as the instance; nullptr restores the default.
  static void setForTesting(T* value) { override_ = value; }

 private:
  static inline T* override_ = nullptr;
};

}  // namespace qor
