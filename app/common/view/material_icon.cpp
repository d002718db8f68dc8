/*
 * Draws icons from the SVG assets in one colour and keeps those of buttons in step with their
 * palette. A button carries its icon name and size as dynamic properties, and one shared event
 * filter reads them back to redraw the icon when the palette changes.
 */
#include "common/view/material_icon.h"

#include <QAbstractButton>
#include <QEvent>

#include "common/view/tinted_icon.h"

namespace kelvora {

QIcon materialIcon(const QString& name, const QColor& colour, int size)
{
    return tintedSvgIcon(QStringLiteral(":/assets/icons/material/%1.svg").arg(name), size, colour);
}

namespace {

constexpr char kNameProperty[] = "paletteMaterialIcon";
constexpr char kSizeProperty[] = "paletteMaterialIconSize";

void tint(QAbstractButton& button)
{
    button.setIcon(materialIcon(button.property(kNameProperty).toString(), button.palette().color(QPalette::ButtonText),
        button.property(kSizeProperty).toInt()));
}

// One for the whole program, watching each button that asked for it.
class PaletteIconFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                tint(*button);
            }
        }
        // False passes the event on, so the button still handles its own palette change.
        return false;
    }
};

} // namespace

void setPaletteMaterialIcon(QAbstractButton& button, const QString& name, int size)
{
    static PaletteIconFilter filter;
    // The name property also marks a button that has the filter, so this test must come before the
    // property is set.
    if (!button.property(kNameProperty).isValid()) {
        button.installEventFilter(&filter);
    }
    button.setProperty(kNameProperty, name);
    button.setProperty(kSizeProperty, size);
    tint(button);
}

} // namespace kelvora
