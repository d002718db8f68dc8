/*
 * Builds a question-mark button that opens the help screen through the screen registry, and a
 * title row that carries one. The button listens to the registry and hides while nothing is
 * registered under the help key. The tooltip translator is shared by all buttons and read only in
 * the constructor, so it has to be installed before the buttons that need it are made.
 */
#include "common/view/help_button.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/help_topics.h"
#include "common/view/screen_registry.h"
#include "common/view/tinted_icon.h"

namespace kelvora {

namespace {

KeyTranslator& tooltipTranslator()
{
    static KeyTranslator translate;
    return translate;
}

} // namespace

void setHelpTooltipTranslator(KeyTranslator translate)
{
    tooltipTranslator() = std::move(translate);
}

HelpButton::HelpButton(QString topic, QWidget* parent)
    : QToolButton(parent)
    , m_topic(std::move(topic))
{
    setObjectName(QStringLiteral("helpButton"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kIconSize, kIconSize));
    setIcon(tintedSvgIcon(
        QStringLiteral(":/assets/icons/material/help_outline.svg"), kIconSize, palette().color(QPalette::ButtonText)));
    setToolTip(tooltipTranslator() ? helpButtonTooltip(m_topic, tooltipTranslator()) : helpButtonTooltip(m_topic));
    // The opener is looked up at the click, so one replaced since construction is used.
    connect(this, &QToolButton::clicked, this,
        [this] { screenRegistry().open(QString::fromLatin1(kHelpScreenKey), window(), m_topic); });
    connect(&screenRegistry(), &ScreenRegistry::changed, this, &HelpButton::follow);
    // The signal reports later changes only; the present state is taken here.
    follow();
}

void HelpButton::follow()
{
    const bool registered = screenRegistry().contains(QString::fromLatin1(kHelpScreenKey));
    // A button without a parent would show as a window of its own.
    if (parentWidget() || !registered) {
        setVisible(registered);
    }
}

TitledHelpRow::TitledHelpRow(const QString& title, QString topic, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_help(new HelpButton(std::move(topic), this))
{
    setObjectName(QStringLiteral("titledHelpRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Markup in a title is shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    row->addWidget(m_title, 1);
    row->addWidget(m_help);
}

} // namespace kelvora
