// The SHA-256 a report names its setup by, from libcrypto through the module
// libmudsetup-crypto.so (common/Modules.h), loaded when a report is first made.
#pragma once

#include "common/Modules.h"

#include <openssl/evp.h>

#include <string>

#define MUD_CRYPTO_FUNCTIONS(X) X(EVP_Digest) X(EVP_sha256)

struct CryptoApi {
    modules::TableHead head;
    MUD_CRYPTO_FUNCTIONS(MUD_MODULE_POINTER)
};

inline constexpr const char* kCryptoModuleName = "libmudsetup-crypto.so";

// The functions, loaded on the first call; null with the reason (why may be null) when the
// module cannot be loaded. A program that links the module's source gets them from there.
const CryptoApi* Crypto(std::string* why = nullptr);
