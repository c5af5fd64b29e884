#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/framework/download/DownloadCheck.h"

namespace vornel::fw {

// Checks a finished file against the hashes of a DownloadCheck (its length is the caller's). Reads the
// file once, computing only what the check asks for. Runs on the download worker's finishing thread;
// setting `interrupt` stops a long read between two of its pieces.
class DownloadVerifier {
public:
    // Empty when the file matches; otherwise why not ("... CRC-32 is 12, expected 34.").
    static std::string Verify(const std::string& path, const DownloadCheck& check,
                              const std::atomic<bool>* interrupt = nullptr);

    // zlib's CRC-32 as a signed 32-bit number and the MD5 as 32 lower-case hexadecimal digits of a
    // file, each only when asked for. False with the reason in `error` ("cannot be read (...)").
    static bool Hash(const std::string& path, bool crc, bool md5, std::int32_t* hashCode, std::string* md5Hex,
                     std::string* error, const std::atomic<bool>* interrupt = nullptr);
};

}  // namespace vornel::fw
