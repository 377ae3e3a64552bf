// Any text as a field's description: read or refused with a message, never crashes, and what
// is read is written back to a text that reads as the same description.
#include "fields/FieldDescription.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fields::FieldDescription d;
    std::string error;
    if (!fields::ParseDescription(text, "fuzz.field", &d, &error)) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    const std::string written = fields::FormatDescription(d);
    fields::FieldDescription again;
    if (!fields::ParseDescription(written, "again.field", &again, &error) ||
        fields::FormatDescription(again) != written) {
        std::fprintf(stderr, "a description read does not read back as itself: %s\n",
                     error.c_str());
        std::abort();
    }
    return 0;
}
