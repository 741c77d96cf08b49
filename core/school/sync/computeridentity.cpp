#include "core/school/sync/computeridentity.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace {
// Ties the hash to this program, so it matches no other program's id for the machine.
const QByteArray Salt = QByteArrayLiteral("kwaffels-school:");
constexpr int MachineHexLength = 32;
}  // namespace

ComputerIdentity ComputerIdentity::thisComputer() {
    ComputerIdentity identity;
    identity.name = QSysInfo::machineHostName();
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty()) id = identity.name.toUtf8();
    identity.machine =
        QString::fromLatin1(QCryptographicHash::hash(Salt + id, QCryptographicHash::Sha256)
                                .toHex()
                                .left(MachineHexLength));
    return identity;
}
