/*
 * Turns the error text of a database call into one Dutch clause that fits inside a caller's
 * sentence. The whole text is logged first; then its first line is tried as a refusal the server
 * functions wrote themselves, and after that the whole text is searched for known fragments. The
 * first hit wins, so the order of the tests is part of the result.
 */
#include "core/school/server/servererror.h"

#include <QRegularExpression>
#include <initializer_list>

#include "core/base/logcategories.h"

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.contains(QLatin1StringView(part), Qt::CaseInsensitive)) return true;
    return false;
}

// The first line of the server's message, without its severity ("ERROR:  ", "FOUT:  ").
QString firstMessage(const QString& text) {
    QString line = text.section(u'\n', 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^[A-Z]+:\\s+"));
    line.remove(severity);
    return line;
}

// The game's own refusals, raised by its server functions in Dutch.
bool ownRefusal(const QString& message) {
    // Anchored and case-sensitive: the phrase has to open the message, so the severity must
    // already be gone. "FOUT:  onbekende groep" matches only after firstMessage has cut it to
    // "onbekende groep".
    static const QRegularExpression own(
        QStringLiteral("^(login \\S+ mag |de eigenaar \\S+ mag |onbekende groep)"));
    return own.match(message).hasMatch();
}

}  // namespace

QString ServerError::dutch(const QString& serverText) {
    const QString text = serverText.trimmed();
    if (!text.isEmpty()) qCDebug(lcServer) << "Schoolserver zegt:" << text.simplified();
    const QString message = firstMessage(text);
    if (ownRefusal(message)) return message;
    if (text.isEmpty()) return QStringLiteral("de schoolserver gaf geen reden op");
    if (containsAny(text, {"permission denied", "row-level security", "must be owner",
                           "insufficient privilege"}))
        return QStringLiteral("de login heeft daar op de schoolserver geen rechten voor");
    if (containsAny(text, {"statement timeout", "canceling statement"}))
        return QStringLiteral("de schoolserver deed er te lang over en brak het af");
    if (containsAny(text, {"does not exist"}))
        return QStringLiteral(
            "iets van Kwaffels ontbreekt op de schoolserver: draai kwaffels --init-server met de "
            "login van de beheerder");
    // Has to come before the test for a bare "connection" below, or "too many connections" would
    // be told as a dropped connection.
    if (containsAny(text, {"no space left", "disk full", "out of memory", "too many clients",
                           "too many connections"}))
        return QStringLiteral(
            "de schoolserver heeft geen ruimte, geheugen of verbindingen meer over");
    if (containsAny(text, {"deadlock", "could not serialize", "lock timeout"}))
        return QStringLiteral("de schoolserver was bezig met iets anders; probeer het zo opnieuw");
    if (containsAny(text, {"violates", "invalid input", "out of range", "too long"}))
        return QStringLiteral("de schoolserver weigert wat er in de gegevens staat");
    if (containsAny(text, {"terminating connection", "server closed the connection", "connection",
                           "shutdown", "shutting down"}))
        return QStringLiteral("de verbinding met de schoolserver viel weg");
    // The fragments are English, so a message in another language that holds none of them ends
    // here.
    return QStringLiteral(
        "de schoolserver meldde een fout (wat hij precies zei, staat in het logboek: "
        "kwaffels --verbose)");
}
