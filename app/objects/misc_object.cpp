/*
 * Builds the layout tree of an object that shows either a table of body coordinates or a view of
 * the sky, and keeps the user's changes to the sky view between builds. buildMiscObject() reads
 * the stored properties, selects the bodies, builds the content and puts the frame around it.
 * Interactive nodes carry keys made of a scheme, an action or row where needed, and the object id.
 * Taps and gestures bring these keys back to SkySessions, which changes the object's state and
 * calls onChanged so that its owner can build again. An object therefore has to be built with
 * sessions before its keys have any effect.
 */
#include "objects/misc_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/chart_positions.h"
#include "astro/astro_names.h"
#include "common/math_util.h"
#include "common/number_format.h"
#include "drawing/layout_engine.h"
#include "drawing/text_fit.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

// Sum of the weights in coordinateColumns(): 0.75 + 4 × 1.55 + 4 × 1.1 + 2 × 1.15. It has to
// change with them, or coordinateTableFontSize() works with wrong column widths.
constexpr double kWeightSum = 13.65;
const QString kDash = QString(QChar(0x2014));
// These schemes are the part of a key before the first colon. Comparisons take in the whole part,
// so "sky" is not mistaken for the start of "skyview" or "skyrow".
const QString kCommandScheme = QStringLiteral("sky");
const QString kSurfaceScheme = QStringLiteral("skyview");
const QString kRowScheme = QStringLiteral("skyrow");

// Treats a missing key, a JSON null and properties that are no object alike, as null. The result
// points into `properties` and is valid as long as that is neither changed nor destroyed.
const Json* present(const Json& properties, const char* key)
{
    if (!properties.is_object()) {
        return nullptr;
    }
    const auto it = properties.find(key);
    return it == properties.end() || it->is_null() ? nullptr : &*it;
}

