/*
 * Opens a TCP connection to the loopback address, writes one hand-built HTTP/1.1 request and
 * splits the reply into status, headers and body. The request asks for the connection to be
 * closed, so the end of the stream ends the answer.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>

namespace vornel::tools::test {

// One HTTP answer as it came off the wire.
struct Answer {
    // Stays 0 when the socket, the connection or the send fails, or when the reply does not begin
    // as HTTP/1.1.
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool complete = false;  // the body had the announced length

    // The lookup is exact, so name must be in lower case. An absent header and an empty one both
    // give "".
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// Sends one request to 127.0.0.1:port exactly as written (no client normalises the path) and reads the whole
// answer.
inline Answer Raw(int port, const std::string& method, const std::string& target, const std::string& extra = "") {
    Answer a;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return a;
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return a;
    }
    // extra holds whole header lines, each with its own CRLF; the last CRLF here makes the blank
    // line that ends the head.
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return a;
    }
    std::string raw;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    const std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos || raw.compare(0, 9, "HTTP/1.1 ") != 0) return a;
    // "HTTP/1.1 " takes nine characters, so "HTTP/1.1 404 Not Found" yields 404.
    a.status = std::stoi(raw.substr(9, 3));
    for (std::size_t line = raw.find("\r\n") + 2; line < end;) {
        const std::size_t next = raw.find("\r\n", line);
        const std::string header = raw.substr(line, next - line);
        const std::size_t colon = header.find(':');
        std::string name = header.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        a.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
        line = next + 2;
    }
    a.body = raw.substr(end + 4);
    // Without a Content-Length header the answer counts as incomplete, whatever body arrived.
    a.complete = a.headers.count("content-length") && std::to_string(a.body.size()) == a.Header("content-length");
    return a;
}

}  // namespace vornel::tools::test
