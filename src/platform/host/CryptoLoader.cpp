#include "CryptoApi.h"

// Defined where the module's source is linked in (the fuzzers).
extern "C" const CryptoApi* mudsetup_crypto_functions() __attribute__((weak));

const CryptoApi* Crypto(std::string* why) {
    return modules::TableOf(mudsetup_crypto_functions, kCryptoModuleName,
                            "mudsetup_crypto_functions", "a setup's SHA-256 needs libcrypto: ", why);
}
