/*
 * Builds the small settings panels of the toolbar and registers how each is opened. A panel reads
 * the live settings or the active chart when it is constructed, offers the choices, and on a pick
 * stores the change, refreshes what depends on it and dismisses itself, in that order. Settings go
 * through persistSettings, and a failed store ends the pick there, with the panel still open. The
 * rotate-on value is the exception: it is written into the active chart's record and announced,
 * with no store involved. What dismissing does is decided by the opener, which passes it in as a
 * function.
 */
#include "settings_ui/view/quick_panels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "common/failure_text.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "common/view/tool_panel_host.h"
#include "common/view_refresh.h"
#include "dialogs/view/city_search_field.h"
#include "dialogs/view/new_city_dialog.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "settings/settings_store.h"
#include "settings/translation_service.h"
#include "settings_ui/default_location.h"
#include "settings_ui/settings_apply.h"
#include "settings_ui/view/astronomy_tools_panel.h"
#include "settings_ui/view/settings_page_widget.h"
#include "settings_ui/view/varshaphala_year_panel.h"

namespace kelvora {

namespace {

TranslationService& translationsOf(const QuickPanelServices& services)
{
    return services.translations ? *services.translations : translationService();
}

// The quick panels store the live record with their change and make the change live only once
// the store took it; a failed write is shown over the panel's window.
bool persistSettings(
    const QuickPanelServices& services, const QWidget* from, const std::function<void(AppSettings&)>& change)
{
    // The change is made on a copy, so a store that throws leaves the live record exactly as it
    // was.
    AppSettings next = globalSettings();
    change(next);
    try {
        // The preferences pointer is dereferenced without a test, so whoever fills the services
        // must set it.
        storeSettings(*services.preferences, next);
    } catch (...) {
        // With no notice area found for the widget, the failure is reported through the return
        // value alone.
        if (NoticeArea* notices = NoticeArea::of(from)) {
            notices->showNotice(
                translateWithArgs(QStringLiteral("uiCouldNotSaveSettings0"), {failureText(std::current_exception())}));
        }
        return false;
    }
    // Comes after the store on purpose: swapping the two would leave the program running on
    // settings that were not written.
    globalSettings() = std::move(next);
    return true;
}

QFont panelFont(const QWidget* widget, int weight = 400)
{
    QFont font = widget->font();
    font.setPixelSize(int(baseTextSize()));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

const QStringList& rotateOnChoices()
{
    // The order here is the order on the panel, and each key serves three times: as the
    // translation key of its label, as the tail of the radio's object name and as the value
    // written to the chart.
    static const QStringList keys = {QStringLiteral("sun"), QStringLiteral("moon"), QStringLiteral("mars"),
        QStringLiteral("mercury"), QStringLiteral("jupiter"), QStringLiteral("venus"), QStringLiteral("saturn"),
        QStringLiteral("rahu"), QStringLiteral("ketu"), QStringLiteral("ii"), QStringLiteral("iii"),
        QStringLiteral("iv"), QStringLiteral("v"), QStringLiteral("vi"), QStringLiteral("vii"), QStringLiteral("viii"),
        QStringLiteral("ix"), QStringLiteral("x"), QStringLiteral("xi"), QStringLiteral("xii")};
    return keys;
}

QuickPanel::QuickPanel(
    const QString& name, const QString& title, const QString& helpTopic, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_dismiss(std::move(dismiss))
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 8);
    column->addWidget(new HelpButton(helpTopic, this), 0, Qt::AlignRight);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("quickPanelTitle"));
    heading->setFont(panelFont(this, 700));
    column->addWidget(heading);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    // The body takes all the spare height below the divider. It starts without a layout; each
    // panel has to set one before it adds anything.
    m_body = new QWidget(this);
    column->addWidget(m_body, 1);
}

QAbstractButton* QuickPanel::choice(const QString& key) const
{
    // Works by object name, so it finds just the buttons that addChoices named. The search covers
    // all descendants, which is why a key should occur once per panel.
    return findChild<QAbstractButton*>(QStringLiteral("choice_") + key);
}

void QuickPanel::dismiss()
{
    // An empty function is allowed and makes this a no-op; a panel opened as a window of its own
    // is built that way and stays open after a choice.
    if (m_dismiss) {
        m_dismiss();
    }
}

QButtonGroup* QuickPanel::addChoices(QWidget* host, const QStringList& keys,
    const std::function<QString(const QString&)>& label, const QString& current,
    std::function<void(const QString&)> choose)
{
    auto* group = new QButtonGroup(host);
    // The host must already carry a QGridLayout. With another layout, or none, the cast gives null
    // and the first addWidget below would go through it.
    auto* grid = qobject_cast<QGridLayout*>(host->layout());
    // Long lists run in columns of at most eleven rows.
    constexpr int kRows = 11;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i);
        auto* radio = new QRadioButton(label(key), host);
        radio->setObjectName(QStringLiteral("choice_") + key);
        radio->setFont(panelFont(this));
        // When the current value is not among the keys, no radio starts out checked.
        radio->setChecked(key == current);
        group->addButton(radio);
        // Fills downwards, then to the right. Of the 20 rotate-on keys, "iii" has index 10 and
        // lands in row 10 of column 0, "iv" with index 11 starts column 1 at row 0, and "xii" with
        // index 19 ends in row 8 of column 1.
        grid->addWidget(radio, i % kRows, i / kRows);
        // Bound to clicked and not to toggled, so the setChecked above triggers nothing and the
        // button losing its mark stays silent. A click on the choice already checked still runs
        // the action. Key and function are captured by value because both locals are gone by then.
        connect(radio, &QRadioButton::clicked, this, [choose, key] { choose(key); });
    }
    return group;
}

