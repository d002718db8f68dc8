/*
 * Turns the pair on the matchmaking screen into a PDF and passes it on to printing or to a
 * preview. The options dialog starts from the stored preferences, and a confirmed answer is
 * written back to them. The answer decides whether one KP Matching page or one picture per chosen
 * section is drawn; the PNG pictures are then set between a header and a footer. The screen is
 * marked as producing output from before the dialog until the end, and guarded pointers cover its
 * disappearance meanwhile. The last part supplies the program's charts, fonts and settings and
 * registers the screen.
 */
#include "printing/view/matchmaking_pdf.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "analysis/current_chart_analysis.h"
#include "calculators/view/matchmaking_pair_dialog.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "documents/open_documents.h"
#include "documents/view/main_screen.h"
#include "drawing/font_service.h"
#include "drawing/planet_palette.h"
#include "drawing/theme_palettes.h"
#include "drawing/view/layout_painter.h"
#include "objects/chakras/kp_matching_periods_view.h"
#include "objects/chakras/view/kp_matching_chart.h"
#include "objects/view/matchmaking_screen.h"
#include "objects/view/matchmaking_window.h"
#include "objects/view/vedic_object_view.h"
#include "printing/pdf_fonts.h"
#include "printing/print_document.h"
#include "printing/view/report_pdf_writer.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kSectionsKey = QStringLiteral("matchmaking.output.sections.v1");
const QString kSeparatePagesKey = QStringLiteral("matchmaking.output.separatePages.v1");
const QString kKpMatchingKey = QStringLiteral("matchmaking.output.kpMatching.v1");
const QString kOutputFailed = QStringLiteral("Unable to prepare matchmaking output. Please try again.");
const QString kRenderFailed = QStringLiteral("Unable to render matchmaking table within page bounds");
// The picture width and the height limit are in layout units of the drawn picture; the margin,
// section height and gap below are in PDF points.
constexpr double kPictureWidth = 1100.0;
constexpr double kMaxPictureHeight = 4000.0;
constexpr double kMargin = 24.0;
constexpr double kSectionPictureHeight = 360.0;
constexpr double kPictureGap = 16.0;
// The portrait sides swapped, so about 841.9 points wide and 595.3 high.
const QSizeF kA4Landscape(PrintGeometry::pdfHeight, PrintGeometry::pdfWidth);

QString translatedKey(const KeyTranslator& translate, const QString& key)
{
    return translate ? translate(key) : kelvora::translate(key);
}

bool storedBool(const Preferences& preferences, const QString& key, bool fallback)
{
    const std::optional<QVariant> value = preferences.value(key);
    // A missing value and one that cannot be read as a bool both give the fallback.
    return value && value->canConvert<bool>() ? value->toBool() : fallback;
}

std::vector<ReportBandItem> pdfHeader(const QString& printHeader, const QString& title, const QString& namesLine)
{
    std::vector<ReportBandItem> band;
    // A header of blanks only counts as none, so neither its line nor the gap after it takes up
    // room.
    if (!printHeader.trimmed().isEmpty()) {
        band.push_back(ReportBandText {printHeader, {14, Qt::black, true}, Qt::AlignHCenter});
        band.push_back(ReportBandSpace {8});
    }
    band.push_back(ReportBandText {title, {19, Qt::black, true}, Qt::AlignLeft});
    if (!namesLine.isEmpty()) {
        band.push_back(ReportBandText {namesLine, {9, Qt::black, false}, Qt::AlignLeft});
    }
    band.push_back(ReportBandSpace {8});
    band.push_back(ReportBandRule {Qt::black, 0.8});
    band.push_back(ReportBandSpace {8});
    return band;
}

std::vector<ReportBandItem> pdfFooter(const QString& printFooter, const QString& credit)
{
    std::vector<ReportBandItem> band {ReportBandSpace {10}, ReportBandRule {Qt::black, 0.4}};
    if (!printFooter.trimmed().isEmpty()) {
        band.push_back(ReportBandText {printFooter, {7, Qt::black, false}, Qt::AlignHCenter});
    }
    band.push_back(ReportBandRow {{credit, {7, Qt::black, false}}, {QString(), {8, Qt::black, false}}, true});
    return band;
}

