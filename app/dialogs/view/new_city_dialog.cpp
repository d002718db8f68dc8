/*
 * Builds the form for a new city and stores the city through an insert function handed in by the
 * caller. Choosing a nearest city fills the coordinates and remembers the place; save() then joins
 * the typed name and coordinates with that place's state and time zone. The insert answers later,
 * and its outcome either closes the dialog or shows a message in it. One flag, set just before the
 * insert and cleared by its outcome, keeps saves from overlapping.
 */
#include "dialogs/view/new_city_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/chart_positions.h"
#include "charts/chart_record.h"
#include "charts/tz_database_manager.h"
#include "common/errors.h"
#include "dialogs/view/city_search_field.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QString labelText(const TranslationService& translations, const char* key)
{
    return translations.translate(QString::fromLatin1(key)) + u':';
}

// Checks at run time whether the exception is a KelvoraError and then uses its message() as it is;
// other exceptions give the text of what(), read as UTF-8.
QString messageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const KelvoraError*>(&error)) {
        return own->message();
    }
    return QString::fromStdString(error.what());
}

} // namespace

NewCityDialog::NewCityDialog(const std::optional<Place>& initialPlace, PlaceSearch search, CityInsert insert,
    TranslationService& translations, QWidget* parent)
    : QDialog(parent)
    , m_insert(std::move(insert))
    , m_translations(translations)
{
    setWindowTitle(translations.translate(QStringLiteral("newCity")));
    resize(600, 340);
    auto* layout = new QVBoxLayout(this);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(translations.translate(QStringLiteral("newCity")), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the inherited size, so 10 points become 12.5 and a larger base font keeps the
    // same proportion.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("close"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(labelText(translations, "nearestCity"), this), 0, 0);
    m_nearest = new CitySearchField(std::move(search), this);
    form->addWidget(m_nearest, 0, 1, 1, 3);
    m_nearestLine = new QLabel(this);
    m_nearestLine->setObjectName(QStringLiteral("nearestCityLine"));
    m_nearestLine->setForegroundRole(QPalette::PlaceholderText);
    form->addWidget(m_nearestLine, 1, 1, 1, 3);
    form->addWidget(new QLabel(labelText(translations, "name"), this), 2, 0);
    m_name = new QLineEdit(this);
    form->addWidget(m_name, 2, 1, 1, 3);
    form->addWidget(new QLabel(labelText(translations, "longitude"), this), 3, 0);
    m_longitude = new QLineEdit(this);
    form->addWidget(m_longitude, 3, 1);
    form->addWidget(new QLabel(labelText(translations, "latitude"), this), 3, 2);
    m_latitude = new QLineEdit(this);
    form->addWidget(m_latitude, 3, 3);
    layout->addLayout(form);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    // Error texts appear literally; angle brackets in them are not read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    m_error->setPalette(errorPalette);
    m_error->hide();
    layout->addWidget(m_error);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = new QPushButton(translations.translate(QStringLiteral("save")), this);
    auto* cancel = new QPushButton(translations.translate(QStringLiteral("cancel")), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a line edit
    // could press one of them while the form is still being filled in.
    m_save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &NewCityDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_nearest, &CitySearchField::placeChosen, this, &NewCityDialog::takeNearestCity);
    // The starting place takes the same path as a picked one, so m_place, the coordinates and the
    // second line agree from the start. Without a place, save() refuses until a city is chosen.
    if (initialPlace) {
        takeNearestCity(*initialPlace);
    }
    // The name takes the focus when the dialog first shows, and only then.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

QString NewCityDialog::errorText() const
{
    // Hiding the label leaves its old text in place, hence the check. isHidden() reports an
    // explicit hide, so the answer does not depend on the dialog being on screen, as it would with
    // isVisible().
    return m_error->isHidden() ? QString() : m_error->text();
}

// Replaces both coordinates, including values typed by hand, but leaves the new city's name alone.
void NewCityDialog::takeNearestCity(const Place& place)
{
    m_place = place;
    if (m_nearest->text() != place.city.name) {
        m_nearest->setText(place.city.name);
    }
    m_longitude->setText(shortestDecimalText(place.city.longitude));
    m_latitude->setText(shortestDecimalText(place.city.latitude));
    m_nearestLine->setText(placeSecondLineText(place));
}

void NewCityDialog::showError(const QString& message)
{
    m_error->setText(message);
    m_error->show();
}

void NewCityDialog::save()
{
    // A second click while an insert is pending ends here, so the city is not inserted twice.
    if (m_saving) {
        return;
    }
    City city;
    // The place check and the reading of the coordinates come before m_saving is set, so a refusal
    // returns with the dialog ready for another try.
    try {
        if (!m_place) {
            throw ArgumentError(m_translations.translate(QStringLiteral("selectPlace")));
        }
        city.name = m_name->text(); // as typed: a name may keep its blanks
        // State and time zone follow the nearest city even when the coordinates were edited
        // afterwards.
        city.stateId = m_place->city.stateId;
        city.timeZoneId = m_place->city.timeZoneId;
        city.latitude = coordinateOf(m_latitude->text());
        city.longitude = coordinateOf(m_longitude->text());
    } catch (const std::exception& error) {
        showError(messageOf(error));
        return;
    }
    m_saving = true;
    m_error->hide();
    // With the dialog as context, the handlers run in its thread and are dropped if it is
    // destroyed first, so they do not touch a dead object.
    m_insert(city)
        .then(this,
            [this](qint64) {
                m_saving = false;
                accept();
            })
        .onFailed(this,
            [this](const std::exception& error) {
                m_saving = false;
                showError(messageOf(error));
            })
        .onFailed(this, [this] {
            // Reached when the thrown object is not a std::exception. The flag has to be cleared
            // here too, or later saves would return at once.
            m_saving = false;
            showError(QStringLiteral("Unknown error"));
        });
}

void showNewCityDialog(QWidget* parent, TzDatabaseManager& places, const std::optional<Place>& initialPlace)
{
    // Both lambdas hold the database by reference; exec() blocks until the dialog ends, so the
    // reference stays valid while the dialog is open.
    NewCityDialog dialog(
        initialPlace, [&places](const QString& text) { return places.searchPlaces(text); },
        [&places](const City& city) { return places.insertCity(city); }, translationService(), parent);
    dialog.exec();
}

} // namespace kelvora
