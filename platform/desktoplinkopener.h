/*
 * Declares a link opener whose open override takes the URL.
 */
#pragma once

#include "platform/linkopener.h"

class DesktopLinkOpener : public LinkOpener {
public:
    void open(const QUrl& url) override;
};
