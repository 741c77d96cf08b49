/*
 * Turns a choice of skill groups into text and reads such text back. An empty list of groups
 * stands for everything, while nullopt from the two readers means the text was not understood, so
 * callers must keep these apart. Both readers end in the same ordering step, which makes their
 * lists comparable.
 */
#include "core/practice/practicefocus.h"

#include <QStringList>

namespace {

const QString Everything = QStringLiteral("alles");

// An empty list gives an empty text, because value(0) falls back to a default string.
QString listed(const QStringList& parts) {
    if (parts.size() <= 1) return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" en ") +
           parts.last();
}

// In the fixed order, each once, so that two ways of typing one choice compare equal.
QList<SkillGroup> ordered(const QList<SkillGroup>& chosen) {
    QList<SkillGroup> groups;
    // Walks the fixed list instead of the chosen one, which sorts and drops duplicates in one go.
    for (const SkillGroup g : SkillGroups::all())
        if (chosen.contains(g)) groups << g;
    return groups;
}

}  // namespace

// The last day itself still counts. Without groups there is no focus to hold, whatever the date.
bool PracticeFocus::holdsOn(const QDate& day) const {
    return !groups.isEmpty() && until.isValid() && day.isValid() && day <= until;
}

QString PracticeFocus::caption() const {
    if (groups.isEmpty()) return Everything;
    QStringList parts;
    for (const SkillGroup g : groups) parts << SkillGroups::caption(g);
    return listed(parts);
}

QString PracticeFocus::screenLine() const {
    return QStringLiteral("Je juf of meester koos: %1").arg(caption());
}

QString PracticeFocus::keys() const {
    QStringList parts;
    for (const SkillGroup g : groups) parts << SkillGroups::key(g);
    return parts.join(u',');
}

std::optional<QList<SkillGroup>> PracticeFocus::groupsFromKeys(const QString& keys) {
    QList<SkillGroup> groups;
    // One unknown key refuses the whole list; an empty text gives an empty list, matching what
    // keys() writes for no groups.
    for (const QString& part : keys.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<SkillGroup> g = SkillGroups::fromKey(part.trimmed());
        if (!g) return std::nullopt;
        groups << *g;
    }
    return ordered(groups);
}

std::optional<QList<SkillGroup>> PracticeFocus::groupsFromText(const QString& text) {
    QString rest = text.simplified();
    if (rest.compare(Everything, Qt::CaseInsensitive) == 0) return QList<SkillGroup>{};
    // Captions hold commas themselves ("10, 100, 1000"), so the longest caption or key that
    // begins the rest is taken, then a comma before the next.
    QList<SkillGroup> groups;
    while (!rest.isEmpty()) {
        std::optional<SkillGroup> found;
        qsizetype length = 0;
        for (const SkillGroup g : SkillGroups::all()) {
            // The name must end at a comma, a space or the end of the text, so it never matches
            // just the start of a longer word.
            for (const QString& name : {SkillGroups::caption(g).simplified(), SkillGroups::key(g)})
                if (name.size() > length && rest.startsWith(name, Qt::CaseInsensitive) &&
                    (rest.size() == name.size() || rest[name.size()] == u',' ||
                     rest[name.size()] == u' ')) {
                    found = g;
                    length = name.size();
                }
        }
        if (!found) return std::nullopt;
        groups << *found;
        rest = rest.mid(length).trimmed();
        if (rest.startsWith(u',')) {
            rest = rest.mid(1).trimmed();
            // A comma with nothing after it is refused, as is a name followed by anything but a
            // comma.
            if (rest.isEmpty()) return std::nullopt;
        } else if (!rest.isEmpty()) {
            return std::nullopt;
        }
    }
    // Blank text is refused here; only the word itself selects everything.
    if (groups.isEmpty()) return std::nullopt;
    return ordered(groups);
}

QString PracticeFocus::choices() {
    QStringList parts;
    for (const SkillGroup g : SkillGroups::all())
        parts << QStringLiteral("\"%1\"").arg(SkillGroups::caption(g));
    parts << QStringLiteral("\"%1\"").arg(Everything);
    return parts.join(QStringLiteral(", "));
}
