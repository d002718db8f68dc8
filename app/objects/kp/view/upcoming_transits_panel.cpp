/*
 * Lists a point's coming sub periods in one table and the children of the selected row in a
 * second. setStart() and step() choose the start moment and call compute(), which clears the old
 * list, shows the loading text and queues the search for a later turn of the event loop. refresh()
 * then redraws every widget from the member state, so code that changes the state must call it
 * afterwards. The searches run on the GUI thread; a generation counter drops queued ones that are
 * out of date, and m_busy blocks a second page step during the first.
 */
#include "objects/kp/view/upcoming_transits_panel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "calculators/astronomy_calculators.h"
#include "charts/date_time_fields.h"
#include "charts/date_time_text.h"
#include "common/failure_text.h"
#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "dialogs/view/transit_search_tool.h"
#include "kp/transit_report.h"
#include "objects/vedic_table_frame.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr auto kNoticeTime = std::chrono::seconds(4);

QToolButton* headerButton(const QString& text, const QString& tipKey, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(translate(tipKey));
    button->setObjectName(name);
    return button;
}

// Qt's own selection is switched off because fillList() paints the selected row itself from
// m_selectedRow; clicks still arrive through cellClicked.
QTableWidget* makeTable(const QString& name, QWidget* parent)
{
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels({translate(QStringLiteral("date")), translate(QStringLiteral("transit"))});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QLabel* statusLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(200, 120);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    return label;
}

// Gives the lords from the widest division to the narrowest, the order lordText() prints them in.
// A period without a sub-sub lord gives three entries, one with it four.
std::vector<int> lordsOf(const KpSubTransit& period)
{
    std::vector<int> lords {period.signLord, period.starLord, period.subLord};
    if (period.subSubLord) {
        lords.push_back(*period.subSubLord);
    }
    return lords;
}

} // namespace

UpcomingTransitsPanel::UpcomingTransitsPanel(
    int point, KpLordCellStyle style, UpcomingTransitsSources sources, QWidget* parent)
    : QWidget(parent)
    , m_point(point)
    , m_style(std::move(style))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("upcomingTransitsPanel"));
    // Just the missing functions are filled in, so a caller can replace one and keep the other.
    // Each call makes its own calculator from the settings of that moment, so a changed setting
    // takes effect with the next search.
    if (!m_sources.compute) {
        m_sources.compute = [](int p, Moment from) {
            BodyTransitCalculator calculator(p, programTransitSettings(globalSettings()));
            return kpSubTransits(calculator, from);
        };
    }
    if (!m_sources.page) {
        m_sources.page = [](int p, Moment from, int direction) {
            BodyTransitCalculator calculator(p, programTransitSettings(globalSettings()));
            return upcomingTransitsPageStart(calculator, from, direction);
        };
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("upcomingTransit")), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    m_edit
        = headerButton(QStringLiteral("📅"), QStringLiteral("transitStart"), QStringLiteral("transitStartButton"), this);
    m_previous = headerButton(
        QStringLiteral("«"), QStringLiteral("previousTransits"), QStringLiteral("previousTransits"), this);
    m_startLabel = new QLabel(this);
    m_startLabel->setObjectName(QStringLiteral("transitStartText"));
    QFont startFont = m_startLabel->font();
    startFont.setPixelSize(13);
    m_startLabel->setFont(startFont);
    m_next = headerButton(QStringLiteral("»"), QStringLiteral("nextTransits"), QStringLiteral("nextTransits"), this);
    header->addWidget(m_edit);
    header->addWidget(m_previous);
    header->addWidget(m_startLabel);
    header->addWidget(m_next);
    layout->addLayout(header);
    connect(m_edit, &QToolButton::clicked, this, [this] { editStart(); });
    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(+1); });

    // Side by side on a large screen and while designing, else one under the other.
    const bool sideBySide = m_style.context.largeScreen || m_style.context.mode != DesignMode::display;
    QBoxLayout* tables = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    tables->setSpacing(8);
    // The pointers come in by reference, so the calls below set the members themselves. Status
    // label and table share one box, since refresh() shows the label while loading or after a
    // failure and the table once there are entries.
    const auto column = [&](QLabel*& status, QTableWidget*& table, const QString& name, int stretch) {
        auto* box = new QVBoxLayout;
        status = statusLabel(this);
        table = makeTable(name, this);
        QFont font = table->font();
        font.setWeight(sideBySide ? QFont::Bold : QFont::Medium);
        table->setFont(font);
        box->addWidget(status);
        box->addWidget(table, 1);
        tables->addLayout(box, stretch);
    };
    column(m_listStatus, m_list, QStringLiteral("upcomingTransitsList"), 1);
    column(m_subStatus, m_subs, QStringLiteral("upcomingTransitsSubs"), 1);
    layout->addLayout(tables, 1);
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    m_notices = new NoticeArea(this);
    // This must stay last: setStart() runs refresh() at once, which uses the buttons, labels and
    // tables created above.
    setStart();
}

