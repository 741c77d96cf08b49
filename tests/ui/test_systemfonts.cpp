#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QtTest>

#include "ui/common/systemfonts.h"

namespace {

QStringList strings(FcStrList* list) {
    QStringList result;
    while (FcChar8* s = FcStrListNext(list))
        result << QString::fromUtf8(reinterpret_cast<char*>(s));
    FcStrListDone(list);
    return result;
}

QStringList fontFiles(FcConfig* config) {
    QStringList files;
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files << QString::fromUtf8(reinterpret_cast<char*>(file));
    }
    files.sort();
    return files;
}

// The file and the rendering settings fontconfig chooses for a font name.
QString matched(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return {};
    FcChar8* file = nullptr;
    int hintStyle = -1;
    FcBool antialias = FcFalse;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_HINT_STYLE, 0, &hintStyle);
    FcPatternGetBool(font, FC_ANTIALIAS, 0, &antialias);
    const QString text = QStringLiteral("%1 hintstyle %2 antialias %3")
                             .arg(QString::fromUtf8(reinterpret_cast<char*>(file)))
                             .arg(hintStyle)
                             .arg(antialias);
    FcPatternDestroy(font);
    return text;
}

// The configuration templates that were read only to be described, not switched on.
int templatesRead(FcConfig* config) {
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    int count = 0;
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcTrue;
        if (FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled) && !enabled)
            ++count;
        FcStrFree(name);
        FcStrFree(description);
    } while (FcConfigFileInfoIterNext(config, &it));
    return count;
}

// What fontconfig's own start would have made of the configuration, compared with what the
// game's reading made current.
void compareWithOwnStart() {
    FcConfig* ours = FcConfigGetCurrent();
    FcConfig* own = FcInitLoadConfigAndFonts();
    QVERIFY(ours && own && ours != own);
    QCOMPARE(strings(FcConfigGetConfigFiles(ours)), strings(FcConfigGetConfigFiles(own)));
    QCOMPARE(strings(FcConfigGetFontDirs(ours)), strings(FcConfigGetFontDirs(own)));
    QCOMPARE(strings(FcConfigGetCacheDirs(ours)), strings(FcConfigGetCacheDirs(own)));
    QCOMPARE(fontFiles(ours), fontFiles(own));
    QVERIFY(!fontFiles(ours).isEmpty());
    for (const char* name : {"Arial:bold", "Liberation Sans", "sans-serif", "Courier New",
                             "monospace:italic", "Comic Sans MS"})
        QCOMPARE(matched(ours, name), matched(own, name));
    FcConfigDestroy(own);
}

}  // namespace

// The system's fonts as the game reads them ahead: the configuration fontconfig's own start
// would read, with the same files, fonts and choices, and the font database filled from it.
// fontconfig's configuration is the process's: the first case starts the reading, and the
// configuration that cannot be read is a run of its own (test_systemfonts_unreadable).
class TestSystemFonts : public QObject {
    Q_OBJECT

private slots:
    // A family with stand-ins is asked for by its first installed stand-in where it is not
    // installed itself; otherwise by its own name.
    void standIns() {
        if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) QSKIP("for the system's configuration");
        QFont::insertSubstitutions(
            QStringLiteral("Kwaffels Missing"),
            {QStringLiteral("Nowhere Sans"), QStringLiteral("liberation sans"),
             QStringLiteral("Liberation Mono")});
        QFont::insertSubstitution(QStringLiteral("Liberation Mono"),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Kwaffels Lost"), QStringLiteral("Nowhere Sans"));
        QCOMPARE(SystemFonts::familyFor(QStringLiteral("Kwaffels Missing")),
                 QStringLiteral("Kwaffels Missing"));
        SystemFonts::startReading();
        SystemFonts::waitUntilRead();
        QCOMPARE(SystemFonts::familyFor(QStringLiteral("kwaffels missing")),
                 QStringLiteral("Liberation Sans"));
        QCOMPARE(SystemFonts::familyFor(QStringLiteral("Liberation Mono")),
                 QStringLiteral("Liberation Mono"));
        QCOMPARE(SystemFonts::familyFor(QStringLiteral("Kwaffels Lost")),
                 QStringLiteral("Kwaffels Lost"));
        QCOMPARE(SystemFonts::familyFor(QStringLiteral("Comic Neue")),
                 QStringLiteral("Comic Neue"));
    }

    void sameAsFontconfigsOwnStart() {
        if (qEnvironmentVariableIsSet("FONTCONFIG_FILE")) QSKIP("for the system's configuration");
        SystemFonts::startReading();
        SystemFonts::waitUntilRead();
        compareWithOwnStart();
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
        // Read by the game, once: fontconfig's own start also reads the templates.
        FcConfig* own = FcInitLoadConfigAndFonts();
        QVERIFY(templatesRead(own) > 0);
        FcConfigDestroy(own);
        QCOMPARE(templatesRead(FcConfigGetCurrent()), 0);
    }

    // fontconfig's own start takes over, with its fallback configuration.
    void unreadableConfiguration() {
        if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
            QSKIP(
                "run as test_systemfonts_unreadable, with a configuration file that is not there");
        SystemFonts::startReading();
        SystemFonts::waitUntilRead();
        compareWithOwnStart();
        QVERIFY(!QFontDatabase::families().isEmpty());
    }
};

QTEST_MAIN(TestSystemFonts)
#include "test_systemfonts.moc"