QString cleanName(const QString& name, const QString& fallback)
{
    // Control characters and the characters listed here become underscores, then outer spaces and
    // trailing dots go. "A/B. " turns into "A_B. ", is trimmed to "A_B." and ends as "A_B".
    // Because the replacement comes first, a tab at the end stays as an underscore. A name made
    // only of dots and spaces ends up empty and gives the fallback.
    QString cleaned;
    for (const QChar c : name) {
        const bool bad = c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c);
        cleaned += bad ? QChar(u'_') : c;
    }
    cleaned = cleaned.trimmed();
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    cleaned.remove(trailing);
    return cleaned.isEmpty() ? fallback : cleaned;
}

void showNotice(const MatchmakingOutputServices& services, QWidget* screen, const QString& text)
{
    // A notice function given by the caller wins over the screen's notice area; with neither, the
    // text is dropped.
    if (services.notice) {
        services.notice(text);
    } else if (NoticeArea* area = NoticeArea::of(screen)) {
        area->showNotice(text, NoticeArea::kDefaultDuration);
    }
}

// A section picture's content: its title, a gap of 12 and its table, padded by 20.
LayoutNode sectionPicture(const QString& title, LayoutNode table)
{
    TextStyle style;
    style.color = 0xFF000000;
    style.fontSize = 18;
    style.fontWeight = 700;
    LayoutNode column = columnNode({textNode(title, style), sizedNode(std::nullopt, 12.0), std::move(table)});
    column.crossAxisAlignment = CrossAxisAlignment::start;
    column.mainAxisMax = false;
    LayoutNode padded = paddingNode(Insets::all(20), std::move(column));
    LayoutNode box = boxNode(std::move(padded));
    // The text is black, so the box needs its own white ground. The key below must match the one
    // buildMatchingPdf passes to renderMatchmakingTableImage, which crops the picture to this box
    // and fails when it cannot find it.
    box.fill = 0xFFFFFFFF;
    box.key = QStringLiteral("matchmaking-picture");
    return box;
}

// The clock reading of the present on this computer, as the periods' moments are held.
Moment localNowReading()
{
    // Adds the computer's current UTC offset to the instant, so that the result reads like the
    // local clock. At an offset of +05:30 this adds 19800 seconds.
    return presentInstant() + std::chrono::seconds(QDateTime::currentDateTime().offsetFromUtc());
}

} // namespace

std::set<QString> loadMatchmakingSections(const Preferences& preferences)
{
    const auto& known = matchmakingSectionKeys();
    const std::optional<QVariant> stored = preferences.value(kSectionsKey);
    // Nothing stored means every section, while a stored empty list stays empty. The two cases
    // differ because KP Matching can be confirmed with no section ticked.
    if (!stored) {
        return {known.begin(), known.end()};
    }
    std::set<QString> sections;
    for (const QString& name : stored->toStringList()) {
        // Names that are not among the known sections are dropped, so the result can be used as
        // keys without a further check.
        if (std::find(known.begin(), known.end(), name) != known.end()) {
            sections.insert(name);
        }
    }
    return sections;
}

void saveMatchmakingSections(Preferences& preferences, const std::set<QString>& sections)
{
    // Written in the order of the known keys rather than the set's sorted order; a key outside
    // that list is not stored.
    QStringList ordered;
    for (const QString& key : matchmakingSectionKeys()) {
        if (sections.contains(key)) {
            ordered << key;
        }
    }
    preferences.setValue(kSectionsKey, ordered);
}

MatchmakingOutputOptions loadMatchmakingOutputOptions(const Preferences& preferences)
{
    // On first use this gives the sections rather than KP Matching, with all of them ticked and
    // each on its own page.
    return {storedBool(preferences, kKpMatchingKey, false), loadMatchmakingSections(preferences),
        storedBool(preferences, kSeparatePagesKey, true)};
}

