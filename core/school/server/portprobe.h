#pragma once

#include <QString>

// Whether anything takes a connection at the server's address within a moment: tells a server
// too busy to log a computer in (the port answers, the login does not come in time) from a server
// that is off or out of reach. `host` is a name, an address, or the folder of a Unix socket.
namespace PortProbe {
bool answers(const QString& host, int port, int timeoutMs);
}
