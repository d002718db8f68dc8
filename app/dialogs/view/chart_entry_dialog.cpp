/*
 * Shows the form for a new or an existing chart and keeps its widgets in step with a shared
 * ChartDialogState. Changes go in rounds: readFields copies the widgets into the state, a function
 * works on the state, and showFields writes back the fields such a function may have changed.
 * Casting passes the state to submitChartDialog with a set of hooks, and those that touch the
 * dialog first check that it still exists. City look-ups answer later, and a counter drops an
 * answer overtaken by a newer pick. While a cast is busy, a card covers the form and further casts
 * and closing by the user are ignored.
 */
#include "dialogs/view/chart_entry_dialog.h"

#include <chrono>
#include <tuple>

#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "charts/chart_coordinates.h"
#include "charts/chart_moment.h"
#include "charts/date_time_fields.h"
#include "common/errors.h"
#include "common/preparing_view.h"
#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "dialogs/view/city_search_field.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {

namespace {

constexpr char kMale[] = "Male";
constexpr char kFemale[] = "Female";

// Pads each part to two digits, so 9, 5 and 0 read "09:05:00".
QString clockText(const LocalDateTime& now)
{
    return QString::asprintf("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

// A message under a field, in the error colour, hidden until a check fails.
QLabel* errorLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    label->setPalette(palette);
    label->hide();
    return label;
}

// True when the two offset texts add up to what the zone gives for the date and time shown: they
// were filled from the zone, not typed.
bool offsetsFollowZone(
    const QString& zone, const ChartDialogFields& fields, bool monthFirst, std::chrono::year_month_day today)
{
    // Only the sum matters, not how it is split. A chart with 2 hours and no daylight saving
    // matches a zone that gives 1 hour plus 1, since both put the clock at the same offset.
    const auto offsets = zoneOffsetTextsFor(zone, fields.date, fields.time, monthFirst, today);
    if (!offsets) {
        return false;
    }
    try {
        return parseUtcOffset(fields.timeZone) + parseUtcOffset(fields.dstOffset)
            == parseUtcOffset(offsets->timeZone) + parseUtcOffset(offsets->dstOffset);
    } catch (const ArgumentError&) {
        // An offset text that cannot be parsed counts as typed, so the caller leaves it alone.
        return false;
    }
}

} // namespace

// A null chart means a new one; otherwise the form is filled from the given record. The services
// are given their defaults before any widget is built, because the builders and the fill functions
// already use the translations, the settings and the clock.
ChartEntryDialog::ChartEntryDialog(
    std::shared_ptr<ChartRecord> chart, OnCast onCast, ChartEntryServices services, QWidget* parent)
    : QDialog(parent)
    , m_chart(std::move(chart))
    , m_onCast(std::move(onCast))
    , m_services(std::move(services))
    , m_state(std::make_shared<ChartDialogState>())
{
    setObjectName(QStringLiteral("chartEntryDialog"));
    if (!m_services.translations) {
        m_services.translations = &translationService();
    }
    if (!m_services.settings) {
        m_services.settings = &globalSettings();
    }
    if (!m_services.now) {
        // The present instant on the default place's clock, not the computer's wall clock.
        m_services.now = [] { return nowAtApplicationDefaultPlace(); };
    }
    if (!m_services.randomNumber) {
        // bounded leaves out its upper end, so 1 is added to make the largest number reachable:
        // for 249 the call is bounded(1, 250), which gives 1 to 249.
        m_services.randomNumber = [](int largest) { return QRandomGenerator::global()->bounded(1, largest + 1); };
    }
    if (!m_services.wait) {
        // Waits in a nested event loop, so the window keeps painting and events keep arriving. The
        // dialog can therefore be destroyed during the wait, and code that runs after it has to
        // check for that.
        m_services.wait = [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        };
    }
    if (!m_services.notice) {
        // Becomes null if the parent is destroyed before a notice is due. The notice is then
        // dropped, as it is when the parent has no notice area.
        QPointer<QWidget> host(parent);
        m_services.notice = [host](const QString& text) {
            if (NoticeArea* area = host ? NoticeArea::of(host) : nullptr) {
                area->showNotice(text, NoticeArea::kDefaultDuration);
            }
        };
    }
    m_state->modifying = m_chart;
    const bool newChart = !m_chart;

    setWindowTitle(title());
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* heading = new TitledHelpRow(title(), QStringLiteral("getting-started"), this);
    heading->setObjectName(QStringLiteral("chartEntryTitle"));
    titleRow->addWidget(heading, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &ChartEntryDialog::reject);
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    m_tabs = new QTabWidget(this);
    auto* charting = new QWidget(m_tabs);
    auto* other = new QWidget(m_tabs);
    // Both tabs have to be built before the form is filled, because the fill functions and
    // readFields reach into the fields of both.
    buildChartingTab(charting, newChart);
    buildOtherTab(other);
    m_tabs->addTab(charting, text("chartingInformation"));
    m_tabs->addTab(other, text("otherInformation"));
    layout->addWidget(m_tabs, 1);

    // Belongs to no layout: showBusy stretches it over the whole dialog, where it hides the form
    // and takes the clicks meant for it.
    m_busyCard = new QFrame(this);
    m_busyCard->setObjectName(QStringLiteral("preparingChartCard"));
    m_busyCard->setAutoFillBackground(true);
    auto* card = new QVBoxLayout(m_busyCard);
    card->addStretch(1);
    auto* ring = new QProgressBar(m_busyCard);
    // A range from 0 to 0 makes QProgressBar show activity without a percentage.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedWidth(160);
    card->addWidget(ring, 0, Qt::AlignCenter);
    card->addWidget(new QLabel(text("uiPreparingChart"), m_busyCard), 0, Qt::AlignCenter);
    card->addStretch(1);
    m_busyCard->hide();

    if (newChart) {
        fillForNewChart();
    } else {
        fillFromChart(*m_chart);
    }
    // The name takes the focus once the dialog is on screen, its whole text selected.
    QTimer::singleShot(0, m_name, [name = m_name] {
        // m_name is also the timer's context, so this does not run if the field has been destroyed
        // by then.
        name->setFocus(Qt::OtherFocusReason);
        name->selectAll();
    });
}

ChartEntryDialog::~ChartEntryDialog() = default;

QString ChartEntryDialog::text(const char* key) const
{
    return m_services.translations->translate(QLatin1String(key));
}

QString ChartEntryDialog::title() const
{
    return text(m_chart ? "modifyChart" : "newChart");
}

bool ChartEntryDialog::monthFirst() const
{
    return m_services.settings->monthFirstDate;
}

// Goes by the clock of the services, which by default is that of the default place, so it can
// differ from the computer's date around midnight.
std::chrono::year_month_day ChartEntryDialog::today() const
{
    return m_services.now().date;
}

QLabel* ChartEntryDialog::fieldLabel(const char* key, QWidget* parent) const
{
    return new QLabel(text(key) + u':', parent);
}

// The rows are created from top to bottom because the Tab key follows the order of creation. Each
// row helper returns the next free grid row.
void ChartEntryDialog::buildChartingTab(QWidget* tab, bool newChart)
{
    auto* column = new QVBoxLayout(tab);
    auto* grid = new QGridLayout;
    int row = addNameRow(grid, 0, tab);
    // The group is created for an existing chart too, but stays empty there. Its button() then
    // returns null, which the code that looks up a kind has to allow for.
    m_kinds = new QButtonGroup(tab);
    if (newChart) {
        row = addKindRow(grid, row, tab);
    }
    row = addNumberRow(grid, row, tab);
    row = addDateTimeRow(grid, row, tab);
    row = addCityRows(grid, row, tab);
    addPlaceRow(grid, row, tab);
    column->addLayout(grid);
    column->addStretch(1);
    QPushButton* cancel = nullptr;
    column->addLayout(castButtons(tab, m_cast, cancel));
    m_cast->setObjectName(QStringLiteral("cast"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // The connections come last because they refer to fields from several rows, which must exist
    // by then.
    connectChartingFields();
    connectEnterKeys();
}

int ChartEntryDialog::addNameRow(QGridLayout* grid, int row, QWidget* tab)
{
    m_name = lineEdit(tab, "name");
    m_gender = new QComboBox(tab);
    m_gender->setObjectName(QStringLiteral("gender"));
    // The record keeps the English word, whatever the language shown.
    m_gender->addItem(text("male"), QLatin1String(kMale));
    m_gender->addItem(text("female"), QLatin1String(kFemale));
    grid->addWidget(fieldLabel("name", tab), row, 0);
    grid->addWidget(m_name, row, 1, 1, 3);
    grid->addWidget(fieldLabel("gender", tab), row, 4);
    grid->addWidget(m_gender, row, 5);
    return row + 1;
}

int ChartEntryDialog::addKindRow(QGridLayout* grid, int row, QWidget* tab)
{
    auto* kinds = new QHBoxLayout;
    for (const auto& [key, kind] : {std::pair {"natal", ChartKind::natal}, std::pair {"horary", ChartKind::horary249},
             std::pair {"jamakol", ChartKind::jamakol}}) {
        auto* choice = new QRadioButton(text(key), tab);
        choice->setObjectName(QStringLiteral("kind_") + QLatin1String(key));
        // The enum value serves as the button's id, and the idClicked handler casts it back to the
        // kind.
        m_kinds->addButton(choice, static_cast<int>(kind));
        kinds->addWidget(choice);
    }
    kinds->addStretch(1);
    grid->addWidget(fieldLabel("chart_type", tab), row, 0);
    grid->addLayout(kinds, row, 1, 1, 5);
    return row + 1;
}

int ChartEntryDialog::addNumberRow(QGridLayout* grid, int row, QWidget* tab)
{
    // A widget of its own lets setKind show or hide the caption, field, button and message
    // together.
    m_numberRow = new QWidget(tab);
    auto* numberLine = new QGridLayout(m_numberRow);
    numberLine->setContentsMargins(0, 0, 0, 0);
    m_number = lineEdit(m_numberRow, "number");
    // Accepts digits only, and also an empty text. Whether the number lies in the range of the
    // kind is left to validateNumber.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    m_random = new QPushButton(text("random"), m_numberRow);
    m_random->setObjectName(QStringLiteral("random"));
    // Keeps Enter in a text field from clicking this button, which QDialog would otherwise allow.
    m_random->setAutoDefault(false);
    m_numberError = errorLabel(m_numberRow, "numberError");
    numberLine->addWidget(fieldLabel("number", m_numberRow), 0, 0);
    numberLine->addWidget(m_number, 0, 1);
    numberLine->addWidget(m_random, 0, 2);
    numberLine->addWidget(m_numberError, 1, 1, 1, 2);
    grid->addWidget(m_numberRow, row, 0, 1, 6);
    return row + 1;
}

int ChartEntryDialog::addDateTimeRow(QGridLayout* grid, int row, QWidget* tab)
{
    // Both fields get the dialog's own settings, translations and clock, so that form and fields
    // work from one date order and one present moment.
    DateTimeFieldEnvironment environment;
    environment.settings = m_services.settings;
    environment.translations = m_services.translations;
    environment.now = m_services.now;
    m_date = new DateTimeTextField(true, environment, tab);
    m_date->setObjectName(QStringLiteral("date"));
    m_time = new DateTimeTextField(false, environment, tab);
    m_time->setObjectName(QStringLiteral("time"));
    m_now = new QPushButton(text("now"), tab);
    m_now->setObjectName(QStringLiteral("now"));
    m_now->setAutoDefault(false);
    grid->addWidget(fieldLabel("date", tab), row, 0);
    grid->addWidget(m_date, row, 1);
    grid->addWidget(fieldLabel("time", tab), row, 2);
    grid->addWidget(m_time, row, 3);
    grid->addWidget(m_now, row, 4);
    return row + 1;
}

// Takes two grid rows, the field and the line that describes the chosen city, hence the step of 2.
int ChartEntryDialog::addCityRows(QGridLayout* grid, int row, QWidget* tab)
{
    m_city = new CitySearchField(m_services.search, tab);
    m_city->setObjectName(QStringLiteral("city"));
    m_cityLine = new QLabel(tab);
    m_cityLine->setObjectName(QStringLiteral("cityLine"));
    m_cityLine->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(fieldLabel("city", tab), row, 0);
    grid->addWidget(m_city, row, 1, 1, 5);
    grid->addWidget(m_cityLine, row + 1, 1, 1, 5);
    return row + 2;
}

void ChartEntryDialog::addPlaceRow(QGridLayout* grid, int row, QWidget* tab)
{
    m_longitude = lineEdit(tab, "longitude");
    m_latitude = lineEdit(tab, "latitude");
    m_timeZone = lineEdit(tab, "timeZone");
    m_dst = lineEdit(tab, "dst");
    m_longitudeError = errorLabel(tab, "longitudeError");
    m_latitudeError = errorLabel(tab, "latitudeError");
    auto* place = new QGridLayout;
    int at = 0;
    for (const auto& [key, field] : {std::pair {"longitude", m_longitude}, std::pair {"latitude", m_latitude},
             std::pair {"timeZone", m_timeZone}, std::pair {"dst", m_dst}}) {
        place->addWidget(fieldLabel(key, tab), 0, at);
        place->addWidget(field, 1, at);
        ++at;
    }
    // Under the four fields, so that a message does not widen its own column.
    place->addWidget(m_longitudeError, 2, 0, 1, 4);
    place->addWidget(m_latitudeError, 3, 0, 1, 4);
    grid->addLayout(place, row, 0, 1, 6);
}

// Makes a Cast and a Cancel button for one tab and hands them back through the reference
// parameters. The buttons of both tabs lead to the same two slots; only the pair of the charting
// tab gets object names, and only its Cast button is kept in a member.
QHBoxLayout* ChartEntryDialog::castButtons(QWidget* tab, QPushButton*& cast, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cast = new QPushButton(text("cast"), tab);
    cancel = new QPushButton(text("cancel"), tab);
    for (QPushButton* button : {cast, cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(cast, &QPushButton::clicked, this, &ChartEntryDialog::cast);
    connect(cancel, &QPushButton::clicked, this, &ChartEntryDialog::reject);
    return buttons;
}

void ChartEntryDialog::connectChartingFields()
{
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the form
    // does not move the focus. With an existing chart there is no natal button, and the focus
    // stays.
    connect(m_gender, qOverload<int>(&QComboBox::activated), this, [this] {
        if (QAbstractButton* natal = m_kinds->button(static_cast<int>(ChartKind::natal))) {
            natal->setFocus(Qt::OtherFocusReason);
        }
    });
    // idClicked is not sent by setChecked, so the call to setKind cannot lead back here.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) {
        const auto kind = static_cast<ChartKind>(id);
        setKind(kind);
        // After the kind comes the field to fill next: the date for a natal chart, the number for
        // a horary one. Jamakol leaves the focus on its button.
        if (kind == ChartKind::natal) {
            m_date->setFocus(Qt::OtherFocusReason);
        } else if (kind != ChartKind::jamakol) {
            m_number->setFocus(Qt::OtherFocusReason);
        }
    });
    // textEdited is sent for typing only. A text set by code does not hide the message, so code
    // that sets one has to deal with the message itself.
    connect(m_number, &QLineEdit::textEdited, m_numberError, &QLabel::hide);
    connect(m_random, &QPushButton::clicked, this, [this] {
        m_number->setText(QString::number(m_services.randomNumber(chartNumberRangeMax(m_state->kind))));
        // setText sends no textEdited, so a message about an earlier number would stay without
        // this check.
        validateNumber();
    });
    connect(m_now, &QPushButton::clicked, this, &ChartEntryDialog::writeNow);
    connect(m_city, &CitySearchField::placeChosen, this, &ChartEntryDialog::chooseCity);
    for (QLineEdit* offset : {m_timeZone, m_dst}) {
        // Only typing sets this mark. Offsets written by showFields or by the fill functions go
        // through setText and do not count as typed.
        connect(offset, &QLineEdit::textEdited, this, [this] { m_state->offsetTyped = true; });
    }
    connect(m_longitude, &QLineEdit::textEdited, m_longitudeError, &QLabel::hide);
    connect(m_latitude, &QLineEdit::textEdited, m_latitudeError, &QLabel::hide);
}

// Enter casts from the fields that complete an entry.
void ChartEntryDialog::connectEnterKeys()
{
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_name->text().isEmpty()) {
            m_name->setFocus(Qt::OtherFocusReason);
        } else {
            cast();
        }
    });
    m_date->setOnSubmitted([this](const QString& date) {
        // Casts only when both the name and the date are there; otherwise the focus stays in the
        // date field.
        if (m_name->text().isEmpty() || date.isEmpty()) {
            m_date->setFocus(Qt::OtherFocusReason);
        } else {
            cast();
        }
    });
    m_time->setOnSubmitted([this](const QString& time) {
        if (m_name->text().isEmpty() || time.isEmpty()) {
            m_time->setFocus(Qt::OtherFocusReason);
        } else {
            cast();
        }
    });
    connect(m_city, &QLineEdit::returnPressed, this, [this] {
        // Enter casts once the city is known. m_choosingCity stays set until control is back in
        // the event loop, so an Enter that has just picked a city does not cast as well.
        if (m_state->pickedCityId && !m_choosingCity) {
            cast();
        }
    });
    for (QLineEdit* field : {m_longitude, m_latitude, m_timeZone, m_dst}) {
        connect(field, &QLineEdit::returnPressed, this, &ChartEntryDialog::cast);
    }
}