// A value of another type, such as a number written as a string, gives the fallback instead of an
// exception; whole numbers are accepted.
double numberOr(const Json& properties, const char* key, double fallback)
{
    const Json* v = present(properties, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

// Scales the alpha the colour already has: 0xFF at 0.35 becomes 89 (0x59), while a half
// transparent colour gets fainter still. The opacity must lie in 0..1, or the alpha leaves its
// eight bits.
quint32 withOpacity(quint32 argb, double opacity)
{
    const auto alpha = static_cast<quint32>(std::lround(static_cast<double>(argb >> 24) * opacity));
    return (alpha << 24) | (argb & 0x00FFFFFF);
}

// The limit is half of the last decimal shown. Without it a speed of -0.000004 would round to zero
// but keep its minus sign.
QString speedText(double speed)
{
    return std::abs(speed) < 0.000005 ? QStringLiteral("0.00000") : fixed(speed, 5);
}

TextStyle styled(const TextStyle& base, double size, int weight, quint32 color)
{
    TextStyle style = base;
    style.fontSize = size;
    style.fontWeight = weight;
    style.color = color;
    return style;
}

LayoutNode oneLine(const QString& text, const TextStyle& style, TextAlign align)
{
    LayoutNode node = textNode(text, style, align);
    node.softWrap = false;
    node.maxLines = 1;
    node.ellipsis = true;
    return node;
}

// The id comes last because it may contain colons; a command must not, which is why the body
// number is joined to "focus" with a hyphen.
QString commandKey(const QString& command, const QString& objectId)
{
    return kCommandScheme + QLatin1Char(':') + command + QLatin1Char(':') + objectId;
}

// Searches by the body's own index, not by its place in the vector, because the list may have
// gaps. The pointer is valid while the vector is unchanged.
const ChartPoint* bodyOf(const std::vector<ChartPoint>& bodies, int index)
{
    const auto it
        = std::find_if(bodies.begin(), bodies.end(), [index](const ChartPoint& p) { return p.index == index; });
    return it == bodies.end() ? nullptr : &*it;
}

} // namespace

// Reads the stored settings so that absent or wrongly typed numbers fall back to a default. The
// view angles are taken as they are; SkyViewState::initial() brings them into range.
MiscObjectState miscObjectStateOf(const Json& properties)
{
    MiscObjectState state;
    state.member = static_cast<MiscObject>(readClampedIndex(properties, "objectType", 0, 1));
    const Json* title = present(properties, "showTitle");
    // The title is hidden by an explicit false alone; a missing value or one that is no boolean
    // shows it.
    state.showTitle = !title || !title->is_boolean() || title->get<bool>();
    state.borderWidth = numberOr(properties, "borderWidth", 1.0);
    state.titleBorderRadius = numberOr(properties, "titleBorderRadius", 8.0);
    const Json* view = present(properties, "planetariumView");
    state.zodiacView = view && view->is_string() && view->get<std::string>() == "zodiac";
    state.view.azimuth = numberOr(properties, "viewAzimuth", 180.0);
    state.view.altitude = numberOr(properties, "viewAltitude", 15.0);
    state.view.fieldOfView = numberOr(properties, "fieldOfView", 110.0);
    return state;
}

// Rounds to whole arc seconds before splitting, so a carry reaches the minutes and degrees:
// 29.99999 gives 108000 seconds and 030°00′00″, not 029°59′60″. The unsigned form drops the sign
// and is meant for angles from 0 up.
QString formatCoordinateDms(double degrees, bool isSigned)
{
    long long total = std::llround(std::abs(degrees) * 3600.0);
    if (!isSigned) {
        // A full circle has 1296000 seconds. 359.9999 rounds up to just that and wraps to
        // 000°00′00″ instead of showing 360°.
        total %= 1296000;
    }
    QString prefix;
    if (isSigned) {
        // A small negative value that rounds to zero seconds, such as -0.0001, is shown with a
        // plus.
        prefix = degrees >= 0 || total == 0 ? QStringLiteral("+") : QStringLiteral("-");
    }
    return prefix + QStringLiteral("%1").arg(total / 3600, 3, 10, QLatin1Char('0')) + QChar(0x00B0)
        + QStringLiteral("%1").arg(total / 60 % 60, 2, 10, QLatin1Char('0')) + QChar(0x2032)
        + QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0')) + QChar(0x2033);
}

// The order is shared with coordinateRowTexts(), which fills its cells by position; moving a
// column here means moving its cell there. The weights are relative widths.
const std::array<CoordinateColumn, 11>& coordinateColumns()
{
    static const std::array<CoordinateColumn, 11> columns {{
        {"Planet", 0.75},
        {"miscLongitude", 1.55},
        {"miscLonSpeed", 1.1},
        {"miscLatitude", 1.55},
        {"miscLatSpeed", 1.1},
        {"miscDistance", 1.15},
        {"miscDistanceSpeed", 1.15},
        {"miscRA", 1.55},
        {"miscRASpeed", 1.1},
        {"miscDeclination", 1.55},
        {"miscDecSpeed", 1.1},
    }};
    return columns;
}

// Begins with a dash in each cell and overwrites what is known. A body without details keeps its
// name and longitude, and the two distance cells depend on their own optional values as well.
std::array<QString, 11> coordinateRowTexts(const ChartPoint& body, const KeyTranslator& translate)
{
    std::array<QString, 11> cells;
    cells.fill(kDash);
    const QString key = bodyLabel(body.index);
    cells[0] = translate ? translate(key) : key;
    cells[1] = formatCoordinateDms(body.longitude);
    if (!body.details) {
        return cells;
    }
    const BodyAstroDetails& d = *body.details;
    cells[2] = speedText(d.longitudeSpeed);
    cells[3] = formatCoordinateDms(d.eclipticLatitude, true);
    cells[4] = speedText(d.latitudeSpeed);
    if (d.distance) {
        cells[5] = fixed(*d.distance, 6);
    }
    if (d.distanceSpeed) {
        cells[6] = speedText(*d.distanceSpeed);
    }
    cells[7] = formatCoordinateDms(d.rightAscension);
    cells[8] = speedText(d.rightAscensionSpeed);
    cells[9] = formatCoordinateDms(d.declination, true);
    cells[10] = speedText(d.declinationSpeed);
    return cells;
}

// Starts from half the row height, at most 22, and shrinks until the text with the least room fits
// its column. A height of 548 with 13 rows gives rows of 40 and a first size of 20. Without a
// measurer the widths are not considered.
double coordinateTableFontSize(const std::vector<std::array<QString, 11>>& rows, double width, double height,
    const TextStyle& style, TextMeasurer* measurer)
{
    const double rowHeight = height / (static_cast<double>(rows.size()) + 0.7);
    double size = std::min(rowHeight * 0.5, 22.0);
    if (measurer) {
        const double start = size;
        const auto& columns = coordinateColumns();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // Room for the text in this column, less a fixed 12 for the space at the sides of
                // the cell.
                const double room = columns[c].weight * width / kWeightSum - 12.0;
                // A column with no room at all is passed over, since scaling to it would give a
                // zero or negative size.
                if (!(room > 0)) {
                    continue;
                }
                // Each text is measured at the same starting size, so the order of the cells does
                // not matter. The colour has no part in the width.
                TextSpan span {rows[r][c], styled(style, start, r == 0 ? 700 : 400, 0xFF000000), {}};
                const double textWidth = measurer->measure(span, {}, std::numeric_limits<double>::infinity()).width();
                if (textWidth > room) {
                    // Takes width as proportional to size: at 20, a text 120 wide in a room of 90
                    // brings the size down to 15.
                    size = std::min(size, room * start / textWidth);
                }
            }
        }
    }
    // The factor leaves a little slack for widths that do not scale exactly, and the lower limit
    // keeps the size above zero for a table with almost no space.
    return std::max(size * 0.95, 0.5);
}

