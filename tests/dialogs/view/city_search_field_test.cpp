/*
 * Types city names into the search field with simulated keys while the tests decide when each
 * search is answered, so typing and answering can be put in any order. Every queried text leaves a
 * promise in SlowSearch, answer() completes it and runs the event loop, and shownNames() reads the
 * suggestion list back as plain strings. A text has to be asked before it can be answered.
 */
#include <map>

#include <QAbstractItemView>
#include <QApplication>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/view/city_search_field.h"

namespace kelvora {
namespace {

Place cityOf(const QString& name, const QString& state, const QString& country)
{
    Place place;
    place.city.name = name;
    place.state.name = state;
    place.country.name = country;
    return place;
}

// A search that answers only when the test says so, each text with the cities beginning with it.
class SlowSearch {
public:
    PlaceSearch function()
    {
        // The lambda holds `this`, so the search must outlive the field. The tests declare the
        // search first, which destroys it last.
        return [this](const QString& text) {
            // The promise has to stay in the map after this call, since answer() completes it
            // later. A text asked twice finds the same entry again.
            auto& promise = m_pending[text];
            promise.start();
            return promise.future();
        };
    }

    void answer(const QString& text)
    {
        const QList<Place> all {cityOf(QStringLiteral("Chengdu"), QStringLiteral("Sichuan"), QStringLiteral("China")),
            cityOf(QStringLiteral("Chennai"), QStringLiteral("Tamil Nadu"), QStringLiteral("India")),
            cityOf(QStringLiteral("Cherbourg"), QStringLiteral("Normandy"), QStringLiteral("France"))};
        QList<Place> found;
        for (const Place& place : all) {
            // Matching is case-sensitive: "Che" keeps all three cities, "Chen" the first two,
            // "Cher" just Cherbourg.
            if (place.city.name.startsWith(text)) {
                found << place;
            }
        }
        // at() throws for a text that was never asked, so a query the field failed to send cannot
        // pass unnoticed.
        auto& promise = m_pending.at(text);
        promise.addResult(found);
        promise.finish();
        QApplication::processEvents();
    }

    QStringList asked() const
    {
        QStringList texts;
        // The map yields its keys sorted, not in the order asked; "Che" comes before "Chen"
        // because a prefix sorts first.
        for (const auto& entry : m_pending) {
            texts << entry.first;
        }
        return texts;
    }

private:
    std::map<QString, QPromise<QList<Place>>> m_pending;
};

QStringList shownNames(const CitySearchField& field)
{
    QStringList names;
    const QAbstractItemModel* model = field.suggestionList()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // A row reads as first line, bar, second line. Without text under the second role the bar
        // ends the string.
        names << model->index(row, 0).data().toString() + u'|' + model->index(row, 0).data(Qt::UserRole + 1).toString();
    }
    return names;
}

TEST(CitySearchField, NothingBeforeTheThirdLetterThenTheCitiesBeginningWithIt)
{
    SlowSearch search;
    CitySearchField field(search.function());
    field.show();
    QTest::keyClicks(&field, QStringLiteral("Ch"));
    EXPECT_TRUE(search.asked().isEmpty());
    EXPECT_TRUE(shownNames(field).isEmpty());
    EXPECT_FALSE(field.suggestionList()->isVisible());

    QTest::keyClicks(&field, QStringLiteral("e"));
    search.answer(QStringLiteral("Che"));
    EXPECT_EQ(shownNames(field),
        (QStringList {QStringLiteral("Chengdu|Sichuan, China"), QStringLiteral("Chennai|Tamil Nadu, India"),
            QStringLiteral("Cherbourg|Normandy, France")}));
    EXPECT_TRUE(field.suggestionList()->isVisible());

    QTest::keyClick(&field, Qt::Key_Backspace); // back to two letters: the list goes
    EXPECT_FALSE(field.suggestionList()->isVisible());
}

TEST(CitySearchField, AnAnswerForAnOlderTextIsDropped)
{
    SlowSearch search;
    CitySearchField field(search.function());
    field.show();
    QTest::keyClicks(&field, QStringLiteral("Chen"));
    // Each letter from the third on sends its own query, so two are now pending.
    EXPECT_EQ(search.asked(), (QStringList {QStringLiteral("Che"), QStringLiteral("Chen")}));
    search.answer(QStringLiteral("Chen"));
    // Three cities begin with "Che", so a field that accepted this answer would show Cherbourg as
    // a third row.
    search.answer(QStringLiteral("Che")); // late
    EXPECT_EQ(shownNames(field),
        (QStringList {QStringLiteral("Chengdu|Sichuan, China"), QStringLiteral("Chennai|Tamil Nadu, India")}));
    EXPECT_EQ(field.suggestions().size(), 2);
}

TEST(CitySearchField, ChoosingASuggestionShowsTheCityAndTellsTheOwner)
{
    SlowSearch search;
    CitySearchField field(search.function());
    field.show();
    std::vector<QString> chosen;
    QObject::connect(
        &field, &CitySearchField::placeChosen, [&](const Place& place) { chosen.push_back(place.city.name); });
    QTest::keyClicks(&field, QStringLiteral("Cher"));
    search.answer(QStringLiteral("Cher"));
    QAbstractItemView* list = field.suggestionList();
    ASSERT_TRUE(list->isVisible());
    // Return goes to the list, not the field, and acts on the current row, so one has to be set
    // first.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("Cherbourg"));
    // Comparing the whole vector also catches a signal sent twice.
    EXPECT_EQ(chosen, std::vector<QString> {QStringLiteral("Cherbourg")});
    EXPECT_FALSE(list->isVisible());
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(CitySearchField, OneLineSuggestionsJoinCityStateAndCountry)
{
    SlowSearch search;
    CitySearchField field(search.function());
    field.setOneLineSuggestions(true);
    field.show();
    QTest::keyClicks(&field, QStringLiteral("Chenn"));
    search.answer(QStringLiteral("Chenn"));
    EXPECT_EQ(shownNames(field), QStringList {QStringLiteral("Chennai, Tamil Nadu, India|")});
}

} // namespace
} // namespace kelvora
