/*
 * Turns a picture number, counted from 1, into a fixed Dutch sentence. Each function keeps its own
 * list, built at the first call and shared by later ones, and answers a number outside that list
 * with a general text, so a caller gets words to read out for whatever number it passes.
 */
#include "core/screentext/picturetexts.h"

#include <QStringList>

namespace PictureTexts {

QString welcome(int number) {
    static const QStringList texts{
        QStringLiteral("Kwaffel zwaait met ballonnen in de hand"),
        QStringLiteral("Kwaffel wijst op het schoolbord"),
        QStringLiteral("Kwaffel op een wip met getallen"),
        QStringLiteral("Kwaffel zwaait uit een treintje met getallen"),
        QStringLiteral("Kwaffel in een luchtballon"),
        QStringLiteral("Kwaffel klimt een trap van getallen op"),
    };
    // Tested before the lookup, since indexing a list outside its range is undefined. With six
    // texts, 1 gives texts[0] and 6 gives texts[5], while 0 and 7 get the general welcome.
    if (number < 1 || number > texts.size()) return QStringLiteral("Welkom bij Kwaffels");
    return texts[number - 1];
}

QString exercise(int number) {
    static const QStringList texts{
        QStringLiteral("Kwaffel denkt na"),
        QStringLiteral("Kwaffel met een telraam"),
        QStringLiteral("Kwaffel met een meetlint"),
        QStringLiteral("Kwaffel met een grote lat"),
        QStringLiteral("Kwaffel met een rekenmachine"),
        QStringLiteral("Kwaffel schrijft een som"),
        QStringLiteral("Kwaffel met een vergrootglas"),
        QStringLiteral("Kwaffel met een weegschaal"),
    };
    if (number < 1 || number > texts.size()) return QStringLiteral("Kwaffel rekent mee");
    return texts[number - 1];
}

}  // namespace PictureTexts
