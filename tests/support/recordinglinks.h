#pragma once

#include <QList>
#include <QUrl>

#include "core/base/linkopener.h"

// Remembers every link it was asked to open.
class RecordingLinks : public LinkOpener {
public:
    QList<QUrl> opened;
    void open(const QUrl& url) override { opened.append(url); }
};