// Builds the header, one line for each body and the note beneath them, all with one font size.
// rows[0] is the header, so rows[r] belongs to bodies[r - 1].
LayoutNode buildCoordinatesTable(const CoordinatesTableInputs& inputs, double width, double height)
{
    const auto tr = [&](const QString& key) { return inputs.translate ? inputs.translate(key) : key; };
    std::vector<std::array<QString, 11>> rows;
    std::array<QString, 11> header;
    const auto& columns = coordinateColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        header[c] = tr(QLatin1String(columns[c].headerKey));
    }
    rows.push_back(header);
    for (const ChartPoint& body : inputs.bodies) {
        rows.push_back(coordinateRowTexts(body, inputs.translate));
    }
    const double size = coordinateTableFontSize(rows, width, height, inputs.baseStyle, inputs.measurer);
    // The 0.7 is the share of the note band, so lines and band together fill the height.
    // coordinateTableFontSize() uses the same divisor and the two must agree.
    const double rowHeight = height / (static_cast<double>(rows.size()) + 0.7);

    std::vector<LayoutNode> lines;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<LayoutNode> cells;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            quint32 colour = inputs.colors.foreground;
            if (r > 0 && c == 0 && inputs.bodyColor) {
                colour = inputs.bodyColor(inputs.bodies[r - 1].index);
            }
            const TextStyle style = styled(inputs.baseStyle, size, r == 0 ? 700 : 400, colour);
            LayoutNode cell = boxNode(oneLine(rows[r][c], style, c == 0 ? TextAlign::left : TextAlign::right));
            cell.padding = Insets {4, 0, 4, 0};
            cell.alignment = Alignment {c == 0 ? -1.0 : 1.0, 0};
            // The shares are whole numbers, so 1.55 becomes 155. Rounding matters: 1.15 × 100
            // falls just under 115 in floating point and a plain cast would give 114.
            cells.push_back(expanded(std::move(cell), static_cast<int>(std::lround(columns[c].weight * 100))));
        }
        LayoutNode line = sizedNode(width, rowHeight, rowNode(std::move(cells)));
        // The header has its own fill; below it odd rows take the background and even ones a faint
        // tint of the foreground.
        line.fill = r == 0 ? inputs.colors.titleBackground
                           : (r % 2 == 1 ? inputs.colors.background : withOpacity(inputs.colors.foreground, 0.045));
        lines.push_back(std::move(line));
    }
    LayoutNode note = textNode(tr(QStringLiteral("miscCoordinateNote")),
        styled(inputs.baseStyle, size * 0.85, 400, inputs.colors.foreground), TextAlign::center);
    note.maxLines = 2;
    note.ellipsis = true;
    LayoutNode band = sizedNode(width, rowHeight * 0.7, std::move(note));
    band.alignment = Alignment {0, 0};
    lines.push_back(std::move(band));
    LayoutNode table = columnNode(std::move(lines));
    table.crossAxisAlignment = CrossAxisAlignment::start;
    table.key = QStringLiteral("misc-coordinates");
    return table;
}

// ----------------------------------------------------------------------------------------------

bool skyHintAvailable(
    const std::vector<ChartPoint>& bodies, std::optional<double> latitude, std::optional<double> longitude)
{
    // A direction above the horizon needs the observer's place and at least one body with details.
    // The optionals are tested, not their values, so a place on the equator counts as known.
    return latitude && longitude
        && std::any_of(bodies.begin(), bodies.end(), [](const ChartPoint& p) { return p.details != nullptr; });
}

// Brings stored values into the ranges that the later zooms, drags and scrolls also keep: azimuth
// wrapped to a full circle, altitude within ±85, field of view 15 to 140.
SkyViewState SkyViewState::initial(bool zodiac, const SkyView& view)
{
    SkyViewState state;
    state.zodiacMode = zodiac;
    state.azimuth = posMod(view.azimuth, 360.0);
    state.altitude = std::clamp(view.altitude, -85.0, 85.0);
    state.fieldOfView = std::clamp(view.fieldOfView, 15.0, 140.0);
    // Gives scaleUpdate() a valid base even if no scaleStart() came before it.
    state.fieldOfViewAtGestureStart = state.fieldOfView;
    return state;
}

// A smaller field of view shows the sky larger: 110 becomes about 84.6. zoomOut() undoes the step
// exactly unless one of the limits cut it short.
void SkyViewState::zoomIn()
{
    fieldOfView = std::clamp(fieldOfView / 1.3, 15.0, 140.0);
}

void SkyViewState::zoomOut()
{
    fieldOfView = std::clamp(fieldOfView * 1.3, 15.0, 140.0);
}

// Returns to the default view angles of miscObjectStateOf(), not to those stored with the object.
// The mode and the offsets of the button rows stay.
void SkyViewState::reset()
{
    azimuth = 180;
    altitude = 15;
    fieldOfView = 110;
    focusedBody.reset();
}

