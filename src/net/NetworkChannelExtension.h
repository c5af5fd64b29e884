#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"

namespace vornel::fw {
class NetworkChannel;
}

namespace vornel::game {

// What the game adds to a network channel; Lua calls it as a method of the channel
// (channel:SendMessage(text)) or as NetworkChannelExtension.SendMessage(channel, text). Main thread.
class NetworkChannelExtension {
public:
    // Builds the frame of the text and sends it as a BytesPacket; on a channel that is not connected (or
    // none) the frame is dropped without notice.
    static void SendMessage(const std::shared_ptr<fw::NetworkChannel>& m_NetworkChannel, const std::string& jsonStr);

    // The frame of a text: the ciphertext's length N (4 bytes, big-endian) and the ciphertext of the text's
    // bytes under the key.
    static Bytes EncodeFrame(const std::string& jsonStr, const std::string& key);
};

}  // namespace vornel::game
