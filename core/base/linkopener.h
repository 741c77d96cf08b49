#pragma once

#include <QUrl>

// Hands a mailto: link or a web address to the user's desktop.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl& url) = 0;
};
