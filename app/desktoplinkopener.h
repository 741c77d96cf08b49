/*
 * Hands links to the desktop's own handler, behind the LinkOpener interface.
 */
#pragma once

#include "core/base/linkopener.h"

class DesktopLinkOpener : public LinkOpener {
public:
    void open(const QUrl& url) override;
};
