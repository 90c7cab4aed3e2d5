/*
 * Seals and opens strings with a key that is read from its file on every call and wiped from the
 * stack after use. Sealing may create the key file; opening never does, since a new key could not
 * open old data. The sealed bytes are the nonce, then the cipher text with its tag, and opening
 * relies on that layout.
 */
#include "shells/platform/crypto/secret_box_sodium.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace klshell {
namespace {

using Key = uint8_t[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];

bool readKey(const std::string& path, Key key) {
  // O_NOFOLLOW refuses a symbolic link in place of the key file, and the checks below use the open
  // descriptor, so they describe the very file that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  // A key that others could read protects nothing.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
            st.st_size == crypto_aead_xchacha20poly1305_ietf_KEYBYTES &&
            ::read(fd, key, sizeof(Key)) == ssize_t(sizeof(Key));
  ::close(fd);
  return ok;
}

bool makeKey(const std::string& folder, const std::string& path, Key key) {
  ::mkdir(folder.c_str(), 0700);
  crypto_aead_xchacha20poly1305_ietf_keygen(key);
  // O_EXCL means an existing key is never overwritten, which would make everything sealed under it
  // unreadable. If the file is already there, its key is used, provided it passes readKey's
  // checks.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno == EEXIST && readKey(path, key);
  bool ok = ::write(fd, key, sizeof(Key)) == ssize_t(sizeof(Key)) && ::fsync(fd) == 0;
  ::close(fd);
  // A partly written file would fail the size check on each later read and also block O_EXCL from
  // making a new one.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool keyOf(const std::string& folder, bool make, Key key) {
  if (folder.empty() || sodium_init() < 0) return false;
  std::string path = folder + "/" + kSecretKeyFile;
  return readKey(path, key) || (make && makeKey(folder, path, key));
}

}  // namespace

bool sealSecret(const std::string& keyFolder, const std::string& plain, const uint8_t* associated,
                size_t associatedSize, std::vector<uint8_t>& sealed) {
  Key key;
  if (!keyOf(keyFolder, true, key)) return false;
  constexpr size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  // Five bytes of text take 24 + 5 + 16 = 45 bytes.
  sealed.assign(nonceSize + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, 0);
  // Each seal needs a fresh nonce, because repeating one under the same key breaks the cipher; 24
  // random bytes make a repeat negligible.
  randombytes_buf(sealed.data(), nonceSize);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + nonceSize, &written,
                                             reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), associated,
                                             associatedSize, nullptr, sealed.data(), key);
  sodium_memzero(key, sizeof key);
  sealed.resize(nonceSize + size_t(written));
  return true;
}

bool openSecret(const std::string& keyFolder, const std::vector<uint8_t>& sealed, const uint8_t* associated,
                size_t associatedSize, std::string& plain) {
  constexpr size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  constexpr size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // This also keeps the subtraction for `out` from wrapping; exactly 40 bytes is the sealed form
  // of an empty string.
  if (sealed.size() < nonceSize + tagSize) return false;
  Key key;
  if (!keyOf(keyFolder, false, key)) return false;
  std::vector<uint8_t> out(sealed.size() - nonceSize - tagSize);
  unsigned long long length = 0;
  int result = crypto_aead_xchacha20poly1305_ietf_decrypt(out.data(), &length, nullptr, sealed.data() + nonceSize,
                                                          sealed.size() - nonceSize, associated, associatedSize,
                                                          sealed.data(), key);
  sodium_memzero(key, sizeof key);
  // A wrong key, changed bytes or different associated data all end here, with `plain` left
  // untouched.
  if (result != 0) return false;
  plain.assign(reinterpret_cast<const char*>(out.data()), size_t(length));
  sodium_memzero(out.data(), out.size());
  return true;
}

}  // namespace klshell
