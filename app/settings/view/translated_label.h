#pragma once

#include <QLabel>
#include <QVariantList>

namespace kelvora {

class TranslationService;

// A label showing the translation of a key, always as plain text: a catalog text is never taken
// for markup. Follows the service when the language or the texts change.
class TranslatedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TranslatedLabel(QString key, QWidget* parent = nullptr);
    TranslatedLabel(QString key, QVariantList args, TranslationService& service, QWidget* parent = nullptr);

    void setKey(const QString& key, const QVariantList& args = {});
    const QString& key() const { return m_key; }

private:
    void refresh();

    TranslationService& m_service;
    QString m_key;
    QVariantList m_args;
};

} // namespace kelvora
