/*
 * Shows the current theme and the light or dark mode, and lets the user change both. Pressing the
 * button builds a menu of theme boxes from the catalog; a click on one goes through `chooseTheme`
 * to the scheduler, as the switch does through `setDarkMode`. The control keeps no copy of the
 * appearance: `rebuild` reads it again from the catalog and scheduler whenever they, the
 * translations or the palette change. Failures of type `KelvoraError` end as a tooltip under the
 * button.
 */
#include "settings_ui/view/theme_menu_control.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include "common/errors.h"
#include "common/view/material_icon.h"
#include "drawing/theme_palettes.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// A box in the entry's theme colours: swatch, name and, for the current theme, a check mark.
class ThemeEntryBox : public QWidget {
public:
    ThemeEntryBox(ThemeMenuEntry entry, std::function<void(const QString&)> choose, QWidget* parent)
        : QWidget(parent)
        , m_entry(std::move(entry))
        , m_choose(std::move(choose))
    {
        // Reads `m_entry`, as the parameter `entry` has been moved from by now.
        setObjectName(QStringLiteral("themeEntry-") + m_entry.id);
        setMinimumSize(220, 40);
        setCursor(Qt::PointingHandCursor);
        setToolTip(m_entry.name);
    }
    const ThemeMenuEntry& entry() const { return m_entry; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half units centre a line of width 1 on whole pixels, keeping straight edges crisp.
        // At the minimum size of 220 by 40 the box spans 4.5 to 215.5 across and 2.5 to 37.5 down.
        const QRectF box = QRectF(rect()).adjusted(4.5, 2.5, -4.5, -2.5);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, m_entry.colors.background);
        painter.setPen(QPen(m_entry.colors.border, m_entry.current ? 2 : 1));
        painter.drawPath(path);
        const QRectF swatch(box.left() + 10, box.center().y() - 8, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_entry.colors.active);
        painter.drawEllipse(swatch);
        painter.setPen(m_entry.colors.text);
        // The 60 covers the gaps and the room for the check mark. In a box 211 wide the label
        // starts at 40.5 and is 211 - 16 - 60 = 135 wide, ending at 175.5, clear of the mark that
        // starts at 187.
        const QRectF label(swatch.right() + 10, box.top(), box.width() - swatch.width() - 60, box.height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, m_entry.name);
        if (m_entry.current) {
            const QIcon check = materialIcon(QStringLiteral("check"), m_entry.colors.active, 18);
            check.paint(&painter, QRect(int(box.right()) - 28, int(box.center().y()) - 9, 18, 18));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release inside the box, so a user who pressed by mistake can drag off it and
        // choose nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_choose(m_entry.id);
        }
    }

private:
    ThemeMenuEntry m_entry;
    std::function<void(const QString&)> m_choose;
};

// `fromRgba` keeps the colour's alpha, which the plain `QColor` constructor from a `QRgb` would
// drop.
QColor themeColor(const ColorTheme& theme, const char* name)
{
    return QColor::fromRgba(requireThemeColor(theme, QLatin1String(name)));
}

} // namespace

ThemeMenuEntryColors themeMenuEntryColors(const ColorTheme& theme, bool current)
{
    ThemeMenuEntryColors colors;
    colors.background = themeColor(theme, "menuBackground");
    colors.border = themeColor(theme, current ? "menuActive" : "menuBorder");
    colors.active = themeColor(theme, "menuActive");
    colors.text = themeColor(theme, "menuText");
    return colors;
}

// Light variants are stored under the id of their dark theme. A theme without one is shown dark
// even in light mode. The result is a reference, not a copy, so don't keep it past a change of the
// themes.
const ColorTheme& shownVariant(const ThemeCatalog& catalog, const ColorTheme& dark)
{
    if (catalog.brightness() == AppearanceMode::light) {
        if (const auto variant = catalog.lightThemes().constFind(dark.id);
            variant != catalog.lightThemes().constEnd()) {
            return *variant;
        }
    }
    return dark;
}

// Follows the order of `kThemeFamilies` and leaves out families the catalog has no dark theme for.
// In light mode an entry takes its name and colours from the light variant but still carries the
// dark theme's id, which is what `setFamily` receives.
std::vector<ThemeMenuEntry> themeMenuEntries(const ThemeCatalog& catalog)
{
    const QString current = currentBaseThemeId(catalog);
    std::vector<ThemeMenuEntry> entries;
    for (const char* family : kThemeFamilies) {
        const auto it = catalog.darkThemes().constFind(QLatin1String(family));
        if (it == catalog.darkThemes().constEnd()) {
            continue;
        }
        // Named as it looks: a light variant is not called "… Dark".
        const ColorTheme& shown = shownVariant(catalog, *it);
        const bool isCurrent = it->id == current;
        entries.push_back({it->id, translate(shown.name), themeMenuEntryColors(shown, isCurrent), isCurrent});
    }
    return entries;
}

