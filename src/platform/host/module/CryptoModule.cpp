// The module's one entry: libcrypto's functions, linked here.
#include "host/CryptoApi.h"

extern "C" __attribute__((visibility("default"))) const CryptoApi* mudsetup_crypto_functions() {
#define MUD_CRYPTO_ADDRESS(name) &::name,
    static const CryptoApi api{{sizeof(CryptoApi), MUDSETUP_VERSION},
                               MUD_CRYPTO_FUNCTIONS(MUD_CRYPTO_ADDRESS)};
#undef MUD_CRYPTO_ADDRESS
    return &api;
}
