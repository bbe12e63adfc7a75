// Fixed-capacity text: a length byte followed by up to N characters.
// Every text of the program and every text field of the host's records has
// this form. Assigning a longer text cuts it to the capacity.
#pragma once
#include <stddef.h>
#include <stdint.h>

template <unsigned N>
struct CountedString {
  static_assert(N >= 1 && N <= 255, "capacity is 1 to 255 characters");
  static constexpr uint8_t Capacity = static_cast<uint8_t>(N);

  uint8_t length = 0;
  char text[N] = {};

  constexpr CountedString() = default;

  // From a NUL-terminated text; the rest beyond the capacity is cut.
  constexpr CountedString(const char* source) { Append(source); }

  template <unsigned M>
  constexpr CountedString(const CountedString<M>& other) {
    Append(other);
  }

  template <unsigned M>
  constexpr CountedString& operator=(const CountedString<M>& other) {
    length = 0;
    Append(other);
    return *this;
  }

  constexpr uint8_t Length() const { return length; }
  constexpr bool Empty() const { return length == 0; }
  constexpr char operator[](uint8_t index) const { return text[index]; }
  constexpr char& operator[](uint8_t index) { return text[index]; }
  constexpr char Last() const { return length ? text[length - 1] : '\0'; }

  // Appends one character; false (and nothing changed) when full.
  constexpr bool Append(char c) {
    if (length >= N) return false;
    text[length++] = c;
    return true;
  }

  constexpr CountedString& Append(const char* source) {
    while (*source && Append(*source)) ++source;
    return *this;
  }

  template <unsigned M>
  constexpr CountedString& Append(const CountedString<M>& other) {
    for (uint8_t i = 0; i < other.length && Append(other.text[i]); ++i) {
    }
    return *this;
  }

  // Appends `count` bytes of raw memory.
  constexpr CountedString& Append(const char* source, size_t count) {
    for (size_t i = 0; i < count && Append(source[i]); ++i) {
    }
    return *this;
  }

  // Keeps the first `count` characters.
  constexpr void Cut(uint8_t count) {
    if (count < length) length = count;
  }

  // The characters from `first` (counted from 0), at most `count` of them.
  constexpr CountedString Slice(uint8_t first, uint8_t count) const {
    CountedString part;
    for (uint8_t i = first; i < length && part.length < count; ++i)
      part.text[part.length++] = text[i];
    return part;
  }

  // Copies the text with a terminating NUL into `buffer` (capacity bytes).
  constexpr void CopyTerminated(char* buffer, size_t capacity) const {
    size_t n = length < capacity ? length : capacity - 1;
    for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = '\0';
  }
};

using Text = CountedString<255>;

template <unsigned N, unsigned M>
constexpr bool operator==(const CountedString<N>& a, const CountedString<M>& b) {
  if (a.length != b.length) return false;
  for (uint8_t i = 0; i < a.length; ++i)
    if (a.text[i] != b.text[i]) return false;
  return true;
}

template <unsigned N>
constexpr bool operator==(const CountedString<N>& a, const char* b) {
  return a == CountedString<255>(b);
}

// Concatenation gives a full-capacity text (cut at 255 characters). Each
// is one call: inlined, every use would carry its own copy loops, which
// the DOS build's 64 KiB of code cannot afford.
template <unsigned N, unsigned M>
[[gnu::noinline]] constexpr Text operator+(const CountedString<N>& a, const CountedString<M>& b) {
  Text result(a);
  result.Append(b);
  return result;
}

template <unsigned N>
[[gnu::noinline]] constexpr Text operator+(const CountedString<N>& a, const char* b) {
  Text result(a);
  result.Append(b);
  return result;
}

template <unsigned N>
[[gnu::noinline]] constexpr Text operator+(const char* a, const CountedString<N>& b) {
  Text result(a);
  result.Append(b);
  return result;
}

template <unsigned N>
[[gnu::noinline]] constexpr Text operator+(const CountedString<N>& a, char c) {
  Text result(a);
  result.Append(c);
  return result;
}
