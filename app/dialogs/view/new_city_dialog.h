#pragma once

#include <optional>

#include <QDialog>

#include "dialogs/place_search.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {

class CitySearchField;
class TranslationService;
class TzDatabaseManager;

// A city the places database lacks, entered next to its nearest known city, whose state and time
// zone it takes. Opens on the default place (its name and coordinates), with the name empty and
// focused.
class NewCityDialog : public QDialog {
    Q_OBJECT
public:
    NewCityDialog(const std::optional<Place>& initialPlace, PlaceSearch search, CityInsert insert,
        TranslationService& translations, QWidget* parent = nullptr);

    CitySearchField* nearestCityField() const { return m_nearest; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* longitudeField() const { return m_longitude; }
    QLineEdit* latitudeField() const { return m_latitude; }
    QPushButton* saveButton() const { return m_save; }
    const std::optional<Place>& nearestCity() const { return m_place; }
    // The reason the last save failed, shown in the dialog; empty when none.
    QString errorText() const;

    // Inserts the city and closes the dialog once the database took it; a coordinate that does not
    // read, a missing nearest city or a failed insert keeps the dialog open with the message.
    void save();

private:
    void takeNearestCity(const Place& place);
    void showError(const QString& message);

    std::optional<Place> m_place;
    CityInsert m_insert;
    TranslationService& m_translations;
    CitySearchField* m_nearest = nullptr;
    QLabel* m_nearestLine = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_longitude = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
    bool m_saving = false;
};

// Opens the dialog over `parent` on the places database, modal; it closes without a result.
void showNewCityDialog(QWidget* parent, TzDatabaseManager& places, const std::optional<Place>& initialPlace);

} // namespace kelvora
