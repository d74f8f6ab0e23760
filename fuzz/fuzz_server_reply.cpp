// A framed reply of the game server: the frame, the base64 text inside it and the JSON reply,
// read as the client reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ServerTextEncoding.hpp"
#include "online/ServerReply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto frame = qm::ServerReplyFrame::Unframe(bytes);
    if (frame.good) {
        const auto decoded = qm::Base64Codec::Standard().Decode(frame.data);
        if (decoded.ok()) qm::ServerReply::Parse(decoded.text);
    }
    // The reply text on its own, as a decoded reply.
    const auto reply = qm::ServerReply::Parse(bytes);
    if (reply.ok()) {
        std::int32_t n = 0;
        double d = 0;
        qm::ServerReply::ToInt(reply.Text("result"), n);
        qm::ServerReply::ToNumber(reply.Text("err_no"), d);
        if (const auto* list = reply.Array("game_data"))
            for (const auto& e : *list) qm::ServerReply::TextOf(e, "data_type");
    }
    return 0;
}
