// Help pages about networking are left out of the help: a path names a net
// topic when "net" is one of its parts.
#pragma once

#include <string_view>

namespace klu::help {

// Lower-cased and cut at "#", the path holds "net" with the text's end or a
// "." or "/" on each side.
bool isNetTopic(std::string_view path);

}  // namespace klu::help
