/*
 * Checks how an argument list becomes one action with its values, and that the usage text and the
 * verb table keep up with the parser. A table of argument lists drives one test that compares the
 * action, the scale and whether an error is present. The later slots call the parser directly for
 * what the table does not carry, such as the file, child, login, school and focus texts. The last
 * slots compare the usage text with a fixed word list and with the verb table. No slot depends on
 * state left by another, so they can run singly.
 */
#include <QtTest>

#include "app/cli/commandline.h"
#include "app/cli/verbs.h"

// Registers the enum as a meta type, the form in which Qt Test keeps column values. The macro
// belongs at global scope, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
// Zero is free for this because the rows accept scales from 1 to 4, so an accepted scale is not
// mistaken for a missing one.
constexpr double NoScale = 0;  // stands for an empty scale in the tables
}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with parse through the _data suffix and runs parse once for each
    // row. The column names and types must match the QFETCH calls there, and the values of a row
    // must follow the order of the columns.
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<double>("scale");
        using A = CommandLine::Action;
        QTest::newRow("nothing plays") << QStringList{} << A::Play << NoScale;
        QTest::newRow("help") << QStringList{"--help"} << A::ShowHelp << NoScale;
        QTest::newRow("version") << QStringList{"--version"} << A::ShowVersion << NoScale;
        // Help is given last here and still wins, so the parser cannot simply act on the first
        // option it meets.
        QTest::newRow("help wins over version")
            << QStringList{"--version", "--help"} << A::ShowHelp << NoScale;
        QTest::newRow("scale as next argument") << QStringList{"--scale", "1.5"} << A::Play << 1.5;
        QTest::newRow("scale after =") << QStringList{"--scale=2"} << A::Play << 2.0;
        // The decimal comma is read like a point: "1,25" gives 1.25.
        QTest::newRow("scale with a comma") << QStringList{"--scale", "1,25"} << A::Play << 1.25;
        // Both limits are inclusive: 1 and 4 pass, while 0.5 and 4.5 further down are refused.
        QTest::newRow("lowest scale") << QStringList{"--scale", "1"} << A::Play << 1.0;
        QTest::newRow("highest scale") << QStringList{"--scale", "4"} << A::Play << 4.0;
        // Repeating the option is no error, even in its two spellings: 2 followed by 1.5 leaves
        // 1.5.
        QTest::newRow("last scale counts")
            << QStringList{"--scale", "2", "--scale=1.5"} << A::Play << 1.5;
        QTest::newRow("scale kept with help")
            << QStringList{"--scale", "2", "--help"} << A::ShowHelp << 2.0;
        QTest::newRow("scale below 1") << QStringList{"--scale", "0.5"} << A::Refuse << NoScale;
        QTest::newRow("scale above 4") << QStringList{"--scale", "4.5"} << A::Refuse << NoScale;
        QTest::newRow("scale not a number")
            << QStringList{"--scale", "groot"} << A::Refuse << NoScale;
        QTest::newRow("scale infinite") << QStringList{"--scale=inf"} << A::Refuse << NoScale;
        // Qt's text conversion accepts "nan" as a number, and a nan is neither below 1 nor above
        // 4, so a range check written as two rejections would let it through.
        QTest::newRow("scale nan") << QStringList{"--scale", "nan"} << A::Refuse << NoScale;
        QTest::newRow("scale empty") << QStringList{"--scale="} << A::Refuse << NoScale;
        // The whole value has to be a number; the leading 2 is not picked out of "2x".
        QTest::newRow("scale with a unit") << QStringList{"--scale", "2x"} << A::Refuse << NoScale;
        QTest::newRow("scale without value") << QStringList{"--scale"} << A::Refuse << NoScale;
        // The next option is not taken as the value, so --scale is left without one, and that
        // refusal outranks the help request.
        QTest::newRow("option does not eat next option")
            << QStringList{"--scale", "--help"} << A::Refuse << NoScale;
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << A::Refuse << NoScale;
        QTest::newRow("short help is not known") << QStringList{"-h"} << A::Refuse << NoScale;
        QTest::newRow("a file name") << QStringList{"scores1.dat"} << A::Refuse << NoScale;
        // The order of precedence is refusal, then help, then the other actions: a valid --help
        // does not rescue a stray argument.
        QTest::newRow("bad argument beats help")
            << QStringList{"--help", "extra"} << A::Refuse << NoScale;
        QTest::newRow("check server") << QStringList{"--check-server"} << A::CheckServer << NoScale;
        QTest::newRow("init server") << QStringList{"--init-server"} << A::InitServer << NoScale;
        QTest::newRow("sync") << QStringList{"--sync"} << A::Sync << NoScale;
        // Naming the same command again is harmless, whereas two different commands in the next
        // row are refused.
        QTest::newRow("sync twice is one sync")
            << QStringList{"--sync", "--sync"} << A::Sync << NoScale;
        QTest::newRow("two server commands")
            << QStringList{"--init-server", "--sync"} << A::Refuse << NoScale;
        QTest::newRow("help wins over a server command")
            << QStringList{"--check-server", "--help"} << A::ShowHelp << NoScale;
        // Options that Qt itself would understand count as unknown here when they reach the
        // parser.
        QTest::newRow("Qt's own options are refused")
            << QStringList{"-platform", "offscreen"} << A::Refuse << NoScale;
        QTest::newRow("export") << QStringList{"--export", "alles.csv"} << A::Export << NoScale;
        QTest::newRow("export after =")
            << QStringList{"--export=alles.csv"} << A::Export << NoScale;
        QTest::newRow("export without file") << QStringList{"--export"} << A::Refuse << NoScale;
        QTest::newRow("export with an empty file")
            << QStringList{"--export="} << A::Refuse << NoScale;
        QTest::newRow("export does not eat the next option")
            << QStringList{"--export", "--help"} << A::Refuse << NoScale;
        QTest::newRow("help wins over export")
            << QStringList{"--export", "a.csv", "--help"} << A::ShowHelp << NoScale;
        QTest::newRow("report") << QStringList{"--report", "pim.pdf", "--child", "Pim"} << A::Report
                                << NoScale;
        // The two options that make up a report may come in either order and in either spelling.
        QTest::newRow("report, child first")
            << QStringList{"--child=Pim", "--report=pim.pdf"} << A::Report << NoScale;
        // A report needs a child and a child needs a report, so this row and the next refuse each
        // half alone.
        QTest::newRow("report without child")
            << QStringList{"--report", "pim.pdf"} << A::Refuse << NoScale;
        QTest::newRow("child without report")
            << QStringList{"--child", "Pim"} << A::Refuse << NoScale;
        // A name of blanks counts as no name, so the value must be judged without its surrounding
        // spaces.
        QTest::newRow("child without name")
            << QStringList{"--report", "pim.pdf", "--child", " "} << A::Refuse << NoScale;
        // Each half is complete by itself; the refusal comes from asking for two actions in one
        // run.
        QTest::newRow("export and report")
            << QStringList{"--export", "a.csv", "--report", "b.pdf", "--child", "Pim"} << A::Refuse
            << NoScale;
        QTest::newRow("grant a computer")
            << QStringList{"--grant", "lokaal12", "--school", "De Regenboog"} << A::Grant
            << NoScale;
        // The class is optional: the row above is accepted with a school alone, this one with
        // both.
        QTest::newRow("grant a teacher")
            << QStringList{"--grant=juf", "--school=A", "--class=6"} << A::Grant << NoScale;
        QTest::newRow("grant without school")
            << QStringList{"--grant", "x"} << A::Refuse << NoScale;
        // The option after --grant is not swallowed as a login, so the login is missing although a
        // school is given.
        QTest::newRow("grant without login")
            << QStringList{"--grant", "--school", "A"} << A::Refuse << NoScale;
        // A school belongs to a grant; another valid command beside it does not make it
        // acceptable.
        QTest::newRow("school without grant")
            << QStringList{"--school", "A", "--sync"} << A::Refuse << NoScale;
        QTest::newRow("revoke") << QStringList{"--revoke", "lokaal12"} << A::Revoke << NoScale;
        QTest::newRow("grants") << QStringList{"--grants"} << A::Grants << NoScale;
        QTest::newRow("keep years") << QStringList{"--keep-years", "2"} << A::KeepYears << NoScale;
        // Zero is a number but too low, unlike the 2 accepted above.
        QTest::newRow("keep no years") << QStringList{"--keep-years", "0"} << A::Refuse << NoScale;
        QTest::newRow("keep years not a number")
            << QStringList{"--keep-years=twee"} << A::Refuse << NoScale;
        QTest::newRow("apply retention")
            << QStringList{"--apply-retention"} << A::ApplyRetention << NoScale;
        QTest::newRow("grant and revoke")
            << QStringList{"--grant", "a", "--school", "A", "--revoke", "b"} << A::Refuse
            << NoScale;
        QTest::newRow("forget a child")
            << QStringList{"--forget-child", "Pim"} << A::ForgetChild << NoScale;
        QTest::newRow("forget nobody")
            << QStringList{"--forget-child", " "} << A::Refuse << NoScale;
        // The server option changes where an export comes from and is no action itself, so the
        // action stays Export and the next row refuses it alone.
        QTest::newRow("export from the server")
            << QStringList{"--export", "klas.csv", "--from-server"} << A::Export << NoScale;
        QTest::newRow("from the server without export")
            << QStringList{"--from-server"} << A::Refuse << NoScale;
        QTest::newRow("focus") << QStringList{"--focus", "kommagetallen", "--until", "2027-01-31"}
                               << A::Focus << NoScale;
        // The end date may be left out, but once --until is written it needs a value, as a later
        // row checks.
        QTest::newRow("focus without until") << QStringList{"--focus=alles"} << A::Focus << NoScale;
        QTest::newRow("focus without groups") << QStringList{"--focus"} << A::Refuse << NoScale;
        QTest::newRow("until without focus")
            << QStringList{"--until", "2027-01-31"} << A::Refuse << NoScale;
        QTest::newRow("until without date")
            << QStringList{"--focus", "alles", "--until"} << A::Refuse << NoScale;
        QTest::newRow("focus and sync")
            << QStringList{"--focus", "alles", "--sync"} << A::Refuse << NoScale;
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(double, scale);
        // The first entry is the program's name, as in a real argument list. Without it the first
        // argument under test would stand in that place.
        arguments.prepend(QStringLiteral("kwaffels"));
        const CommandLine result = CommandLine::parse(arguments);
        QCOMPARE(result.action, action);
        // The scale is optional, and an absent one reads as 0 to match the table. A refused value
        // such as 4.5 must therefore leave the scale unset as well.
        QCOMPARE(result.scale.value_or(NoScale), scale);
        // Every refusal says why; nothing else carries a message.
        QCOMPARE(result.error.isEmpty(), action != CommandLine::Action::Refuse);
    }

    // The table compares actions and scales, so the texts are checked here. A space inside a file
    // name and accented letters must come through unchanged.
    void exportAndReportTakeTheirValues() {
        const CommandLine exported = CommandLine::parse(
            {QStringLiteral("kwaffels"), QStringLiteral("--export"), QStringLiteral("klas 5.csv")});
        QCOMPARE(exported.file, QStringLiteral("klas 5.csv"));
        const CommandLine report =
            CommandLine::parse({QStringLiteral("kwaffels"), QStringLiteral("--child"),
                                QStringLiteral("Zoë de Wit"), QStringLiteral("--report=zoë.pdf")});
        QCOMPARE(report.file, QStringLiteral("zoë.pdf"));
        QCOMPARE(report.child, QStringLiteral("Zoë de Wit"));
    }

    void serverCommandsTakeTheirValues() {
        // The class comes before the school here, so a mix-up by position would show as swapped
        // values.
        const CommandLine grant = CommandLine::parse(
            {QStringLiteral("kwaffels"), QStringLiteral("--grant"), QStringLiteral("juf_anne"),
             QStringLiteral("--class"), QStringLiteral("groep 6"), QStringLiteral("--school"),
             QStringLiteral("De Regenboog")});
        QCOMPARE(grant.login, QStringLiteral("juf_anne"));
        QCOMPARE(grant.school, QStringLiteral("De Regenboog"));
        QCOMPARE(grant.className, QStringLiteral("groep 6"));
        const CommandLine forget = CommandLine::parse(
            {QStringLiteral("kwaffels"), QStringLiteral("--forget-child=Zoë de Wit")});
        QCOMPARE(forget.child, QStringLiteral("Zoë de Wit"));
        // --from-server comes before the export it modifies, so the parser has to settle the pair
        // after reading all arguments.
        const CommandLine fromServer =
            CommandLine::parse({QStringLiteral("kwaffels"), QStringLiteral("--from-server"),
                                QStringLiteral("--export"), QStringLiteral("klas.csv")});
        QVERIFY(fromServer.fromServer);
        QCOMPARE(fromServer.file, QStringLiteral("klas.csv"));
    }

    void focusTakesItsValues() {
        const CommandLine focus = CommandLine::parse(
            {QStringLiteral("kwaffels"), QStringLiteral("--until=2027-01-31"),
             QStringLiteral("--focus"), QStringLiteral(" kommagetallen, optellen en aftrekken ")});
        // Blanks at both ends are dropped, while the comma and the inner spaces stay: the groups
        // are kept as one text and not split here.
        QCOMPARE(focus.focus, QStringLiteral("kommagetallen, optellen en aftrekken"));
        QCOMPARE(focus.until, QStringLiteral("2027-01-31"));
    }

    void refusalNamesTheArgument() {
        const CommandLine result =
            CommandLine::parse({QStringLiteral("kwaffels"), QStringLiteral("--fullscreen")});
        // A message that says no more than "unknown option" would fail: it has to quote what was
        // typed.
        QVERIFY2(result.error.contains(QStringLiteral("--fullscreen")), qPrintable(result.error));
    }

    void usageDocumentsEveryOption() {
        const QString usage = CommandLine::usage();
        // The search is for exact text, so a renamed placeholder such as <naam> needs the same
        // change here. The word itself is the failure message, which shows at once which one is
        // absent.
        for (const char* word : {"--help",
                                 "--version",
                                 "--scale <factor>",
                                 "KWAFFELS_SCALE",
                                 "--export <bestand.csv>",
                                 "--report <bestand.pdf>",
                                 "--child <naam>",
                                 "--check-server",
                                 "--init-server",
                                 "--sync",
                                 "--grant <login>",
                                 "--school <school>",
                                 "--class <klas>",
                                 "--revoke <login>",
                                 "--grants",
                                 "--forget-child <naam>",
                                 "--from-server",
                                 "--focus <vaardigheid>",
                                 "--until <datum>",
                                 "--focus alles"})
            QVERIFY2(usage.contains(QLatin1String(word)), word);
    }

    // Whatever the parser can ask for has one verb in the table, and --help shows each verb as
    // the table writes it; playing alone opens the window.
    void everyActionHasItsVerb() {
        using A = CommandLine::Action;
        // Play is the one action without a verb, so the lookup must give a result that tests as
        // false.
        QVERIFY(!Verbs::of(A::Play));
        // The list is written out by hand: a new action is not checked until it is added here.
        for (A action : {A::ShowHelp, A::ShowVersion, A::Export, A::Report, A::CheckServer,
                         A::InitServer, A::Sync, A::Grant, A::Revoke, A::Grants, A::KeepYears,
                         A::ApplyRetention, A::ForgetChild, A::Focus, A::Refuse})
            QVERIFY2(Verbs::of(action), qPrintable(QString::number(int(action))));
        const QString usage = CommandLine::usage();
        for (int i = 0; i < Verbs::tableSize(); ++i) {
            const Verbs::Verb& verb = Verbs::table()[i];
            // A verb with empty arguments would end in the joining space; trimming removes it, so
            // the search does not depend on a blank after the name.
            const QString written =
                (QLatin1String(verb.name) + u' ' + QLatin1String(verb.arguments)).trimmed();
            QVERIFY2(usage.contains(written), qPrintable(written));
        }
    }
};

// This main creates a core application without a GUI, so no display is needed. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
