#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "core/practice/exercisegenerator.h"
#include "support/mainscreenfixture.h"
#include "ui/scores/frmscores1.h"

// Whole series on the main screen, checked against a twin of the random source and against the
// top 10 as the tests expect it.
inline constexpr quint32 Seed = 4242;
inline const QString DataFile = QStringLiteral("Data/scores1.dat");
inline const QString Crlf = QStringLiteral("\r\n");
inline const QString RightText = QStringLiteral(
    "Je hebt de oefening JUIST opgelost.\r\n\r\nKlik op 'Volgende' om verder te gaan.");

// The "HalfThen..." answers choose one part first, which can never be judged, and complete the
// answer with a wrong other part.
enum class Answer {
    Right,
    WrongNumber,
    WrongOperation,
    HalfThenWrongNumber,
    HalfThenWrongOperation
};

// The top 10 as the test expects it, kept apart from the game's own table.
struct Row {
    QString name;
    int score;
    int level;
};

inline QList<Row> rowsOf(const QByteArray& bytes) {
    QList<Row> rows;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> f = line.trimmed().split(',');
        rows.append({QString::fromUtf8(f[0].mid(1, f[0].size() - 2)), f[1].toInt(), f[2].toInt()});
    }
    return rows;
}

inline QByteArray bytesOf(const QList<Row>& rows) {
    QByteArray bytes;
    for (const Row& r : rows)
        bytes += QStringLiteral("\"%1\",%2,%3\r\n").arg(r.name).arg(r.score).arg(r.level).toUtf8();
    return bytes;
}

inline void offer(QList<Row>& rows, const Row& row) {
    if (row.score <= rows[9].score) return;
    int p = 0;
    while (rows[p].score >= row.score) ++p;
    rows.insert(p, row);
    rows.removeLast();
}

// The main screen on a seeded random source, with a twin that draws the same numbers for the
// exercises the screen should show, and the score screen following the top 10 hidden.
struct SeriesGame : MainScreenFixture {
    ScriptedRandom twin{Seed};
    std::unique_ptr<frmScores1> scores;
    frmKwaffels* screen;
    const MainControls* c;

    explicit SeriesGame(bool withData = true, const QString& name = QStringLiteral("Pim"))
        : MainScreenFixture(Seed, withData) {
        if (!name.isNull()) session.setPlayerName(name);
        screen = &build();
        c = controls.get();
        scores = std::make_unique<frmScores1>(*topTen);
        screen->show();
        keepTwinInStep();
    }
    ~SeriesGame() { scores.reset(); }

    QListWidget* scoreList() const { return control<QListWidget>(scores.get(), "lstScores"); }

    void keepTwinInStep() {
        while (twin.drawn < random.drawn) twin.next();
    }

    void setLevel(int level) { c->level(level)->setChecked(true); }
    void setLength(int length) {
        for (QRadioButton* o : {c->opt1, c->opt2, c->opt3, c->opt4})
            if (o->text() == QString::number(length)) o->setChecked(true);
    }
    void reload() {
        c->imgInstellen->click();
        c->cmdInstellen->click();
        keepTwinInStep();
    }

    // Starts the series and returns the first exercise the screen should show.
    Exercise start(int level) {
        c->cmdStarten->click();
        twin.next();  // the exercise picture
        return ExerciseGenerator::Generate(level, twin);
    }
    Exercise next(int level) {
        c->cmdVolgende->click();
        return ExerciseGenerator::Generate(level, twin);
    }

    QPushButton* numberButton(const QString& caption) { return c->numberButton(caption); }
    QPushButton* operationButton(const QString& symbol) { return c->operationButton(symbol); }

    void answer(const Exercise& e, Answer kind) {
        const QString otherNumber =
            e.factor == QLatin1String("10") ? QStringLiteral("100") : QStringLiteral("10");
        const QString otherOperation =
            e.operation == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
        switch (kind) {
            case Answer::Right:
                operationButton(e.operation)->click();
                numberButton(e.factor)->click();
                break;
            case Answer::WrongNumber:
                operationButton(e.operation)->click();
                numberButton(otherNumber)->click();
                break;
            case Answer::WrongOperation:
                numberButton(e.factor)->click();
                operationButton(otherOperation)->click();
                break;
            case Answer::HalfThenWrongNumber:
                operationButton(e.operation)->click();
                halfAnswerWaits();
                numberButton(otherNumber)->click();
                break;
            case Answer::HalfThenWrongOperation:
                numberButton(e.factor)->click();
                halfAnswerWaits();
                operationButton(otherOperation)->click();
                break;
        }
    }

    // With one part chosen "Juist ?" is not on offer, and Enter judges nothing.
    void halfAnswerWaits() {
        QVERIFY(c->cmdControle->isHidden());
        const int judged = screen->series().exerciseCount();
        judgeWithEnter();
        QCOMPARE(screen->series().exerciseCount(), judged);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // "Juist ?" through the Enter key, the way a child at the keyboard judges.
    void judgeWithEnter() {
        QWidget* focus = screen->focusWidget();
        QTest::keyClick(focus ? focus : screen, Qt::Key_Return);
    }
};

inline QString wrongText(const Exercise& e) {
    return QStringList{QStringLiteral("Je hebt de oefening NIET JUIST opgelost."),
                       QStringLiteral("Kijk het maar eens na."),
                       QString(),
                       QStringLiteral("Het juiste antwoord is : "),
                       e.firstNumber + " " + e.operation + " " + e.factor + " = " + e.result,
                       QString(),
                       QStringLiteral("Klik op 'Volgende' om verder te gaan.")}
        .join(Crlf);
}

inline bool samePicture(const QLabel* a, const QLabel* b) {
    return a->pixmap().toImage() == b->pixmap().toImage() && !a->pixmap().isNull();
}
