#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/base/logcategories.h"

bool QtTranslations::install(QCoreApplication& app) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // Widgets that format dates and numbers themselves (the calendar of a date field, the
    // file dialog's sizes and dates) follow the default locale, not the texts of the game.
    QLocale::setDefault(dutch);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (!translator->load(dutch, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qCWarning(lcGame).noquote()
            << QStringLiteral(
                   "Kwaffels: de Nederlandse vertaling van Qt (qtbase_nl.qm, "
                   "pakket qt6-translations-l10n) staat niet in %1; de knoppen "
                   "van Qt zelf blijven Engels.")
                   .arg(folder);
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
