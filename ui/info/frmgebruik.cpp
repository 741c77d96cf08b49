#include "ui/info/frmgebruik.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include "core/linkopener.h"
#include "core/uiscale.h"
#include "ui/common/accessibletree.h"
#include "ui/common/designarea.h"
#include "ui/common/linklabel.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"

using namespace ScreenStyle;

namespace {

const QString MakerEmail = QStringLiteral(KWAFFELS_MAKER_EMAIL);
const QString MakerWebsite = QStringLiteral(KWAFFELS_MAKER_WEBSITE);
const QString MailSubject = QStringLiteral("Een bedenking, een vraagje, ... voor ZOPRAX.");

// The drawn area of the screen; on a screen too small for it at the run's factor the screen
// takes a smaller step of its own.
constexpr QSize InfoDesign(1068, 674);
constexpr QPoint HandHotSpot(13, 5);

LinkLabel* linkLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w,
                     int h, const QFont& font, const QColor& colour) {
    auto* link = new LinkLabel(text, parent);
    ScreenStyle::place(link, name, x, y, w, h);
    ScreenStyle::styleLabel(link, font, colour);
    return link;
}

QString usageAgreement() {
    QFile file(QStringLiteral(":/texts/gebruiksovereenkomst.txt"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

frmGebruik::frmGebruik(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    const UiScale::Override scale(UiScale::forScreen(InfoDesign));
    setObjectName(QStringLiteral("frmGebruik"));
    setWindowTitle(QStringLiteral("   ZOPRAX - Uw partner in educatieve software"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackground(this, QColor(0xE0, 0xE0, 0xE0));
    resize(UiScale::size(InfoDesign.width(), InfoDesign.height()));

    const QColor blue(0x00, 0x00, 0xFF);
    const QFont plain = uiFont(QStringLiteral("Arial"), 12, true);
    const QFont link = uiFont(QStringLiteral("Arial"), 12, true, true);

    AccessibleTree::install();
    imgLogo = new QLabel(this);
    place(imgLogo, QStringLiteral("imgLogo"), 24, 16, 216, 148);
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(loadPicture(QStringLiteral(":/images/logo.gif"), imgLogo->size()));
    imgLogo->setAccessibleName(QStringLiteral("Het teken van ZOPRAX"));

    lblEmail = label(this, QStringLiteral("lblEmail"), QStringLiteral("E-mail : "), 256, 16, 73, 25,
                     plain, blue);
    lblMail = linkLabel(this, QStringLiteral("lblMail"), MakerEmail, 384, 16, 217, 25, link, blue);
    lblWebsite = label(this, QStringLiteral("lblWebsite"), QStringLiteral("Website : "), 256, 112,
                       97, 25, plain, blue);
    lblURL = linkLabel(this, QStringLiteral("lblURL"), MakerWebsite, 384, 112, 249, 25, link, blue);
    // Longer addresses than the design's still show whole.
    for (QLabel* l : {lblMail, lblURL})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    lblGebruik = label(this, QStringLiteral("lblGebruik"), QStringLiteral("GEBRUIKSOVEREENKOMST"),
                       24, 184, 297, 33, uiFont(QStringLiteral("Arial"), 14.25, true, true),
                       QColor(0xFF, 0x00, 0x00));

    Text2 = new QPlainTextEdit(this);
    place(Text2, QStringLiteral("Text2"), 24, 224, 769, 249);
    Text2->setFont(uiFont(QStringLiteral("MS Sans Serif"), 8));
    Text2->setReadOnly(true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background-color: #FFFFC0; color: black; }"));
    Text2->setPlainText(usageAgreement());
    // Read out under the name of its heading.
    Text2->setAccessibleName(QStringLiteral("Gebruiksovereenkomst"));

    // The caption is too long for one line of the button; it wraps as a button caption would.
    cmdSluit = button(this, QStringLiteral("cmdSluit"),
                      QStringLiteral("Ik heb de overeenkomst gelezen\nen ga &akkoord"), 312, 496,
                      225, 41, uiFont(QStringLiteral("Arial"), 9.75, true));

    curHand = new QLabel(this);
    place(curHand, QStringLiteral("curHand"), 160, 576, 31, 32);
    const QPixmap hand = loadPicture(QStringLiteral(":/images/hand.png"), UiScale::size(32, 32));
    curHand->setPixmap(hand);
    curHand->hide();

    // The load step: the two links get the pointing hand, with its tip as the hot spot.
    const QCursor handCursor =
        hand.isNull() ? QCursor(Qt::PointingHandCursor)
                      : QCursor(hand, UiScale::px(HandHotSpot.x()), UiScale::px(HandHotSpot.y()));
    for (QLabel* l : {lblMail, lblURL}) l->setCursor(handCursor);
    connect(lblMail, &LinkLabel::activated, this, [this] { services_.links->open(mailLink()); });
    connect(lblURL, &LinkLabel::activated, this, [this] { services_.links->open(websiteLink()); });
    lblMail->setAccessibleDescription(QStringLiteral("Stuur een e-mail naar de maker"));
    lblURL->setAccessibleDescription(QStringLiteral("Open de website van de maker"));
    // The controls move into the centred design area first: moving a control resets its place
    // in the tab order.
    DesignArea::gather(this, InfoDesign);
    setTabOrder(lblMail, lblURL);
    setTabOrder(lblURL, Text2);
    setTabOrder(Text2, cmdSluit);
    // Opened from the keyboard, the screen starts at its first control.
    lblMail->setFocus();

    connect(cmdSluit, &QPushButton::clicked, this, [this] {
        agreed_ = true;
        emit agreed();
    });
}

QUrl frmGebruik::mailLink() {
    QUrl url(QStringLiteral("mailto:") + MakerEmail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), MailSubject);
    url.setQuery(query);
    return url;
}

QUrl frmGebruik::websiteLink() { return QUrl(MakerWebsite); }

void frmGebruik::keyPressEvent(QKeyEvent* event) {
    // Escape, like Enter anywhere but on a link, is the way back: agreeing is the only way out.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdSluit->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmGebruik::closeEvent(QCloseEvent* event) {
    // Closed from outside: go back to the main screen as the agree button does.
    if (!agreed_) {
        agreed_ = true;
        event->ignore();
        emit agreed();
        return;
    }
    event->accept();
}
