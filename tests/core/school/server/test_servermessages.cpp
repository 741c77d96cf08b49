#include <QtTest>

#include "core/school/server/servererror.h"
#include "core/school/server/servergrants.h"

namespace {

// What a command or screen may never show: the server's or the driver's own words.
bool raw(const QString& text) {
    for (const char* part : {"ERROR", "FOUT:", "CONTEXT", "QPSQL", "PL/pgSQL", "NOTICE",
                             "Unable to", "permission denied", "does not exist"})
        if (text.contains(QLatin1StringView(part))) return true;
    return false;
}

}  // namespace

// The administrator's messages about the server, without a server: the server's words made
// Dutch, and the list of logins and grants.
class TestServerMessages : public QObject {
    Q_OBJECT
private slots:
    void serverWordsBecomeDutch_data() {
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("dutch");
        QTest::newRow("the game's own refusal, with its context and the driver's line")
            << QStringLiteral(
                   "ERROR:  login lokaal12 mag niets opslaan voor school \"De Vlinder\" "
                   "(geen --grant voor die school)\nCONTEXT:  PL/pgSQL function "
                   "kwaffels.refuse_school(text) line 1 at RAISE\n"
                   "SQL statement \"SELECT kwaffels.refuse_school(p_school)\" "
                   "QPSQL: Unable to create query")
            << QStringLiteral(
                   "login lokaal12 mag niets opslaan voor school \"De Vlinder\" (geen "
                   "--grant voor die school)");
        QTest::newRow("the same from a Dutch server")
            << QStringLiteral(
                   "FOUT:  login lokaal12 mag niets opslaan voor school \"X\" (geen "
                   "--grant voor die school)\nCONTEXT: ...")
            << QStringLiteral(
                   "login lokaal12 mag niets opslaan voor school \"X\" (geen --grant "
                   "voor die school)");
        QTest::newRow("no right on a table")
            << QStringLiteral(
                   "ERROR:  permission denied for table answer\n(42501) QPSQL: Unable "
                   "to create query")
            << QStringLiteral("de login heeft daar op de schoolserver geen rechten voor");
        QTest::newRow("row-level security")
            << QStringLiteral(
                   "ERROR:  new row violates row-level security policy for table "
                   "\"child\" QPSQL: Unable to create query")
            << QStringLiteral("de login heeft daar op de schoolserver geen rechten voor");
        QTest::newRow("a missing table")
            << QStringLiteral("ERROR:  relation \"kwaffels.answer\" does not exist")
            << QStringLiteral(
                   "iets van Kwaffels ontbreekt op de schoolserver: draai kwaffels "
                   "--init-server met de login van de beheerder");
        QTest::newRow("statement timeout")
            << QStringLiteral("ERROR:  canceling statement due to statement timeout")
            << QStringLiteral("de schoolserver deed er te lang over en brak het af");
        QTest::newRow("disk full") << QStringLiteral(
                                          "ERROR:  could not extend file: No space "
                                          "left on device")
                                   << QStringLiteral(
                                          "de schoolserver heeft geen ruimte, geheugen "
                                          "of verbindingen meer over");
        QTest::newRow("shut down")
            << QStringLiteral("FATAL:  terminating connection due to administrator command")
            << QStringLiteral("de verbinding met de schoolserver viel weg");
        QTest::newRow("anything else")
            << QStringLiteral("ERROR:  something new QPSQL: Unable to create query")
            << QStringLiteral(
                   "de schoolserver meldde een fout (wat hij precies zei, staat in het "
                   "logboek: kwaffels --verbose)");
        QTest::newRow("nothing said")
            << QString() << QStringLiteral("de schoolserver gaf geen reden op");
    }
    void serverWordsBecomeDutch() {
        QFETCH(QString, serverText);
        QFETCH(QString, dutch);
        const QString made = ServerError::dutch(serverText);
        QCOMPARE(made, dutch);
        QVERIFY2(!raw(made), qPrintable(made));
    }

    // Every member of the two group roles is listed, granted or not; a grant of a login that
    // is no member is listed as having no effect.
    void grantsListEveryMember() {
        const QList<ServerGrants::Member> members{{"juf_anne", false, true},
                                                  {"juf_bea", false, true},
                                                  {"lokaal12", true, false},
                                                  {"lokaal14", true, false}};
        const QList<ServerGrants::Grant> grants{{"juf_anne", "De Regenboog", "groep 6", {}},
                                                {"juf_anne", "De Regenboog", "groep 7", {}},
                                                {"lokaal12", "De Regenboog", QString(), {}},
                                                {"oud", "De Regenboog", QString(), {}}};
        const QStringList lines = ServerGrants::listing(members, grants).split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("Logins op de schoolserver en hun toegang:"));
        QCOMPARE(lines.value(1),
                 QStringLiteral("  juf_anne (leerkracht): leest klas \"groep 6\" van school \"De "
                                "Regenboog\"; leest klas \"groep 7\" van school \"De Regenboog\""));
        QCOMPARE(lines.value(2),
                 QStringLiteral("  juf_bea (leerkracht): nog geen toegang; geef die met kwaffels "
                                "--grant juf_bea --school \"...\" --class \"...\""));
        QCOMPARE(lines.value(3),
                 QStringLiteral("  lokaal12 (computer): slaat antwoorden op voor school \"De "
                                "Regenboog\""));
        QCOMPARE(lines.value(4),
                 QStringLiteral("  lokaal14 (computer): nog geen toegang; geef die met kwaffels "
                                "--grant lokaal14 --school \"...\""));
        QCOMPARE(
            lines.value(5),
            QStringLiteral("  oud (geen lid van kwaffels_computer of kwaffels_teacher, dus "
                           "zonder effect): slaat antwoorden op voor school \"De Regenboog\""));
        QVERIFY(ServerGrants::listing({}, {}).contains(QStringLiteral("Maak logins")));
    }
};

QTEST_GUILESS_MAIN(TestServerMessages)
#include "test_servermessages.moc"
