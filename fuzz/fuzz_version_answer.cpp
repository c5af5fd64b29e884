// Answers of the version-check service: any body must either decode to a record or give the error the
// version request reports; nothing else may escape. Each input is tried as the raw body and, to reach the
// record reader behind the cipher, as the plaintext of a well-formed envelope sealed with the service key.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/engine/EngineLog.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"

namespace {

using vornel::Bytes;
using vornel::game::CryptUtility;
using vornel::game::ResourceExtension;
using vornel::game::RuntimeConfig;
using vornel::game::VersionAnswerError;

void Decode(const Bytes& body) {
    try {
        ResourceExtension::DecodeAnswer(body);
    } catch (const VersionAnswerError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vornel::EngineLog::SetSink([](const std::string&, const std::string&, vornel::LogType) {});
        return true;
    }();
    (void)quiet;
    const Bytes input(data, data + size);
    Decode(input);

    const std::string sealed = CryptUtility::ToBase64(
        CryptUtility::AESEncrypt(input, RuntimeConfig::Current().Get(RuntimeConfig::VersionServiceKey)));
    const std::string envelope = "{\"code\":0,\"data\":\"" + sealed + "\",\"message\":\"\"}";
    Decode(Bytes(envelope.begin(), envelope.end()));
    return 0;
}
