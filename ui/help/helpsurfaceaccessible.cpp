/*
 * Lets assistive technology read the help box as text. HelpSurface's constructor installs the
 * factory, and Qt calls that when it needs an interface for a widget. The interface keeps no copy
 * of text or caret: it reads both from the surface, and a caret move is handed back to it.
 */
#include "ui/help/helpsurfaceaccessible.h"

#include "ui/help/helpsurface.h"

namespace {

// A null result leaves any other class to Qt's remaining factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("HelpSurface"))
        return new HelpSurfaceAccessible(static_cast<HelpSurface*>(object));
    return nullptr;
}

}  // namespace

HelpSurfaceAccessible::HelpSurfaceAccessible(HelpSurface* surface)
    : QAccessibleWidget(surface, QAccessible::EditableText) {}

void HelpSurfaceAccessible::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

HelpSurface* HelpSurfaceAccessible::surface() const { return static_cast<HelpSurface*>(widget()); }

void* HelpSurfaceAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class has two bases, so the cast is needed: a bare this would not point at the text
    // part.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role HelpSurfaceAccessible::role() const {
    // Without text it is a picture, as the buffers are.
    return surface()->readingText().isEmpty() ? QAccessible::Graphic : QAccessible::EditableText;
}

QAccessible::State HelpSurfaceAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (!surface()->readingText().isEmpty()) {
        // The role says editable; this flag tells the reader that the text cannot be changed.
        s.readOnly = true;
        s.multiLine = true;
    }
    return s;
}

void HelpSurfaceAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int HelpSurfaceAccessible::cursorPosition() const { return surface()->readingOffset(); }

void HelpSurfaceAccessible::setCursorPosition(int position) {
    // A screen reader reading on by itself moves the caret along.
    surface()->setReadingLine(surface()->lineAt(position));
}

QString HelpSurfaceAccessible::text(int startOffset, int endOffset) const {
    const QString& all = surface()->readingText();
    // A negative or too large end means the end of the text: for "abc\nde", text(4, -1) gives
    // "de".
    if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
    if (startOffset < 0 || startOffset >= endOffset) return QString();
    return all.mid(startOffset, endOffset - startOffset);
}

int HelpSurfaceAccessible::characterCount() const {
    return static_cast<int>(surface()->readingText().size());
}

QRect HelpSurfaceAccessible::characterRect(int) const {
    // The text has no place of its own on the screen: it rolls through the whole box.
    return rect();
}

int HelpSurfaceAccessible::offsetAtPoint(const QPoint&) const { return -1; }

QString HelpSurfaceAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return QString();
}
