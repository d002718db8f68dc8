/*
 * Lets the user choose a method, a birth bird and a schedule day, and shows the resulting Panch
 * Pakshi schedule as two tables. The choices live in members as untranslated terms and indices; a
 * combo box change writes one of them and calls rebuild, which refreshes the widgets from that
 * state and recomputes the schedules. A change in the open documents first passes through
 * syncSelectedChart and refreshChartBirthInfo, since rebuild relies on their cached results. Print
 * and export go through output, which hands a snapshot of the selection to the supplied action.
 */
#include "calculators/view/panch_pakshi_dialog.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "astro/nakshatra.h"
#include "calculators/view/calculator_dialog_parts.h"
#include "charts/chart_moment.h"
#include "common/errors.h"
#include "common/moment.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "documents/open_documents.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kGap = 12;
constexpr int kMethodWidth = 360;
constexpr int kChoiceWidth = 240;
// Two choice boxes and the gap between them: 240 + 12 + 240 = 492.
constexpr int kScheduleRowWidth = 492;
// Relative widths of the nine columns, the same as the printed table's.
constexpr std::array<double, 9> kColumnWeights {1.5, 1.25, 1.35, 0.5, 1.25, 0.8, 0.6, 0.9, 0.6};

const QString kDialogSeparator = QStringLiteral(" · ");

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* emphasised(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* errorText(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
    label->setPalette(palette);
    return label;
}

// The project's own errors supply their message directly; for other exceptions the what() text is
// read as UTF-8.
QString failureText(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const KelvoraError*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

// c_encoding counts from Sunday as 0 to Saturday as 6, and startFromThePresent uses the number as
// an index into pakshiWeekdayTerms.
int weekdayToday()
{
    const LocalDateTime now = nowAtApplicationDefaultPlace();
    return int(std::chrono::weekday(std::chrono::sys_days(now.date)).c_encoding());
}

WeekdayAndPaksha presentWeekdayAndPaksha()
{
    QTimeZone zone(applicationDefaultPlace().zoneName.toUtf8());
    // An unknown zone name gives an invalid QTimeZone, so the system's zone takes its place and a
    // weekday and paksha can still be worked out.
    if (!zone.isValid()) {
        zone = QTimeZone::systemTimeZone();
    }
    return currentWeekdayAndPaksha(zone, presentInstant());
}

} // namespace

PakshiTableView::PakshiTableView(QStringList header, QList<QStringList> rows, QWidget* parent)
    : QWidget(parent)
    , m_header(std::move(header))
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("pakshiTable"));
    // Layouts ask for heightForWidth only when the size policy says so; without the flag the
    // height would not follow the width as the table scales.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Shrinks below kLayoutWidth and never enlarges: half that width gives 0.5, any greater width
// gives 1. The bound of 1 on the width keeps the scale above zero, because paintEvent divides by
// it.
double PakshiTableView::scaleFor(int width)
{
    return width >= kLayoutWidth ? 1.0 : std::max(1, width) / double(kLayoutWidth);
}

int PakshiTableView::rowHeight() const
{
    return fontMetrics().height() + 12;
}

// The extra row is the header. With 10 rows of 28 pixels at scale 0.5 this is 28 * 11 * 0.5 = 154;
// rounding up keeps the last rule from being cut off.
int PakshiTableView::heightForWidth(int width) const
{
    return int(std::ceil(rowHeight() * double(m_rows.size() + 1) * scaleFor(width)));
}

QSize PakshiTableView::sizeHint() const
{
    return {kLayoutWidth, heightForWidth(kLayoutWidth)};
}

QSize PakshiTableView::minimumSizeHint() const
{
    return {100, heightForWidth(100)};
}

void PakshiTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double scale = scaleFor(width());
    // Drawing happens in unscaled units. A widget narrower than kLayoutWidth gets a layoutWidth of
    // kLayoutWidth and shrinks through the painter, while a wider one keeps scale 1 and spreads
    // the columns over its real width.
    const double layoutWidth = width() / scale;
    painter.scale(scale, scale);
    double total = 0;
    for (double weight : kColumnWeights) {
        total += weight;
    }
    const int h = rowHeight();
    const QColor rule = palette().color(QPalette::Mid);
    QFont bold = font();
    bold.setBold(true);
    const auto paintRow = [&](const QStringList& cells, int index, bool isHeader) {
        const double top = double(index * h);
        if (isHeader) {
            painter.fillRect(QRectF(0, top, layoutWidth, h), palette().color(QPalette::AlternateBase));
        }
        painter.setFont(isHeader ? bold : font());
        double x = 0;
        for (std::size_t c = 0; c < kColumnWeights.size(); ++c) {
            // The weights add up to 8.75, so at a layout width of 875 the first column gets 875 *
            // 1.5 / 8.75 = 150 pixels.
            const double w = layoutWidth * kColumnWeights[c] / total;
            const QRectF cell(x, top, w, h);
            painter.setPen(palette().color(QPalette::WindowText));
            const QString text = cells.value(qsizetype(c));
            // The text is cut to the cell less 6 pixels of padding on each side. The metrics come
            // from the painter, so the row's font has to be set before this, or the bold header
            // would be measured with the wrong font.
            painter.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(text, Qt::ElideRight, int(w - 12)));
            x += w;
        }
        painter.setPen(rule);
        painter.drawLine(QPointF(0, top + h - 0.5), QPointF(layoutWidth, top + h - 0.5));
    };
    paintRow(m_header, 0, true);
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        paintRow(m_rows[r], int(r) + 1, false);
    }
}

