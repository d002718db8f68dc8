#pragma once

#include <QLineEdit>
#include <QList>

#include "dialogs/place_search.h"

class QAbstractItemView;
class QCompleter;
class QStandardItemModel;

namespace kelvora {

// A type-ahead field over the places database: from the third typed character it lists the
// matching cities below itself, each as its name with "state, country" on a second line. The
// search runs off the user-interface thread; an answer that comes back for an older text is
// dropped.
class CitySearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit CitySearchField(PlaceSearch search, QWidget* parent = nullptr);
    ~CitySearchField() override;

    // The suggestions being offered and their list.
    const QList<Place>& suggestions() const { return m_suggestions; }
    QAbstractItemView* suggestionList() const;
    // Suggestions on one line, "city, state, country" (the panchang's place field), instead of two.
    void setOneLineSuggestions(bool oneLine) { m_oneLine = oneLine; }
    // Takes a suggestion as the user's choice: the field shows the city name.
    void choose(const Place& place);

Q_SIGNALS:
    void placeChosen(const Place& place);

private:
    void search(const QString& text);
    void offer(const QList<Place>& places);

    PlaceSearch m_search;
    QList<Place> m_suggestions;
    QCompleter* m_completer = nullptr;
    QStandardItemModel* m_model = nullptr;
    bool m_oneLine = false;
    int m_request = 0; // the number of the latest search; older answers are dropped
};

} // namespace kelvora
