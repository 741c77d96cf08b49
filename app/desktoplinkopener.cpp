#include "app/desktoplinkopener.h"

#include <QDesktopServices>

void DesktopLinkOpener::open(const QUrl& url) {
    // The result is not used: without a mail program or browser nothing happens.
    QDesktopServices::openUrl(url);
}
