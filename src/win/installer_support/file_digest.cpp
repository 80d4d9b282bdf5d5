// SHA-256 through bcrypt, which every supported Windows has.
#include "win/installer_support/file_digest.h"

#include <bcrypt.h>

#include <cstdint>
#include <vector>

#include "core/common/scope_exit.h"

namespace tessiva {

std::string sha256_of(HANDLE file) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return {};
    ScopeExit close_algorithm([&] { BCryptCloseAlgorithmProvider(algorithm, 0); });
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) != 0) return {};
    ScopeExit destroy_hash([&] { BCryptDestroyHash(hash); });
    std::vector<std::uint8_t> buffer(1048576);
    while (true) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return {};
        if (read == 0) break;
        if (BCryptHashData(hash, buffer.data(), read, 0) != 0) return {};
    }
    std::uint8_t digest[32];
    if (BCryptFinishHash(hash, digest, sizeof(digest), 0) != 0) return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : digest) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

}  // namespace tessiva