MatchmakingOutputOptionsDialog::MatchmakingOutputOptionsDialog(
    const QString& titleKey, MatchmakingOutputOptions initial, const KeyTranslator& translate, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("matchmakingOutputOptions"));
    setWindowTitle(translatedKey(translate, titleKey));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new TitledHelpRow(translatedKey(translate, titleKey), QStringLiteral("matchmaking"), this));
    m_kp = new QRadioButton(translatedKey(translate, QStringLiteral("kpMatching")), this);
    m_kp->setObjectName(QStringLiteral("kpMatching"));
    m_sectionsChoice = new QRadioButton(translatedKey(translate, QStringLiteral("matchmakingSections")), this);
    m_sectionsChoice->setObjectName(QStringLiteral("matchmakingSections"));
    (initial.kpMatching ? m_kp : m_sectionsChoice)->setChecked(true);
    column->addWidget(m_kp);
    column->addWidget(m_sectionsChoice);
    for (const QString& key : matchmakingSectionKeys()) {
        auto* box = new QCheckBox(translatedKey(translate, key), this);
        // The object name carries the section key; sectionBox and options read it back from there,
        // so it must stay the untranslated key.
        box->setObjectName(key);
        // Set before the connection is made, because refresh touches the subtitle and the confirm
        // button, which do not exist yet at this point.
        box->setChecked(initial.sections.contains(key));
        connect(box, &QCheckBox::toggled, this, &MatchmakingOutputOptionsDialog::refresh);
        column->addWidget(box);
        m_boxes.push_back(box);
    }
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_separate = new QCheckBox(QStringLiteral("Separate page for each section"), this);
    m_separate->setObjectName(QStringLiteral("separatePages"));
    m_separate->setChecked(initial.separatePages);
    m_subtitle = new QLabel(this);
    column->addWidget(m_separate);
    column->addWidget(m_subtitle);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(translatedKey(translate, QStringLiteral("cancel")), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_main = new QPushButton(translatedKey(translate, titleKey), this);
    m_main->setObjectName(QStringLiteral("confirm"));
    m_main->setDefault(true);
    actions->addWidget(m_cancel);
    actions->addWidget(m_main);
    column->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_main, &QPushButton::clicked, this, &QDialog::accept);
    // One of the two radio buttons is enough: they share a parent and exclude each other, so
    // choosing either one toggles this one.
    connect(m_kp, &QRadioButton::toggled, this, &MatchmakingOutputOptionsDialog::refresh);
    connect(m_separate, &QCheckBox::toggled, this, &MatchmakingOutputOptionsDialog::refresh);
    // Brings the enabled states and the subtitle in line with the initial options, now that all
    // the widgets exist.
    refresh();
}

QCheckBox* MatchmakingOutputOptionsDialog::sectionBox(const QString& key) const
{
    for (QCheckBox* box : m_boxes) {
        if (box->objectName() == key) {
            return box;
        }
    }
    return nullptr;
}

MatchmakingOutputOptions MatchmakingOutputOptionsDialog::options() const
{
    MatchmakingOutputOptions options;
    options.kpMatching = m_kp->isChecked();
    // Boxes disabled by KP Matching are read as well, so the section choice outlasts a KP Matching
    // output and is there again the next time.
    for (QCheckBox* box : m_boxes) {
        if (box->isChecked()) {
            options.sections.insert(box->objectName());
        }
    }
    options.separatePages = m_separate->isChecked();
    return options;
}

