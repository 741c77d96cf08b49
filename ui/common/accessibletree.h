#pragma once

class QWidget;

// What assistive technology sees of the screens. Qt lists every child widget, hidden ones
// included; here windows, frames and plain containers list only the children on show, so a
// closed panel, a button that is not offered or a data holder is not in the tree at all.
namespace AccessibleTree {

// Once per run, before the first screen is read; later calls do nothing.
void install();

// Keeps a shown widget out of the tree, because another one reads its text as part of its own.
void leaveOut(QWidget* widget);

}  // namespace AccessibleTree
