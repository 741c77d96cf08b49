/*
 * Tests whether something accepts a connection at the server's address, and hangs up at once
 * without sending a byte. answers() turns the host into a Unix socket path or a list of network
 * addresses, and connectWithin() tries one address within the time given.
 */
#include "core/school/server/portprobe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {
bool connectWithin(int family, const sockaddr* address, socklen_t length, int timeoutMs) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool connected = ::connect(fd, address, length) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // A refused connection also makes the socket writable, so SO_ERROR has to tell whether it
        // worked.
        connected = ::poll(&waiting, 1, timeoutMs) == 1 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return connected;
}
}  // namespace

bool PortProbe::answers(const QString& host, int port, int timeoutMs) {
    // 5432 is PostgreSQL's usual port, used when the settings hold -1.
    const int portNumber = port > 0 ? port : 5432;
    if (host.startsWith(u'/')) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // PostgreSQL's name for its socket: "/tmp" with port -1 gives "/tmp/.s.PGSQL.5432".
        const QByteArray path =
            (host + QStringLiteral("/.s.PGSQL.%1").arg(portNumber)).toLocal8Bit();
        // Equal is too long as well: one byte stays for the closing zero that address{} supplied.
        if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
        std::memcpy(address.sun_path, path.constData(), path.size());
        return connectWithin(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address,
                             timeoutMs);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(portNumber).constData(), &hints,
                      &found) != 0)
        return false;
    // Stops at the first address that answers. Each try gets the full timeoutMs, so two silent
    // addresses at 500 ms take about a second, and the name lookup comes on top.
    bool any = false;
    for (addrinfo* a = found; a && !any; a = a->ai_next)
        any = connectWithin(a->ai_family, a->ai_addr, a->ai_addrlen, timeoutMs);
    ::freeaddrinfo(found);
    return any;
}
