/*
 * Checks what the program makes of its settings file, its password file and the record of its last
 * sync. The settings tests write a file through the shared config_ and load it with
 * SchoolSettings::load(), so each writes its own text before loading. The password tests make
 * files with an exact mode and compare the result or the refusal of PasswordFile::read(). Two of
 * them must start as root and then read as an ordinary user. The last tests store a sync time and
 * put it into words.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "core/school/server/passwordfile.h"
#include "core/school/server/passwordfileaccess.h"
#include "core/school/server/schoolsettings.h"
#include "core/school/sync/syncstatus.h"
#include "support/schoolconfig.h"
#include "support/unprivileged.h"

// The school's settings and the password file, without a server.
class TestSchoolSettings : public QObject {
    Q_OBJECT
    SchoolConfig config_;
    // A temporary folder is made for its owner only, so the tests that read as another user first
    // have to open it up.
    QTemporaryDir files_;

    // Writes a file with exactly the given mode and returns its path, or an empty string when it
    // cannot be opened. The mode is set with chmod because the umask would take bits away from a
    // mode given at creation. It stands outside the slots, so QtTest does not run it; the slot of
    // the same name without arguments is the test.
    QString passwordFile(const QString& name, const QByteArray& bytes, mode_t mode) {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(bytes);
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private slots:
    void initTestCase() {
        // Read once per process by QSettings: set before the first settings are read.
        config_.use();
    }

    void readsTheSchoolGroup() {
        // Written as raw text, the way an administrator types it. The school is quoted and has a
        // comma, while the class has a blank and no quotes.
        config_.writeRaw(
            "[school]\nhost=server.school.example\nport=5433\ndatabase=kwaffels\nuser=spel\n"
            "passwordFile=/etc/kwaffels/wachtwoord\nschool=\"De Regenboog, Gent\"\n"
            "class=groep 6b\n");
        const SchoolSettings settings = SchoolSettings::load();
        QCOMPARE(settings.host, QStringLiteral("server.school.example"));
        QCOMPARE(settings.port, 5433);
        QCOMPARE(settings.database, QStringLiteral("kwaffels"));
        QCOMPARE(settings.user, QStringLiteral("spel"));
        QCOMPARE(settings.passwordFile, QStringLiteral("/etc/kwaffels/wachtwoord"));
        QCOMPARE(settings.school, QStringLiteral("De Regenboog, Gent"));
        QCOMPARE(settings.className, QStringLiteral("groep 6b"));
        // The group is complete here, so no key may be reported as missing.
        QVERIFY(settings.serverSet());
        QVERIFY(settings.missingKeys().isEmpty());
        // Shows that the values came from the file of this test and not from settings on the
        // computer itself.
        QCOMPARE(SchoolSettings::filePath(), config_.file());
    }

    // School and class as the administrator wrote them: a comma is no list and a semicolon no
    // comment; quotes as QSettings writes them are read back; a line starting with ; or # is
    // a comment.
    void valuesAsWritten_data() {
        // Holds only the lines that differ; valuesAsWritten() puts the rest of the group in front
        // of them.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("className");
        // The semicolon has no blank before it, so it belongs to the value.
        QTest::newRow("a semicolon")
            << QByteArray("school=Het Anker\nclass=groep 6;7\n") << "Het Anker"
            << "groep 6;7";
        QTest::newRow("a comma") << QByteArray("school=De Regenboog, Utrecht\nclass=6\n")
                                 << "De Regenboog, Utrecht"
                                 << "6";
        // Between quotes a semicolon is plain text and \" stands for a quote. The blanks around
        // the equals sign are not part of the key or the value.
        QTest::newRow("quoted") << QByteArray(
                                       "school=\"De Regenboog, Utrecht\"\n"
                                       "class = \"groep \\\"6\\\";7\"\n")
                                << "De Regenboog, Utrecht"
                                << "groep \"6\";7";
        // A semicolon after a blank starts a comment, and the blanks before it go too. In the
        // class line the first semicolon follows a 6 and stays, the second follows a blank and
        // ends the value: "groep 6;7".
        QTest::newRow("a comment after a blank")
            << QByteArray("school=Het Anker   ; de school\nclass=groep 6;7 ; juf Anna\n")
            << "Het Anker"
            << "groep 6;7";
        // The wrong values stand before the real ones as comments and after them in another group.
        // Neither a commented line nor a later group may change what was read.
        QTest::newRow("comments and other groups")
            << QByteArray(
                   "; school=Verkeerd\n# class=Verkeerd\nschool=Het Anker\nclass=5\n"
                   "[other]\nschool=Verkeerd\n")
            << "Het Anker"
            << "5";
    }
    void valuesAsWritten() {
        QFETCH(QByteArray, line);
        QFETCH(QString, school);
        QFETCH(QString, className);
        // The four fixed keys together with the school and class of the row make the group
        // complete, which the last check relies on.
        config_.writeRaw("[school]\nhost=h\ndatabase=d\nuser=u\npasswordFile=/p\n" + line);
        const SchoolSettings settings = SchoolSettings::load();
        QCOMPARE(settings.school, school);
        QCOMPARE(settings.className, className);
        QVERIFY(settings.missingKeys().isEmpty());
    }

    // What QSettings itself writes reads back the same.
    void writtenByQSettings() {
        // The other tests write the file by hand; this one goes through SchoolConfig::write() to
        // cover the way back.
        SchoolSettings written;
        written.host = QStringLiteral("/run/postgresql");
        written.database = QStringLiteral("kwaffels");
        written.user = QStringLiteral("spel");
        written.passwordFile = QStringLiteral("/etc/kwaffels/wachtwoord");
        written.school = QStringLiteral("De Regenboog, Utrecht");
        // A semicolon and quotes both mean something in an INI file, so this value only survives
        // if reading undoes the escaping done in writing.
        written.className = QStringLiteral("groep 6;7 \"Uilen\"");
        config_.write(written);
        const SchoolSettings read = SchoolSettings::load();
        QCOMPARE(read.school, written.school);
        QCOMPARE(read.className, written.className);
        QCOMPARE(read.host, written.host);
    }

    // The missing keys are compared as a list, so their order counts as well. The port is not
    // among them: it may be left out.
    void incompleteGroup_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("serverSet");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("no group") << QByteArray("[other]\nhost=x\n") << false
                                  << QStringList{"host",         "database", "user",
                                                 "passwordFile", "school",   "class"}
                                  << QStringLiteral("geen schoolserver ingesteld");
        // The server counts as set because a host is given, even though two keys are missing. That
        // way the message can name those keys instead of saying that no server is set up.
        QTest::newRow("no class or password file")
            << QByteArray("[school]\nhost=/run/postgresql\ndatabase=k\nuser=u\nschool=s\n") << true
            << QStringList{"passwordFile", "class"}
            << QStringLiteral("ontbreekt in de groep [school]: passwordFile, class");
        // The database consists of two blanks and has to be reported like a key that is not there.
        QTest::newRow("blank values count as missing")
            << QByteArray(
                   "[school]\nhost=h\ndatabase=  \nuser=u\npasswordFile=p\nschool=s\n"
                   "class=c\n")
            << true << QStringList{"database"} << QStringLiteral("database");
        // Group names differ by case here, so nothing is read from [School] and all six keys are
        // missing. The message has to point at the capital, which is easy to overlook.
        QTest::newRow("the group in capitals")
            << QByteArray(
                   "[School]\nhost=h\ndatabase=d\nuser=u\npasswordFile=p\nschool=s\n"
                   "class=c\n")
            << false << QStringList{"host", "database", "user", "passwordFile", "school", "class"}
            << QStringLiteral("heeft een groep [School], maar Kwaffels leest alleen [school]");
    }
    void incompleteGroup() {
        QFETCH(QByteArray, file);
        QFETCH(bool, serverSet);
        QFETCH(QStringList, missing);
        QFETCH(QString, messagePart);
        config_.writeRaw(file);
        const SchoolSettings settings = SchoolSettings::load();
        QCOMPARE(settings.serverSet(), serverSet);
        QCOMPARE(settings.missingKeys(), missing);
        // The message is asked for in every row, and it must also say which file to mend.
        QVERIFY2(settings.missingMessage().contains(messagePart),
                 qPrintable(settings.missingMessage()));
        QVERIFY(settings.missingMessage().contains(config_.file()));
    }

    // Zero, a number above the highest port 65535 and a word: none of them can be used as a port.
    void portOutOfRangeMeansDefault_data() {
        QTest::addColumn<QByteArray>("port");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("too big") << QByteArray("70000");
        QTest::newRow("text") << QByteArray("vijf");
    }
    void portOutOfRangeMeansDefault() {
        QFETCH(QByteArray, port);
        config_.writeRaw("[school]\nhost=h\nport=" + port + "\n");
        // Qt's database classes take -1 as the driver's own default port.
        QCOMPARE(SchoolSettings::load().port, -1);
    }

    // The modes are octal, as for chmod. A row with an empty last column is one that must succeed.
    void passwordFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("owner and group")
            << QByteArray("geheim\n") << 0640 << QStringLiteral("geheim") << QString();
        // A line end is not required, and a blank inside the password is part of it.
        QTest::newRow("owner only, no line end")
            << QByteArray("ab cd") << 0600 << QStringLiteral("ab cd") << QString();
        // Only the first line counts, and the carriage return before its line end is dropped too:
        // "w8w00rd\r\n" gives "w8w00rd".
        QTest::newRow("first line, Windows line end")
            << QByteArray("w8w00rd\r\nrest\n") << 0640 << QStringLiteral("w8w00rd") << QString();
        QTest::newRow("readable by anyone")
            << QByteArray("geheim\n") << 0644 << QString() << QStringLiteral("voor iedereen");
        // With 0602 others can write but not read the file. It is refused all the same, since
        // anyone could put in another password.
        QTest::newRow("writable by anyone")
            << QByteArray("geheim\n") << 0602 << QString() << QStringLiteral("voor iedereen");
        // The file is not empty itself, but its first line is.
        QTest::newRow("empty") << QByteArray("\n") << 0640 << QString()
                               << QStringLiteral("is leeg");
        QTest::newRow("too big") << QByteArray(2000, 'x') << 0640 << QString()
                                 << QStringLiteral("te groot");
    }
    void passwordFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(QString, errorPart);
        // Each row writes the same file again, and the helper replaces both the bytes and the
        // mode.
        const QString path = this->passwordFile(QStringLiteral("pw"), bytes, mode_t(mode));
        const PasswordFile::Result result = PasswordFile::read(path);
        QCOMPARE(result.password, password);
        // Every text contains the empty string, so for a row that must succeed the check below
        // says nothing and this one decides.
        QCOMPARE(result.ok(), errorPart.isEmpty());
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
        if (!result.ok()) {
            QVERIFY(result.error.contains(path));
            // The message names the file, never what is in it.
            QVERIFY(!result.error.contains(QStringLiteral("geheim")));
        }
    }

    // What is opened is what is checked: no link is followed, nothing but a plain file read,
    // and a pipe does not keep the game waiting.
    void passwordFileIsAPlainFile_data() {
        // The kind is also the name of the file in the temporary folder. For "missing" nothing is
        // made under it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("symbolic link to a good file")
            << QStringLiteral("link") << QStringLiteral("symbolische koppeling");
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral("geen gewoon bestand");
        QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("geen gewoon bestand");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("bestaat niet");
        QTest::newRow("not named")
            << QStringLiteral("none") << QStringLiteral("geen wachtwoordbestand");
    }
    void passwordFileIsAPlainFile() {
        QFETCH(QString, kind);
        QFETCH(QString, errorPart);
        // The target of the link has a mode and content that are accepted when it is read
        // directly, so a refusal can only come from the link.
        const QString good = passwordFile(QStringLiteral("good"), "geheim\n", 0640);
        const QString path = files_.filePath(kind);
        if (kind == QStringLiteral("link")) QVERIFY(QFile::link(good, path));
        if (kind == QStringLiteral("folder")) QVERIFY(QDir().mkdir(path));
        // Opening a pipe to read normally waits until someone opens it to write. Nobody does so
        // here, so a reader that waits would hang the test.
        if (kind == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0640), 0);
        // For "none" the path is empty, as when the settings name no password file.
        const PasswordFile::Result result =
            PasswordFile::read(kind == QStringLiteral("none") ? QString() : path);
        QVERIFY(!result.ok());
        // A refusal must not hand over a password, also when the file behind a link holds a good
        // one.
        QVERIFY(result.password.isEmpty());
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    }

    // A password file the game's user may not read: refused, not a crash, with the file's
    // owner, group and mode and the command that mends it. Root reads any file, so the read
    // runs as an ordinary user, who keeps root's group: a file of root's group without read
    // right for it, and a file of a group the user is not in.
    void unreadableForTheGame_data() {
        QTest::addColumn<int>("group");  // -1: root's own
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("parts");
        // The reader is in the file's group, so giving that group the read right is enough: the
        // advice is a chmod alone.
        QTest::newRow("the group may not read")
            << -1 << 0600
            << QStringList{"Gebruiker \"nobody\" mag het wachtwoordbestand",
                           "van gebruiker root en groep root, modus 0600",
                           "groep root mag het niet lezen", "sudo chmod 0640 "};
        // The group may read here, but the reader is not in it. The advice therefore changes the
        // group first and then sets the mode; the group shows as its number in the message.
        QTest::newRow("a group the user is not in")
            << 4711 << 0640
            << QStringList{"van gebruiker root en groep 4711, modus 0640",
                           "\"nobody\" is geen lid van groep 4711",
                           "sudo chgrp <groep van de kinderen> ", "&& sudo chmod 0640 "};
    }
    void unreadableForTheGame() {
        QFETCH(int, group);
        QFETCH(int, mode);
        QFETCH(QStringList, parts);
        // Only root can give a file to a foreign group and go on as another user. Each row checks
        // this anew.
        if (::geteuid() != 0) QSKIP("needs root, to read as another user");
        // The group is part of the name, so each row has a file of its own: "locked-1" and
        // "locked4711".
        const QString path =
            passwordFile(QStringLiteral("locked%1").arg(group), "geheim\n", mode_t(mode));
        // The owner stays root in both rows; with -1 the file keeps the group it was made with.
        if (group >= 0) QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, gid_t(group)), 0);
        // Must come before the change of user, who does not own the folder. The execute right
        // alone lets others reach a file by its path without listing the folder. Without it the
        // read would fail on the folder, not on the file this test is about.
        QVERIFY(QFile::setPermissions(files_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ExeGroup |
                                                         QFile::ExeOther));
        // Has a name so that it lives until the end of the test; a temporary would be gone before
        // the read below.
        const Unprivileged user;
        QVERIFY(user.ok());
        const PasswordFile::Result result = PasswordFile::read(path);
        QVERIFY(!result.ok());
        // The parts are looked for one by one, so the wording between them is free to change.
        for (const QString& part : parts)
            QVERIFY2(result.error.contains(part), qPrintable(result.error));
        QVERIFY2(result.error.contains(path), qPrintable(result.error));
        QVERIFY(!result.error.contains(QStringLiteral("geheim")));
    }

    // A check speaks for the children only when it reads the password file as they do, as a
    // member of its group; as root or its owner it says so and how to check as one of them.
    void checkSpeaksForTheChildrenOnlyAsOne() {
        if (::geteuid() != 0) QSKIP("needs root, to read as another user");
        // Owned by root with mode 0640: root can read it as root, and a member of its group
        // through the group right.
        const QString path = passwordFile(QStringLiteral("children"), "geheim\n", 0640);
        // Asked while the test still runs as root; the same question is put again below as another
        // user, and only the reader differs.
        const std::optional<PasswordFileAccess> asRoot = PasswordFileAccess::of(path);
        QVERIFY(asRoot);
        QCOMPARE(asRoot->readsAs, PasswordFileAccess::ReadsAs::Root);
        // The note has to say three things: that this check ran as root, which command checks as a
        // pupil, and which group the pupil must be in.
        const QString note = asRoot->childrenNote();
        QVERIFY2(note.contains(QStringLiteral("als root")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("sudo -u <een leerling> kwaffels --check-server")),
                 qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("lid van groep root")), qPrintable(note));
        // Opens the folder while still root, so that the second reader can reach the file by its
        // path.
        QVERIFY(QFile::setPermissions(files_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ExeGroup |
                                                         QFile::ExeOther));
        const Unprivileged child;  // in root's group, as a child is in the file's group
        QVERIFY(child.ok());
        const std::optional<PasswordFileAccess> asChild = PasswordFileAccess::of(path);
        QVERIFY(asChild);
        // Now the right comes from the group, as it does for the children. The check speaks for
        // them, so there is nothing to add and the note is empty.
        QCOMPARE(asChild->readsAs, PasswordFileAccess::ReadsAs::Group);
        QVERIFY(asChild->childrenNote().isEmpty());
        // Confirms the answer above by really reading the file as this user.
        QVERIFY(PasswordFile::read(path).ok());
    }

    void lastSyncIsKept() {
        // The data folder does not exist yet, so record() must also work on the very first run.
        SyncStatus status(files_.filePath(QStringLiteral("data/Kwaffels")));
        // An invalid time means that nothing was sent yet; the "never" row of lastSyncText_data()
        // gives the words for it.
        QVERIFY(!status.lastSync().isValid());
        // Has milliseconds and is in UTC, so a record that rounds to seconds or shifts the time
        // zone would fail the comparison.
        const QDateTime when(QDate(2024, 5, 6), QTime(10, 42, 7, 123), Qt::UTC);
        QVERIFY(status.record(when));
        // Read by a new object, so the time has to come from the file and not from the memory of
        // the first one.
        QCOMPARE(SyncStatus(files_.filePath(QStringLiteral("data/Kwaffels"))).lastSync(), when);
    }

    // The expected texts follow from the present that lastSyncText() uses, 6 May 2024 at 15:00; a
    // change there changes the rows for today and yesterday.
    void lastSyncText_data() {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << QDateTime()
                               << QStringLiteral("Nog niets naar de schoolserver gestuurd.");
        QTest::newRow("today") << QDateTime(QDate(2024, 5, 6), QTime(10, 42))
                               << QStringLiteral(
                                      "Laatst bijgewerkt op de schoolserver: vandaag om 10:42.");
        // The day before, though less than 48 hours back. The hour and minute have two digits:
        // 8:05 becomes 08:05.
        QTest::newRow("yesterday")
            << QDateTime(QDate(2024, 5, 5), QTime(8, 5))
            << QStringLiteral("Laatst bijgewerkt op de schoolserver: gisteren om 08:05.");
        // Older times get the full date, with the month as a Dutch word and the day without a
        // leading zero.
        QTest::newRow("long ago")
            << QDateTime(QDate(2024, 3, 1), QTime(9, 30))
            << QStringLiteral("Laatst bijgewerkt op de schoolserver: 1 maart 2024 om 09:30.");
    }
    void lastSyncText() {
        QFETCH(QDateTime, last);
        QFETCH(QString, text);
        // The present is handed in rather than taken from the clock, so "vandaag" and "gisteren"
        // stay true on any day the test runs.
        QCOMPARE(SyncStatus::text(last, QDateTime(QDate(2024, 5, 6), QTime(15, 0))), text);
    }
};

// Runs without a display, like the settings and files it tests. The .moc include below has to
// stay, as the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestSchoolSettings)
#include "test_schoolsettings.moc"
