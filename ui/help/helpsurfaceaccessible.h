#pragma once

#include <QAccessibleWidget>

class HelpSurface;

// The help text as assistive technology reads it: a read-only text whose caret stands at the
// start of the line being read, so a screen reader speaks line by line or the whole text.
class HelpSurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpSurfaceAccessible(HelpSurface* surface);

    // Once per run, before the first help screen is read; later calls do nothing.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    HelpSurface* surface() const;
};
