#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QDialog>
#include <QWidget>

#include "drawing/chart_hit_region.h"
#include "drawing/page_taps.h"
#include "objects/kp/kp_popup_tables.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kelvora {

class HelpButton;
class LayoutSurface;
class ScreenRegistry;
struct ChartRecord;

// A dialog that first shows a small waiting surface (200 × 100, a busy bar) and, after `delay`,
// the content `build` makes. When the build fails the dialog shows the translation of
// `errorKey` with the failure's message ("Error loading cusp data: …") in its place.
class DeferredDialogBody : public QDialog {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;

    DeferredDialogBody(QWidget* parent, Builder build, QString errorKey, std::chrono::milliseconds delay);

    bool waiting() const { return m_waiting != nullptr; }
    QWidget* content() const { return m_content; }
    QLabel* errorLabel() const { return m_error; }

private:
    void showContent();

    Builder m_build;
    QString m_errorKey;
    QWidget* m_waiting = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_error = nullptr;
};

// The cusp popup of house h (0..11): "Cusp Analysis:", the numeral and the natal sub lord with
// its houses above the cusp details, the general significators and the sub-lord table.
class KpCuspPopup : public QWidget {
    Q_OBJECT
public:
    KpCuspPopup(KpPopupData data, int house, KpLordCellStyle style, QWidget* parent = nullptr);

    int house() const { return m_house; }
    const LayoutNode& tree() const { return m_tree; }
    LayoutSurface* surface() const { return m_surface; }
    HelpButton* helpButton() const { return m_help; }

private:
    KpPopupData m_data;
    int m_house;
    LayoutNode m_tree;
    LayoutSurface* m_surface = nullptr;
    HelpButton* m_help = nullptr;
};

// The body popup of body 0..12: "Planet Analysis:", the body with its natal houses, "Detailed
// Info", the position summary and, for the nine grahas, the lordship tables.
class KpBodyPopup : public QWidget {
    Q_OBJECT
public:
    KpBodyPopup(KpPopupData data, int body, KpLordCellStyle style, QWidget* parent = nullptr);

    int body() const { return m_body; }
    const LayoutNode& tree() const { return m_tree; }
    LayoutSurface* surface() const { return m_surface; }
    QPushButton* detailedInfoButton() const { return m_detailedInfo; }

Q_SIGNALS:
    void detailedInfoRequested(int body);

private:
    KpPopupData m_data;
    int m_body;
    LayoutNode m_tree;
    LayoutSurface* m_surface = nullptr;
    QPushButton* m_detailedInfo = nullptr;
};

// How the detailed-info dialog computes a lord-change page and reads the clock; empty members:
// the body's transit calculator with the user's settings, and the program's present.
struct LordChangeSources {
    std::function<std::vector<LordChangeRow>(int body, Moment start, int levelCount)> compute;
    std::function<Moment()> now;
};

// Where the KP popups take what they show; empty members take the program's own.
struct KpPopupSources {
    std::function<std::shared_ptr<const ChartAnalysis>()> analysis; // none: `currentChartAnalysis`
    std::function<std::shared_ptr<const ChartRecord>()> record; // none: a natal chart
    std::function<VedicRenderContext()> context; // none: the page context of the application
    std::chrono::milliseconds delay {100}; // before a popup's content is built
    LordChangeSources lordChanges; // of the detailed-info dialogs the body popups open
};

// The fullest KP view of a body: the title with its natal houses, the position summary, the nine
// chain lords in each kind and the pages of its coming lord changes, levels 6 to 10. A page is
// computed after the frame that shows the calculating veil; one that ends after the dialog has
// closed changes nothing. Fortuna has no ephemeris body: its lord changes are not offered.
class DetailedInfoDialog : public QWidget {
    Q_OBJECT
public:
    DetailedInfoDialog(
        KpPopupData data, int body, KpLordCellStyle style, LordChangeSources sources = {}, QWidget* parent = nullptr);

    const LordChangePager& pager() const { return m_pager; }
    const LayoutNode& lordChangeTree() const { return m_lordChangeTree; }
    const LayoutNode& tree() const { return m_tree; }
    QComboBox* levelBox() const { return m_level; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QWidget* veil() const { return m_veil; }
    QLabel* veilLabel() const { return m_veilText; }
    int computations() const { return m_computations; }

private:
    void showPager();
    void computePending();

    KpPopupData m_data;
    int m_body;
    KpLordCellStyle m_style;
    LordChangeSources m_sources;
    LordChangePager m_pager;
    LayoutNode m_tree;
    LayoutNode m_lordChangeTree;
    LayoutSurface* m_table = nullptr;
    QComboBox* m_level = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QWidget* m_veil = nullptr;
    QLabel* m_veilText = nullptr;
    int m_computations = 0;
};

// Opens the detailed info of a body over `parent` behind the waiting surface.
DeferredDialogBody* openDetailedInfo(QWidget* parent, KpPopupData data, int body, VedicRenderContext context,
    LordChangeSources sources = {}, std::chrono::milliseconds delay = std::chrono::milliseconds(100));

// The cell style of a popup over `widget`'s theme colours.
KpLordCellStyle kpPopupStyle(const QWidget* widget, VedicRenderContext context);

// Opens the popup of a tapped body or cusp over `parent` (deleted when closed) and returns its
// dialog; none for an unknown kind or while no chart analysis is current.
DeferredDialogBody* openKpPopup(QWidget* parent, BodyKind kind, const KpPopupSources& sources = {});
// The details opener of the chart diagrams and KP tables: `openKpPopup` over `parent`.
ChartDetailsOpener kpChartDetailsOpener(QWidget* parent, KpPopupSources sources = {});
// Sends the "open:" taps of a shown page to the popups over `parent`.
void addKpPopupTaps(PageTaps& taps, QWidget* parent, KpPopupSources sources = {});

// Registers the ruling planets panel as "rulingPlanets": the panel under its title with the
// help button of the topic "kp".
void registerRulingPlanetsPanel(ScreenRegistry& registry);

} // namespace kelvora
