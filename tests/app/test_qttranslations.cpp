#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/qtdialogs.h"
#include "app/qttranslations.h"

namespace {

// The visible texts of one kind of control in a window, without the accelerator marks.
template <typename Control>
QStringList textsOf(const QWidget* window) {
    QStringList texts;
    for (const Control* control : window->findChildren<Control*>())
        if (control->isVisible() && !control->text().isEmpty())
            texts << control->text().remove(QLatin1Char('&'));
    return texts;
}

// What the save dialog and its overwrite question showed.
struct Seen {
    QStringList dialogButtons;
    QStringList dialogLabels;
    QString question;
    QStringList questionButtons;
};

// Answers the save dialog as a teacher would who picks a file that exists: the dialog asks
// whether to replace it, she says no, and then cancels. Records what both windows said.
void answerSaveDialog(const QString& existingName, Seen& seen) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, existingName, &seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.question = box->text();
            seen.questionButtons = textsOf<QAbstractButton>(box);
            box->button(QMessageBox::No)->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible()) return;
        if (!seen.question.isEmpty()) {
            dialog->reject();
            poll->deleteLater();
            return;
        }
        if (!seen.dialogButtons.isEmpty()) return;  // the question is on its way
        seen.dialogButtons = textsOf<QAbstractButton>(dialog);
        seen.dialogLabels = textsOf<QLabel>(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) name->setText(existingName);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll->start(20);
}

}  // namespace

// Qt's own windows speak Dutch once the translations are installed, as at the program's start:
// the save dialog of "Bewaren als CSV" and its question before a file is replaced.
class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QtTranslations::install(*qApp)); }

    void saveDialogSpeaksDutch() {
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("kwaffels-noor.csv"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Seen seen;
        answerSaveDialog(QStringLiteral("kwaffels-noor.csv"), seen);
        QtDialogs dialogs;
        const QString chosen = dialogs.saveFileName(nullptr, QStringLiteral("Bewaren als CSV"),
                                                    folder.filePath(QStringLiteral("x.csv")),
                                                    QStringLiteral("CSV-bestanden (*.csv)"));
        qInfo() << seen.dialogButtons << seen.dialogLabels << seen.question << seen.questionButtons;

        QVERIFY(chosen.isEmpty());  // no, then cancel: nothing chosen
        QVERIFY2(seen.dialogButtons.contains(QStringLiteral("Opslaan")),
                 qPrintable(seen.dialogButtons.join(u'|')));
        QVERIFY(seen.dialogButtons.contains(QStringLiteral("Annuleren")));
        QVERIFY2(seen.dialogLabels.contains(QStringLiteral("Bestandsnaam:")),
                 qPrintable(seen.dialogLabels.join(u'|')));
        QVERIFY2(seen.question.contains(QStringLiteral("bestaat al")), qPrintable(seen.question));
        QVERIFY(seen.questionButtons.contains(QStringLiteral("Ja")));
        QVERIFY(seen.questionButtons.contains(QStringLiteral("Nee")));
        const QStringList english = {QStringLiteral("Save"),     QStringLiteral("Cancel"),
                                     QStringLiteral("Look in:"), QStringLiteral("File name:"),
                                     QStringLiteral("Yes"),      QStringLiteral("No")};
        for (const QString& word : english) {
            QVERIFY2(!seen.dialogButtons.contains(word) && !seen.dialogLabels.contains(word) &&
                         !seen.questionButtons.contains(word),
                     qPrintable(word));
        }
        QVERIFY(!seen.question.contains(QStringLiteral("already exists")));
    }

    // The right-click menu of a text field, as on the name prompt and the agreement.
    void contextMenuSpeaksDutch() {
        QLineEdit field(QStringLiteral("Noor"));
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text().remove(QLatin1Char('&')).section(u'\t', 0, 0);
        QVERIFY2(items.contains(QStringLiteral("Kopiëren")), qPrintable(items.join(u'|')));
        QVERIFY(!items.contains(QStringLiteral("Copy")));
        QVERIFY(!items.contains(QStringLiteral("Select All")));
    }

    // The calendar of a date field names its months and days in Dutch.
    void datesAreDutch() {
        QCOMPARE(QLocale().monthName(1), QStringLiteral("januari"));
        QCOMPARE(QLocale().dayName(1), QStringLiteral("maandag"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