// Marks the body in any case, but turns the view to it just in the horizon mode and when its
// direction can be computed.
void SkyViewState::focus(
    int body, const std::vector<ChartPoint>& bodies, std::optional<double> latitude, std::optional<double> longitude)
{
    focusedBody = body;
    const ChartPoint* point = bodyOf(bodies, body);
    if (zodiacMode || !skyHintAvailable(bodies, latitude, longitude) || !point) {
        return;
    }
    if (const std::optional<SkyDetails> details = skyDetailsOf(*point)) {
        const SkyDirection direction = equatorialToHorizontal(*details, *latitude, *longitude);
        azimuth = direction.azimuth;
        // A body close to the zenith is not centred exactly: at altitude 88 the view stops at 85.
        altitude = std::clamp(direction.altitude, -85.0, 85.0);
    }
}

// Two or more pointers zoom and one drags. The scale counts from the start of the gesture, so it
// divides the field kept from then: 110 at scale 2 gives 55 however many updates arrive. Dividing
// the current field would apply the earlier updates again.
void SkyViewState::scaleUpdate(double scale, int pointers, QPointF movement)
{
    if (pointers >= 2) {
        // A scale of zero or less would mean a division by zero or a negative field, so the zoom
        // is left as it is.
        if (scale > 0) {
            fieldOfView = std::clamp(fieldOfViewAtGestureStart / scale, 15.0, 140.0);
        }
        return;
    }
    // A drag turns a quarter degree per unit at any zoom: 40 to the right lowers the azimuth by
    // 10. The zodiac mode ignores the vertical part.
    azimuth = posMod(azimuth - 0.25 * movement.x(), 360.0);
    if (!zodiacMode) {
        altitude = std::clamp(altitude + 0.25 * movement.y(), -85.0, 85.0);
    }
}

// The exponential keeps the field positive and makes opposite scrolls cancel within the limits:
// 100 takes 110 to about 127.8, and -100 takes it back.
void SkyViewState::scroll(double dy)
{
    fieldOfView = std::clamp(fieldOfView * std::exp(0.0015 * dy), 15.0, 140.0);
}

// Searches the label boxes, which are reached through the same pointer buildSkyView() gives the
// painter. Each box is widened by 8 on all sides; where several contain the point, the nearest
// centre wins. A miss returns false and keeps the present focus.
bool SkyViewState::tap(QPointF point)
{
    std::optional<int> best;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& [body, rect] : *labelBoxes) {
        if (!rect.adjusted(-8, -8, 8, 8).contains(point)) {
            continue;
        }
        const QPointF d = rect.center() - point;
        const double distance = std::hypot(d.x(), d.y());
        if (distance < nearest) {
            nearest = distance;
            best = body;
        }
    }
    if (!best) {
        return false;
    }
    focusedBody = best;
    return true;
}

// Joins the known facts of the focused body and leaves out those it cannot compute. Without a
// focus, or when the focused body is not in the list, the general hint is shown.
QString skyHintText(const SkyViewState& state, const std::vector<ChartPoint>& bodies, std::optional<double> latitude,
    std::optional<double> longitude, const KeyTranslator& translate)
{
    const auto tr = [&](const QString& key) { return translate ? translate(key) : key; };
    const ChartPoint* body = state.focusedBody ? bodyOf(bodies, *state.focusedBody) : nullptr;
    if (!body) {
        return tr(QStringLiteral("miscSkyHint"));
    }
    const QString dot = QStringLiteral(" \u00B7 ");
    QString text = tr(bodyFullNameKey(body->index)) + dot + formatCoordinateDms(body->longitude);
    const std::optional<SkyDetails> details = skyDetailsOf(*body);
    if (!details) {
        return text;
    }
    if (skyHintAvailable(bodies, latitude, longitude)) {
        const SkyDirection d = equatorialToHorizontal(*details, *latitude, *longitude);
        text += dot + tr(QStringLiteral("miscAzimuth")) + QLatin1Char(' ') + fixed(d.azimuth, 1) + QChar(0x00B0) + dot
            + tr(QStringLiteral("miscAltitude")) + QLatin1Char(' ') + fixed(d.altitude, 1) + QChar(0x00B0);
    }
    // The distance from the observer's place is preferred, with the other one as a substitute.
    const std::optional<double> distance
        = details->topocentricDistanceAu ? details->topocentricDistanceAu : details->distanceAu;
    if (distance) {
        text += dot + fixed(*distance, 6) + QStringLiteral(" AU");
    }
    if (const std::optional<double> diameter = apparentDiameter(body->index, details)) {
        // The diameter is in degrees here, and 3600 turns it into arc seconds: 0.5 is shown as
        // 1800.00″.
        text += dot + tr(QStringLiteral("miscAngularSize")) + QLatin1Char(' ') + fixed(*diameter * 3600.0, 2)
            + QChar(0x2033);
    }
    return text;
}