// Settings passed with the field environment win over the global ones, so the panel's dates follow
// the same settings object that its environment names.
bool UpcomingTransitsPanel::monthFirst() const
{
    const AppSettings* settings = m_sources.fields.settings;
    return (settings ? *settings : globalSettings()).monthFirstDate;
}

QString UpcomingTransitsPanel::timeText(Moment instant) const
{
    const LocalDateTime local = systemLocalDateTime(instant);
    return dateFieldText(local.date, monthFirst()) + QLatin1Char(' ') + toolTimeText(local);
}

// Makes rich text with one coloured span per lord, joined by plain slashes. A lord without a
// colour of its own takes the text colour, and names are escaped because they are placed inside
// markup.
QString UpcomingTransitsPanel::lordText(const std::vector<int>& lords) const
{
    QStringList parts;
    for (const int lord : lords) {
        const QColor colour = QColor::fromRgba(vedicBodyColor(lord, m_style.context).value_or(m_style.textColor));
        parts << QStringLiteral("<span style=\"color:%1\">%2</span>")
                     .arg(colour.name(QColor::HexArgb), translate(transitBodyAbbreviation(lord)).toHtmlEscaped());
    }
    return parts.join(QLatin1Char('/'));
}

// Setting the same point again does nothing, so the visited pages and the selected row survive it.
void UpcomingTransitsPanel::setPoint(int point)
{
    if (point != m_point) {
        m_point = point;
        setStart();
    }
}

// The new start becomes step 0 and the sole entry of m_startByStep. Older entries must go, because
// their step numbers count from the previous start and step() would jump to the wrong moments.
void UpcomingTransitsPanel::setStart(std::optional<Moment> start)
{
    m_start = start ? *start : (m_sources.now ? m_sources.now() : presentInstant());
    m_step = 0;
    m_startByStep = {{0, m_start}};
    m_selectedRow = 0;
    compute();
}

void UpcomingTransitsPanel::compute()
{
    // Each call takes a new number and the queued search keeps its own copy, which is how a late
    // one learns that it has been replaced.
    const int generation = ++m_generation;
    m_pending = true;
    m_entries.reset();
    m_failure.clear();
    refresh();
    // The list follows the frame that shows "uiLoading"; a newer start supersedes it.
    QTimer::singleShot(0, this, [this, generation] {
        // If two calls raise the counter to 4 and then 5, the first callback finds 4 != 5 and
        // leaves, with m_pending still true; the second does the search.
        if (generation != m_generation) {
            return;
        }
        // Whatever the search throws is turned into text here, since an exception must not escape
        // into Qt's event loop. m_entries was reset before, so a failure leaves no old rows beside
        // the message.
        try {
            m_entries = m_sources.compute(m_point, m_start);
        } catch (...) {
            m_failure = failureText(std::current_exception());
        }
        m_pending = false;
        refresh();
    });
}