void MatchmakingOutputOptionsDialog::refresh()
{
    const bool kp = m_kp->isChecked();
    bool anySection = false;
    for (QCheckBox* box : m_boxes) {
        // KP Matching makes a single page of its own, so the section boxes and the page choice
        // have no effect and are disabled, but keep their ticks.
        box->setEnabled(!kp);
        anySection = anySection || box->isChecked();
    }
    m_separate->setEnabled(!kp);
    m_subtitle->setEnabled(!kp);
    m_subtitle->setText(
        m_separate->isChecked() ? QStringLiteral("One section per page") : QStringLiteral("Single continuous page"));
    // Confirming needs something to draw: either KP Matching or at least one ticked section.
    // Unticking the last section therefore disables the button until a box or KP Matching is
    // chosen.
    m_main->setEnabled(kp || anySection);
}

std::optional<MatchmakingOutputOptions> showMatchmakingOutputOptions(QWidget* screen, bool print, bool share,
    Preferences& preferences, const KeyTranslator& translate,
    const std::function<bool(MatchmakingOutputOptionsDialog&)>& run)
{
    const MatchmakingOutputOptions stored = loadMatchmakingOutputOptions(preferences);
    const QPointer<QWidget> alive(screen);
    // A null screen also ends here, before its window is asked for as the dialog's parent.
    if (!alive) {
        return std::nullopt;
    }
    const QString titleKey = print ? QStringLiteral("print")
        : share                    ? QStringLiteral("uiShare")
                                   : QStringLiteral("export");
    MatchmakingOutputOptionsDialog dialog(titleKey, stored, translate, screen->window());
    const bool confirmed = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    // The dialog runs its own event loop, in which the screen can go away, so the pointer is
    // checked again. Cancelling returns before the saves below and leaves the stored options as
    // they were.
    if (!confirmed || !alive) {
        return std::nullopt;
    }
    const MatchmakingOutputOptions answer = dialog.options();
    saveMatchmakingSections(preferences, answer.sections);
    preferences.setValue(kSeparatePagesKey, answer.separatePages);
    preferences.setValue(kKpMatchingKey, answer.kpMatching);
    return answer;
}

QString matchingPdfFileName(const QString& boyName, const QString& girlName)
{
    // Each name is cleaned by itself, so an empty one gets its own fallback: "A/B" and "" give
    // "A_B-Girl.pdf".
    return cleanName(boyName, QStringLiteral("Boy")) + QLatin1Char('-') + cleanName(girlName, QStringLiteral("Girl"))
        + QStringLiteral(".pdf");
}

QByteArray renderMatchmakingTableImage(const LayoutNode& content, const QString& contentKey)
{
    // As in a vertical scroll view: the full width and as tall as the content wants.
    const double height = layoutSizeAtWidth(content, kPictureWidth).height();
    // Written as a negated comparison so that a height that is not a number fails too, as do zero
    // and negative ones. The upper limit is checked before drawing, which keeps an oversized image
    // from being allocated.
    if (!(height > 0) || height > kMaxPictureHeight) {
        throw StateError(kRenderFailed);
    }
    KeyedRects rects;
    // At scale 1.0 one layout unit is one pixel, so the recorded rectangles can be used directly
    // to cut the image. The height is rounded up so that a fraction of a unit at the bottom is not
    // lost.
    const QImage drawn = renderToImage(content, {kPictureWidth, std::ceil(height)}, 1.0, {}, &rects);
    const auto found
        = std::find_if(rects.begin(), rects.end(), [&](const auto& entry) { return entry.first == contentKey; });
    // The keyed box can differ in size from the whole drawing, so it is checked by itself. A key
    // that was not drawn is an error rather than a reason to return the uncut image.
    if (found == rects.end() || found->second.height() > kMaxPictureHeight || found->second.isEmpty()) {
        throw StateError(kRenderFailed);
    }
    // The aligned rectangle grows outwards to whole pixels, so a border lying on a fraction of a
    // pixel is kept.
    const QImage image = drawn.copy(found->second.toAlignedRect());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw StateError(kRenderFailed);
    }
    return bytes;
}