LanguagePanel::LanguagePanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent)
    : QuickPanel(QStringLiteral("languagePanel"), translate(QStringLiteral("language")), QStringLiteral("settings"),
        std::move(dismiss), parent)
    , m_services(std::move(services))
{
    TranslationService& translations = translationsOf(m_services);
    // The current record is asked for only when languages are loaded; otherwise the code from the
    // live settings stands in.
    m_selected = translations.languages().empty() ? globalSettings().language : translations.currentRecord().code;
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    ScreenRegistry& registry = m_services.registry ? *m_services.registry : screenRegistry();
    // Tested once, at construction: an editor registered later shows up when the panel is next
    // built. The click handler keeps a reference to the registry, which therefore has to outlive
    // the panel.
    if (registry.contains(QString::fromLatin1(kLanguageEditorKey))) {
        auto* edit = new QPushButton(materialIcon(QStringLiteral("edit"), palette().color(QPalette::ButtonText), 18),
            translate(QStringLiteral("uiEditLanguage")), body());
        edit->setObjectName(QStringLiteral("editLanguage"));
        edit->setFlat(true);
        QPointer<QWidget> self(this);
        connect(edit, &QPushButton::clicked, this, [&registry, self] {
            registry.open(QString::fromLatin1(kLanguageEditorKey), self ? self->window() : nullptr);
        });
        column->addWidget(edit, 0, Qt::AlignRight);
    }
    auto* choices = new QWidget(body());
    new QGridLayout(choices);
    QStringList codes;
    QHash<QString, QString> names;
    // The codes keep the service's order for the radios; the hash only supplies the names and
    // falls back to the code itself.
    for (const auto& language : translations.languages()) {
        codes << language->code;
        names.insert(language->code, language->name);
    }
    addChoices(
        choices, codes, [names](const QString& code) { return names.value(code, code); }, m_selected,
        [this](const QString& code) { chooseLanguage(code); });
    column->addWidget(choices);
}

void LanguagePanel::chooseLanguage(const QString& code)
{
    // Stored first. If that fails, the selected code, the program's language and the views all
    // stay as they were.
    if (!persistSettings(m_services, this, [&code](AppSettings& next) { next.language = code; })) {
        return;
    }
    m_selected = code;
    selectLanguage(translationsOf(m_services), code);
    // The base text size follows the stored language: 15 for Tamil, else 16; the page tables too,
    // which the refresh below builds again.
    applyLanguageTableTextSize(code);
    // Language and text size must both be in place before this, as the views build themselves
    // again from them. Dismissing comes last, and nothing of the panel is used after it.
    flipViewRefreshToggle();
    dismiss();
}

