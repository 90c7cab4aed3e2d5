// The stand-in service's multipart reader on arbitrary bytes: the first text
// as the Content-Type, the second as the body. Whatever it reads stays
// within the body, and a form it calls good names a project.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/selftest/network/stand_in_api.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [type, body] = kelto_fuzz::twoTexts(data, size);
  const std::string bodyText(body);
  for (const std::string& contentType : {std::string(type), "multipart/form-data; boundary=" + std::string(type)}) {
    const klshell::standin::UploadForm form = klshell::standin::readUploadForm(contentType, bodyText);
    if (form.ok && form.projectId.empty()) abort();
    size_t total = form.package.size();
    for (const auto& [name, value] : form.fields) total += value.size();
    if (total > bodyText.size()) abort();
  }
  return 0;
}
