/*
 * Stacks a caption above a text-only button that shows the current font family. The family is held
 * in a member as well as on the button, so setFamily updates both, while family() reads the member
 * alone.
 */
#include "dialogs/view/font_family_field.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora {

FontFamilyField::FontFamilyField(
    const QString& label, const QString& family, std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_button(new QToolButton(this))
    , m_family(family)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("fontFamilyField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_label);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button stretches across the column's width but keeps its own height.
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setText(family);
    column->addWidget(m_button);
}

void FontFamilyField::setFamily(const QString& family)
{
    m_family = family;
    m_button->setText(family);
}

QString FontFamilyField::family() const
{
    return m_family;
}

} // namespace kelvora
