#pragma once

#include <functional>
#include <optional>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include "common/moment.h"
#include "dialogs/place_search.h"
#include "panchang/daily_panchang_runner.h"

// The three inputs in the panchang screen's header (the date with its previous and next day, the
// place, the UTC offset) and the state they drive: what each edit changes and when the panchang is
// asked for again. The screen draws this state and forwards its fields' edits here.

namespace kelvora {

struct AppSettings;
class TranslationService;

class PanchangInputs : public QObject, public PanchangScreenPort {
    Q_OBJECT
public:
    // `settings` gives the date order and the copy each request carries (none: day first and the
    // defaults); `search` is the places database's city search.
    PanchangInputs(const AppSettings* settings, PlaceSearch search, TranslationService& translations,
        DailyPanchangRunner& runner, QObject* parent = nullptr);

    QString dateText;
    QString placeText;
    QString utcText;
    std::optional<Place> selectedPlace;
    bool utcEditedManually = false; // the user typed the offset after the last place choice
    bool busy = false;
    std::optional<QString> errorText;
    std::optional<QString> placeLabel; // the city name of `day`
    std::optional<DailyPanchang> day;

    // The screen's check of its date fields (completing them in place); without one the date text
    // must read in the user's order.
    std::function<bool()> validateFields;
    // Whether the screen is still shown; results for a screen that is gone are dropped.
    std::function<bool()> shown;

    bool monthFirst() const;

    // Place field: suggestions for the typed text (none for 2 characters or fewer), a choice, and
    // an edit of the text (which clears the choice once it no longer names the chosen city).
    QFuture<QList<Place>> placeSuggestions(const QString& text) const;
    void choosePlace(const Place& place);
    void placeTextEdited(const QString& text);
    // Offset field: any edit keeps the typed offset until the next place choice.
    void utcTextEdited(const QString& text);

    // Writes the chosen city's offset for the typed day into the offset text; silent when the day
    // does not read or the zone is unknown.
    void updateUtcOffsetFromPlace();
    // Asks for the panchang of the inputs; only the latest request's outcome is applied.
    void recalculatePanchang();

    // PanchangScreenPort
    QObject* screenObject() override { return this; }
    bool isReadyForDisplay() const override { return true; }
    bool isShown() const override { return !shown || shown(); }
    std::optional<PanchangRequest> panchangRequest() const override;
    void markWithoutPlace() override;
    void setLoading(bool loading) override;
    void applyPanchang(const DailyPanchang& panchang) override;
    void applyPanchangFailure(const std::exception_ptr& failure) override;

Q_SIGNALS:
    // After every change of the state the screen draws.
    void changed();

private:
    const AppSettings* m_settings;
    PlaceSearch m_search;
    TranslationService& m_translations;
    DailyPanchangRunner& m_runner;
};

// The typed date at 12:00 on the clock, read in the user's order; none when it does not read.
std::optional<LocalDateTime> panchangDay(const PanchangInputs& inputs);

// The previous (-1) or next (+1) day, once the fields validate and while the year stays in
// 1..9999; then the panchang is asked for again.
void stepPanchangDay(PanchangInputs& inputs, int delta);

} // namespace kelvora
