#include "objects/view/object_views.h"

#include "objects/image_object.h"
#include "objects/text_objects.h"

namespace kelvora {

void registerDesignObjectKinds(ObjectKindRegistry& registry)
{
    for (const DesignObjectKindInfo& kind : designObjectKinds()) {
        const QString type = QLatin1String(kind.typeName);
        ObjectViewBuilder builder;
        if (type == QLatin1String("TextWidget")) {
            builder = buildTextObjectView;
        } else if (type == QLatin1String("ImageWidget")) {
            builder = buildImageObjectView;
        } else if (isStringKind(type)) {
            builder = buildStringObjectView;
        }
        registry.registerObjectKind(type, QLatin1String(kind.labelKey), std::move(builder));
    }
}

} // namespace kelvora
