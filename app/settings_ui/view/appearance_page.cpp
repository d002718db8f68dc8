/*
 * Builds the appearance page from the dialog's appearance copy and writes each choice back through
 * the form's setters. The rows are made from the copy's current values, so which rows appear and
 * which are enabled depends on whether the automatic schedule is on. Times go through an
 * exchangeable picker function, which by default is a small modal dialog.
 */
#include "settings_ui/view/appearance_page.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "settings/translation_service.h"
#include "settings_ui/settings_form.h"
#include "settings_ui/view/theme_menu_control.h"

namespace kelvora {

// Blocks in exec() until the dialog closes; closing the window counts as Cancel. The layout and
// editor belong to the dialog on the stack, so the time is read before it goes out of scope.
std::optional<QTime> pickTimeOfDay(QTime initial, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("appearanceTimePicker"));
    auto* column = new QVBoxLayout(&dialog);
    auto* edit = new QTimeEdit(initial, &dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return edit->time();
}

void pickAppearanceTime(SettingsForm& form, bool isLightStart, QWidget* parent, const AppearanceTimePicker& picker)
{
    // The dark start is stored as the end of the light range, hence `lightEndTime` for the other
    // button.
    const auto picked = picker(isLightStart ? form.lightStartTime() : form.lightEndTime(), parent);
    if (!picked) {
        return;
    }
    if (isLightStart) {
        form.pickLightStart(picked);
    } else {
        form.pickLightEnd(picked);
    }
}

AppearancePage::AppearancePage(
    SettingsForm& form, SettingsServices services, QWidget* parent, AppearanceTimePicker picker)
    : SettingsPageWidget(form, QStringLiteral("appearanceSettingsPage"), parent)
    , m_services(std::move(services))
    , m_picker(std::move(picker))
{
    // Called here and not left to the base constructor: there the virtual `buildRows` would not
    // reach this class, and the services it reads would not be set yet.
    rebuild();
}

// `key` serves both as the label's translation key and as the button's object name.
QPushButton* AppearancePage::addTimeRow(const QString& key, QTime time, bool isLightStart)
{
    auto* row = new QWidget(content());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(translate(key), row), 1);
    auto* button = new QPushButton(time.toString(QStringLiteral("HH:mm")), row);
    button->setObjectName(key);
    // The times matter to the schedule alone, so the buttons are disabled while it is off.
    button->setEnabled(form().appearanceCopy().appearanceAuto);
    connect(button, &QPushButton::clicked, this, [this, isLightStart] {
        commit([this, isLightStart] { pickAppearanceTime(form(), isLightStart, this, m_picker); });
    });
    line->addWidget(button);
    addEntry(row);
    return button;
}

void AppearancePage::buildRows()
{
    ApplicationPreferences& copy = form().appearanceCopy();
    QStringList ids;
    QStringList names;
    // Without a scheduler the theme list stays empty and the current index below is -1.
    if (m_services.appearance) {
        const ThemeCatalog& catalog = m_services.appearance->themes();
        for (const char* family : kThemeFamilies) {
            const auto it = catalog.darkThemes().constFind(QLatin1String(family));
            // Families the catalogue has not loaded are skipped. `ids` and `names` grow together,
            // so an index in the list of names also finds the id.
            if (it != catalog.darkThemes().constEnd()) {
                ids << it->id;
                names << translate(shownVariant(catalog, *it).name);
            }
        }
    }
    // A family is stored as the id of its dark theme; one that is not listed gives index -1,
    // meaning no selection.
    addChoice(QStringLiteral("uiTheme"), names, static_cast<int>(ids.indexOf(copy.family)), [this, ids](int index) {
        if (index >= 0 && index < ids.size()) {
            form().setThemeFamily(ids.at(index));
        }
    });
    // The manual switch is offered only while the schedule does not decide between light and dark.
    if (!copy.appearanceAuto) {
        addSwitch(QStringLiteral("uiDarkMode"), QString(), copy.mode == AppearanceMode::dark,
            [this](bool on) { form().setDarkMode(on); });
    }
    addSwitch(QStringLiteral("uiAutomaticLightDarkMode"),
        translate(QStringLiteral("uiUseTheSelectedLocalTimeRangeForLightMode")), copy.appearanceAuto,
        [this](bool on) { form().setAppearanceAuto(on); });
    m_lightStart = addTimeRow(QStringLiteral("uiLightModeStarts"), form().lightStartTime(), true);
    m_darkStart = addTimeRow(QStringLiteral("uiDarkModeStarts"), form().lightEndTime(), false);
    // In the order the choice lists them; the stored order of the policy differs.
    const RestoreTabsChoice policies[] = {RestoreTabsChoice::ask, RestoreTabsChoice::always, RestoreTabsChoice::never};
    const QStringList labels = {translate(QStringLiteral("uiAskFirst")), translate(QStringLiteral("uiAlways")),
        translate(QStringLiteral("uiNever"))};
    // The position in `policies` is the index shown: `never` gives 2.
    const int current = static_cast<int>(
        std::find(std::begin(policies), std::end(policies), copy.restoreTabs) - std::begin(policies));
    // The array is captured by copy, because the handler runs long after this method has returned.
    addChoice(QStringLiteral("uiRestoreTabsOnLaunch"), labels, current, [this, policies](int index) {
        if (index >= 0 && index < 3) {
            form().setRestoreTabs(policies[index]);
        }
    });
    addSwitch(QStringLiteral("uiInstallUpdatesAutomatically"),
        translate(QStringLiteral("uiOffAskBeforeDownloadingAndInstalling")), copy.autoUpdates,
        [this](bool on) { form().setAutoUpdates(on); });
}

} // namespace kelvora
