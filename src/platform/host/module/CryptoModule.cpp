// The module's one entry: libcrypto's functions, linked here.
#include "host/CryptoApi.h"

MUD_MODULE_ENTRY(CryptoApi, MUD_CRYPTO_FUNCTIONS, mudsetup_crypto_functions)
