#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "settings/settings_enums.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_apply.h"
#include "settings_ui/settings_maps.h"
#include "settings_ui/view/settings_page_widget.h"

namespace kelvora {

class SettingsPageRegistry;

// The labels of an enumeration's members in declaration order: the translations of their names.
template <typename E> QStringList memberLabels()
{
    QStringList labels;
    for (const auto name : EnumMembers<E>::names) {
        labels << translate(QString::fromLatin1(name));
    }
    return labels;
}

// The dasa year lengths in the order the calculation page offers them.
const QStringList& yearLengthLabels();

class CalculationSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    CalculationSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

class StrengthSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    StrengthSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

class JamakolSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    JamakolSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

// The ayanamsa members sorted by their stored names, with or without custom.
QList<AyanamsaType> sortedAyanamsaTypes(bool withCustom);

class AyanamsaSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    AyanamsaSettingsPage(SettingsForm& form, SettingsServices services, QWidget* parent);

protected:
    void buildRows() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addNumberField(const QString& key, SettingsField field);
    // Takes the field's text into the working copy on Enter, or shows the field's message.
    void submit(SettingsField field);

    SettingsServices m_services;
};

class DateTimeSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    DateTimeSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

class PrintingSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    PrintingSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

class CuspalLinksSettingsPage : public SettingsPageWidget {
    Q_OBJECT
public:
    CuspalLinksSettingsPage(SettingsForm& form, QWidget* parent);

protected:
    void buildRows() override;
};

// Registers the pages above under their category keys; notices go through `services`.
void addSettingsPages(SettingsPageRegistry& pages, const SettingsServices& services);

} // namespace kelvora
