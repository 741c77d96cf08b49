#include "ui/info/frmgebruik.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include "core/base/linkopener.h"
#include "core/screentext/uiscale.h"
#include "ui/common/palette.h"
#include "ui/common/pictures.h"
#include "ui/common/screenstyle.h"
#include "ui/common/uifont.h"
#include "ui/info/linklabel.h"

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
                     int h, const QFont& font) {
    auto* link = new LinkLabel(text, parent);
    place(link, name, x, y, w, h);
    styleLabel(link, font, Palette::Blue);
    return link;
}

QString usageAgreement() {
    QFile file(QStringLiteral(":/texts/gebruiksovereenkomst.txt"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

frmGebruik::frmGebruik(const Services& services, QWidget* parent)
    : DesignScreen(QStringLiteral("frmGebruik"), Kind::Window, parent), services_(services) {
    const UiScale::Override scale(UiScale::forScreen(InfoDesign));
    setWindowTitle(QStringLiteral("   ZOPRAX - Uw partner in educatieve software"));
    setDesignSize(InfoDesign);

    const QFont plain = arial(12, true);
    const QFont link = arial(12, true, true);

    logo(this, 24, 16, 216, 148);
    label(this, QStringLiteral("lblEmail"), QStringLiteral("E-mail : "), 256, 16, 73, 25, plain,
          Palette::Blue);
    lblMail = linkLabel(this, QStringLiteral("lblMail"), MakerEmail, 384, 16, 217, 25, link);
    label(this, QStringLiteral("lblWebsite"), QStringLiteral("Website : "), 256, 112, 97, 25, plain,
          Palette::Blue);
    lblURL = linkLabel(this, QStringLiteral("lblURL"), MakerWebsite, 384, 112, 249, 25, link);
    // Longer addresses than the design's still show whole.
    for (QLabel* l : {lblMail, lblURL})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    label(this, QStringLiteral("lblGebruik"), QStringLiteral("GEBRUIKSOVEREENKOMST"), 24, 184, 297,
          33, arial(14.25, true, true), Palette::Red);

    auto* Text2 = new QPlainTextEdit(this);
    place(Text2, QStringLiteral("Text2"), 24, 224, 769, 249);
    Text2->setFont(uiFont(QStringLiteral("MS Sans Serif"), 8));
    Text2->setReadOnly(true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: black; }")
                             .arg(Palette::PanelYellow.name()));
    Text2->setPlainText(usageAgreement());
    // Read out under the name of its heading.
    Text2->setAccessibleName(QStringLiteral("Gebruiksovereenkomst"));

    // The caption is too long for one line of the button; it wraps as a button caption would.
    cmdSluit = button(this, QStringLiteral("cmdSluit"),
                      QStringLiteral("Ik heb de overeenkomst gelezen\nen ga &akkoord"), 312, 496,
                      225, 41, arial(9.75, true));

    auto* curHand = new QLabel(this);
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
    // Into the centred design area before the tab order is set.
    gatherDesignArea(InfoDesign);
    setTabOrder(lblMail, lblURL);
    setTabOrder(lblURL, Text2);
    setTabOrder(Text2, cmdSluit);
    // Opened from the keyboard, the screen starts at its first control.
    lblMail->setFocus();

    connect(cmdSluit, &QPushButton::clicked, this, &frmGebruik::agreed);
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

// Closed from outside: go back to the main screen as the agree button does.
void frmGebruik::closeAsked(QCloseEvent*) { emit agreed(); }