// Order matters here: the gaps in the environment are filled first, then the widgets are made,
// then startFromThePresent sets the state, and the last rebuild puts items and texts into the
// widgets. The term lists must not be empty, as front() of each gives a starting value.
PanchPakshiDialog::PanchPakshiDialog(PanchPakshiDialogEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_methodTerm(pakshiMethodTerms().front())
    , m_birdTerm(pakshiBirdTerms().front())
    , m_schedulePaksha(pakshiPakshaTerms().front())
    , m_weekdayTerm(pakshiWeekdayTerms().front())
{
    setObjectName(QStringLiteral("panchPakshiDialog"));
    if (!m_environment.translations) {
        m_environment.translations = &translationService();
    }
    // Each hook is replaced only if the caller left it empty, so a caller can supply its own chart
    // reading or present time. They are all in place before startFromThePresent calls them.
    if (!m_environment.birthNakshatraAndPaksha) {
        m_environment.birthNakshatraAndPaksha = [](const ChartRecord& chart) {
            return birthStarAndPaksha(chartUniversalMoment(chart), &globalSettings());
        };
    }
    if (!m_environment.weekdayAndTithiHalf) {
        m_environment.weekdayAndTithiHalf = presentWeekdayAndPaksha;
    }
    if (!m_environment.todayWeekday) {
        m_environment.todayWeekday = weekdayToday;
    }
    setModal(true);
    setMaximumSize(kMaxWidth, kMaxHeight);
    resize(kMaxWidth, 820);

    auto* outer = new QVBoxLayout(this);
    const TitleBar top = makeTitleBar(this, text(QStringLiteral("panchPakshi")), QStringLiteral("panch-pakshi"));
    m_titleRow = top.title;
    m_close = top.close;
    outer->addLayout(top.row);
    outer->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the tables scale down instead
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(kGap);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The method and the source on one row, the fields of the source on the next, so the rows
    // stay narrow enough for the table to scale with the dialog.
    const auto inputRow = [body] {
        auto* row = new QWidget(body);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kGap);
        return std::pair(row, layout);
    };
    const std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> rows {
        {{"ppMethod", "Method"}, {"ppChooseBy", "Choose by"}},
        {{"ppBird", "Pakshi"}, {"nakshatra", "Nakshatra"}, {"ppOpenedChart", "Opened chart"},
            {"ppBirthPaksha", "Birth Paksha"}}};
    for (const auto& fields : rows) {
        const auto [row, layout] = inputRow();
        for (const auto& [key, title] : fields) {
            layout->addWidget(addChoice(QLatin1String(key), QLatin1String(title), row).field);
        }
        layout->addStretch(1);
        column->addWidget(row);
    }
    auto* schedule = new QWidget(body);
    schedule->setFixedWidth(kScheduleRowWidth);
    auto* scheduleRow = new QHBoxLayout(schedule);
    scheduleRow->setContentsMargins(0, 0, 0, 0);
    scheduleRow->setSpacing(kGap);
    scheduleRow->addWidget(
        addChoice(QStringLiteral("ppSchedulePaksha"), QStringLiteral("Schedule Paksha"), schedule).field);
    scheduleRow->addWidget(addChoice(QStringLiteral("ppWeekday"), QStringLiteral("Weekday"), schedule).field);
    column->addWidget(schedule);

    m_chartLine = new QLabel(body);
    m_chartLine->setObjectName(QStringLiteral("ppChartLine"));
    column->addWidget(m_chartLine);
    m_birthLine = new QLabel(body);
    m_birthLine->setObjectName(QStringLiteral("ppBirthLine"));
    column->addWidget(m_birthLine);
    m_birthBird = emphasised(body);
    m_birthBird->setObjectName(QStringLiteral("ppBirthBird"));
    column->addWidget(m_birthBird);
    m_pakshaError = errorText(body, QStringLiteral("ppCurrentPakshaError"));
    column->addWidget(m_pakshaError);
    m_results = new QWidget(body);
    m_results->setObjectName(QStringLiteral("ppResults"));
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(kGap);
    column->addWidget(m_results);
    column->addStretch(1);

    outer->addWidget(divider(this));
    m_outputErrorLabel = errorText(this, QStringLiteral("ppOutputError"));
    outer->addWidget(m_outputErrorLabel);
    const OutputBar bar = makeOutputBar(
        this, QStringLiteral("pakshi-print"), QStringLiteral("pakshi-export"), [this](bool print) { output(print); });
    m_print = bar.print;
    m_export = bar.exportPdf;
    outer->addLayout(bar.row);

    startFromThePresent();
    if (OpenDocuments* documents = m_environment.documents) {
        // While the dialog is hidden, document changes are ignored. The three calls build on each
        // other: the selection decides which chart is read, and rebuild shows what was read.
        const auto follow = [this] {
            if (!isVisible()) {
                return;
            }
            syncSelectedChart(false);
            refreshChartBirthInfo();
            rebuild();
        };
        connect(&documents->documentsRevision(), &ObservableBase::changed, this, follow);
        connect(&documents->activeChart(), &ObservableBase::changed, this, follow);
    }
    // The selections are kept as untranslated terms, so they survive a change of language.
    connect(m_environment.translations, &TranslationService::changed, this, &PanchPakshiDialog::rebuild);
    rebuild();
}

PanchPakshiDialog::~PanchPakshiDialog() = default;

QString PanchPakshiDialog::text(const QString& key) const
{
    return m_environment.translations->translate(key);
}

QString PanchPakshiDialog::term(const QString& english) const
{
    TranslationService* service = m_environment.translations;
    return translatePakshiTerm(english, [service](const QString& key) { return service->translate(key); });
}

void PanchPakshiDialog::startFromThePresent()
{
    // The plain weekday comes first as a fallback: if the fuller reading below throws, it stays,
    // the two paksha values keep their initial ones and an error line is shown. An index outside
    // the list leaves the term unchanged.
    m_weekdayTerm = pakshiWeekdayTerms().value(m_environment.todayWeekday(), m_weekdayTerm);
    try {
        const WeekdayAndPaksha present = m_environment.weekdayAndTithiHalf();
        m_weekdayTerm = pakshiWeekdayTerms().value(present.weekday, m_weekdayTerm);
        // One reading starts both fields: darkHalf gives index 1, Krishna, for the schedule and
        // for the birth paksha alike.
        m_schedulePaksha = pakshiPakshaTerms().at(present.darkHalf ? 1 : 0);
        m_birthPaksha = present.darkHalf ? 1 : 0;
    } catch (const std::exception&) {
        m_currentPakshaError = text(QStringLiteral("ppCurrentPakshaError"));
    }
    // The chart must be chosen before its birth data can be read; passing true also switches the
    // source to the chart if one is picked.
    syncSelectedChart(true);
    refreshChartBirthInfo();
}

