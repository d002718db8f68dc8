#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QRectF>
#include <QString>

#include "astro/chart_point.h"
#include "common/key_translator.h"
#include "design/design_enums.h"
#include "design/page_layout.h"
#include "drawing/layout_node.h"
#include "drawing/page_taps.h"
#include "objects/object_kinds.h"
#include "objects/sky/sky_astronomy.h"
#include "objects/vedic_object_settings.h"

// The miscellaneous design object ("MiscObjectsWidget"): the planetarium (the sky view) or the
// table of the bodies' geocentric coordinates and daily motions.

namespace kelvora {

class TextMeasurer;

// What the object reads of its stored properties; every one is optional.
struct MiscObjectState {
    MiscObject member = MiscObject::planetarium; // "objectType", clamped into 0 … 1
    bool showTitle = true;
    double borderWidth = 1.0;
    double titleBorderRadius = 8.0;
    bool zodiacView = false; // "planetariumView" is "zodiac"
    SkyView view; // "viewAzimuth", "viewAltitude", "fieldOfView" as stored
};
MiscObjectState miscObjectStateOf(const Json& properties);

// An angle as "ddd°mm′ss″" rounded to the arc second. Unsigned wraps 360° to 0; signed keeps the
// total and prefixes "+" or "-".
QString formatCoordinateDms(double degrees, bool isSigned = false);

// The eleven columns of the coordinates table: header key and width weight (summing to 13.65).
struct CoordinateColumn {
    const char* headerKey;
    double weight;
};
const std::array<CoordinateColumn, 11>& coordinateColumns();

// The cells of one body's row: short key (translated), longitude, longitude speed, latitude,
// latitude speed, distance, distance speed, right ascension, its speed, declination, its speed.
// "—" for a missing value; speeds below 0.000005 in size read "0.00000" without a sign.
std::array<QString, 11> coordinateRowTexts(const ChartPoint& body, const KeyTranslator& translate);

// The one font size of the table laid out W × H: the largest (at most 22) at which every cell with
// positive room fits on one line, less 5 %, never below 0.5. `rows` holds the header first.
double coordinateTableFontSize(const std::vector<std::array<QString, 11>>& rows, double width, double height,
    const TextStyle& style, TextMeasurer* measurer);

struct CoordinatesTableInputs {
    std::vector<ChartPoint> bodies;
    ObjectThemeColors colors;
    std::function<quint32(int bodyIndex)> bodyColor; // none: the foreground colour
    KeyTranslator translate;
    TextStyle baseStyle;
    TextMeasurer* measurer = nullptr; // none: the start size is kept
};
// The table for W × H: the header and one row per body, then the note band. Key "misc-coordinates".
LayoutNode buildCoordinatesTable(const CoordinatesTableInputs& inputs, double width, double height);

// ----------------------------------------------------------------------------------------------
// The sky view.

// The colour of a body index in a list of fourteen body colours; any other index takes the last.
inline quint32 bodyColourOf(const std::array<quint32, 14>& colours, int index)
{
    return colours[static_cast<std::size_t>(index >= 0 && index < 14 ? index : 13)];
}

// What the sky painter draws from.
struct SkyPainterInputs {
    std::vector<ChartPoint> bodies;
    std::vector<std::pair<int, double>> cusps; // house 0 … 11, longitude
    quint32 backgroundColour = 0xFFFFFFFF;
    quint32 foregroundColour = 0xFF000000;
    quint32 ringColour = 0xFF000000;
    std::array<quint32, 14> bodyColours {};
    bool zodiacView = false;
    std::optional<double> observerLatitude;
    std::optional<double> observerLongitude;
    SkyView view;
    std::optional<int> selectedBody;
    KeyTranslator translate;
    TextStyle baseStyle; // family of the labels
    // Written by every paint: each drawn body's hit rect by body index.
    std::shared_ptr<std::map<int, QRectF>> labelBoxes;
};
using SkyPainterFactory = std::function<std::shared_ptr<const PainterParticipant>(SkyPainterInputs)>;

// True with a place and at least one body with astronomical details: the horizon can be drawn.
bool skyHintAvailable(
    const std::vector<ChartPoint>& bodies, std::optional<double> latitude, std::optional<double> longitude);

// The view of one planetarium while it shows one chart.
struct SkyViewState {
    bool zodiacMode = false;
    double azimuth = 180;
    double altitude = 15;
    double fieldOfView = 110;
    std::optional<int> focusedBody;
    double fieldOfViewAtGestureStart = 110;
    // The hit rects of the last paint, by body index.
    std::shared_ptr<std::map<int, QRectF>> labelBoxes = std::make_shared<std::map<int, QRectF>>();
    // How far the tool row (0) and the focus row (1) are scrolled sideways, and how far each can
    // scroll: the room its buttons lack, as the last build measured it.
    std::array<double, 2> rowOffsets {0, 0};
    std::shared_ptr<std::array<double, 2>> rowOverflow = std::make_shared<std::array<double, 2>>();

