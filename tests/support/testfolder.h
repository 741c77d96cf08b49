#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder holding a copy of the shipped Beeld, Geluid and Data folders.
class TestFolder {
public:
    explicit TestFolder(bool withData = true);

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    // Writes bytes to a file under the folder, creating its folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};