RotateOnPanel::RotateOnPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent)
    : QuickPanel(QStringLiteral("rotateOnPanel"), translate(QStringLiteral("rotateOn")),
        QStringLiteral("astronomy-tools"), std::move(dismiss), parent)
    , m_services(std::move(services))
{
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    // Without an active chart the current value is a null string, which matches no key, so the
    // panel opens with nothing checked.
    const QString current = chart ? chart->view.rotateOn : QString();
    new QGridLayout(body());
    addChoices(
        body(), rotateOnChoices(), [](const QString& key) { return translate(key); }, current,
        [this](const QString& key) { chooseRotateOn(key); });
}

void RotateOnPanel::chooseRotateOn(const QString& key)
{
    // Asked for again at the click, so the value goes to the chart that is active now, which need
    // not be the one the panel was built with. The local shared pointer keeps that record alive
    // through the call.
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    if (!chart) {
        return;
    }
    // Part of the open document (kept in the session), not of the settings.
    chart->view.rotateOn = key;
    // Only the record behind the pointer changed, not the pointer held by the observable, so the
    // change has to be announced explicitly.
    reannounceActiveChart(*m_services.activeChart);
    dismiss();
}

ChartingTypePanel::ChartingTypePanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent)
    : QuickPanel(QStringLiteral("chartingTypePanel"), translate(QStringLiteral("chartingType")),
        QStringLiteral("settings"), std::move(dismiss), parent)
    , m_services(std::move(services))
{
    new QGridLayout(body());
    // The enumerator's name doubles as the radio key, so the two keys below must be spelled like
    // the ChartStyle members. chooseChartStyle turns the name back into the enumerator.
    const QString current = enumMemberText(globalSettings().chartType);
    addChoices(
        body(), {QStringLiteral("northIndian"), QStringLiteral("southIndian")},
        [](const QString& key) { return translate(key); }, current,
        [this](const QString& name) { chooseChartStyle(name); });
}

void ChartingTypePanel::chooseChartStyle(const QString& name)
{
    // Kept in a named local because the string_view below only points into its bytes. A name that
    // matches no member falls back to southIndian instead of failing.
    const QByteArray latin = name.toLatin1();
    const ChartStyle style
        = enumFromMemberName<ChartStyle>(std::string_view(latin.constData(), std::size_t(latin.size())))
              .value_or(ChartStyle::southIndian);
    if (!persistSettings(m_services, this, [style](AppSettings& next) { next.chartType = style; })) {
        return;
    }
    flipViewRefreshToggle();
    dismiss();
}