// Makes a labelled combo box and files it under its key in m_choices; the label text and the items
// come later from rebuild through setItems. Callers take the field from the returned reference at
// once, before another call appends to m_choices.
PanchPakshiDialog::Choice& PanchPakshiDialog::addChoice(const QString& key, const QString& title, QWidget* parent)
{
    Choice choice;
    choice.title = title;
    choice.field = new QWidget(parent);
    auto* layout = new QVBoxLayout(choice.field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    choice.label = new QLabel(choice.field);
    layout->addWidget(choice.label);
    choice.box = new QComboBox(choice.field);
    choice.box->setObjectName(key);
    choice.box->setFixedWidth(title == QLatin1String("Method") ? kMethodWidth : kChoiceWidth);
    layout->addWidget(choice.box);
    QComboBox* box = choice.box;
    // The stored item data, not the shown text, is written to the state, so elided or translated
    // labels do not affect it. The key decides which member is written.
    connect(box, &QComboBox::currentIndexChanged, this, [this, key, box](int index) {
        const QString value = box->itemData(index).toString();
        // An index of -1 means that nothing is selected; the state then keeps its last value.
        if (index < 0 || value.isEmpty()) {
            return;
        }
        if (key == QLatin1String("ppMethod")) {
            m_methodTerm = value;
        } else if (key == QLatin1String("ppChooseBy")) {
            m_chooseBy = value == QLatin1String("chart") ? PakshiInput::chart
                : value == QLatin1String("nakshatra")    ? PakshiInput::nakshatra
                                                         : PakshiInput::bird;
        } else if (key == QLatin1String("ppBird")) {
            m_birdTerm = value;
        } else if (key == QLatin1String("nakshatra")) {
            m_nakshatraIndex = value.toInt();
        } else if (key == QLatin1String("ppOpenedChart")) {
            m_selectedChartId = value;
            // The cached birth data belongs to the previous chart until it is read again, and
            // rebuild does not do that itself.
            refreshChartBirthInfo();
        } else if (key == QLatin1String("ppBirthPaksha")) {
            m_birthPaksha = value.toInt();
        } else if (key == QLatin1String("ppSchedulePaksha")) {
            m_schedulePaksha = value;
        } else if (key == QLatin1String("ppWeekday")) {
            m_weekdayTerm = value;
        }
        rebuild();
    });
    m_choices.emplace_back(key, choice);
    return m_choices.back().second;
}

QComboBox* PanchPakshiDialog::choice(const QString& key) const
{
    for (const auto& [name, entry] : m_choices) {
        if (name == key) {
            return entry.box;
        }
    }
    return nullptr;
}

void PanchPakshiDialog::setItems(
    Choice& choice, const std::vector<std::pair<QString, QString>>& items, const QString& selected)
{
    // Without the blocker, clearing, filling and selecting would fire currentIndexChanged, whose
    // handler writes state and calls rebuild again from within rebuild.
    const QSignalBlocker block(choice.box);
    choice.label->setText(term(choice.title));
    const QFontMetrics metrics(choice.box->font());
    const int room = choice.box->width() - 40;
    bool same = choice.box->count() == int(items.size());
    for (int i = 0; same && i < choice.box->count(); ++i) {
        // The full label is kept as the tooltip, so the comparison notices a changed translation
        // even when the elided texts would look the same.
        same = choice.box->itemData(i).toString() == items[std::size_t(i)].first
            && choice.box->itemData(i, Qt::ToolTipRole).toString() == items[std::size_t(i)].second;
    }
    if (!same) {
        // Rebuilt only when the list itself changed, so a choice never clears its own list.
        choice.box->clear();
        for (const auto& [value, label] : items) {
            choice.box->addItem(metrics.elidedText(label, Qt::ElideRight, room), value);
            choice.box->setItemData(choice.box->count() - 1, label, Qt::ToolTipRole);
        }
    }
    // findData gives -1 for a value that is not in the list, which leaves the box without a
    // selection.
    choice.box->setCurrentIndex(choice.box->findData(selected));
}

// Keeps m_selectedChartId on an open chart. A selection that is still open is left alone;
// otherwise the active chart is taken if it is open, and failing that the first document's, which
// may have no chart and then leaves no selection. With select true a new pick also switches the
// source to the chart; document changes pass false, so a new pick does not override the source in
// use.
void PanchPakshiDialog::syncSelectedChart(bool select)
{
    const QList<std::shared_ptr<OpenDocument>> none;
    const QList<std::shared_ptr<OpenDocument>>& documents
        = m_environment.documents ? m_environment.documents->openDocuments() : none;
    if (documents.isEmpty()) {
        // With no documents the chart entry disappears from the source list, so a source of chart
        // has to fall back to bird.
        m_selectedChartId.reset();
        if (m_chooseBy == PakshiInput::chart) {
            m_chooseBy = PakshiInput::bird;
        }
        return;
    }
    const auto opened = [&documents](const QString& id) {
        return std::any_of(documents.begin(), documents.end(),
            [&id](const std::shared_ptr<OpenDocument>& d) { return d->chart && d->chart->id == id; });
    };
    if (m_selectedChartId && opened(*m_selectedChartId)) {
        return;
    }
    const std::shared_ptr<ChartRecord> active = m_environment.documents->activeChart().value();
    if (active && opened(active->id)) {
        m_selectedChartId = active->id;
    } else {
        m_selectedChartId = documents.front()->chart ? std::optional(documents.front()->chart->id) : std::nullopt;
    }
    if (select) {
        m_chooseBy = PakshiInput::chart;
    }
}

// Looks the chart up by id on each call instead of keeping it, so a closed chart gives null. The
// returned pointer shares ownership, and the chart lives on while the caller holds it.
std::shared_ptr<const ChartRecord> PanchPakshiDialog::findOpenedChart() const
{
    if (!m_selectedChartId || !m_environment.documents) {
        return nullptr;
    }
    for (const std::shared_ptr<OpenDocument>& document : m_environment.documents->openDocuments()) {
        if (document->chart && document->chart->id == *m_selectedChartId) {
            return document->chart;
        }
    }
    return nullptr;
}

// Clears both results first, so afterwards at most one of m_chartBirthInfo and m_birthError is
// set: the data, or the reason it could not be read. With no open chart both stay empty. It must
// run after a change of m_selectedChartId, as selectedBirthBird reads the cached data.
void PanchPakshiDialog::refreshChartBirthInfo()
{
    m_chartBirthInfo.reset();
    m_birthError.reset();
    const std::shared_ptr<const ChartRecord> chart = findOpenedChart();
    if (!chart) {
        return;
    }
    try {
        m_chartBirthInfo = m_environment.birthNakshatraAndPaksha(*chart);
    } catch (const std::exception& error) {
        m_birthError
            = m_environment.translations->translateWithArgs(QStringLiteral("ppBirthError"), {failureText(error)});
    }
}

// Gives the untranslated term of the bird. Only the chart source can yield nothing, when its birth
// data is absent; callers then hide the bird line, show a message and disable output. The other
// two sources need no open chart.
std::optional<QString> PanchPakshiDialog::selectedBirthBird() const
{
    switch (m_chooseBy) {
    case PakshiInput::bird:
        return m_birdTerm;
    case PakshiInput::nakshatra:
        return pakshiBirdTerms().value(birthPakshiIndex(m_nakshatraIndex, m_birthPaksha));
    case PakshiInput::chart:
        if (!m_chartBirthInfo) {
            return std::nullopt;
        }
        return pakshiBirdTerms().value(
            birthPakshiIndex(m_chartBirthInfo->nakshatra, m_chartBirthInfo->darkHalf ? 1 : 0));
    }
    return std::nullopt;
}

// Writes the current state into the widgets and changes none of the selections, so it can follow
// any change of state. It shows the cached birth data as it stands, so whatever alters the chart
// must refresh that data beforehand.
void PanchPakshiDialog::rebuild()
{
    m_titleRow->titleLabel()->setText(text(QStringLiteral("panchPakshi")));
    m_close->setToolTip(text(QStringLiteral("close")));
    const auto terms = [this](const QStringList& english) {
        std::vector<std::pair<QString, QString>> items;
        for (const QString& value : english) {
            items.emplace_back(value, term(value));
        }
        return items;
    };
    // The birth paksha is held as a number and the schedule paksha as a term, so the same two
    // labels get either "0" and "1" or the terms themselves as their values.
    const auto pakshaItems = [this](bool byIndex) {
        return std::vector<std::pair<QString, QString>> {
            {byIndex ? QStringLiteral("0") : pakshiPakshaTerms()[0], term(QStringLiteral("Shukla Paksha"))},
            {byIndex ? QStringLiteral("1") : pakshiPakshaTerms()[1], term(QStringLiteral("Krishna Paksha"))}};
    };
    const bool chartsOpen = m_environment.documents && !m_environment.documents->openDocuments().isEmpty();
    std::vector<std::pair<QString, QString>> sources {{QStringLiteral("bird"), term(QStringLiteral("Pakshi"))},
        {QStringLiteral("nakshatra"), term(QStringLiteral("Nakshatra and Paksha"))}};
    if (chartsOpen) {
        sources.emplace_back(QStringLiteral("chart"), term(QStringLiteral("Opened chart")));
    }
    const QString source = m_chooseBy == PakshiInput::chart ? QStringLiteral("chart")
        : m_chooseBy == PakshiInput::nakshatra              ? QStringLiteral("nakshatra")
                                                            : QStringLiteral("bird");
    std::vector<std::pair<QString, QString>> nakshatras;
    for (int n = 0; n < 27; ++n) {
        nakshatras.emplace_back(QString::number(n), text(nakshatraKey(n)));
    }
    std::vector<std::pair<QString, QString>> charts;
    if (m_environment.documents) {
        for (const std::shared_ptr<OpenDocument>& document : m_environment.documents->openDocuments()) {
            if (document->chart) {
                const ChartRecord& c = *document->chart;
                charts.emplace_back(c.id, c.name + kDialogSeparator + c.date + QLatin1Char(' ') + c.time);
            }
        }
    }
    // Items are refreshed for hidden fields too, so a field is up to date when a change of source
    // brings it into view.
    for (auto& [key, entry] : m_choices) {
        bool shown = true;
        if (key == QLatin1String("ppMethod")) {
            setItems(entry, terms(pakshiMethodTerms()), m_methodTerm);
        } else if (key == QLatin1String("ppChooseBy")) {
            setItems(entry, sources, source);
        } else if (key == QLatin1String("ppBird")) {
            shown = m_chooseBy == PakshiInput::bird;
            setItems(entry, terms(pakshiBirdTerms()), m_birdTerm);
        } else if (key == QLatin1String("nakshatra")) {
            shown = m_chooseBy == PakshiInput::nakshatra;
            setItems(entry, nakshatras, QString::number(m_nakshatraIndex));
        } else if (key == QLatin1String("ppOpenedChart")) {
            shown = m_chooseBy == PakshiInput::chart && m_selectedChartId.has_value();
            setItems(entry, charts, m_selectedChartId.value_or(QString()));
        } else if (key == QLatin1String("ppBirthPaksha")) {
            shown = m_chooseBy == PakshiInput::nakshatra;
            setItems(entry, pakshaItems(true), QString::number(m_birthPaksha));
        } else if (key == QLatin1String("ppSchedulePaksha")) {
            setItems(entry, pakshaItems(false), m_schedulePaksha);
        } else if (key == QLatin1String("ppWeekday")) {
            setItems(entry, terms(pakshiWeekdayTerms()), m_weekdayTerm);
        }
        entry.field->setVisible(shown);
    }

    const std::shared_ptr<const ChartRecord> chart
        = m_chooseBy == PakshiInput::chart ? findOpenedChart() : std::shared_ptr<const ChartRecord>();
    if (chart) {
        m_chartLine->setText(chart->name + kDialogSeparator + chart->date + QLatin1Char(' ') + chart->time
            + QStringLiteral(" · UTC ") + chart->timeZone + QStringLiteral(" · DST ") + chart->dstOffset);
    }
    m_chartLine->setVisible(chart != nullptr);
    const bool birthKnown = m_chooseBy == PakshiInput::chart && m_chartBirthInfo;
    if (birthKnown) {
        m_birthLine->setText(text(QStringLiteral("birthNakshatra")) + QStringLiteral(": ")
            + text(nakshatraKey(m_chartBirthInfo->nakshatra)) + kDialogSeparator
            + term(m_chartBirthInfo->darkHalf ? QStringLiteral("Krishna Paksha") : QStringLiteral("Shukla Paksha")));
    }
    m_birthLine->setVisible(birthKnown);
    const std::optional<QString> bird = selectedBirthBird();
    if (bird) {
        m_birthBird->setText(term(QStringLiteral("Birth Pakshi")) + QStringLiteral(": ") + term(*bird));
    }
    m_birthBird->setVisible(bird.has_value());
    m_pakshaError->setText(m_currentPakshaError.value_or(QString()));
    m_pakshaError->setVisible(m_currentPakshaError.has_value());

    rebuildResults();

    m_outputErrorLabel->setText(m_outputError.value_or(QString()));
    m_outputErrorLabel->setVisible(m_outputError.has_value());
    m_print->setText(text(QStringLiteral("print")));
    m_export->setText(
        m_busy ? text(QStringLiteral("ppPreparing")) : text(QStringLiteral("export")) + QStringLiteral(" PDF"));
    const bool ready = !m_busy && bird.has_value();
    m_print->setEnabled(ready);
    m_export->setEnabled(ready);
}

void PanchPakshiDialog::rebuildResults()
{
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both are
    // deleted. The combo boxes and buttons whose signals lead here lie outside m_results, so none
    // of them is destroyed while its signal is running.
    while (QLayoutItem* item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!selectedBirthBird()) {
        // Only the chart source gets here. A failure to read the birth data is shown if there was
        // one, otherwise the ppChooseChart text.
        auto* line = new QLabel(m_birthError.value_or(text(QStringLiteral("ppChooseChart"))), m_results);
        line->setObjectName(QStringLiteral("ppNoBird"));
        line->setWordWrap(true);
        m_resultsLayout->addWidget(line);
        return;
    }
    const int method = pakshiTermIndex(pakshiMethodTerms(), m_methodTerm);
    for (int period = 0; period < 2; ++period) {
        m_resultsLayout->addWidget(periodSection(method, period, m_results));
    }
}

QWidget* PanchPakshiDialog::periodSection(int method, int period, QWidget* parent)
{
    const QString birdTerm = selectedBirthBird().value_or(QString());
    const int bird = pakshiTermIndex(pakshiBirdTerms(), birdTerm);
    const int weekday = pakshiTermIndex(pakshiWeekdayTerms(), m_weekdayTerm);
    const int paksha = m_schedulePaksha == QLatin1String("Shukla") ? 0 : 1;
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("ppPeriodSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    PakshiSchedule schedule;
    // A StateError turns this section into a single message, so the other period can still be
    // shown; other exceptions pass to the caller.
    try {
        schedule = computePanchPakshi(bird, method, paksha, period, weekday);
    } catch (const StateError& error) {
        auto* message = new QLabel(error.message(), section);
        message->setObjectName(QStringLiteral("ppScheduleError"));
        layout->addWidget(message);
        return section;
    }
    auto* heading = emphasised(section);
    heading->setObjectName(QStringLiteral("ppHeading"));
    heading->setText(QStringList {term(pakshiPeriodTerms().value(period)), term(birdTerm), term(m_weekdayTerm),
        term(m_schedulePaksha + QStringLiteral(" Paksha"))}
                         .join(kDialogSeparator));
    layout->addWidget(heading);
    const QStringList& birds = pakshiBirdTerms();
    auto* named = new QLabel(term(QStringLiteral("Padu Pakshi")) + QStringLiteral(": ")
            + term(birds.value(schedule.paduBird)) + QStringLiteral("    ") + term(QStringLiteral("Bharana Pakshi"))
            + QStringLiteral(": ") + term(birds.value(schedule.bharanaBird)),
        section);
    named->setObjectName(QStringLiteral("ppNamedBirds"));
    layout->addWidget(named);
    QStringList header;
    // The nine titles must match the order of the cells from pakshiRowCells and the count of
    // kColumnWeights, since PakshiTableView pairs them by position and would not paint a tenth.
    for (const char* title :
        {"Yamam / Time", "Main bird job", "Apahara", "Minutes", "Time", "Relation", "Power", "Effect", "Rating"}) {
        header << term(QLatin1String(title));
    }
    const PakshiCellStyle style {QStringLiteral(" – "), QStringLiteral(" – "), QStringLiteral("—")};
    const auto label = [this](const QString& english) { return term(english); };
    QList<QStringList> rows;
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        // The flag is true for rows 0, 5, 10 and so on, the first of each run of five.
        rows << pakshiRowCells(schedule.rows[i], i % 5 == 0, birdTerm, label, style);
    }
    layout->addWidget(new PakshiTableView(header, rows, section));
    return section;
}

// Copies the state for an output action. The birth data comes from the chart's cached reading or
// from the chosen fields: nakshatra 3 with paksha 1 gives {3, true}. With the bird as source,
// chart and birth are not filled in.
PanchPakshiSelection PanchPakshiDialog::selection() const
{
    PanchPakshiSelection out;
    out.methodTerm = m_methodTerm;
    out.birdTerm = selectedBirthBird().value_or(QString());
    out.weekdayTerm = m_weekdayTerm;
    out.schedulePaksha = m_schedulePaksha;
    out.source = m_chooseBy;
    if (m_chooseBy == PakshiInput::chart) {
        out.chart = findOpenedChart();
        out.birth = m_chartBirthInfo;
    } else if (m_chooseBy == PakshiInput::nakshatra) {
        out.birth = BirthStarAndPaksha {m_nakshatraIndex, m_birthPaksha == 1};
    }
    return out;
}

void PanchPakshiDialog::output(bool print)
{
    const PanchPakshiOutputActions::Action& action
        = print ? m_environment.actions.print : m_environment.actions.exportPdf;
    // m_busy turns away a second request while an action is still running, for instance one that
    // runs its own event loop.
    if (m_busy || !selectedBirthBird() || !action) {
        return;
    }
    // The dialog may be destroyed while the action runs, so self is checked before any member is
    // touched again. Until then the failure waits in a local variable.
    const QPointer<PanchPakshiDialog> self(this);
    m_busy = true;
    m_outputError.reset();
    rebuild();
    std::optional<QString> failure;
    try {
        action(this, selection());
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (self.isNull()) {
        return;
    }
    if (failure) {
        m_outputError = m_environment.translations->translateWithArgs(QStringLiteral("ppOutputError"), {*failure});
    }
    // Has to be cleared before rebuild, which would otherwise leave the buttons disabled and the
    // export button on its preparing text.
    m_busy = false;
    rebuild();
}

} // namespace kelvora
