#pragma once

#include <QUrl>

#include "ui/common/designscreen.h"
#include "ui/common/services.h"

class LinkLabel;
class QPushButton;

// The information screen: the maker, two links and the usage agreement. It takes the main
// screen's place until the child agrees.
class frmGebruik : public DesignScreen {
    Q_OBJECT
public:
    explicit frmGebruik(const Services& services, QWidget* parent = nullptr);

    // The links handed to the desktop.
    static QUrl mailLink();
    static QUrl websiteLink();

signals:
    // The agree button, or a close from the window manager: the main screen comes back.
    void agreed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeAsked(QCloseEvent* event) override;

private:
    Services services_;
    LinkLabel* lblMail;
    LinkLabel* lblURL;
    QPushButton* cmdSluit;
};