// Keeps the user's view over rebuilds as long as object and chart stay the same; another chart
// starts a fresh session. `zodiac` and `stored` count at that start alone, so later changes to
// them do not move an existing view.
SkySessions::Session& SkySessions::sessionFor(
    const QString& objectId, const QString& chartId, bool zodiac, const SkyView& stored)
{
    auto it = m_sessions.find(objectId);
    if (it == m_sessions.end() || it->second.chartId != chartId) {
        Session session;
        session.chartId = chartId;
        session.state = SkyViewState::initial(zodiac, stored);
        it = m_sessions.insert_or_assign(objectId, std::move(session)).first;
    }
    return it->second;
}

const SkySessions::Session* SkySessions::find(const QString& objectId) const
{
    const auto it = m_sessions.find(objectId);
    return it == m_sessions.end() ? nullptr : &it->second;
}

void SkySessions::changed(const QString& objectId)
{
    if (onChanged) {
        onChanged(objectId);
    }
}

// Applies the command of a tapped button to the session named in its key. An unknown command, an
// object without a session or one that is not interactive gives false and no notification.
bool SkySessions::runCommand(const QString& key)
{
    // "sky:<command>:<object id>"; the id may hold colons of its own.
    const QStringList parts = key.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts[0] != kCommandScheme) {
        return false;
    }
    // Takes all that follows the second colon: "sky:reset:a:b" names the object "a:b", where
    // parts[2] would hold just "a".
    const QString objectId = key.section(QLatin1Char(':'), 2);
    const auto it = m_sessions.find(objectId);
    if (it == m_sessions.end() || !it->second.interactive) {
        return false;
    }
    Session& s = it->second;
    const QString& command = parts[1];
    if (command == QLatin1String("toggle-view")) {
        s.state.toggleMode();
    } else if (command == QLatin1String("zoom-in")) {
        s.state.zoomIn();
    } else if (command == QLatin1String("zoom-out")) {
        s.state.zoomOut();
    } else if (command == QLatin1String("reset")) {
        s.state.reset();
    } else if (command.startsWith(QLatin1String("focus-"))) {
        bool ok = false;
        // Skips the six characters of "focus-", so "focus-5" gives body 5. The bodies and the
        // place used below are those buildMiscObject() stored at the last build.
        const int body = command.mid(6).toInt(&ok);
        if (!ok) {
            return false;
        }
        s.state.focus(body, s.bodies, s.latitude, s.longitude);
    } else {
        return false;
    }
    changed(objectId);
    return true;
}

// Returns whether the key belonged to an interactive view here, not whether something changed; a
// tap beside the labels gives true without a redraw. Row keys go to their own handler first.
bool SkySessions::runGesture(const QString& key, const PageGesture& gesture)
{
    if (key.startsWith(kRowScheme + QLatin1Char(':'))) {
        return runRowGesture(key, gesture);
    }
    if (!key.startsWith(kSurfaceScheme + QLatin1Char(':'))) {
        return false;
    }
    const QString objectId = key.mid(kSurfaceScheme.size() + 1);
    const auto it = m_sessions.find(objectId);
    if (it == m_sessions.end() || !it->second.interactive) {
        return false;
    }
    SkyViewState& state = it->second.state;
    switch (gesture.kind) {
    case PageGesture::Kind::scaleStart:
        state.scaleStart();
        return true; // nothing to redraw yet
    case PageGesture::Kind::scaleUpdate:
        state.scaleUpdate(gesture.scale, gesture.pointers, gesture.movement);
        break;
    case PageGesture::Kind::scroll:
        state.scroll(gesture.scrollDelta);
        break;
    case PageGesture::Kind::tap:
        if (!state.tap(gesture.point)) {
            return true;
        }
        break;
    }
    changed(objectId);
    return true;
}

bool SkySessions::runRowGesture(const QString& key, const PageGesture& gesture)
{
    // "skyrow:<row>:<object id>": a drag moves the row with the pointer, the wheel scrolls it.
    const int row = key.section(QLatin1Char(':'), 1, 1).toInt();
    const QString objectId = key.section(QLatin1Char(':'), 2);
    const auto it = m_sessions.find(objectId);
    if (it == m_sessions.end() || !it->second.interactive || row < 0 || row > 1) {
        return false;
    }
    double delta = 0;
    if (gesture.kind == PageGesture::Kind::scaleUpdate && gesture.pointers == 1) {
        // Dragging left by 30 raises the offset by 30, so the buttons follow the pointer. Other
        // gestures leave the delta at 0 and do not move the row.
        delta = -gesture.movement.x();
    } else if (gesture.kind == PageGesture::Kind::scroll) {
        delta = gesture.scrollDelta;
    }
    // A row already at its end does not move, and the page is then not built again.
    if (it->second.state.scrollRow(row, delta)) {
        changed(objectId);
    }
    return true;
}

