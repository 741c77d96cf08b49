/*
 * Decides whether an answer solves the sum, and supplies its points, the end-of-series test and
 * the Dutch texts of the boxes. IsRight parses the three numbers, then tests the chosen operation
 * with exact addition or multiplication, paying no heed to the drawn operation and factor. The
 * functions keep no state, so the caller must hold the count and the level.
 */
#include "core/practice/judgement.h"

#include <QStringList>
#include <optional>

#include "core/practice/decimal.h"
#include "core/practice/levels.h"

namespace Judgement {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString ToNext = QStringLiteral("Klik op 'Volgende' om verder te gaan.");

}  // namespace

bool IsRight(const Exercise& exercise, const QString& chosenOperation,
             const QString& chosenNumber) {
    const std::optional<Decimal> number = Decimal::parse(chosenNumber);
    const std::optional<Decimal> first = Decimal::parse(exercise.firstNumber);
    const std::optional<Decimal> result = Decimal::parse(exercise.result);
    if (!number || !first || !result) return false;
    // Subtraction and division are checked the other way round, so that nothing is ever
    // divided and no rounding can creep in.
    if (chosenOperation == QLatin1String("+")) return *first + *number == *result;
    if (chosenOperation == QLatin1String("-")) return *result + *number == *first;
    if (chosenOperation == QLatin1String("x")) return *first * *number == *result;
    // The zero test refuses 0 : 0 = 0, which would pass the multiplication since 0 x 0 = 0.
    if (chosenOperation == QLatin1String(":"))
        return number->units != 0 && *result * *number == *first;
    return false;
}

int Points(int level) {
    switch (level) {
        case 2:
            return 2;
        case 3:
        // Level 4 falls to the default; ExerciseSource::points rates the exercises of such a
        // series one by one.
        case Levels::Meten:
            return 3;
        default:
            return 1;
    }
}

// Equality only: a count already past the length reads as not ended, so ask after each judged
// answer.
bool SeriesEnded(int seriesLength, int exerciseCount) { return seriesLength == exerciseCount; }

Box RightBox() {
    return {
        QStringLiteral("PRIMA !"),
        QStringList{QStringLiteral("Je hebt de oefening JUIST opgelost."), QString(), ToNext}.join(
            Crlf),
        false};
}

Box WrongBox(const QString& getal1, const QString& operand2, const QString& getal,
             const QString& getal2) {
    // The arguments follow the sum from left to right; units appear only if the caller passes
    // texts that hold them.
    const QString sum = getal1 + QLatin1Char(' ') + operand2 + QLatin1Char(' ') + getal +
                        QStringLiteral(" = ") + getal2;
    return {QStringLiteral("OEPS ! FOUT !"),
            QStringList{QStringLiteral("Je hebt de oefening NIET JUIST opgelost."),
                        QStringLiteral("Kijk het maar eens na."), QString(),
                        QStringLiteral("Het juiste antwoord is : "), sum, QString(), ToNext}
                .join(Crlf),
            true};
}

Box EndBox(int seriesLength) {
    return {QStringLiteral("EINDE VAN DE OEFENING !"),
            QStringList{QStringLiteral("Je hebt %1 oefeningen gemaakt.").arg(seriesLength),
                        QString(), QStringLiteral("Klik op 'Nog eens' of sluit af.")}
                .join(Crlf),
            false};
}

}  // namespace Judgement
