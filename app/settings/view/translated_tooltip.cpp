/*
 * Ties a widget's tooltip and accessible name to one translation key.
 */
#include "settings/view/translated_tooltip.h"

#include <QWidget>

#include "settings/translation_service.h"

namespace kelvora {

void setTranslatedToolTip(QWidget& widget, const QString& key)
{
    const auto apply = [&widget, key] {
        const QString text = translate(key);
        widget.setToolTip(text);
        widget.setAccessibleName(text);
    };
    apply();
    // With the widget as context the connection ends when it is destroyed, so the captured
    // reference is not used afterwards.
    QObject::connect(&translationService(), &TranslationService::changed, &widget, apply);
}

} // namespace kelvora