// The handlers hold `this`, so the sessions must outlive the taps they are added to. Both gesture
// schemes go to runGesture(), which tells them apart by the key.
void SkySessions::addTo(PageTaps& taps)
{
    taps.handlers[kCommandScheme] = [this](const QString& key) { runCommand(key); };
    taps.gestures[kSurfaceScheme] = [this](const QString& key, const PageGesture& g) { runGesture(key, g); };
    taps.gestures[kRowScheme] = [this](const QString& key, const PageGesture& g) { runGesture(key, g); };
}

namespace {

// Makes two nested nodes: the inner one carries the command key that a tap sends, the outer one a
// fixed name without the object id and the gap to the next button.
LayoutNode skyButton(const QString& identity, const QString& action, const QString& label, const TextStyle& style,
    quint32 outline, std::optional<quint32> fill = std::nullopt, const QString& tooltip = {})
{
    LayoutNode inner = boxNode(oneLine(label, style, TextAlign::center));
    inner.key = action;
    inner.tooltip = tooltip;
    inner.padding = Insets::symmetric(8, 4);
    inner.border = BorderSide {outline, 1.0};
    inner.radius = 6;
    inner.fill = fill;
    LayoutNode button = paddingNode(Insets::symmetric(2, 0), std::move(inner));
    button.key = identity;
    return button;
}

// A row of buttons `height` high across `width`. A row wider than that scrolls sideways by the
// state's offset and takes the row gestures; without a measurer it is cut at the right.
LayoutNode buttonRow(std::vector<LayoutNode> buttons, int index, const SkyViewInputs& inputs, const SkyViewState& state,
    double width, double height)
{
    LayoutNode row = rowNode(std::move(buttons));
    row.mainAxisMax = false;
    if (!inputs.measurer) {
        LayoutNode bar = sizedNode(width, height, std::move(row));
        bar.alignment = Alignment {-1, 0};
        bar.clip = true;
        return bar;
    }
    // Laid out without limits to learn how wide the buttons would like to be, which tells whether
    // the row has to scroll.
    const LaidOutNode natural = layoutTree(row, Constraints::unbounded(), *inputs.measurer);
    // Buttons 500 wide in a row of 380 overflow by 120. The value is stored through the state's
    // pointer, although the state is const here, because scrollRow() needs it as the limit for the
    // next scroll.
    const double overflow = std::max(0.0, natural.size.width() - width);
    (*state.rowOverflow)[static_cast<std::size_t>(index)] = overflow;
    // The stored offset may exceed the limit after the row has become wider. It is cut for this
    // build and stays unchanged in the state.
    const double offset = std::clamp(state.rowOffsets[static_cast<std::size_t>(index)], 0.0, overflow);
    row.position = QPointF(-offset, std::max(0.0, (height - natural.size.height()) / 2));
    LayoutNode bar = sizedNode(width, height, stackNode({std::move(row)}));
    bar.clip = true;
    // A row that fits gets no key and so takes no gestures.
    if (overflow > 0) {
        bar.key = kRowScheme + QLatin1Char(':') + QString::number(index) + QLatin1Char(':') + inputs.objectId;
    }
    return bar;
}

} // namespace

// Moves within 0 and the overflow measured by the last build: with an overflow of 120, an offset
// of 100 and a delta of 50 it stops at 120. The result tells whether the offset really changed.
bool SkyViewState::scrollRow(int row, double delta)
{
    const auto index = static_cast<std::size_t>(std::clamp(row, 0, 1));
    const double before = rowOffsets[index];
    rowOffsets[index] = std::clamp(before + delta, 0.0, (*rowOverflow)[index]);
    return rowOffsets[index] != before;
}

