/*
 * Lays a child widget out above an on-screen keyboard. Resizes, input-method signals and a new
 * inset source all lead to one placement routine, which asks for the inset afresh instead of
 * keeping a copy. Both size hints add that inset, so a parent layout reserves the keyboard's room
 * too.
 */
#include "common/view/sheet_body.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollArea>

namespace kelvora {

namespace {

int platformKeyboardInset()
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    if (!input || !input->isVisible()) {
        return 0;
    }
    // Rounded up, so that a keyboard 290.2 high counts as 291 and covers no row of the content.
    return std::max(0, static_cast<int>(std::ceil(input->keyboardRectangle().height())));
}

} // namespace

SheetBody::SheetBody(QWidget* child, bool noScroll, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_inset(platformKeyboardInset)
{
    setObjectName(QStringLiteral("sheetBody"));
    if (noScroll) {
        child->setParent(this);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("sheetBodyScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(child);
    }
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &SheetBody::place);
        connect(input, &QInputMethod::visibleChanged, this, &SheetBody::place);
    }
}

void SheetBody::setKeyboardInset(KeyboardInset inset)
{
    // An empty function brings the platform source back, so `m_inset` stays callable.
    m_inset = inset ? std::move(inset) : KeyboardInset(platformKeyboardInset);
    updateGeometry();
    place();
}

int SheetBody::keyboardInset() const
{
    return std::max(0, m_inset());
}

QWidget* SheetBody::content() const
{
    return m_scroll ? static_cast<QWidget*>(m_scroll) : m_child.data();
}

int SheetBody::wantedHeight(int width) const
{
    if (!m_child) {
        return 0;
    }
    // A negative height for the width counts as no answer, and the size hint decides.
    const int forWidth = m_child->hasHeightForWidth() ? m_child->heightForWidth(width) : -1;
    return forWidth >= 0 ? forWidth : m_child->sizeHint().height();
}

int SheetBody::contentHeight(int height) const
{
    const int room = std::clamp(height - keyboardInset(), 0, height);
    // Height 800 with inset 290 leaves room 510 and limit 479 (479.4 floored): a child wanting 600
    // gets 479, one wanting 200 keeps 200.
    const int limit = static_cast<int>(std::floor(kHeightShare * room));
    return std::min(wantedHeight(width()), limit);
}

QSize SheetBody::sizeHint() const
{
    const QSize child = m_child ? m_child->sizeHint() : QSize();
    return {child.width(), child.height() + keyboardInset()};
}

QSize SheetBody::minimumSizeHint() const
{
    // The content may shrink to nothing and scroll; only the keyboard's room is needed.
    return {0, keyboardInset()};
}

void SheetBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SheetBody::place()
{
    QWidget* shown = content();
    // Without a scroll frame this is null once the child is destroyed, since `m_child` is a
    // QPointer.
    if (!shown) {
        return;
    }
    const int inset = keyboardInset();
    const int room = std::clamp(height() - inset, 0, height());
    const int contentTall = contentHeight(height());
    // Spare room stays above the content: 510 - 479 puts its top at 31.
    shown->setGeometry(0, room - contentTall, width(), contentTall);
}

} // namespace kelvora
