// Base64 text in both decoding modes, and a code table given as settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ServerTextEncoding.hpp"

// Decodes the input in both modes and, when the second succeeds, encodes the result and decodes it
// again. Longer inputs also serve as settings: the first kTableLength bytes become a code table,
// which decodes the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& codec = qm::Base64Codec::Standard();
    codec.Decode(bytes, true);
    const auto raw = codec.Decode(bytes, false);
    if (raw.ok()) codec.Decode(codec.Encode(raw.text), false);
    if (size >= qm::Base64Codec::kTableLength) {
        if (auto table = qm::Base64Codec::Create(bytes.substr(0, qm::Base64Codec::kTableLength)))
            table->Decode(bytes.substr(qm::Base64Codec::kTableLength));
    }
    return 0;
}