QByteArray composeMatchmakingPdf(const QList<QByteArray>& pictures, const QList<QByteArray>& fonts,
    const QString& credit, const QString& printFooter, const QString& printHeader, bool kpMatching, bool separatePages,
    const QString& namesLine, const QString& title)
{
    // The KP Matching branch places only the first picture, so any other count is refused here
    // instead of losing pages or reading from an empty list.
    if (kpMatching && pictures.size() != 1) {
        throw ArgumentError(QStringLiteral("KP Matching needs one composed page"));
    }
    ReportPdfWriter writer(fonts);
    writer.setTitle(QStringLiteral("Kelvora Matchmaking"));
    writer.setMargin(kMargin);
    const auto header = pdfHeader(printHeader, title, namesLine);
    const auto footer = pdfFooter(printFooter, credit);
    std::vector<QImage> images;
    // All pictures are decoded before the first section is added, and one that cannot be read
    // stops the whole document.
    for (const QByteArray& png : pictures) {
        QImage image = QImage::fromData(png);
        if (image.isNull()) {
            throw ArgumentError(QStringLiteral("Invalid matchmaking picture"));
        }
        images.push_back(std::move(image));
    }
    if (kpMatching) {
        ReportImage picture {images.front()};
        // The KP Matching picture is the only one set to fill its page, and the only one placed on
        // a portrait page.
        picture.fillPage = true;
        writer.addSection({{picture}, header, footer, QSizeF(PrintGeometry::pdfWidth, PrintGeometry::pdfHeight)});
    } else if (separatePages) {
        const double width = kA4Landscape.width() - 2 * kMargin;
        for (const QImage& image : images) {
            // The width inside the margins is about 793.9 points. A picture of 1100 by 400 gets a
            // height of about 288.7; one of 1100 by 600 would need about 433 and is held to 360.
            const double height = std::min(kSectionPictureHeight, width * image.height() / image.width());
            writer.addSection({{ReportImage {image, height}}, header, footer, kA4Landscape});
        }
    } else {
        const double width = kA4Landscape.width() - 2 * kMargin;
        std::vector<ReportBlock> blocks;
        // Adds up the heights of the pictures and gaps, as the single page is made exactly as tall
        // as they need. Two pictures of 1100 by 400 give 288.7 + 16 + 288.7, about 593.4, and so a
        // page about 793.4 points high. The limit of 360 for separate pages does not apply here.
        double total = 0;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const QImage image = images[i];
            const double height = width * image.height() / image.width();
            if (i > 0) {
                // The gap is a drawing that paints nothing and only takes up its height; it stands
                // between pictures, not before the first.
                blocks.push_back(ReportDrawing {kPictureGap, [](QPainter&, const QRectF&) {}});
                total += kPictureGap;
            }
            // The image is captured by value, so the drawing does not depend on the loop's
            // variable when the writer calls it later. QImage shares its pixels, which keeps the
            // copy cheap.
            blocks.push_back(ReportDrawing {
                height, [image](QPainter& painter, const QRectF& box) { painter.drawImage(box, image); }});
            total += height;
        }
        // The 200 points make room for the header and the footer.
        writer.addSection({std::move(blocks), header, footer, QSizeF(kA4Landscape.width(), 200 + total)});
    }
    return writer.write();
}