    // Azimuth modulo 360, altitude clamped to −85 … 85, field of view to 15 … 140.
    static SkyViewState initial(bool zodiac, const SkyView& view);
    SkyView view() const { return {azimuth, altitude, fieldOfView}; }

    void toggleMode() { zodiacMode = !zodiacMode; }
    void zoomIn();
    void zoomOut();
    void reset(); // 180, 15, 110, no focus; the mode stays
    // Focuses the body; in horizon mode with the hint available and the body's details, turns to it.
    void focus(int body, const std::vector<ChartPoint>& bodies, std::optional<double> latitude,
        std::optional<double> longitude);
    void scaleStart() { fieldOfViewAtGestureStart = fieldOfView; }
    // Two or more pointers zoom by `scale`; one pointer turns by the focal point's movement.
    void scaleUpdate(double scale, int pointers, QPointF movement);
    void scroll(double dy); // scrolling down (dy > 0) widens the view
    // Focuses the body whose hit rect, grown by 8, holds the point and lies nearest; false if none.
    bool tap(QPointF point);
    // Scrolls a row by `delta` (positive: its later buttons come into view), within its overflow;
    // false when it did not move.
    bool scrollRow(int row, double delta);
};

// The caption of an interactive view: the drag hint, or the focused body's position.
QString skyHintText(const SkyViewState& state, const std::vector<ChartPoint>& bodies, std::optional<double> latitude,
    std::optional<double> longitude, const KeyTranslator& translate);

// The view states of a page's planetariums by object id; each lives while its object shows the same
// chart record. Commands and gestures reach them through page taps ("sky:<command>:<object id>"
// for the buttons, "skyview:<object id>" for the surface, "skyrow:<row>:<object id>" for a row of
// buttons too wide for the object); every change calls `onChanged`, which rebuilds the object.
class SkySessions {
public:
    struct Session {
        QString chartId;
        SkyViewState state;
        std::vector<ChartPoint> bodies;
        std::optional<double> latitude;
        std::optional<double> longitude;
        bool interactive = false;
    };
    // The session of an object for a chart: a new one from the stored view when the chart changed.
    Session& sessionFor(const QString& objectId, const QString& chartId, bool zodiac, const SkyView& stored);
    const Session* find(const QString& objectId) const;

    // Runs a button's key; false when it is not one of the sky's.
    bool runCommand(const QString& key);
    bool runGesture(const QString& key, const PageGesture& gesture);
    // Registers the "sky" and "skyview" schemes.
    void addTo(PageTaps& taps);

    std::function<void(const QString& objectId)> onChanged;

private:
    void changed(const QString& objectId);
    bool runRowGesture(const QString& key, const PageGesture& gesture);
    std::map<QString, Session> m_sessions;
};

// What a planetarium is built from.
struct SkyViewInputs {
    QString objectId;
    std::vector<ChartPoint> bodies;
    std::vector<std::pair<int, double>> cusps;
    ObjectThemeColors colors;
    std::array<quint32, 14> bodyColours {};
    bool interactive = false;
    std::optional<double> latitude;
    std::optional<double> longitude;
    KeyTranslator translate;
    TextStyle baseStyle;
    SkyPainterFactory painter; // none: the surface stays empty
    TextMeasurer* measurer = nullptr; // measures the button rows; none: a row is cut where it overflows
};
// The sky view for W × H from a state (the tool row, the surface, the captions and the focus row).
LayoutNode buildSkyView(const SkyViewInputs& inputs, const SkyViewState& state, double width, double height);

// What the object build reads beside the object.
struct MiscObjectInputs {
    const std::vector<ChartPoint>* natalPoints = nullptr; // none: no calculated chart
    const std::vector<HouseCusp>* natalCusps = nullptr;
    QString chartId;
    std::optional<double> latitude;
    std::optional<double> longitude;
    ObjectThemeColors colors;
    std::array<quint32, 14> bodyColours {};
    bool interactive = false;
    VedicRenderContext titleContext;
    TextStyle baseStyle;
    TextMeasurer* measurer = nullptr;
    SkyPainterFactory painter;
    std::shared_ptr<SkySessions> sessions; // none: a static view from the stored one
};
// The object in the vedic tables' frame: title bar and a 2-unit gap when "showTitle", then the
// framed content ("misc-no-data" without a chart).
LayoutNode buildMiscObject(const DesignObject& object, const MiscObjectInputs& inputs);

} // namespace kelvora