ThemeMenuControl::ThemeMenuControl(AppearanceScheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("themeMenuControl"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("themeButton"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setArrowType(Qt::NoArrow);
    m_button->setAutoRaise(true);
    // No menu is attached to the button, so this handler opens one itself, built anew on each
    // press to match the current themes, names and mode. Errors are caught here because an
    // exception must not escape a slot into Qt's event handling.
    connect(m_button, &QToolButton::pressed, this, [this] {
        try {
            QMenu* menu = buildMenu();
            menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
        } catch (const KelvoraError& error) {
            QToolTip::showText(m_button->mapToGlobal(QPoint(0, m_button->height())), error.message(), m_button);
        }
    });
    row->addWidget(m_button);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("brightnessIcon"));
    row->addWidget(m_icon);
    m_dark = new QCheckBox(this);
    m_dark->setObjectName(QStringLiteral("darkModeSwitch"));
    connect(m_dark, &QCheckBox::toggled, this, [this](bool on) {
        // Passes on only a real change of mode; a toggle to the mode already in force asks nothing
        // of the scheduler.
        if (on != (m_scheduler.themes().brightness() == AppearanceMode::dark)) {
            runShowingFailure([this, on] { m_scheduler.setDarkMode(on); });
        }
    });
    row->addWidget(m_dark);
    connect(&m_scheduler.themes(), &ThemeCatalog::changed, this, &ThemeMenuControl::rebuild);
    connect(&m_scheduler, &AppearanceScheduler::changed, this, &ThemeMenuControl::rebuild);
    connect(&translationService(), &TranslationService::changed, this, &ThemeMenuControl::rebuild);
    // Comes last, since `rebuild` uses the button, the icon and the switch.
    rebuild();
}

void ThemeMenuControl::rebuild()
{
    const ThemeCatalog& catalog = m_scheduler.themes();
    const QString current = currentBaseThemeId(catalog);
    const auto it = catalog.darkThemes().constFind(current);
    // Falls back to the general theme label when the current id isn't among the dark themes.
    m_button->setText(
        translate(it != catalog.darkThemes().constEnd() ? shownVariant(catalog, *it).name : QStringLiteral("uiTheme"))
        + QStringLiteral(" ▾"));
    m_button->setToolTip(translate(QStringLiteral("uiSelectTheme")));
    const QColor ink = palette().color(QPalette::ButtonText);
    m_button->setIcon(materialIcon(QStringLiteral("palette"), ink, 20));
    const bool dark = catalog.brightness() == AppearanceMode::dark;
    m_icon->setPixmap(
        materialIcon(dark ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"), ink, 20).pixmap(20, 20));
    // Without the blocker, `setChecked` would emit `toggled` and run the user's handler for a mere
    // refresh. It lasts until the end of the function.
    const QSignalBlocker block(m_dark);
    m_dark->setChecked(dark);
    // While the schedule sets the mode, the switch only displays it, and its tooltip says why it
    // is disabled.
    const bool scheduled = m_scheduler.preferences().appearanceAuto;
    m_dark->setEnabled(!scheduled);
    m_dark->setToolTip(translate(
        scheduled ? QStringLiteral("uiScheduledAppearanceEnabled") : QStringLiteral("uiSwitchLightDarkMode")));
}

void ThemeMenuControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icons are drawn in the palette's colours, which a theme change replaces.
    if (event->type() == QEvent::PaletteChange) {
        rebuild();
    }
}

QMenu* ThemeMenuControl::buildMenu()
{
    // The entries first: a theme without its menu colours fails before anything is shown.
    const std::vector<ThemeMenuEntry> entries = themeMenuEntries(m_scheduler.themes());
    // The previous menu stays until the next one is built. Deleting it in `chooseTheme` would
    // destroy the box whose mouse release is still being handled. Its actions and boxes go with
    // it.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("themeMenu"));
    QWidget* initial = nullptr;
    for (const ThemeMenuEntry& entry : entries) {
        auto* action = new QWidgetAction(m_menu);
        auto* box = new ThemeEntryBox(
            entry, [this](const QString& id) { chooseTheme(id); }, m_menu);
        action->setDefaultWidget(box);
        action->setData(entry.id);
        m_menu->addAction(action);
        // The current theme's action is made active, and its box asks for focus below, so the menu
        // opens on it. When no entry is current, `initial` stays null and nothing is preselected.
        if (entry.current) {
            m_menu->setActiveAction(action);
            initial = box;
        }
    }
    if (initial) {
        initial->setFocus();
    }
    return m_menu;
}

// `id` refers to the string inside the clicked box, so the menu may be closed here but not deleted
// before `setFamily` has returned.
void ThemeMenuControl::chooseTheme(const QString& id)
{
    if (m_menu) {
        m_menu->close();
    }
    runShowingFailure([this, &id] { m_scheduler.setFamily(id); });
}

// After a failure the controls can disagree with the catalog: if switching to dark fails, the box
// is already ticked while the mode is still light. `rebuild` reads the mode again and clears the
// tick without emitting a signal.
void ThemeMenuControl::runShowingFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const KelvoraError& error) {
        QToolTip::showText(m_button->mapToGlobal(QPoint(0, m_button->height())), error.message(), m_button);
        rebuild(); // the switch shows the mode that stayed
    }
}

// `place` owns the control either way. Without a layout the control is just a child of it, and its
// position is up to the caller.
ThemeMenuControl* placeThemeMenuControl(QWidget* place, AppearanceScheduler& scheduler)
{
    auto* control = new ThemeMenuControl(scheduler, place);
    if (place->layout()) {
        place->layout()->addWidget(control);
    }
    return control;
}

} // namespace kelvora
