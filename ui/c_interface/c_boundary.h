// What every klu_* function does at the edge between the shell and the
// core: no C++ exception gets out (the function gives its null result
// instead), lengths from the shell are checked, out-parameters are always
// written, and the three ways of copying into a shell's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/c_interface/klu_handles.h"

namespace klu { class View; }
namespace klu::game { class Session; }

// The record behind a KLUView: the view, then whether the handle owns it.
// A KLUChrome begins with its view pointer too.
struct KLUView {
  klu::View* view;
  uint8_t owned;
};

namespace klu::capi {

// Runs `body`; any exception becomes `fallback`.
template <typename Result, typename Body>
Result guarded(Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

template <typename Body>
void guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

inline game::Session* session(KLUGame* game) { return reinterpret_cast<game::Session*>(game); }
inline KLUGame* handle(game::Session* session) { return reinterpret_cast<KLUGame*>(session); }

// The view of a KLUView, or of a KLUChrome passed where either is taken.
inline View* viewOf(const void* handle) { return handle ? *static_cast<View* const*>(handle) : nullptr; }

// Runs `body` on the session or view of a handle, guarded; a null handle
// (or a handle without its object) gives `fallback` and runs nothing.
template <typename Result, typename Body>
Result onSession(KLUGame* game, Result fallback, Body&& body) noexcept {
  return guarded(fallback, [&]() -> Result {
    game::Session* s = session(game);
    return s ? body(*s) : fallback;
  });
}

template <typename Body>
void onSession(KLUGame* game, Body&& body) noexcept {
  guarded([&] {
    if (game::Session* s = session(game)) body(*s);
  });
}

template <typename Result, typename Body>
Result onView(const void* handle, Result fallback, Body&& body) noexcept {
  return guarded(fallback, [&]() -> Result {
    View* v = viewOf(handle);
    return v ? body(*v) : fallback;
  });
}

template <typename Body>
void onView(const void* handle, Body&& body) noexcept {
  guarded([&] {
    if (View* v = viewOf(handle)) body(*v);
  });
}

// A null text is the empty text.
inline std::string text(const char* utf8) { return utf8 ? utf8 : ""; }
// A negative length counts as 0, as does any length with null bytes.
inline uint32_t length(const void* bytes, int size) { return bytes && size > 0 ? uint32_t(size) : 0; }

template <typename Count>
void writeOut(Count* out, size_t value) {
  if (out) *out = Count(value);
}

// The pointer a shell gets for bytes: never null for present bytes, even
// when there are none.
const uint8_t* bytesOrEmpty(const uint8_t* data);

// Copy rule A, whole or nothing: copied only into a buffer that holds all of
// it; no terminator. Returns the full length.
uint32_t copyWhole(const void* bytes, size_t length, void* buffer, uint32_t size);
// Copy rule B, truncate and terminate: at most size - 1 bytes and a NUL.
uint32_t copyTerminated(const char* text, size_t length, char* buffer, uint32_t size);
// Copy rule C, cut at a character: at most size bytes, never half a UTF-8
// character; no terminator.
uint32_t copyCutAtCharacter(const char* text, size_t length, char* buffer, uint32_t size);

}  // namespace klu::capi
