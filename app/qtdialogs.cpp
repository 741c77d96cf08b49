#include "app/qtdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    return icon == Dialogs::Icon::Exclamation ? QMessageBox::Warning : QMessageBox::Information;
}

// Texts are written with CR LF between lines; Qt wants plain line feeds.
QString plainLines(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return plain;
}

}  // namespace

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text, Icon icon,
                        const QString& spokenNote) {
    QMessageBox box(toQt(icon), title, plainLines(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The button has the keyboard when the box opens, so its description is read right after
    // the text.
    if (!spokenNote.isEmpty()) box.button(QMessageBox::Ok)->setAccessibleDescription(spokenNote);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) {
    QMessageBox box(toQt(icon), title, plainLines(text), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nee"));
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::inputBox(QWidget* parent, const QString& title, const QString& prompt) {
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(plainLines(prompt));
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuleren"));
    if (box.exec() != QDialog::Accepted) return QString();
    return box.textValue();
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}
