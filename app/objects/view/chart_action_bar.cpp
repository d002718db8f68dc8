#include "objects/view/chart_action_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "common/view/screen_registry.h"
#include "objects/view/theme_colors.h"
#include "settings/translation_service.h"
#include "settings/view/translated_tooltip.h"

namespace kelvora {

namespace {

QIcon materialSvg(const char* name)
{
    return QIcon(QStringLiteral(":/assets/icons/material/%1.svg").arg(QLatin1String(name)));
}

} // namespace

QIcon tintedIcon(const QIcon& icon, const QColor& colour, int size)
{
    QPixmap pixmap = icon.pixmap(size, size);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    painter.end();
    return QIcon(pixmap);
}

QToolButton* actionBarButton(QWidget* parent, bool enabled, const QIcon& icon, std::function<void()> action,
    const QString& labelKey, const QColor& iconColour)
{
    auto* button = new QToolButton(parent);
    button->setMinimumSize(48, 48);
    button->setIconSize(QSize(24, 24));
    if (!labelKey.isEmpty()) {
        setTranslatedToolTip(*button, labelKey);
    }
    button->setAutoRaise(true);
    QColor colour = iconColour;
    if (!colour.isValid()) {
        colour = themeForeground(parent);
        colour.setAlphaF(0.87f);
    }
    button->setIcon(tintedIcon(icon, colour, 24));
    button->setEnabled(enabled && action);
    if (enabled && action) {
        QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
    }
    return button;
}

ChartActionBar::ChartActionBar(ChartActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    const auto then = [this](const std::function<void()>& step) {
        return [this, step] {
            if (step) {
                step();
            }
            if (m_actions.afterAction) {
                m_actions.afterAction();
            }
        };
    };
    const auto add = [&](const char* name, QToolButton* button) {
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
    };
    const bool unsaved = m_actions.hasUnsavedChanges;
    add("save",
        actionBarButton(this, unsaved, materialSvg("save"), then(m_actions.save), QStringLiteral("save"),
            unsaved ? themeAccent(this) : QColor()));
    add("modify",
        actionBarButton(
            this, true, materialSvg("edit"), m_actions.modify ? m_actions.modify : [] {}, QStringLiteral("uiModify")));
    add("printLayouts",
        actionBarButton(
            this, true, materialSvg("description"),
            [this] {
                if (m_actions.printLayouts) {
                    m_actions.printLayouts();
                } else {
                    screenRegistry().open(QStringLiteral("printLayouts"), window());
                }
            },
            QStringLiteral("printLayouts")));
    add("print",
        actionBarButton(
            this, true, materialSvg("print"),
            [this] {
                if (m_actions.print) {
                    m_actions.print();
                }
            },
            QStringLiteral("print")));
    add("help",
        actionBarButton(
            this, true, materialSvg("help_outline"),
            [this] {
                if (m_actions.help) {
                    m_actions.help();
                }
            },
            QString()));
    QToolButton* close
        = actionBarButton(this, true, materialSvg("close"), then(m_actions.close), QStringLiteral("close"));
    close->setIconSize(QSize(22, 22));
    add("close", close);
}

QToolButton* ChartActionBar::button(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

} // namespace kelvora
