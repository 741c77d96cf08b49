#pragma once

#include <QString>

// Which computer sent an answer, for the school's administrator: a stable id that is not the
// machine id itself (which should not leave the machine) and the host name.
struct ComputerIdentity {
    QString machine;  // a hash of the machine id; the same on every run
    QString name;     // the host name, as the administrator knows the computer

    static ComputerIdentity thisComputer();
};
