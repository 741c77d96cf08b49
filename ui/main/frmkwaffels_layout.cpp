// The controls of the main screen: places, fonts, colours and design states.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ui/main/frmkwaffels.h"
#include "ui/common/screenstyle.h"
#include "ui/common/autosizelabel.h"
#include "ui/common/clickableimage.h"
#include "ui/common/designarea.h"
#include "ui/common/pictures.h"
#include "ui/common/uifont.h"
#include "core/uiscale.h"

using namespace ScreenStyle;

namespace {

const QColor Panel(0xFF, 0xFF, 0xC0);
const QColor DarkRed(0xC0, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor SettingsBlue(0x00, 0x00, 0xC0);

// Sizes are in points and may be fractions such as 15.75, so they reach uiFont as a double.
QFont arial(double points, bool bold = false, bool underline = false) {
    return uiFont(QStringLiteral("Arial"), points, bold, underline);
}

// The font goes on before the text, so a label that sizes itself to its text measures it in the
// font it will be shown in.
AutoSizeLabel* autoLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int w, int h, const QFont& font, const QColor& colour) {
    auto* label = new AutoSizeLabel(parent);
    place(label, name, x, y, w, h);
    styleLabel(label, font, colour);
    label->setText(text);
    return label;
}

// Scaled contents stretch any pixmap to the label, so a picture of another size still fills its
// place. A border is drawn inside the label and takes room from the picture: at a one-pixel line,
// a 377 x 433 label leaves 375 x 431. That is why cmdStarten_Click loads its picture at the size
// of contentsRect.
QLabel* picture(QWidget* parent, const QString& name, int x, int y, int w, int h,
                bool border = false) {
    auto* image = new QLabel(parent);
    place(image, name, x, y, w, h);
    image->setScaledContents(true);
    if (border) {
        image->setFrameShape(QFrame::Box);
        image->setLineWidth(UiScale::px(1));
    }
    return image;
}

// Radio buttons with the same parent exclude each other, so the parent passed here also decides
// the group. The level options, the length options and the tunes each keep their own choice
// because each set has its own frame.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                     int w, int h, const QFont& font, const QColor& text) {
    auto* choice = new QRadioButton(caption, parent);
    place(choice, name, x, y, w, h);
    styleChoice(choice, font, text, Panel);
    return choice;
}

QFrame* line(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* l = new QFrame(parent);
    place(l, name, x, y, w, h);
    setBackground(l, QColor(0x80, 0x80, 0x80));
    // Without this the line would take the click itself; with it the click goes to whatever lies
    // beneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);  // lines are drawn, not clicked
    return l;
}

}  // namespace