DefaultLocationPanel::DefaultLocationPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent)
    : QuickPanel(QStringLiteral("defaultLocationPanel"), translate(QStringLiteral("defaultLocation")),
        QStringLiteral("settings"), std::move(dismiss), parent)
    , m_services(std::move(services))
{
    // The caller's lookup wins over the program's. If neither exists, m_selected stays empty: the
    // field starts blank, the place line is hidden and saving does nothing until a city is picked.
    const PlaceLookup lookup = m_services.placeById ? m_services.placeById : applicationPlaceLookup();
    if (lookup) {
        m_selected = lookup(globalSettings().cityId);
    }
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(translate(QStringLiteral("city")) + QStringLiteral(":"), body());
    label->setFont(panelFont(this));
    row->addWidget(label, 0, Qt::AlignTop);
    auto* fieldColumn = new QVBoxLayout;
    m_city = new CitySearchField(m_services.search, body());
    m_city->setObjectName(QStringLiteral("defaultCityField"));
    m_city->setMinimumWidth(260);
    m_city->setText(m_selected ? m_selected->city.name : QString());
    fieldColumn->addWidget(m_city);
    m_placeLine = new QLabel(body());
    m_placeLine->setObjectName(QStringLiteral("defaultCityPlace"));
    fieldColumn->addWidget(m_placeLine);
    row->addLayout(fieldColumn, 1);
    column->addLayout(row);
    m_geocentric = new QCheckBox(translate(QStringLiteral("geocentricLatitude")), body());
    m_geocentric->setObjectName(QStringLiteral("geocentricLatitude"));
    // Ticking the box stores nothing by itself; its state is read when the location is saved,
    // together with the city.
    m_geocentric->setChecked(globalSettings().geocentricLatitude);
    column->addWidget(m_geocentric);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = new QPushButton(translate(QStringLiteral("save")), body());
    m_save->setObjectName(QStringLiteral("saveDefaultLocation"));
    m_newCity = new QPushButton(translate(QStringLiteral("newCity")), body());
    m_newCity->setObjectName(QStringLiteral("newCity"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_newCity);
    column->addLayout(buttons);

    // Connected after the field got its starting text, so that nothing sent while filling it can
    // reach selectCity.
    connect(m_city, &CitySearchField::placeChosen, this, &DefaultLocationPanel::selectCity);
    connect(m_save, &QPushButton::clicked, this, &DefaultLocationPanel::saveDefaultLocation);
    connect(m_newCity, &QPushButton::clicked, this, &DefaultLocationPanel::openNewCityDialog);
    if (m_selected) {
        m_placeLine->setText(placeSecondLineText(*m_selected));
    }
    m_placeLine->setVisible(m_selected.has_value());
}

void DefaultLocationPanel::selectCity(const Place& place)
{
    m_selected = place;
    // A field that already shows the name is left alone. Names are all that is compared: for two
    // cities with the same name the field keeps its text, while m_selected and the place line
    // still move to the new one.
    if (m_city->text() != place.city.name) {
        m_city->choose(place);
    }
    m_placeLine->setText(placeSecondLineText(place));
    m_placeLine->setVisible(true);
}

void DefaultLocationPanel::saveDefaultLocation()
{
    if (!m_selected) {
        return;
    }
    const City& city = m_selected->city;
    // A city without a time zone gives an empty zone, and that same value goes to both the default
    // place and the chart's clock below.
    const QString zone = city.timeZoneId.value_or(QString());
    const bool geocentric = m_geocentric->isChecked();
    // City and latitude setting go into one store, so either both are kept or neither is.
    if (!persistSettings(m_services, this, [&city, geocentric](AppSettings& next) {
            next.cityId = int(city.id);
            next.geocentricLatitude = geocentric;
        })) {
        return;
    }
    // Runs only after the store succeeded, which keeps the running program's default place in step
    // with the saved city id.
    setApplicationDefaultPlace(DefaultPlace {city.id, city.latitude, city.longitude, zone});
    // The open chart's transit clock follows the new zone. As with rotate-on, the record is
    // changed in place and then has to be announced.
    if (m_services.activeChart) {
        if (const auto chart = m_services.activeChart->value()) {
            keepTransitClockInZone(chart->view, zone);
            reannounceActiveChart(*m_services.activeChart);
        }
    }
    dismiss();
}

void DefaultLocationPanel::openNewCityDialog()
{
    // The dialog hangs on the window and not on this panel, so it outlives a panel that is closed
    // meanwhile. show() returns at once, and the dialog deletes itself when closed.
    auto* dialog
        = new NewCityDialog(m_selected, m_services.search, m_services.insertCity, translationsOf(m_services), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
}

void installQuickPanels(ScreenRegistry& registry, const QuickPanelServices& services)
{
    // Opened in the toolbar's popup or sheet (the host as the parent); any other parent gets a
    // window of its own.
    const auto add = [&registry, services](const char* key, auto make) {
        // The services are captured by value, so the caller's struct may go away, but the objects
        // its pointers name must last as long as the registration.
        registry.add(QString::fromLatin1(key), [services, make](QWidget* parent) {
            if (ToolPanelHost* host = toolPanelHostOf(parent)) {
                // The panel may ask to be dismissed after its host is gone; the guarded pointer
                // turns that into nothing.
                QPointer<ToolPanelHost> target(host);
                host->setContent(make(services, [target] {
                    if (target) {
                        target->closePanel();
                    }
                }));
                return;
            }
            QWidget* panel = make(services, {});
            // The panel was created without a parent, so it is attached here as a top-level
            // window. setParent leaves a widget hidden, hence the show() afterwards.
            panel->setParent(parent, Qt::Window);
            panel->setAttribute(Qt::WA_DeleteOnClose);
            panel->show();
        });
    };
    add("varshphalYear", [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* {
        return new VarshaphalaYearPanel(s, d);
    });
    add("changeLanguage",
        [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* { return new LanguagePanel(s, d); });
    add("rotateOn",
        [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* { return new RotateOnPanel(s, d); });
    add("chartingType",
        [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* { return new ChartingTypePanel(s, d); });
    add("defaultLocation", [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* {
        return new DefaultLocationPanel(s, d);
    });
    add("timebar",
        [](const QuickPanelServices& s, std::function<void()> d) -> QWidget* { return new AstronomyToolsPanel(s, d); });
}

} // namespace kelvora