// Moves one page back or forward by finding the start of the target step, in m_startByStep or by a
// search, and then recomputing the list from it. Events are processed in between, so m_busy must
// be set first or a second click could enter here again.
void UpcomingTransitsPanel::step(int direction)
{
    if (m_busy) {
        return;
    }
    // The panel can be destroyed while events are processed, for example with its dialog. This
    // pointer becomes null then and is tested before members are used again.
    const QPointer<UpcomingTransitsPanel> self(this);
    m_busy = true;
    refresh();
    const int target = m_step + direction;
    try {
        Moment next;
        // Going from step 0 to 1, back to 0 and again to 1 searches once: the start of step 0 is
        // stored by setStart() and that of step 1 by the first move.
        if (const auto known = m_startByStep.find(target); known != m_startByStep.end()) {
            next = known->second;
        } else {
            // Lets the disabled buttons be painted before the search blocks the thread.
            QCoreApplication::processEvents();
            if (!self) {
                return;
            }
            ++m_pageSearches;
            next = m_sources.page(m_point, m_start, direction);
        }
        // The position changes after the new start is known. When the search throws, these lines
        // are skipped, so step, start, visited pages and the shown list stay as they were and just
        // a notice appears.
        m_step = target;
        m_start = next;
        m_startByStep[target] = next;
        m_selectedRow = 0;
        compute();
    } catch (...) {
        if (self) {
            m_notices->showNotice(failureText(std::current_exception()), kNoticeTime);
        }
    }
    // Reached after success and after failure alike, so the buttons come back in both cases.
    if (self) {
        m_busy = false;
        refresh();
    }
}

// Ignores clicks while no list is there, rows out of range and the row already selected, which
// would rebuild both tables for nothing.
void UpcomingTransitsPanel::selectRow(int row)
{
    if (m_entries && row >= 0 && row < int(m_entries->size()) && row != m_selectedRow) {
        m_selectedRow = row;
        refresh();
    }
}

QDialog* UpcomingTransitsPanel::editStart()
{
    // Read once and captured by the save handler, so the date is parsed in the order it was
    // written in even if the setting changes while the dialog is open.
    const bool order = monthFirst();
    const LocalDateTime local = systemLocalDateTime(m_start);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("upcomingTransitStart"));
    dialog->setWindowTitle(translate(QStringLiteral("upcomingTransit")));
    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(translate(QStringLiteral("upcomingTransit")), dialog), 1);
    title->addWidget(new HelpButton(QStringLiteral("astronomy-tools"), dialog));
    layout->addLayout(title);
    auto* date = new DateTimeTextField(true, m_sources.fields, dialog);
    auto* time = new DateTimeTextField(false, m_sources.fields, dialog);
    date->setObjectName(QStringLiteral("upcomingTransitDate"));
    time->setObjectName(QStringLiteral("upcomingTransitTime"));
    date->setText(dateFieldText(local.date, order));
    time->setText(toolTimeText(local));
    layout->addWidget(new QLabel(translate(QStringLiteral("date")), dialog));
    layout->addWidget(date);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(translate(QStringLiteral("time")), dialog));
    layout->addWidget(time);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(translate(QStringLiteral("cancel")), dialog);
    auto* save = new QPushButton(translate(QStringLiteral("save")), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    save->setObjectName(QStringLiteral("save"));
    // Without auto-default buttons the Enter key presses neither of them, and a submit reaches
    // saveStart through the handlers of the fields.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    // Leaves 320 for the fields whatever margins the style gives the layout.
    dialog->setFixedWidth(320 + layout->contentsMargins().left() + layout->contentsMargins().right());

    const QPointer<UpcomingTransitsPanel> self(this);
    // Save button and both fields end here. Input that does not validate or parse returns early
    // and leaves the dialog open for correction.
    const auto saveStart = [self, dialog, date, time, order] {
        if (!validateDateTimeFields(dialog)) {
            return;
        }
        const std::optional<std::chrono::year_month_day> day = dateOfField(date->text(), order);
        if (!day || !parseTimeOfDayText(time->text())) {
            return;
        }
        // Reads hour, minute and second at fixed places: "07:45:30" gives 7, 45 and 30.
        const QString t = time->text();
        const Moment chosen
            = momentOfSystemLocal({*day, t.mid(0, 2).toInt(), t.mid(3, 2).toInt(), t.mid(6, 2).toInt()});
        // The moment is computed before the dialog closes, and the panel is tested after it,
        // because closing emits signals that may run other code.
        dialog->accept();
        if (self) {
            self->setStart(chosen);
        }
    };
    connect(save, &QPushButton::clicked, dialog, saveStart);
    date->setOnSubmitted([saveStart](const QString&) { saveStart(); });
    time->setOnSubmitted([saveStart](const QString&) { saveStart(); });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The fields go a moment after the dialog has closed, once nothing uses them.
    connect(dialog, &QDialog::finished, dialog, [dialog] { QTimer::singleShot(300, dialog, &QObject::deleteLater); });
    // open() returns at once instead of waiting for an answer, so the caller gets the dialog while
    // it is still showing.
    dialog->open();
    return dialog;
}

