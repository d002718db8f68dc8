/*
 * Fills the page registry with factories for the settings pages. Registering creates no widget: a
 * page is built when its factory is called with a form and a parent, so each call yields a new
 * page bound to that form.
 */
#include "settings_ui/view/settings_pages.h"

#include "settings_ui/view/appearance_page.h"
#include "settings_ui/view/settings_page_registry.h"
#include "settings_ui/view/typography_page.h"

namespace kelvora {

namespace {

// Suits pages whose constructor takes just the form and the parent; the empty second member means
// the page has no check before Save.
template <typename Page> SettingsPageFactory pageFactory()
{
    return [](SettingsForm& form, QWidget* parent) { return SettingsPage {new Page(form, parent), {}}; };
}

} // namespace

void addSettingsPages(SettingsPageRegistry& pages, const SettingsServices& services)
{
    pages.add(QStringLiteral("calculation"), pageFactory<CalculationSettingsPage>());
    pages.add(QStringLiteral("vedic"), pageFactory<StrengthSettingsPage>());
    pages.add(QStringLiteral("jamakol"), pageFactory<JamakolSettingsPage>());
    // `services` is captured by copy, as the factory stays in the registry after this function
    // returns.
    pages.add(QStringLiteral("ayanamsa"), [services](SettingsForm& form, QWidget* parent) {
        return SettingsPage {new AyanamsaSettingsPage(form, services, parent), {}};
    });
    pages.add(QStringLiteral("cuspalLinks"), pageFactory<CuspalLinksSettingsPage>());
    pages.add(QStringLiteral("printing"), pageFactory<PrintingSettingsPage>());
    pages.add(QStringLiteral("dateTime"), pageFactory<DateTimeSettingsPage>());
    // The validator holds a plain pointer to the page, so it must not be called once that page has
    // been deleted.
    pages.add(QStringLiteral("typography"), [](SettingsForm& form, QWidget* parent) {
        auto* page = new TypographyPage(form, parent);
        return SettingsPage {page, [page] { return page->validate(); }};
    });
    pages.add(QStringLiteral("appearance"), [services](SettingsForm& form, QWidget* parent) {
        return SettingsPage {new AppearancePage(form, services, parent), {}};
    });
}

} // namespace kelvora
