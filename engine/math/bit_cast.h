#pragma once
// The bits of one trivially copyable value read as another type of the same size, as
// std::bit_cast does; it stands in where the C++ library (the browser build's) lacks it.
#include <cstring>
#include <type_traits>

namespace cb {

template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs two types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace cb
