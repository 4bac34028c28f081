// Overwriting recorded input before its memory is given back or reused, so
// that typed text does not outlive the recording in freed memory. Written
// through a volatile pointer, so the compiler cannot leave the stores out
// as dead.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vorrel {

inline void WipeBytes(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

template <typename T>
void WipeObject(T& object) {
  static_assert(std::is_trivially_copyable_v<T>, "a plain record");
  WipeBytes(&object, sizeof object);
}

// An allocator that overwrites memory before giving it back: containers of
// recorded input use it, so that a buffer left behind when a container grows
// holds nothing of what was typed.
// `Base` gets the memory (a test gives one that looks at what comes back).
template <typename T, template <typename> class Base = std::allocator>
struct WipingAllocator {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = WipingAllocator<U, Base>;
  };
  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U, Base>&) {}
  T* allocate(size_t n) { return Base<T>().allocate(n); }
  void deallocate(T* p, size_t n) {
    WipeBytes(p, n * sizeof(T));
    Base<T>().deallocate(p, n);
  }
  template <typename U>
  bool operator==(const WipingAllocator<U, Base>&) const {
    return true;
  }
};

// Text that was typed, and lines that hold it.
using WipedString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
using WipedLines = std::vector<WipedString, WipingAllocator<WipedString>>;

// Every byte the string's buffer holds, its spare capacity included; the
// string is left empty with its buffer kept.
template <typename String>
void WipeString(String& s) {
  s.resize(s.capacity());
  WipeBytes(s.data(), s.size());
  s.clear();
}

template <typename T, typename Allocator>
void WipeVector(std::vector<T, Allocator>& v) {
  static_assert(std::is_trivially_copyable_v<T>, "plain records");
  v.resize(v.capacity());
  WipeBytes(v.data(), v.size() * sizeof(T));
  v.clear();
}

template <typename Strings>
void WipeStrings(Strings& v) {
  for (auto& s : v) WipeString(s);
  v.clear();
}

}  // namespace vorrel
