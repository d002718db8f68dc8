#pragma once

#include <functional>

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include "settings_ui/settings_apply.h"
#include "settings_ui/settings_form.h"
#include "settings_ui/view/settings_page_registry.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvora {

class ScreenRegistry;

// The modal settings dialog: a rail of the categories, the page of the chosen one, Close and
// Save. Pages edit the form's private copies; Save stores the working record and, once the dialog
// has closed, applies it to the running program.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 800;

    SettingsDialog(SettingsServices services, const QString& initialCategory = QStringLiteral("calculation"),
        const SettingsPageRegistry& pages = settingsPageRegistry(), QWidget* parent = nullptr);

    SettingsForm& form() { return *m_form; }
    // The page widget shown, or the text of a key without a page.
    QWidget* page() const { return m_page; }

    // The Save action; the apply step runs from the event loop after the dialog has gone.
    void saveSettings();

private:
    void buildTitleRow(QVBoxLayout* column);
    QWidget* buildRail();
    QWidget* buildChips();
    void showPage();
    void refresh();

    SettingsServices m_services;
    const SettingsPageRegistry& m_pages;
    SettingsForm* m_form = nullptr;
    QHash<QString, QToolButton*> m_rail;
    QHash<QString, QPushButton*> m_chips;
    QWidget* m_chipRow = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    QPointer<QWidget> m_page;
    std::function<bool()> m_validatePage;
    QString m_shownKey;
    QToolButton* m_closeIcon = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_save = nullptr;
};

// Opens the settings dialog at a section: a category ("calculation", the first, by default) or a
// page of "appSettings" such as "syncTitle". Over a parent it lies above the parent's window, which
// takes no input meanwhile, and a click outside the dialog closes it as Close does; without one it
// is modal. Deleted when closed; returns it.
SettingsDialog* openSettingsAt(
    QWidget* parent, const SettingsServices& services, const QString& section = QStringLiteral("calculation"));

// Registers the dialog under "settings"; the opener's argument is the section (empty: the default).
void installSettingsDialog(ScreenRegistry& registry, const SettingsServices& services);

} // namespace kelvora
