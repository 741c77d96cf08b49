#pragma once

#include <QSqlError>
#include <QString>

// What the school's server or Qt's driver for it said, made into a Dutch clause for the
// administrator: the server's own words (English, or the server's language, with its SQL
// context and the driver's lines) go to the log under kwaffels.school.server, never to the
// screen or a command's answer. Refusals of the game's own server functions are Dutch already
// and are passed on without their context.
namespace ServerError {

// "login lokaal12 mag niets opslaan voor school "De Vlinder" (geen --grant voor die school)",
// "de login heeft daar op de schoolserver geen rechten voor", ...: lower case, no full stop.
QString dutch(const QString& serverText);
inline QString dutch(const QSqlError& error) { return dutch(error.text()); }

}  // namespace ServerError
