#include "support/unprivileged.h"

#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
}  // namespace

// Only the effective user changes: the saved user stays root, so the destructor can return.
Unprivileged::Unprivileged() {
    if (::geteuid() != 0) return;
    dropped_ = ::seteuid(Nobody) == 0;
    ok_ = dropped_;
}

Unprivileged::~Unprivileged() {
    if (dropped_) static_cast<void>(::seteuid(0));
}
