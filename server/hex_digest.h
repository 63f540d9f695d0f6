#pragma once
// A message digest as lower-case hex: the script ids Redis knows and the hashes of secrets.

#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tumbrix::server {

/// The digest `md` (EVP_sha1(), EVP_sha256()) of `text` in hex; throws when OpenSSL fails.
inline std::string hexDigest(std::string_view text, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &size, md, nullptr))
        throw std::runtime_error("digest failed");
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

}  // namespace tumbrix::server