void buildMatchingPdf(MatchmakingScreen& screen, bool print, const MatchmakingOutputServices& services)
{
    // Without a pair there is nothing to draw, and without preferences the options cannot be read.
    // The first check turns away a second request while one is running.
    if (screen.producingOutput() || screen.loadingPartner() || !screen.pair() || !services.preferences) {
        return;
    }
    const QPointer<MatchmakingScreen> self(&screen);
    // Set before the dialog opens, because its event loop could otherwise let the same command
    // start again.
    screen.setProducingOutput(true);
    try {
        const auto options = showMatchmakingOutputOptions(
            &screen, print, screen.fullScreen(), *services.preferences, services.translate, services.runOptions);
        if (!options || !self) {
            if (self) {
                self->setProducingOutput(false);
            }
            return;
        }
        if (services.loadDocumentFont) {
            services.loadDocumentFont();
        }
        // A copy, so that the pictures, the names line and the file name all speak of the same
        // pair.
        const MatchmakingCharts pair = *screen.pair();
        const KeyTranslator translate = services.translate
            ? services.translate
            : KeyTranslator([](const QString& key) { return kelvora::translate(key); });
        VedicRenderContext context = screen.services().context ? screen.services().context() : VedicRenderContext {};
        // The pictures are drawn on white in the light theme's black text.
        context.themeBaseColor = 0xFF000000;
        context.translate = translate;
        // Read once, so that all sections are worked out for the same moment.
        const Moment now = screen.services().localNow ? screen.services().localNow() : localNowReading();
        QList<QByteArray> pictures;
        if (options->kpMatching) {
            context.mode = DesignMode::print;
            KpMatchingPeriodsInput input {pair, screen.anchorAnalysis(), now};
            input.monthFirstDate = globalSettings().monthFirstDate;
            input.chartStyle = globalSettings().chartType;
            LayoutNode page = boxNode(kpMatchingPeriodsView(input, context, kpMatchingChartPainters(services.palette)));
            page.fill = 0xFFFFFFFF;
            // The key names a box inside the page built by kpMatchingPeriodsView; the picture is
            // cut to that box.
            pictures << renderMatchmakingTableImage(page, QStringLiteral("kp-matching-page"));
        } else {
            const auto& keys = matchmakingSectionKeys();
            // Goes through the known keys rather than the chosen set, so the pictures follow the
            // fixed section order. The index is also what matchmakingSectionView takes to pick the
            // section.
            for (int section = 0; section < static_cast<int>(keys.size()); ++section) {
                const QString& key = keys[static_cast<std::size_t>(section)];
                if (!options->sections.contains(key)) {
                    continue;
                }
                if (!self) {
                    // The screen is gone, so there is no flag left to reset and nobody to notify.
                    return;
                }
                pictures << renderMatchmakingTableImage(
                    sectionPicture(translate(key), matchmakingSectionView(section, pair, now, context)),
                    QStringLiteral("matchmaking-picture"));
            }
        }
        const QString fileName = matchingPdfFileName(pair.boyChart->name, pair.girlChart->name);
        const QList<QByteArray> fonts = services.loadFonts ? services.loadFonts() : QList<QByteArray>();
        const QString titleKey = options->kpMatching ? QStringLiteral("kpMatching") : QStringLiteral("matchmaking");
        const QString namesLine = translate(QStringLiteral("boy")) + QStringLiteral(": ") + pair.boyChart->name
            + QStringLiteral("   |   ") + translate(QStringLiteral("girl")) + QStringLiteral(": ")
            + pair.girlChart->name;
        const QString printHeader = services.printHeader ? services.printHeader() : globalSettings().printHeader;
        const QString printFooter = services.printFooter ? services.printFooter() : globalSettings().printFooter;
        const QByteArray bytes
            = composeMatchmakingPdf(pictures, fonts, translate(QStringLiteral("uiCreatedUsingKelvoraVantel2")),
                printFooter, printHeader, options->kpMatching, options->separatePages, namesLine, translate(titleKey));
        QPageLayout layout = a4PrintPageLayout();
        // Agrees with the pages made by composeMatchmakingPdf: KP Matching is portrait, the
        // sections are laid out at landscape width.
        layout.setOrientation(options->kpMatching ? QPageLayout::Portrait : QPageLayout::Landscape);
        if (print) {
            printOrExportDocument(&screen, bytes, fileName, layout, false, services.pdf);
        } else {
            PdfPreviewRequest request = a4PreviewRequest(bytes, fileName, titleKey, services.pdf);
            request.pageLayout = layout;
            if (services.preview) {
                services.preview(&screen, std::move(request));
            } else {
                showPdfPreview(&screen, std::move(request));
            }
        }
    } catch (...) {
        // Every failure above, whether in drawing, composing or handing over, ends in the same
        // notice, and no exception reaches the caller. The notice is left out when the screen no
        // longer exists.
        if (self) {
            showNotice(services, self, kOutputFailed);
        }
    }
    // Reached after success and after a caught failure, so the screen can produce output again in
    // both cases.
    if (self) {
        self->setProducingOutput(false);
    }
}

