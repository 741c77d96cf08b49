#pragma once

#include <QUrl>
#include <QWidget>

#include "ui/common/services.h"

class LinkLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The information screen: the maker, two links and the usage agreement. It takes the main
// screen's place until the child agrees.
class frmGebruik : public QWidget {
    Q_OBJECT
public:
    explicit frmGebruik(const Services& services, QWidget* parent = nullptr);

    // The links handed to the desktop.
    static QUrl mailLink();
    static QUrl websiteLink();

    QLabel* imgLogo;
    QLabel* lblEmail;
    LinkLabel* lblMail;
    QLabel* lblWebsite;
    LinkLabel* lblURL;
    QLabel* lblGebruik;
    QPlainTextEdit* Text2;
    QPushButton* cmdSluit;
    QLabel* curHand;

signals:
    // The agree button, or a close from the window manager: the main screen comes back.
    void agreed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Services services_;
    bool agreed_ = false;
};
