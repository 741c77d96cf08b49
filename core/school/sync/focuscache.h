#pragma once

#include <QString>
#include <optional>

#include "core/practice/practicefocus.h"

// The teacher's focus as this computer last read it from the school's server, kept in a small
// file in the user's data folder, so that op maat keeps to it while the server is away. It is
// kept with the school and class it was read for: after a change of class it no longer holds.
class FocusCache {
public:
    static constexpr const char* FileName = "focus.json";

    explicit FocusCache(QString folder) : folder_(std::move(folder)) {}

    // Nothing when none was kept, it is of another class, or the file is not one of ours.
    std::optional<PracticeFocus> read(const QString& school, const QString& className) const;
    // Replaces the file as a whole (never half written). False when it could not be written;
    // the focus then holds for this run only.
    bool write(const QString& school, const QString& className, const PracticeFocus& focus) const;

private:
    QString folder_;
};
