#include "ui/common/designarea.h"

#include <QEvent>
#include <QWidget>

#include "core/screentext/uiscale.h"

QWidget* DesignArea::gather(QWidget* window, const QSize& design) {
    if (UiScale::factor() == 1.0) return window;
    auto* area = new QWidget(window);
    area->setObjectName(QStringLiteral("designArea"));
    area->resize(UiScale::size(design.width(), design.height()));
    // In creation order, so that what lay on top still does; each keeps its own visibility.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == area || child->isWindow()) continue;
        const bool hidden = child->isHidden();
        child->setParent(area);
        child->setVisible(!hidden);
    }
    area->lower();
    new DesignArea(window, area);
    return area;
}

QWidget* DesignArea::controlAt(QWidget* window, const QPoint& pos) {
    QWidget* hit = window->childAt(pos);
    if (hit && hit->objectName() == QLatin1String("designArea") && hit->parentWidget() == window)
        return nullptr;
    return hit;
}

DesignArea::DesignArea(QWidget* window, QWidget* area)
    : QObject(window), window_(window), area_(area) {
    window->installEventFilter(this);
    centre();
}

bool DesignArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) centre();
    return QObject::eventFilter(watched, event);
}

void DesignArea::centre() {
    // Never above or left of the window's corner: a window smaller than the design shows its
    // top-left part, as at factor 1.
    const QSize room = window_->size() - area_->size();
    area_->move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
}