// Brings every widget in line with the members and can be called at any time after construction.
// Pending comes before failure in the status, and an empty status hides both labels.
void UpcomingTransitsPanel::refresh()
{
    m_edit->setEnabled(!m_busy);
    m_previous->setEnabled(!m_busy);
    m_next->setEnabled(!m_busy);
    m_startLabel->setText(timeText(m_start));
    const QString status = m_pending ? translate(QStringLiteral("uiLoading"))
        : m_failure.isEmpty()        ? QString()
                                     : translateWithArgs(QStringLiteral("uiError0"), {m_failure});
    for (QLabel* label : {m_listStatus, m_subStatus}) {
        label->setText(status);
        label->setVisible(!status.isEmpty());
    }
    const bool shown = m_entries && !m_entries->empty();
    m_list->setVisible(shown);
    m_subs->setVisible(shown);
    fillList();
    fillSubs();
}

// Builds all rows anew. Setting the row count to 0 first removes the old items and cell widgets,
// which the table owns.
void UpcomingTransitsPanel::fillList()
{
    m_list->setRowCount(0);
    if (!m_entries) {
        return;
    }
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor text = QColor::fromRgba(m_style.textColor);
    m_list->setRowCount(int(m_entries->size()));
    for (int row = 0; row < int(m_entries->size()); ++row) {
        const KpSubTransit& entry = (*m_entries)[std::size_t(row)];
        // With row 0 selected, row 0 gets the highlight at 0.15, row 1 the text colour at 0.05 and
        // row 2 no visible tint; the stripes go on in turn after that.
        QColor tint = row == m_selectedRow ? highlight : text;
        tint.setAlphaF(row == m_selectedRow ? 0.15 : (row % 2 == 1 ? 0.05 : 0.0));
        auto* time = new QTableWidgetItem(timeText(entry.instant));
        time->setBackground(tint);
        m_list->setItem(row, 0, time);
        auto* lords = new QLabel(lordText(lordsOf(entry)));
        // The label covers its cell, so it has to paint the row's tint itself.
        lords->setAutoFillBackground(true);
        QPalette p = lords->palette();
        p.setColor(QPalette::Window, tint);
        lords->setPalette(p);
        // Lets a click on the label pass to the table beneath; otherwise cellClicked would not
        // fire there and the row could not be selected by its lords.
        lords->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_list->setCellWidget(row, 1, lords);
    }
}

// Shows the children of the selected entry. The range test also covers an empty list, where the
// selected row 0 has no entry.
void UpcomingTransitsPanel::fillSubs()
{
    m_subs->setRowCount(0);
    if (!m_entries || m_selectedRow >= int(m_entries->size())) {
        return;
    }
    const std::vector<KpSubTransit>& children = (*m_entries)[std::size_t(m_selectedRow)].children;
    QColor tint = QColor::fromRgba(m_style.textColor);
    tint.setAlphaF(0.05);
    m_subs->setRowCount(int(children.size()));
    for (int row = 0; row < int(children.size()); ++row) {
        auto* time = new QTableWidgetItem(timeText(children[std::size_t(row)].instant));
        if (row % 2 == 1) {
            time->setBackground(tint);
        }
        m_subs->setItem(row, 0, time);
        m_subs->setCellWidget(row, 1, new QLabel(lordText(lordsOf(children[std::size_t(row)]))));
    }
}

// The area must not have a layout yet, as Qt does not replace an existing one. The panel becomes
// the area's child and is deleted with it.
UpcomingTransitsPanel* fillUpcomingTransitsArea(QWidget* area, int point, const KpLordCellStyle& style)
{
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new UpcomingTransitsPanel(point, style, {}, area);
    layout->addWidget(panel);
    return panel;
}

} // namespace kelvora