// Stacks the tool row, the sky, the caption, the mode note and the body row. The sky is the
// expanded item and gets the height the others leave. Below a height of 220 it stands alone.
LayoutNode buildSkyView(const SkyViewInputs& inputs, const SkyViewState& state, double width, double height)
{
    const auto tr = [&](const QString& key) { return inputs.translate ? inputs.translate(key) : key; };
    const bool compact = height < 220;
    const bool controls = inputs.interactive && !compact;
    const quint32 fg = inputs.colors.foreground;
    const QString& id = inputs.objectId;
    std::vector<LayoutNode> items;

    if (controls) {
        const TextStyle style = styled(inputs.baseStyle, 12, 500, fg);
        const quint32 outline = withOpacity(fg, 0.35);
        std::vector<LayoutNode> tools;
        const QString mode = state.zodiacMode ? QStringLiteral("\u25CE ") + tr(QStringLiteral("miscZodiacView"))
                                              : QStringLiteral("\u2316 ") + tr(QStringLiteral("miscHorizonView"));
        tools.push_back(skyButton(QStringLiteral("misc-toggle-view"), commandKey(QStringLiteral("toggle-view"), id),
            mode, style, outline, withOpacity(fg, 0.06)));
        tools.push_back(skyButton(QStringLiteral("misc-zoom-in"), commandKey(QStringLiteral("zoom-in"), id),
            QStringLiteral("+"), style, outline, std::nullopt, tr(QStringLiteral("uiZoomIn"))));
        tools.push_back(skyButton(QStringLiteral("misc-zoom-out"), commandKey(QStringLiteral("zoom-out"), id),
            QStringLiteral("\u2212"), style, outline, std::nullopt, tr(QStringLiteral("uiZoomOut"))));
        tools.push_back(skyButton(QStringLiteral("misc-reset-view"), commandKey(QStringLiteral("reset"), id),
            QStringLiteral("\u21BA"), style, outline, std::nullopt, tr(QStringLiteral("miscResetView"))));
        LayoutNode angles = oneLine(QString::number(std::lround(state.azimuth)) + QStringLiteral("\u00B0 / ")
                + QString::number(std::lround(state.altitude)) + QChar(0x00B0),
            styled(inputs.baseStyle, 12, 400, fg), TextAlign::left);
        angles.key = QStringLiteral("misc-view-angles");
        tools.push_back(paddingNode(Insets::symmetric(6, 0), std::move(angles)));
        items.push_back(buttonRow(std::move(tools), 0, inputs, state, width, 40));
    }

    LayoutNode surface;
    // The zodiac mode can be drawn without a place or body details; the horizon mode needs both,
    // and a message takes its place when they are missing.
    if (state.zodiacMode || skyHintAvailable(inputs.bodies, inputs.latitude, inputs.longitude)) {
        LayoutNode painted = boxNode();
        if (inputs.painter) {
            SkyPainterInputs p;
            p.bodies = inputs.bodies;
            p.cusps = inputs.cusps;
            p.backgroundColour = inputs.colors.background;
            p.foregroundColour = fg;
            p.ringColour = inputs.colors.border;
            p.bodyColours = inputs.bodyColours;
            p.zodiacView = state.zodiacMode;
            p.observerLatitude = inputs.latitude;
            p.observerLongitude = inputs.longitude;
            // The painter gets copies of the view and the focus, so a changed state shows up with
            // the next build.
            p.view = state.view();
            p.selectedBody = state.focusedBody;
            p.translate = inputs.translate;
            p.baseStyle = inputs.baseStyle;
            p.labelBoxes = state.labelBoxes;
            painted = painterNode(inputs.painter(std::move(p)));
        }
        // The key goes on a box around the painted node, and without it runGesture() is not
        // reached, so a view that is not interactive ignores drags and scrolls.
        if (inputs.interactive) {
            painted = boxNode(std::move(painted));
            painted.key = kSurfaceScheme + QLatin1Char(':') + id;
        }
        surface = boxNode(std::move(painted));
    } else {
        LayoutNode text = textNode(
            tr(QStringLiteral("miscHorizonUnavailable")), styled(inputs.baseStyle, 13, 400, fg), TextAlign::center);
        surface = paddingNode(Insets::all(8), std::move(text));
        surface = boxNode(std::move(surface));
        surface.alignment = Alignment {0, 0};
    }
    surface.key = QStringLiteral("misc-planetarium-surface");
    items.push_back(expanded(std::move(surface)));

    const QString modeNote = tr(state.zodiacMode ? QStringLiteral("miscZodiacNote") : QStringLiteral("miscSkyNote"));
    if (!compact) {
        // An interactive view uses the caption for the focused body and shows the mode note on a
        // line of its own below; otherwise the note is the caption.
        const QString caption = inputs.interactive
            ? skyHintText(state, inputs.bodies, inputs.latitude, inputs.longitude, inputs.translate)
            : modeNote;
        // The size follows the width up to a limit: 450 gives 10, and from 585 on it stays at 13.
        LayoutNode text
            = textNode(caption, styled(inputs.baseStyle, std::min(width / 45.0, 13.0), 400, fg), TextAlign::center);
        text.maxLines = 2;
        text.ellipsis = true;
        text.key = QStringLiteral("misc-sky-caption");
        items.push_back(paddingNode(Insets {6, 3, 6, 3}, std::move(text)));
    }
    if (controls) {
        LayoutNode note
            = oneLine(modeNote, styled(inputs.baseStyle, std::min(width / 55.0, 11.0), 400, fg), TextAlign::center);
        note.key = QStringLiteral("misc-mode-note");
        items.push_back(paddingNode(Insets::symmetric(6, 0), std::move(note)));

        std::vector<LayoutNode> chips;
        for (const ChartPoint& body : inputs.bodies) {
            const int index = body.index;
            const quint32 colour = bodyColourOf(inputs.bodyColours, index);
            // Comparing the optional with the index is false while nothing is focused, so no label
            // is bold then.
            const TextStyle style = styled(inputs.baseStyle, 12, state.focusedBody == index ? 700 : 400, colour);
            LayoutNode label = boxNode(oneLine(tr(bodyLabel(index)), style, TextAlign::center));
            label.key = commandKey(QStringLiteral("focus-%1").arg(index), id);
            label.padding = Insets::symmetric(5, 4);
            LayoutNode chip = boxNode(std::move(label));
            chip.key = QStringLiteral("misc-focus-%1").arg(index);
            chips.push_back(std::move(chip));
        }
        items.push_back(buttonRow(std::move(chips), 1, inputs, state, width, 32));
    }
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::stretch;
    return sizedNode(width, height, std::move(column));
}

