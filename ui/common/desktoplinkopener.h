/*
 * Declares a LinkOpener that supplies its own open() for a URL.
 */
#pragma once

#include "core/linkopener.h"

class DesktopLinkOpener : public LinkOpener {
public:
    void open(const QUrl& url) override;
};
