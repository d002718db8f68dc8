/*
 * Keeps a label's text in step with the translation service: construction, a new key and each
 * `changed` signal all run the same refresh, which looks the text up afresh from the stored key
 * and arguments.
 */
#include "settings/view/translated_label.h"

#include "settings/translation_service.h"

namespace kelvora {

TranslatedLabel::TranslatedLabel(QString key, QWidget* parent)
    : TranslatedLabel(std::move(key), {}, translationService(), parent)
{
}

TranslatedLabel::TranslatedLabel(QString key, QVariantList args, TranslationService& service, QWidget* parent)
    : QLabel(parent)
    , m_service(service)
    , m_key(std::move(key))
    , m_args(std::move(args))
{
    setTextFormat(Qt::PlainText);
    connect(&m_service, &TranslationService::changed, this, &TranslatedLabel::refresh);
    refresh();
}

void TranslatedLabel::setKey(const QString& key, const QVariantList& args)
{
    m_key = key;
    m_args = args;
    refresh();
}

void TranslatedLabel::refresh()
{
    // Without arguments a placeholder in the text is shown as it stands.
    setText(m_args.isEmpty() ? m_service.translate(m_key) : m_service.translateWithArgs(m_key, m_args));
}

} // namespace kelvora