// Fills the control pointers that the rest of the class uses, so it has to run before
// nameControls, orderFocus and the methods that connect signals. It leaves the screen as it looks
// without a series: the welcome picture, the icons and "Starten" are shown, while the sum, the
// panels and the other action buttons are hidden until ShowSeries or a click brings them up.
void frmKwaffels::buildLayout() {
    setObjectName(QStringLiteral("frmKwaffels"));
    setWindowTitle(QStringLiteral("  KWAFFELS"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked back, so
    // the bar offers no minimise, maximise or close button. Changing the flags hides a window that
    // is already shown, so this belongs before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackground(this, QColor(0xE0, 0xE0, 0xE0));
    resize(UiScale::size(1337, 808));

    // Created from the bottom of the stack upwards: the welcome picture lies under everything,
    // the settings and tune panels over everything.
    img01 = picture(this, QStringLiteral("img01"), 0, 0, 801, 561, true);
    // The two lines cover the last two pixels of the welcome picture's lower and right edges: 559
    // + 2 = 561 and 799 + 2 = 801. They are made after img01 and so lie over it.
    Line1 = line(this, QStringLiteral("Line1"), 0, 559, 801, 2);
    Line2 = line(this, QStringLiteral("Line2"), 799, 0, 2, 561);
    buildIconBar();
    buildScoreAndPictures();
    buildExerciseArea();
    buildSettingsPanel();
    buildTunePanel();

    // The verdict faces are held at the size the verdict picture shows them.
    const QSize verdict = imgControle->size();
    // imgGoed and imgFout are never meant to be seen; ShowSeries copies their pixmaps into
    // imgControle. The pixmaps therefore follow the size of imgControle, not the 32 x 32 of their
    // own labels, and buildScoreAndPictures must have created imgControle before this point.
    imgGoed = picture(this, QStringLiteral("imgGoed"), 0, 0, 32, 32);
    imgGoed->setPixmap(loadPicture(QStringLiteral(":/images/goed.bmp"), verdict));
    imgGoed->hide();
    imgFout = picture(this, QStringLiteral("imgFout"), 0, 0, 32, 32);
    imgFout->setPixmap(loadPicture(QStringLiteral(":/images/fout.bmp"), verdict));
    imgFout->hide();
    curHand = picture(this, QStringLiteral("curHand"), 0, 0, 31, 32);
    curHand->setPixmap(loadPicture(QStringLiteral(":/images/hand.png"), curHand->size()));
    curHand->hide();

    tmrTitel = new QTimer(this);
    tmrTitel->setObjectName(QStringLiteral("tmrTitel"));
    // The interval is in milliseconds. The timer is neither connected nor started here.
    tmrTitel->setInterval(600);

    // Comes last, when all the controls built above exist.
    DesignArea::gather(this, UiScale::MainDesign);
}

void frmKwaffels::buildIconBar() {
    // The tile is made before the icons, because later siblings are stacked on top. It encloses
    // them all: the last icon ends at 264 + 42 = 306, inside the tile's right edge at 16 + 297 =
    // 313.
    shp1 = new QFrame(this);
    place(shp1, QStringLiteral("shp1"), 16, 496, 297, 57);
    // The selector finds the frame by its object name, so the id in the style text and the name
    // given to the frame must change together. Naming the id also keeps the border off other
    // frames.
    shp1->setStyleSheet(
        QStringLiteral("QFrame#shp1 { background-color: #FFFFC0; border: %1 solid black; }")
            .arg(pixels(1)));
    shp1->setAttribute(Qt::WA_TransparentForMouseEvents);  // a drawn shape, not a control

    struct Icon {
        // The address of the member pointer, so that the loop can store each new image in its own
        // field. An icon left out of the table would leave its field unset for the code that
        // connects, names and orders the icons.
        ClickableImage** field;
        const char* name;
        int x;
        const char* picture;
        const char* tip;
    };
    const Icon icons[] = {
        {&imgInfo, "imgInfo", 24, "icon-info.png", "Over ZOPRAX"},
        {&imgMuziek, "imgMuziek", 72, "icon-muziek.png", "MUZIEK : aan / uit"},
        {&imgMuziek2, "imgMuziek2", 120, "icon-muziek.png", "ACHTERGRONDMUZIEK : maak je keuze"},
        {&imgHelp, "imgHelp", 168, "icon-help.png", "HELP : Uitleg"},
        {&imgInstellen, "imgInstellen", 216, "icon-instellen.png", "INSTELLINGEN"},
        {&imgSluiten, "imgSluiten", 264, "icon-sluiten.png", "AFSLUITEN"},
    };
    for (const Icon& icon : icons) {
        auto* image = new ClickableImage(this);
        place(image, QString::fromLatin1(icon.name), icon.x, 504, 42, 42);
        // The picture is loaded at the size the image already has, so the image must be placed
        // first.
        image->setPixmap(
            loadPicture(QStringLiteral(":/images/") + QLatin1String(icon.picture), image->size()));
        image->setToolTip(QString::fromUtf8(icon.tip));
        *icon.field = image;
    }
}

void frmKwaffels::buildScoreAndPictures() {
    // No picture is set yet; cmdStarten_Click loads one for each series that starts.
    img02 = picture(this, QStringLiteral("img02"), 416, 40, 377, 433, true);
    img02->hide();

    lbl1 = label(this, QStringLiteral("lbl1"), QStringLiteral("Je punten :"), 512, 488, 129, 25,
                 arial(15.75, true), Blue);
    lblScore = autoLabel(this, QStringLiteral("lblScore"), QStringLiteral("0"), 640, 472, 41, 41,
                         arial(27.75, true), DarkRed);
    lbl2 = label(this, QStringLiteral("lbl2"), QStringLiteral("Oefening :"), 512, 528, 121, 25,
                 arial(15.75, true), Blue);
    lblMaxScore = label(this, QStringLiteral("lblMaxScore"), QStringLiteral("0"), 640, 512, 49, 41,
                        arial(27.75, true), DarkRed);
    // Never narrower than designed; the score widens to its text for 100 and more.
    lblScore->setMinimumSize(41, 41);
    lblScore->setText(lblScore->text());
    lblMaxScore->setMinimumWidth(49);
    for (QLabel* label : std::initializer_list<QLabel*>{lbl1, lblScore, lbl2, lblMaxScore})
        label->hide();

    imgControle = picture(this, QStringLiteral("imgControle"), 432, 488, 57, 57);
    imgControle->hide();
}

void frmKwaffels::buildExerciseArea() {
    const QFont heading = arial(15.75, true, true);
    const QFont sum = arial(18, true);

    lblOpdracht = autoLabel(this, QStringLiteral("lblOpdracht"),
                            QStringLiteral("Maak de som juist door de vraagtekens te vervangen."),
                            16, 8, 544, 24, heading, Navy);
    // The sum is a row of five labels: first number, operation, chosen number, equals sign and
    // outcome. Each starts at a fixed x with a small gap after the one before: 16 + 91 = 107
    // leaves 13 pixels before the operation at 120, and 144 + 78 = 222 leaves 10 before the sign
    // at 232. The empty ones get their text from ShowSeries.
    lblGetal1 =
        autoLabel(this, QStringLiteral("lblGetal1"), QString(), 16, 48, 91, 29, sum, DarkRed);
    lblOperand = label(this, QStringLiteral("lblOperand"), QStringLiteral("?"), 120, 48, 15, 29,
                       sum, Navy, Qt::AlignRight | Qt::AlignTop);
    lblGetal = autoLabel(this, QStringLiteral("lblGetal"), QString(), 144, 48, 78, 29, sum, Navy);
    lblOpdracht2 = label(this, QStringLiteral("lblOpdracht2"), QStringLiteral("="), 232, 48, 15, 29,
                         sum, DarkRed, Qt::AlignRight | Qt::AlignTop);
    lblGetal2 =
        autoLabel(this, QStringLiteral("lblGetal2"), QString(), 256, 48, 124, 29, sum, DarkRed);
    lblOpdracht3 =
        autoLabel(this, QStringLiteral("lblOpdracht3"), QStringLiteral("Klik op wat er nodig is :"),
                  16, 88, 234, 24, heading, Navy);
    // The casts give all the entries one type; a braced list in a range-based for cannot be
    // deduced from a mix of AutoSizeLabel and QLabel pointers.
    for (QLabel* label : {static_cast<QLabel*>(lblOpdracht), static_cast<QLabel*>(lblGetal1),
                          lblOperand, static_cast<QLabel*>(lblGetal), lblOpdracht2,
                          static_cast<QLabel*>(lblGetal2), static_cast<QLabel*>(lblOpdracht3)})
        label->hide();

    const QFont frameCaption = arial(14.25, true);
    // This is the width for all four operations; the last button ends at 200 + 41 = 241 of 249.
    // ShowSeries sets the width again for the level and hides the division button where the level
    // has none.
    fraBewerking = frame(this, QStringLiteral("fraBewerking"), QStringLiteral(" de bewerking"), 16,
                         128, 249, 81, frameCaption, DarkRed, Panel);
    // The position in this list is the operation's number everywhere: cmdOperand_Click looks it up
    // in the text "+-x:" and operationForKey returns it for a key. A new order here has to be made
    // there too.
    const char* operations[] = {"+", "-", "x", ":"};
    const int operationX[] = {8, 72, 136, 200};
    const int operationH[] = {42, 42, 40, 40};
    for (int i = 0; i < 4; ++i) {
        // The buttons must be direct children of their frame, since moveInPanel searches only
        // those when an arrow key is pressed. They share one y, so it sorts them by x.
        cmdOperand[i] = button(fraBewerking, QStringLiteral("cmdOperand(%1)").arg(i),
                               QString::fromLatin1(operations[i]), operationX[i], 32, 41,
                               operationH[i], arial(27.75), QColor(0xC0, 0xC0, 0xFF));
    }

    // Neighbouring frames overlap by one pixel so that their edges fall together: this one ends at
    // 16 + 105 = 121 and the next begins at 120, which ends at 257 where the third begins at 256.
    // The top at 208 likewise meets the operation frame, which ends at 209.
    fraGetal1 = frame(this, QStringLiteral("fraGetal1"), QStringLiteral(" het getal"), 16, 208, 105,
                      193, frameCaption, DarkRed, Panel);
    fraGetal2 = frame(this, QStringLiteral("fraGetal2"), QString(), 120, 208, 137, 193,
                      frameCaption, DarkRed, Panel);
    fraGetal3 = frame(this, QStringLiteral("fraGetal3"), QString(), 256, 208, 121, 193,
                      frameCaption, DarkRed, Panel);
    struct NumberButton {
        QGroupBox* frame;
        const char* caption;
        int y;
        int width;
    };
    // The index does not follow the screen from left to right: 3 to 5 are the decimals in the
    // rightmost frame and 6 to 8 the thousands in the middle one, which is why orderFocus lists 6,
    // 7, 8 before 3, 4, 5. The caption is also the value: a click on index 4 hands "0,01", comma
    // included, to the series.
    const NumberButton numbers[9] = {
        {fraGetal1, "1", 24, 81},        {fraGetal1, "10", 80, 81},
        {fraGetal1, "100", 136, 81},     {fraGetal3, "0,1", 24, 97},
        {fraGetal3, "0,01", 80, 97},     {fraGetal3, "0,001", 136, 97},
        {fraGetal2, "1000", 24, 113},    {fraGetal2, "10000", 80, 113},
        {fraGetal2, "100000", 136, 113},
    };
    for (int i = 0; i < 9; ++i) {
        cmdGetal[i] = button(numbers[i].frame, QStringLiteral("cmdGetal(%1)").arg(i),
                             QString::fromLatin1(numbers[i].caption), 8, numbers[i].y,
                             numbers[i].width, 42, arial(21.75), QColor(0x80, 0xFF, 0xFF));
    }
    for (QGroupBox* panel : {fraBewerking, fraGetal1, fraGetal2, fraGetal3}) panel->hide();

    const QFont action = arial(18, true);
    // The four action buttons share one spot and overlap, for example "Juist ?" runs from 408 to
    // 457 and "Starten" begins at 440. ShowSeries therefore offers at most one at a time, chosen
    // by the state of the series.
    cmdStarten = button(this, QStringLiteral("cmdStarten"), QStringLiteral("Starten"), 112, 440,
                        113, 49, action, QColor(0xFF, 0xFF, 0x00));
    cmdControle = button(this, QStringLiteral("cmdControle"), QStringLiteral("Juist ?"), 112, 408,
                         113, 49, action, QColor(0xFF, 0xFF, 0x00));
    cmdVolgende = button(this, QStringLiteral("cmdVolgende"), QStringLiteral("Volgende"), 104, 408,
                         129, 49, action, QColor(0x00, 0xFF, 0x00));
    cmdOpnieuw = button(this, QStringLiteral("cmdOpnieuw"), QStringLiteral("Nog eens"), 104, 440,
                        129, 49, action, QColor(0x00, 0xFF, 0x00));
    for (QPushButton* b : {cmdControle, cmdVolgende, cmdOpnieuw}) b->hide();
}

void frmKwaffels::buildSettingsPanel() {
    const QFont caption = arial(14.25);
    // The three settings frames are stacked with one pixel of overlap to look like a single panel:
    // 256 + 121 = 377 against a next top of 376, and 376 + 57 = 433 against 432.
    fraInstellen3 =
        frame(this, QStringLiteral("fraInstellen3"), QStringLiteral("hoe wil je de oefeningen ? "),
              64, 256, 249, 121, caption, SettingsBlue, Panel);
    fraInstellen2 =
        frame(this, QStringLiteral("fraInstellen2"), QStringLiteral("hoeveel oefeningen ? "), 64,
              376, 249, 57, caption, SettingsBlue, Panel);
    fraInstellen = frame(this, QStringLiteral("fraInstellen"), QStringLiteral("geluiden ?"), 64,
                         432, 249, 57, caption, SettingsBlue, Panel);

    const QFont choice = arial(15.75, true);
    // From top to bottom these are levels 1, 2 and 3; cmdControle_Click reads opt7 as 3, opt6 as 2
    // and otherwise takes 1.
    opt5 = option(fraInstellen3, QStringLiteral("opt5"), QStringLiteral("gemakkelijk"), 8, 24, 161,
                  26, choice, DarkRed);
    opt6 = option(fraInstellen3, QStringLiteral("opt6"), QStringLiteral("iets moeilijker"), 8, 56,
                  177, 25, choice, DarkRed);
    opt7 = option(fraInstellen3, QStringLiteral("opt7"), QStringLiteral("extra moeilijk"), 8, 88,
                  185, 25, choice, DarkRed);
    opt5->setChecked(true);
    opt1 = option(fraInstellen2, QStringLiteral("opt1"), QStringLiteral("10"), 8, 24, 49, 26,
                  choice, DarkRed);
    opt2 = option(fraInstellen2, QStringLiteral("opt2"), QStringLiteral("20"), 64, 24, 49, 26,
                  choice, DarkRed);
    opt3 = option(fraInstellen2, QStringLiteral("opt3"), QStringLiteral("30"), 128, 24, 49, 26,
                  choice, DarkRed);
    opt4 = option(fraInstellen2, QStringLiteral("opt4"), QStringLiteral("50"), 192, 24, 49, 26,
                  choice, DarkRed);
    opt1->setChecked(true);

    chkGeluid = new QCheckBox(QStringLiteral("aan / uit"), fraInstellen);
    // Centred on the design box (8, 32, 105 x 17), tall enough for its bold text.
    place(chkGeluid, QStringLiteral("chkGeluid"), 8, 28, 105, 25);
    styleChoice(chkGeluid, choice, DarkRed, Panel);
    // Effects are on from the start; PlayEffect asks this box before every sound.
    chkGeluid->setChecked(true);
    // The closing button sits in the lowest frame, and Escape looks at that frame alone to see
    // whether the settings are open. The three frames must therefore be shown and hidden together.
    cmdInstellen = button(fraInstellen, QStringLiteral("cmdInstellen"), QStringLiteral("Sluiten"),
                          168, 16, 73, 33, arial(15.75), QColor(0x00, 0xFF, 0x00));

    for (QGroupBox* panel : {fraInstellen3, fraInstellen2, fraInstellen}) {
        panel->hide();
        panel->setEnabled(false);  // a closed panel takes no input, whichever way it comes
    }
}

void frmKwaffels::buildTunePanel() {
    fraMuziek = frame(this, QStringLiteral("fraMuziek"), QStringLiteral(" Kies de muziek :"), 16,
                      256, 153, 233, arial(12, true), Navy, Panel);
    // The index is the place in optMuziek, the tag the text that optMuziek_Click passes on for
    // that tune, and the two are unrelated: index 3 carries tag "7".
    struct Tune {
        int index;
        const char* caption;
        const char* tag;
        int y;
    };
    // Rows stand in screen order, so index 6 comes before 5, as in orderFocus. Each place in
    // optMuziek must be filled, because imgMuziek2_Click asks every button whether it is checked.
    const Tune tunes[] = {
        {0, "even dansen ?", "5", 24},   {1, "Iers deuntje 1", "1", 48},
        {2, "kleine symfonie", "2", 72}, {3, "Iers deuntje 2", "7", 96},
        {4, "piano-muziek", "4", 120},   {6, "regendansje", "6", 144},
        {5, "Iers deuntje 3", "3", 168},
    };
    // The substitute font runs a little wider than the original, so every option gets the
    // frame's full inner width instead of its design width.
    const QFont font = uiFont(QStringLiteral("MS Sans Serif"), 12);
    for (const Tune& tune : tunes) {
        auto* choice = option(fraMuziek, QStringLiteral("optMuziek(%1)").arg(tune.index),
                              QString::fromUtf8(tune.caption), 8, tune.y, 141, 23, font, Qt::black);
        // A dynamic property, read back by the same name in optMuziek_Click. A name that differs
        // there would give an empty text instead of an error.
        choice->setProperty("Tag", QString::fromLatin1(tune.tag));
        optMuziek[tune.index] = choice;
    }
    cmdMuziekKeuze = button(fraMuziek, QStringLiteral("cmdMuziekKeuze"), QStringLiteral("O.K."), 48,
                            200, 57, 25, font);
    fraMuziek->hide();
    fraMuziek->setEnabled(false);
}
