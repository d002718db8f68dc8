#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include "calculators/matchmaking_pair.h"
#include "common/key_translator.h"
#include "drawing/layout_node.h"
#include "printing/view/pdf_output.h"
#include "printing/view/pdf_preview_dialog.h"

class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QLabel;

namespace kelvora {

class MatchmakingScreen;
class Preferences;
class ScreenRegistry;
struct PlanetPalette;

// What to output: the KP matching page, or the chosen sections on separate pages or one page.
struct MatchmakingOutputOptions {
    bool kpMatching = false;
    std::set<QString> sections;
    bool separatePages = true;
    bool operator==(const MatchmakingOutputOptions&) const = default;
};

// The stored sections: all four when none are stored; unknown names dropped. Saving writes them
// in the fixed order.
std::set<QString> loadMatchmakingSections(const Preferences& preferences);
void saveMatchmakingSections(Preferences& preferences, const std::set<QString>& sections);
// The stored options, each with its default when absent.
MatchmakingOutputOptions loadMatchmakingOutputOptions(const Preferences& preferences);

// The options dialog: KP matching or the traditional sections, a check box per section and the
// separate-pages switch (both disabled for KP matching); the main action is labelled like the
// title and enabled for KP matching or at least one section.
class MatchmakingOutputOptionsDialog : public QDialog {
    Q_OBJECT
public:
    MatchmakingOutputOptionsDialog(
        const QString& titleKey, MatchmakingOutputOptions initial, const KeyTranslator& translate, QWidget* parent);

    MatchmakingOutputOptions options() const;
    QRadioButton* kpMatchingChoice() const { return m_kp; }
    QRadioButton* sectionsChoice() const { return m_sectionsChoice; }
    QCheckBox* sectionBox(const QString& key) const;
    QCheckBox* separatePagesSwitch() const { return m_separate; }
    QLabel* separatePagesSubtitle() const { return m_subtitle; }
    QPushButton* mainAction() const { return m_main; }
    QPushButton* cancelAction() const { return m_cancel; }

private:
    void refresh();

    QRadioButton* m_kp;
    QRadioButton* m_sectionsChoice;
    std::vector<QCheckBox*> m_boxes;
    QCheckBox* m_separate;
    QLabel* m_subtitle;
    QPushButton* m_main;
    QPushButton* m_cancel;
};

// Asks for the options over `screen` ("print", else "uiShare" when sharing, else "export"); a
// confirmed answer is stored (sections, separate pages, KP matching) and returned; none when
// cancelled or the screen went away. `run` shows the dialog and gives whether it was confirmed;
// none: `exec`.
std::optional<MatchmakingOutputOptions> showMatchmakingOutputOptions(QWidget* screen, bool print, bool share,
    Preferences& preferences, const KeyTranslator& translate,
    const std::function<bool(MatchmakingOutputOptionsDialog&)>& run = {});

// "<boy>-<girl>.pdf": in each name the characters < > : " / \ | ? * and control characters become
// "_", white space at the ends and trailing dots and spaces go; "Boy" / "Girl" when nothing is left.
QString matchingPdfFileName(const QString& boyName, const QString& girlName);

// The PNG of a tree laid out off screen at 1100 wide with unbounded height. StateError "Unable to
// render matchmaking table within page bounds" when it is taller than 4000 or `contentKey` is
// not found after layout.
QByteArray renderMatchmakingTableImage(const LayoutNode& content, const QString& contentKey);

// The matchmaking document, titled "Kelvora Matchmaking": KP matching one portrait A4 page with
// the picture fitted; else each picture on its own landscape A4 pages (at most 360 high), or all
// of them on one page 841.8898 wide and 200 + Σh + 16 (n − 1) high. Margins 24; header (print
// header, title, names line, rule) and footer (rule, print footer, credit, "n / N") on each page.
// ArgumentError "KP Matching needs one composed page" for KP matching without exactly one picture.
QByteArray composeMatchmakingPdf(const QList<QByteArray>& pictures, const QList<QByteArray>& fonts,
    const QString& credit, const QString& printFooter, const QString& printHeader, bool kpMatching, bool separatePages,
    const QString& namesLine, const QString& title);

// Where the matchmaking output goes.
struct MatchmakingOutputServices {
    Preferences* preferences = nullptr; // none: nothing is asked or output
    std::function<QList<QByteArray>()> loadFonts; // the PDF font set
    std::function<void()> loadDocumentFont; // makes the document family ready for the pictures
    PdfOutputServices pdf;
    KeyTranslator translate; // none: the process-wide translation
    std::shared_ptr<const PlanetPalette> palette; // the theme's body colours for the KP page
    std::function<bool(MatchmakingOutputOptionsDialog&)> runOptions; // none: `exec`
    std::function<void(QWidget* view, PdfPreviewRequest request)> preview; // none: `showPdfPreview`
    std::function<void(const QString&)> notice; // none: the window's notice area
    std::function<QString()> printHeader; // none: the settings'
    std::function<QString()> printFooter;
};

// The print (true) or export (false) action of the screen: options, pictures, document, then the
// printing service or the preview. Never throws: a failure shows "Unable to prepare matchmaking
// output. Please try again."; the screen's output mark is cleared in every case.
void buildMatchingPdf(MatchmakingScreen& screen, bool print, const MatchmakingOutputServices& services);

// Registers "matchmaking" (the floating window in the menu bar's host) and returns the opener of
// the full-screen page for a pair the home screen's pair dialog confirms.
std::function<void(QWidget* parent, const MatchmakingCharts& pair)> registerMatchmakingWindow(
    ScreenRegistry& registry, const QString& supportFolder, Preferences* preferences);

} // namespace kelvora
