// The failure text a shell function hands its caller through an optional
// `std::string* error`: set when the caller gave a place for it.
#pragma once

#include <string>

namespace klshell {

inline void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace klshell
