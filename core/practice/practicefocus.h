#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/practice/skill.h"

// What a teacher chose her class to practise op maat: some skill groups, up to and including
// a last day. No groups means everything, as without a focus.
struct PracticeFocus {
    QList<SkillGroup> groups;  // in SkillGroups::all() order, each once
    QDate until;               // the last day it holds

    // Whether it narrows op maat on that day.
    bool holdsOn(const QDate& day) const;
    bool contains(SkillGroup group) const { return groups.isEmpty() || groups.contains(group); }

    // "kommagetallen", "kommagetallen en optellen en aftrekken", "alles".
    QString caption() const;
    // The line on the main screen of a computer of her class.
    QString screenLine() const;

    // "decimals,addsub": stored on the server and in the cache.
    QString keys() const;
    // The groups of a stored text; nothing when one of them is unknown (a newer game's).
    static std::optional<QList<SkillGroup>> groupsFromKeys(const QString& keys);
    // What a teacher types: "alles" (no groups) or groups separated by commas, each by its
    // caption or key, in any case. Nothing when a group is unknown.
    static std::optional<QList<SkillGroup>> groupsFromText(const QString& text);
    // The captions a teacher may type, for a message.
    static QString choices();

    friend bool operator==(const PracticeFocus&, const PracticeFocus&) = default;
};