void ChartEntryDialog::buildOtherTab(QWidget* tab)
{
    auto* column = new QVBoxLayout(tab);
    auto* grid = new QGridLayout;
    m_address = new QPlainTextEdit(tab);
    m_address->setObjectName(QStringLiteral("address"));
    // Tab moves on to the phone field instead of putting a tab character into the address.
    m_address->setTabChangesFocus(true);
    m_phone = lineEdit(tab, "phone");
    m_fax = lineEdit(tab, "fax");
    m_email = lineEdit(tab, "email");
    int row = 0;
    // The pair type is written out because the address is a QPlainTextEdit and the others are line
    // edits, while the list needs one common type.
    for (const auto& [key, field] :
        {std::pair<const char*, QWidget*> {"address", m_address}, std::pair<const char*, QWidget*> {"phone", m_phone},
            std::pair<const char*, QWidget*> {"fax", m_fax}, std::pair<const char*, QWidget*> {"email", m_email}}) {
        grid->addWidget(fieldLabel(key, tab), row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
        ++row;
    }
    column->addLayout(grid);
    column->addStretch(1);
    QPushButton* cast = nullptr;
    QPushButton* cancel = nullptr;
    column->addLayout(castButtons(tab, cast, cancel));
    connect(m_email, &QLineEdit::returnPressed, this, &ChartEntryDialog::cast);
}

// Null for an existing chart, which has no kind buttons.
QRadioButton* ChartEntryDialog::kindChoice(ChartKind kind) const
{
    return qobject_cast<QRadioButton*>(m_kinds->button(static_cast<int>(kind)));
}

// The one place that changes the kind, so that state, radio button, number row and placeholder
// stay in agreement. It also works without radio buttons, as for an existing chart.
void ChartEntryDialog::setKind(ChartKind kind)
{
    m_state->kind = kind;
    if (QAbstractButton* choice = m_kinds->button(static_cast<int>(kind))) {
        choice->setChecked(true);
    }
    const int largest = chartNumberRangeMax(kind);
    // Hiding the row keeps its text: a number typed before switching to natal is still there after
    // switching back, and readFields copies it either way.
    m_numberRow->setVisible(kind != ChartKind::natal);
    // The hint shows the range of the kind: a largest number of 249 gives "1–249".
    m_number->setPlaceholderText(QStringLiteral("1\u2013") + QString::number(largest));
    m_numberError->hide();
}

QString ChartEntryDialog::numberError() const
{
    // isHidden looks at the label's own flag and not at its parents, so the message is also
    // reported while the other tab is in front or the dialog is not yet shown.
    return m_numberError->isHidden() ? QString() : m_numberError->text();
}

QString ChartEntryDialog::longitudeError() const
{
    return m_longitudeError->isHidden() ? QString() : m_longitudeError->text();
}

QString ChartEntryDialog::latitudeError() const
{
    return m_latitudeError->isHidden() ? QString() : m_latitudeError->text();
}

// Checks both fields and sets the visibility in both directions, so a corrected coordinate loses
// its message while a wrong one next to it keeps its own.
void ChartEntryDialog::showCoordinateErrors()
{
    for (const auto& [field, error, limit, key] :
        {std::tuple {m_longitude, m_longitudeError, kLongitudeLimit, "longitudeRange"},
            std::tuple {m_latitude, m_latitudeError, kLatitudeLimit, "latitudeRange"}}) {
        error->setText(text(key));
        error->setVisible(!coordinateTextWithin(field->text(), limit));
    }
}

bool ChartEntryDialog::validateNumber()
{
    // A natal chart passes whatever the hidden field contains, since its number plays no part in
    // the check.
    if (m_state->kind == ChartKind::natal || chartNumberValid(m_number->text(), m_state->kind)) {
        m_numberError->hide();
        return true;
    }
    m_numberError->setText(m_services.translations->translateWithArgs(
        QStringLiteral("chartNumberRange"), {chartNumberRangeMax(m_state->kind)}));
    m_numberError->show();
    return false;
}

void ChartEntryDialog::fillForNewChart()
{
    // Read once, so that the name, the date and the time show the same second.
    const LocalDateTime now = m_services.now();
    // The name always reads day first, whatever order the date field uses.
    m_name->setText(dateFieldText(now.date, false) + u' ' + clockText(now));
    m_name->selectAll();
    m_gender->setCurrentIndex(0);
    setKind(ChartKind::natal);
    m_date->setText(dateFieldText(now.date, monthFirst()));
    m_time->setText(clockText(now));
    if (const auto& city = m_services.defaultCity) {
        // The state does not yet hold the date and time just written to the widgets. They have to
        // be read in before the city is applied, or showFields would write the older texts back
        // over them.
        readFields();
        applyPickedCity(*m_state, *city, monthFirst(), today());
        showFields();
        m_city->setText(city->city.name);
        m_cityLine->setText(city->city.name.isEmpty() ? QString() : placeSecondLineText(*city));
        // A default city may bring its id without a name. The look-up then fills in the name and
        // the line below it when it answers.
        if (city->city.name.isEmpty()) {
            lookUpCity(city->city.id);
        }
    }
}

void ChartEntryDialog::fillFromChart(const ChartRecord& chart)
{
    m_name->setText(chart.name);
    // Compares with the stored word behind each entry and not with the translated text on display.
    // An empty word selects nothing new and leaves the entry as it is.
    const int known = m_gender->findData(chart.sex);
    if (known >= 0) {
        m_gender->setCurrentIndex(known);
    } else if (!chart.sex.isEmpty()) {
        // A word another program or an older version stored stays as it is.
        m_gender->addItem(chart.sex, chart.sex);
        m_gender->setCurrentIndex(m_gender->count() - 1);
    }
    setKind(chart.chartType);
    m_number->setText(chart.number.value_or(QString()));
    // A stored date that cannot be converted is shown as it stands, so the user sees it and can
    // correct it.
    m_date->setText(storedDateToDisplayDate(chart.date, monthFirst()).value_or(chart.date));
    m_time->setText(chart.time);
    m_longitude->setText(chart.longitude);
    m_latitude->setText(chart.latitude);
    m_timeZone->setText(chart.timeZone);
    m_dst->setText(chart.dstOffset);
    m_address->setPlainText(chart.address.value_or(QString()));
    m_phone->setText(chart.phone.value_or(QString()));
    // The fax field shows what the record holds in its whatsapp member.
    m_fax->setText(chart.whatsapp.value_or(QString()));
    m_email->setText(chart.email.value_or(QString()));
    // No widget shows this flag, so it goes straight into the state. readFields does not touch it,
    // which carries it through to the cast.
    m_state->fields.inGhatis = chart.inGhatis;
    lookUpCity(chart.cityId);
}

// Finds the place for an id and fills in its name later, without holding up the form. Without a
// look-up service the city field stays as it is.
void ChartEntryDialog::lookUpCity(qint64 cityId)
{
    if (!m_services.placeById) {
        return;
    }
    // Remembers how many cities had been picked at the start. If the count is 0 now and the user
    // picks one before the answer comes, the answer finds 1, sees the difference and is dropped,
    // so it cannot replace the user's choice.
    const int choices = m_cityChoices;
    // Passing `this` as context runs the answer on the dialog's thread, and not at all once the
    // dialog is destroyed.
    m_services.placeById(cityId)
        .then(this,
            [this, choices](const std::optional<Place>& place) {
                if (!place || choices != m_cityChoices) {
                    return;
                }
                // Shows the place; the coordinates and offsets stay as the chart or the default had them.
                m_city->setText(place->city.name);
                m_cityLine->setText(placeSecondLineText(*place));
                m_state->pickedCityId = place->city.id;
                // Like a picked city, its zone gives the offsets again at the cast, so a date moved
                // across a daylight-saving change casts at that date's offset. A modified chart
                // whose offsets are not its zone's at its own date had them typed: they stay.
                m_state->pickedZone = place->city.timeZoneId;
                if (m_chart && place->city.timeZoneId) {
                    // The comparison works on the state, which must first take over the chart's
                    // date, time and offsets from the widgets.
                    readFields();
                    if (!offsetsFollowZone(*place->city.timeZoneId, m_state->fields, monthFirst(), today())) {
                        m_state->offsetTyped = true;
                    }
                }
            })
        .onFailed(this, [] {
            // Without an answer the fields stay as they are.
        });
}

void ChartEntryDialog::chooseCity(const Place& place)
{
    // Makes any look-up still under way out of date, so its answer will be ignored.
    ++m_cityChoices;
    // Reads the form before the city is applied. showFields writes the state back afterwards, and
    // anything typed since the last reading would be lost.
    readFields();
    applyPickedCity(*m_state, place, monthFirst(), today());
    showFields();
    // New coordinates arrive through setText, which does not trigger the handlers that hide these
    // messages, so they are hidden here.
    m_longitudeError->hide();
    m_latitudeError->hide();
    if (m_city->text() != place.city.name) {
        m_city->setText(place.city.name);
    }
    m_cityLine->setText(placeSecondLineText(place));
    m_choosingCity = true;
    // Waits for the next turn of the event loop, so that the key press or click that chose the
    // city is finished before the flag falls and the focus moves on to the longitude.
    QTimer::singleShot(0, this, [this] {
        m_choosingCity = false;
        m_longitude->setFocus(Qt::OtherFocusReason);
    });
}

// Writes the date and time only. The name stays, even if it still carries the moment at which the
// dialog was opened.
void ChartEntryDialog::writeNow()
{
    const LocalDateTime now = m_services.now();
    m_date->setText(dateFieldText(now.date, monthFirst()));
    m_time->setText(clockText(now));
}

// Copies the fields of both tabs as typed, without checking them. The kind, the picked city and
// the mark for typed offsets are not read here, because their handlers write them to the state
// directly.
void ChartEntryDialog::readFields()
{
    ChartDialogFields& f = m_state->fields;
    f.name = m_name->text();
    // The data is the stored word; the entry's text would be its translation.
    f.sex = m_gender->currentData().toString();
    f.number = m_number->text();
    f.date = m_date->text();
    f.time = m_time->text();
    f.place = m_city->text();
    f.longitude = m_longitude->text();
    f.latitude = m_latitude->text();
    f.timeZone = m_timeZone->text();
    f.dstOffset = m_dst->text();
    f.address = m_address->toPlainText();
    f.phone = m_phone->text();
    f.fax = m_fax->text();
    f.email = m_email->text();
}

// Writes back the date, the time and the four place fields. The other texts only travel from the
// widgets to the state, so a change made to them in the state would not appear on the form.
void ChartEntryDialog::showFields()
{
    const ChartDialogFields& f = m_state->fields;
    const auto set = [](QLineEdit* field, const QString& value) {
        // setText moves the cursor to the end and clears the undo history, so a field that already
        // shows the value is left alone.
        if (field->text() != value) {
            field->setText(value);
        }
    };
    set(m_date, f.date);
    set(m_time, f.time);
    set(m_longitude, f.longitude);
    set(m_latitude, f.latitude);
    set(m_timeZone, f.timeZone);
    set(m_dst, f.dstOffset);
}

// Brings the card, the close button and the suppression in line with the state, and can be called
// any number of times. A dialog that is not visible counts as not busy here.
void ChartEntryDialog::showBusy()
{
    const bool busy = m_state->busy && isVisible();
    m_close->setEnabled(!busy);
    if (busy) {
        m_busyCard->setGeometry(rect());
        m_busyCard->raise();
        m_busyCard->show();
        // Taken once per busy period, however many redraws arrive, and released when the busy
        // state ends. The dialog shows its own card in the meantime.
        if (!m_suppression) {
            m_suppression = std::make_unique<PreparingViewSuppression>(preparingViewTracker().suppressPreparingView());
        }
    } else {
        m_busyCard->hide();
        m_suppression.reset();
    }
    update();
}

void ChartEntryDialog::reject()
{
    // Escape and the window's close button also arrive here through QDialog, so none of them ends
    // the dialog during a cast. The successful end goes through accept and is not held up.
    if (!m_state->busy) {
        QDialog::reject();
    }
}

void ChartEntryDialog::cast()
{
    // Several fields and both Cast buttons lead here, and events can still arrive while a cast
    // waits. A second request is dropped.
    if (m_state->busy) {
        return;
    }
    readFields();
    QPointer<ChartEntryDialog> self(this);
    // The local shared pointer keeps the state alive for submitChartDialog even if the dialog is
    // destroyed meanwhile. For the same reason the hooks hold the dialog through a QPointer and
    // not through `this`.
    const std::shared_ptr<ChartDialogState> state = m_state;
    ChartSubmitHooks hooks;
    hooks.dialogShown = [self] { return self && self->isVisible(); };
    hooks.validateFormFields = [self] {
        if (!self) {
            return;
        }
        // The texts of the state go to the widgets first, so the checks below judge what the
        // submission is working with.
        self->showFields();
        for (DateTimeTextField* field : {self->m_date, self->m_time}) {
            if (!field->completeText()) {
                field->showErrorMessage();
            }
        }
        self->showCoordinateErrors();
    };
    // With the dialog gone the answer is false, just as for a number out of range.
    hooks.validateForm = [self] { return self && self->validateNumber(); };
    hooks.clearFocus = [self] {
        if (self && self->focusWidget()) {
            self->focusWidget()->clearFocus();
        }
    };
    hooks.redraw = [self] {
        if (self) {
            self->showBusy();
        }
    };
    // These are copies of the functions, so they can still be called if the dialog no longer
    // exists.
    hooks.wait = m_services.wait;
    hooks.compute = m_services.compute;
    hooks.complete = m_onCast;
    hooks.close = [self] {
        if (self) {
            self->accept();
        }
    };
    // The notice function is a copy too, but the translation is reached through the dialog, so
    // nothing is announced once that is gone.
    hooks.notice = [self, notice = m_services.notice](const QString& key) {
        if (self && notice) {
            notice(self->m_services.translations->translate(key));
        }
    };
    // Each service is the one passed in or the process-wide one. They are held as references and
    // must live until the submission returns.
    ChartAnalysisCaches& caches = m_services.caches ? *m_services.caches : chartAnalysisCaches();
    ProgressService& progress = m_services.progress ? *m_services.progress : ProgressService::instance();
    FeatureActionGuard& guard = m_services.guard ? *m_services.guard : FeatureActionGuard::instance();
    submitChartDialog(*state, hooks, monthFirst(), caches, progress, guard);
    // The dialog may have been destroyed during the submission, so its members are touched only if
    // the pointer still holds. If it does, the form takes over the texts from the state, and the
    // card goes once the state is no longer busy.
    if (self) {
        showFields();
        showBusy();
    }
}

// Returns as soon as the dialog is shown; the outcome is reported through onCast. The dialog
// deletes itself on closing, so the returned pointer must not be used after that.
ChartEntryDialog* showChartEntryDialog(
    QWidget* parent, std::shared_ptr<ChartRecord> chart, ChartEntryDialog::OnCast onCast, ChartEntryServices services)
{
    auto* dialog = new ChartEntryDialog(std::move(chart), std::move(onCast), std::move(services), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks the window it belongs to and that window's parents, while other windows of the
    // program stay usable.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

} // namespace kelvora