// Works from the outside in: frame settings, then the space inside the border, then the content
// for that space. The content has to get the inner size, or it would run under the border.
LayoutNode buildMiscObject(const DesignObject& object, const MiscObjectInputs& inputs)
{
    const MiscObjectState state = miscObjectStateOf(object.properties);
    const KeyTranslator translate = inputs.titleContext.translator();

    const VedicObjectSettings frame = themedObjectFrame(
        inputs.colors, object.width, object.height, state.showTitle, state.titleBorderRadius, state.borderWidth);

    // A negative border counts as none, and an object smaller than its border leaves an inner size
    // of 0, not a negative one.
    const double border = std::max(0.0, state.borderWidth);
    const double innerWidth = std::max(0.0, object.width - 2 * border);
    const double innerHeight = std::max(0.0, vedicBodyHeight(frame) - 2 * border);

    std::vector<ChartPoint> bodies;
    if (inputs.natalPoints) {
        // Keeps the points with an index below 12; both the table and the sky view work from this
        // list.
        std::copy_if(inputs.natalPoints->begin(), inputs.natalPoints->end(), std::back_inserter(bodies),
            [](const ChartPoint& p) { return p.index < 12; });
    }
    const auto bodyColour = [&](int index) { return bodyColourOf(inputs.bodyColours, index); };

    LayoutNode content;
    // Covers missing natal points as well as a list in which no point passed the filter, and is
    // tested before the kind of content is chosen.
    if (bodies.empty()) {
        content = boxNode(textNode(translate(QStringLiteral("miscNoData")),
            styled(inputs.baseStyle, inputs.titleContext.baseFontSize, 400, inputs.colors.foreground),
            TextAlign::center));
        content.alignment = Alignment {0, 0};
        content.key = QStringLiteral("misc-no-data");
    } else if (state.member == MiscObject::astronomicalData) {
        CoordinatesTableInputs table;
        table.bodies = bodies;
        table.colors = inputs.colors;
        table.bodyColor = bodyColour;
        table.translate = translate;
        table.baseStyle = inputs.baseStyle;
        table.measurer = inputs.measurer;
        content = buildCoordinatesTable(table, innerWidth, innerHeight);
    } else {
        SkyViewInputs sky;
        sky.objectId = object.id;
        sky.bodies = bodies;
        if (inputs.natalCusps) {
            for (const HouseCusp& cusp : *inputs.natalCusps) {
                sky.cusps.emplace_back(cusp.index, cusp.kpCusp);
            }
        }
        sky.colors = inputs.colors;
        sky.bodyColours = inputs.bodyColours;
        // Without sessions there is no state a tap could change, so the controls are left out even
        // if the caller asks for them.
        sky.interactive = inputs.interactive && inputs.sessions != nullptr;
        sky.latitude = inputs.latitude;
        sky.longitude = inputs.longitude;
        sky.translate = translate;
        sky.baseStyle = inputs.baseStyle;
        sky.measurer = inputs.measurer;
        sky.painter = inputs.painter;
        if (inputs.sessions) {
            SkySessions::Session& session
                = inputs.sessions->sessionFor(object.id, inputs.chartId, state.zodiacView, state.view);
            // Refreshed with each build, because a focus command arrives later and computes its
            // direction from these values.
            session.bodies = bodies;
            session.latitude = inputs.latitude;
            session.longitude = inputs.longitude;
            session.interactive = sky.interactive;
            content = buildSkyView(sky, session.state, innerWidth, innerHeight);
        } else {
            // Without sessions the state lives for this one build and follows the stored settings
            // directly.
            content = buildSkyView(sky, SkyViewState::initial(state.zodiacView, state.view), innerWidth, innerHeight);
        }
    }
    // The title key is looked up by the member's number, so the names in EnumTraits must stand in
    // the order of the enum.
    return vedicTableFrame(frame, QLatin1String(EnumTraits<MiscObject>::members[static_cast<int>(state.member)]),
        inputs.titleContext, std::move(content));
}

} // namespace kelvora
