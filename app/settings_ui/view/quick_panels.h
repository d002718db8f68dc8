#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "analysis/chart_analysis.h"
#include "charts/chart_record.h"
#include "common/observable.h"
#include "dialogs/place_search.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace kelvora {

class CitySearchField;
class Preferences;
class ScreenRegistry;
class TranslationService;

// What the quick settings panels change and store.
struct QuickPanelServices {
    Preferences* preferences = nullptr; // required: the live settings are stored under "settings"
    TranslationService* translations = nullptr; // none: the program's
    Observable<std::shared_ptr<ChartRecord>>* activeChart = nullptr; // none: no chart
    PlaceSearch search; // the default location's city search
    CityInsert insertCity; // the new-city dialog's insert
    PlaceLookup placeById; // the default city's entry; none: `applicationPlaceLookup()`
    ScreenRegistry* registry = nullptr; // where the language editor registers; none: the program's
};

// The key the language editor registers its dialog under; the language panel offers it then.
inline constexpr char kLanguageEditorKey[] = "languageEditor";
// The rotate-on choices in their order: sun … ketu, then the houses ii … xii.
const QStringList& rotateOnChoices();

// The common head of a panel (help button, bold title, divider) and the dismiss action, which the
// panel calls once its change has been applied.
class QuickPanel : public QWidget {
    Q_OBJECT
public:
    QuickPanel(const QString& name, const QString& title, const QString& helpTopic, std::function<void()> dismiss,
        QWidget* parent);
    // The radio choice of `key` (objectName "choice_" + key), none when it has none.
    QAbstractButton* choice(const QString& key) const;

protected:
    void dismiss();
    QWidget* body() const { return m_body; }
    // A radio button per key, labelled `label(key)`, `current` checked; `choose` gets the key.
    QButtonGroup* addChoices(QWidget* host, const QStringList& keys,
        const std::function<QString(const QString&)>& label, const QString& current,
        std::function<void(const QString&)> choose);

private:
    std::function<void()> m_dismiss;
    QWidget* m_body;
};

class LanguagePanel : public QuickPanel {
    Q_OBJECT
public:
    LanguagePanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    QString selectedCode() const { return m_selected; }
    // Makes the language current, stores it with the settings and refreshes the views.
    void chooseLanguage(const QString& code);

private:
    QuickPanelServices m_services;
    QString m_selected;
};

class RotateOnPanel : public QuickPanel {
    Q_OBJECT
public:
    RotateOnPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    // Sets the active chart's rotate-on value and re-announces the chart.
    void chooseRotateOn(const QString& key);

private:
    QuickPanelServices m_services;
};

class ChartingTypePanel : public QuickPanel {
    Q_OBJECT
public:
    ChartingTypePanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    void chooseChartStyle(const QString& name);

private:
    QuickPanelServices m_services;
};

class DefaultLocationPanel : public QuickPanel {
    Q_OBJECT
public:
    DefaultLocationPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent = nullptr);
    CitySearchField* cityField() const { return m_city; }
    QLabel* placeLine() const { return m_placeLine; }
    QCheckBox* geocentricBox() const { return m_geocentric; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* newCityButton() const { return m_newCity; }
    const std::optional<Place>& selectedCity() const { return m_selected; }
    void selectCity(const Place& place);
    // Without a selected city nothing happens and the panel stays open.
    void saveDefaultLocation();

private:
    void openNewCityDialog();

    QuickPanelServices m_services;
    std::optional<Place> m_selected;
    CitySearchField* m_city = nullptr;
    QLabel* m_placeLine = nullptr;
    QCheckBox* m_geocentric = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_newCity = nullptr;
};

// Registers the panels under "varshphalYear", "changeLanguage", "rotateOn", "chartingType",
// "defaultLocation" and "timebar"; each fills the chart toolbar's popup or sheet it is opened in.
void installQuickPanels(ScreenRegistry& registry, const QuickPanelServices& services);

} // namespace kelvora
