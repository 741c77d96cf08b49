/*
 * Relays bytes between clients and a server over Unix sockets, and can freeze the relay on demand.
 * One thread accepts clients and gives each a pump() thread with its own connection to the server.
 * The pumps share the stall flag and the count of client bytes, so a stall holds up every
 * connection at once. Both loops wait in short steps, so that they notice stopping_ soon after the
 * destructor sets it.
 */
#include "support/stallproxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {
constexpr int PollMs = 50;

// Returns a listening or a connected socket that the caller must close, or -1 with nothing left
// open.
int unixSocket(const QString& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // An equal length is refused too: the path needs one byte more for its closing zero, which the
    // zeroed address supplies.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) {
        ::close(fd);
        return -1;
    }
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    const bool done = listen ? ::bind(fd, raw, sizeof(address)) == 0 && ::listen(fd, 16) == 0
                             : ::connect(fd, raw, sizeof(address)) == 0;
    if (!done) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

StallProxy::StallProxy(const QString& serverSocket, qint64 stallAfterBytes)
    : serverSocket_(serverSocket), stallAfterBytes_(stallAfterBytes) {
    // libpq finds the server at <host>/.s.PGSQL.<port>.
    listener_ = unixSocket(dir_.filePath(QFileInfo(serverSocket).fileName()), true);
    if (listener_ >= 0) acceptor_ = std::thread([this] { accept(); });
}

StallProxy::~StallProxy() {
    stopping_.store(true);
    // The acceptor goes first: it alone adds to threads_, so after this join the list can be
    // walked without the lock. The listener is closed last because the acceptor polls it.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& thread : threads_) thread.join();
    if (listener_ >= 0) ::close(listener_);
}

void StallProxy::accept() {
    while (!stopping_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, PollMs) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        const std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] { pump(client); });
    }
}

void StallProxy::pump(int client) {
    const int server = unixSocket(serverSocket_, false);
    if (server < 0) {
        ::close(client);
        return;
    }
    char buffer[16384];
    bool open = true;
    while (open && !stopping_.load()) {
        // What the peers send meanwhile stays unread in the sockets, and is passed on after
        // resume().
        if (stalled_.load()) {
            // Holds both ends open and passes nothing.
            ::usleep(PollMs * 1000);
            continue;
        }
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(ends, 2, PollMs) <= 0) continue;
        for (int i = 0; i < 2 && open; ++i) {
            // A hang-up is read as well, since data may still be waiting before the end; a read of
            // 0 then closes the connection.
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                open = false;
                break;
            }
            const qint64 limit = stallAfterBytes_.load();
            // Only client bytes (i == 0) count, and a negative limit counts nothing. fetch_add
            // gives the old total, hence the second `got`: with limit 1000, 900 counted and 200
            // read, 1100 is over, and none of those 200 are passed on.
            if (i == 0 && limit >= 0 && clientBytes_.fetch_add(got) + got > limit) {
                stalled_.store(true);
                break;
            }
            // A peer gone meanwhile ends this connection, not the test (no SIGPIPE).
            open = ::send(ends[1 - i].fd, buffer, size_t(got), MSG_NOSIGNAL) == got;
            // 'R', length 8, code 0: the login is accepted.
            static const QByteArray authenticationOk("R\0\0\0\x08\0\0\0\0", 9);
            if (i == 1 && stallAfterLogin_.load() &&
                QByteArray::fromRawData(buffer, got).contains(authenticationOk))
                stalled_.store(true);
        }
    }
    ::close(client);
    ::close(server);
}
