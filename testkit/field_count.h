// The number of fields of a plain struct, found by the compiler: the most initialisers a brace
// initialisation of it accepts. The state dump compares it with its own field list, so that a
// field added to GameState without a line in the dump stops the build.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace marovane {

namespace field_count_detail {

// Converts to any field's type; only ever named in unevaluated checks.
struct AnyField {
  template <class T>
  operator T() const;
};

template <class T, size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyField{})...}; };
}

template <class T, size_t N>
constexpr size_t CountFrom() {
  if constexpr (!TakesInitialisers<T>(std::make_index_sequence<N + 1>{}))
    return N;
  else
    return CountFrom<T, N + 1>();
}

}  // namespace field_count_detail

// Every field takes one initialiser of its own type, so no braces are elided and one more
// initialiser than there are fields is an error. (A base class would count as one more field;
// the structs counted here have none.)
template <class T>
constexpr size_t FieldCount() {
  static_assert(std::is_aggregate_v<T>, "only a plain struct has a field count");
  return field_count_detail::CountFrom<T, 0>();
}

}  // namespace marovane