namespace {

MainScreen* mainScreenOf(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    return window ? window->findChild<MainScreen*>() : nullptr;
}

// The screen's services over the program's documents and output.
MatchmakingScreenServices programScreenServices(QWidget* parent, const QString& supportFolder, Preferences* preferences)
{
    MatchmakingScreenServices services;
    // The functions below can be called long after this one returns, so they hold a guarded
    // pointer. Once the main screen is gone they report no open charts and no active chart.
    const QPointer<MainScreen> main(mainScreenOf(parent));
    services.openCharts = [main] {
        std::vector<MatchmakingOpenChart> open;
        if (main) {
            for (const auto& document : main->documents().openDocuments()) {
                open.push_back({document->id, document->chart});
            }
        }
        return open;
    };
    services.activeChart = [main]() -> std::shared_ptr<const ChartRecord> {
        return main ? main->documents().activeChart().value() : nullptr;
    };
    services.activeAnalysis = [] { return currentChartAnalysis(); };
    services.analysisSlot = &CurrentChartAnalysis::instance();
    services.analyse = programAnalysis;
    services.context = [] { return vedicPageContext({}, {}); };
    services.localNow = localNowReading;
    // The PDF services left empty are the program's own platform services.
    services.output = [supportFolder, preferences](MatchmakingScreen& screen, bool print) {
        MatchmakingOutputServices output;
        output.preferences = preferences;
        output.loadFonts
            = [supportFolder] { return loadLocalFonts(supportFolder, globalSettings().documentFontFamily); };
        output.loadDocumentFont = [] { loadPdfFont(fontService(), globalSettings().documentFontFamily); };
        // Without attached theme colours the palette stays null.
        if (const ThemeColorSets* sets = attachedThemeColorSets()) {
            output.palette = std::make_shared<const PlanetPalette>(sets->planets);
        }
        buildMatchingPdf(screen, print, output);
    };
    return services;
}

// A page over the whole main window that holds the screen for a pair; closing it leaves it.
class MatchmakingPage : public QWidget {
public:
    MatchmakingPage(MatchmakingScreenServices services, const MatchmakingCharts& pair, QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("matchmakingPage"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_screen = new MatchmakingScreen(std::move(services), pair, true, {}, {}, this);
        column->addWidget(m_screen);
        // Pages are created with new and no pointer to them is kept, so closing has to delete the
        // page.
        setAttribute(Qt::WA_DeleteOnClose);
        window->installEventFilter(this);
        setGeometry(window->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The page is not in a layout of the window, so it has to follow the window's size by
        // itself. The event is passed on, and the window still handles its own resize.
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    MatchmakingScreen* m_screen = nullptr;
};

} // namespace

std::function<void(QWidget* parent, const MatchmakingCharts& pair)> registerMatchmakingWindow(
    ScreenRegistry& registry, const QString& supportFolder, Preferences* preferences)
{
    registry.add(QStringLiteral("matchmaking"), [supportFolder, preferences](QWidget* host) {
        // The registered screen opens as a MatchmakingWindow, while the function returned below
        // puts a given pair on a page over the main window. Both capture the folder by value,
        // since they run after this function has ended.
        if (host) {
            new MatchmakingWindow(programScreenServices(host, supportFolder, preferences), host);
        }
    });
    return [supportFolder, preferences](QWidget* parent, const MatchmakingCharts& pair) {
        // Only while the home screen is still shown.
        QWidget* window = parent ? parent->window() : nullptr;
        if (!window || !window->isVisible()) {
            return;
        }
        auto* page = new MatchmakingPage(programScreenServices(window, supportFolder, preferences), pair, window);
        page->show();
        // Puts the page above the window's other children, which it is meant to cover.
        page->raise();
    };
}

} // namespace kelvora
