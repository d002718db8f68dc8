/*
 * Checks how design pages become pictures and live widgets: the kind registry builds a layout
 * tree, which is drawn to an image and a PDF or shown in a zoomable viewport. Other tests cover
 * image loading from web, asset and file sources, the chart action bar, theme colours, scroll
 * notification and the hosts that resize an object or grow it to its content. Several tests work
 * with outside resources: they start pdfinfo, pdftotext and mkfifo, write temporary files and
 * serve pictures from a loopback socket. Asynchronous results are awaited through signals or by
 * running the event loop.
 */
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/screen_registry.h"
#include "design/design_document_controller.h"
#include "design/design_theme.h"
#include "design/layout_files.h"
#include "drawing/view/layout_painter.h"
#include "objects/image_object.h"
#include "objects/object_kinds.h"
#include "objects/page_objects.h"
#include "objects/view/chart_action_bar.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"

namespace kelvora {
namespace {

// The first page ("Birth Chart") of the shipped screen layouts.
LayoutPage defaultBirthChartPage()
{
    const Json list = readLayoutList(parseJson(readBundledAsset(LayoutFiles::mainAssetName)));
    return pageLayoutFromJson(list.at(0)).pages.at(0);
}

// Sets just the default theme; the colours and the rest of the context keep their initial values.
ObjectBuildContext buildContext()
{
    ObjectBuildContext context;
    context.designTheme = defaultDesignTheme({});
    return context;
}

TEST(ObjectRegistry, FourteenKindsRegisteredInOrder)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    // Fatal, because front() and back() below must not be called on an empty list.
    ASSERT_EQ(registry.entries().size(), 14u);
    EXPECT_EQ(registry.entries().front().typeName, QStringLiteral("NumerologyWidget"));
    EXPECT_EQ(registry.entries().back().typeName, QStringLiteral("TransitStringWidget"));
    EXPECT_TRUE(registry.find(QStringLiteral("TextWidget"))->builder);
}

TEST(PageRender, DefaultPageInAnImageAndAPdfWithTheSameRectangles)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    const LayoutPage page = defaultBirthChartPage();
    const LayoutNode tree
        = sizedNode(1920, 959, buildPageObjectsLayer(page.objects, ChartStyle::southIndian, registry, buildContext()));
    ObjectImageProvider images;
    PaintEnvironment environment;
    environment.images = &images;

    KeyedRects imageRects;
    KeyedRects pdfRects;
    const QImage image = renderToImage(tree, {1920, 959}, 1.0, environment, &imageRects);
    // A PDF point is 1/72 inch, so at 150 units per inch the page measures 1920 × 72 / 150 = 921.6
    // by 959 × 72 / 150 = 460.32 points. This is the 922 x 460 expected from pdfinfo below.
    const QByteArray pdf = renderToPdf(tree, {1920, 959}, 150, environment, &pdfRects);
    EXPECT_EQ(imageRects, pdfRects);
    // An object's id is the key of its node. The rectangles are in page units, so they must equal
    // the stored position and size without any scaling.
    for (const DesignObject& object : page.objects) {
        const auto it
            = std::find_if(imageRects.begin(), imageRects.end(), [&](const auto& r) { return r.first == object.id; });
        ASSERT_NE(it, imageRects.end()) << object.id.toStdString();
        EXPECT_EQ(it->second, QRectF(object.x, object.y, object.width, object.height));
    }
    EXPECT_TRUE(pdf.startsWith("%PDF"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing writes out the buffered bytes before another process reads the file.
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // Also false when the program could not be started, so the test needs pdfinfo on the machine,
    // and pdftotext further down.
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString output = QString::fromUtf8(info.readAllStandardOutput());
    // The line break after the 1 rules out longer numbers such as 12.
    EXPECT_TRUE(output.contains(QRegularExpression(QStringLiteral("Pages: +1\n")))) << output.toStdString();
    // 1920 by 959 units at 150 per inch, in whole points.
    EXPECT_TRUE(output.contains(QStringLiteral("922 x 460 pts"))) << output.toStdString();
    QProcess text;
    // The dash sends the text to standard output. Getting some back shows that the page holds real
    // text and not just shapes or a picture.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    EXPECT_FALSE(QString::fromUtf8(text.readAllStandardOutput()).trimmed().isEmpty());
}

// A one-shot HTTP server on loopback that answers every request with `body`.
class TinyServer : public QTcpServer {
public:
    explicit TinyServer(QByteArray body)
        : m_body(std::move(body))
    {
        // No port is given, so the system picks a free one and url() asks for it afterwards. Tests
        // can therefore run several servers side by side.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            // The socket is also the context object, so this handler is dropped together with it.
            // The socket itself is a child of the server.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                    + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                // Closes once the pending bytes are written, so the reply is not cut off.
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/picture.png").arg(serverPort()); }

private:
    QByteArray m_body;
};

// The unusual size of 8 by 4 lets tests tell this picture from the placeholder by its size.
QByteArray pngBytes()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(ObjectImages, OnlyTypedWebAddressesAreFetchedWithinTheCap)
{
    ObjectImageProvider images;
    const QImage placeholder = ObjectImageProvider::placeholder();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(images.image(QStringLiteral("url"), kImagePlaceholderSource), placeholder);
    // For a typed address the file and ftp schemes give the placeholder at once, without a
    // download.
    EXPECT_EQ(images.image(QStringLiteral("url"), QStringLiteral("file:///etc/passwd")), placeholder);
    EXPECT_EQ(images.image(QStringLiteral("url"), QStringLiteral("ftp://example.invalid/a.png")), placeholder);
    EXPECT_FALSE(images.image(QStringLiteral("asset"), QStringLiteral("assets/images/sample2.png")).isNull());
    // A path that climbs out of the assets folder gives a null image, not the placeholder used for
    // web addresses.
    EXPECT_TRUE(images.image(QStringLiteral("asset"), QStringLiteral("assets/../x.png")).isNull());

    TinyServer small(pngBytes());
    // The spy is attached before the first request, so the signal cannot arrive unseen.
    QSignalSpy arrived(&images, &ObjectImageProvider::changed);
    // The call does not wait: it starts the download and returns the placeholder. After the
    // changed signal the same call returns the picture.
    EXPECT_EQ(images.image(QStringLiteral("url"), small.url()), placeholder); // while it loads
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(images.image(QStringLiteral("url"), small.url()).size(), QSize(8, 4));

    // The reply is 1024 bytes over the cap. The changed signal comes for a failed fetch too, which
    // lets the wait below end.
    TinyServer huge(QByteArray(kImageMaxBytes + 1024, 'x'));
    images.image(QStringLiteral("url"), huge.url());
    ASSERT_TRUE(arrived.wait(10000));
    EXPECT_TRUE(images.fetchFailed(QUrl(huge.url())));
    EXPECT_EQ(images.image(QStringLiteral("url"), huge.url()), placeholder);
}

TEST(ObjectImages, LocalSourceMustBeARegularImageFile)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();
    // A text file with a picture's extension: the name alone must not make it an image.
    const QString text = dir.filePath(QStringLiteral("b.png"));
    QFile other(text);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a picture");
    other.close();
    const QString fifo = dir.filePath(QStringLiteral("c.png"));
    // Opening a pipe that nobody writes to would normally block the reader, so a provider that
    // opened it like a file would hang the test here.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);

    ObjectImageProvider images;
    EXPECT_EQ(images.image(QStringLiteral("file"), picture).size(), QSize(8, 4));
    EXPECT_TRUE(images.image(QStringLiteral("file"), text).isNull());
    EXPECT_TRUE(images.image(QStringLiteral("file"), fifo).isNull()); // never blocks on a pipe
    EXPECT_TRUE(images.image(QStringLiteral("file"), dir.path()).isNull());
    EXPECT_TRUE(images.image(QStringLiteral("file"), QString()).isNull());
}

TEST(ChartActionBar, SaveFollowsUnsavedChangesAndCloseRunsTheAfterAction)
{
    // The callbacks hold this list by reference, so it is declared before the actions and the
    // bars. Its order shows which callback ran first.
    QStringList calls;
    ChartActions actions;
    actions.save = [&] { calls << QStringLiteral("save"); };
    actions.close = [&] { calls << QStringLiteral("close"); };
    actions.afterAction = [&] { calls << QStringLiteral("after"); };
    {
        ChartActionBar bar(actions);
        EXPECT_FALSE(bar.button(QStringLiteral("save"))->isEnabled());
        // Nothing given: the program's registered print layouts screen, over the bar's window.
        QWidget* openedOver = nullptr;
        screenRegistry().add(QStringLiteral("printLayouts"), [&](QWidget* parent) { openedOver = parent; });
        // The registry is shared by the whole program and the registered callback refers to a
        // local variable, so the entry must go when the block ends, even after a failed assertion.
        const auto unregister = qScopeGuard([] { screenRegistry().remove(QStringLiteral("printLayouts")); });
        bar.button(QStringLiteral("printLayouts"))->click();
        EXPECT_EQ(openedOver, &bar);
        bar.button(QStringLiteral("close"))->click();
        // The list holds no entry for the print layouts click, so that click did not run the after
        // action.
        EXPECT_EQ(calls, (QStringList {QStringLiteral("close"), QStringLiteral("after")}));
        EXPECT_GE(bar.button(QStringLiteral("help"))->minimumWidth(), 48);
    }
    actions.hasUnsavedChanges = true;
    // A callback given here takes precedence over a registered screen. The bar is built afterwards
    // because it receives the actions in its constructor.
    actions.printLayouts = [&] { calls << QStringLiteral("printLayouts"); };
    ChartActionBar bar(actions);
    bar.button(QStringLiteral("printLayouts"))->click();
    EXPECT_EQ(calls.mid(2), QStringList {QStringLiteral("printLayouts")});
    // Drops the print layouts entry so that mid(2) below again starts right behind the close and
    // after entries.
    calls.removeLast();
    ASSERT_TRUE(bar.button(QStringLiteral("save"))->isEnabled());
    bar.button(QStringLiteral("save"))->click();
    EXPECT_EQ(calls.mid(2), (QStringList {QStringLiteral("save"), QStringLiteral("after")}));
}

TEST(ThemeColours, AccentOnlyWhenTheThemeSetsOne)
{
    QWidget plain;
    // With no highlight colour set, the accent falls back to the foreground.
    EXPECT_EQ(themeAccent(&plain), themeForeground(&plain));
    QWidget themed;
    QPalette palette = themed.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    themed.setPalette(palette);
    EXPECT_EQ(themeAccent(&themed), QColor(0, 120, 215));
}

TEST(PageViewportWidget, PageFillsTheWidthAtZoomOne)
{
    PageViewport viewport;
    viewport.setPage(sizedNode(1240, 1754), {1240, 1754});
    // Adds room for the scroll bars and frame around 620 by 600. The checks still read the real
    // viewport width, since a style may take a different amount of space.
    viewport.resize(620 + viewport.verticalScrollBar()->sizeHint().width() + 2 * viewport.frameWidth(),
        600 + viewport.horizontalScrollBar()->sizeHint().height() + 2 * viewport.frameWidth());
    viewport.show();
    const int w = viewport.viewport()->width();
    EXPECT_EQ(viewport.surface()->width(), w);
    // The height follows the page's proportions: a width of 620 gives 1754 × 620 / 1240 = 877. The
    // tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(viewport.surface()->height(), 1754.0 * w / 1240, 1.0);
    viewport.setZoom(7);
    // A zoom of 7 is limited to 4.
    EXPECT_EQ(viewport.surface()->width(), 4 * w);
}

// The auto-fit boxes of every object on a page and what each has searched so far.
std::vector<std::pair<std::shared_ptr<AutoFitMemory>, int>> fitSearches(const LaidOutNode& node)
{
    // Collects depth first, a node before its children, so two trees of the same shape give lists
    // in the same order.
    std::vector<std::pair<std::shared_ptr<AutoFitMemory>, int>> found;
    if (node.node->kind == LayoutKind::autoFit) {
        // The count is copied now because the memory is shared: a later search would change it in
        // both lists and hide itself.
        found.emplace_back(node.node->fitMemory, node.node->fitMemory->searches);
    }
    for (const auto& child : node.children) {
        const auto below = fitSearches(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// A page built again for unchanged objects and settings is laid out without a new fit search.
TEST(PageViewportWidget, ARebuiltPageKeepsTheFitOfEveryObject)
{
    ObjectKindRegistry registry;
    registerDesignObjectKinds(registry);
    const LayoutPage page = defaultBirthChartPage();
    // Each call makes a new tree, so an unchanged fit has to come from memory kept between builds
    // and not from reused nodes.
    const auto build = [&] {
        return sizedNode(
            1920, 959, buildPageObjectsLayer(page.objects, ChartStyle::southIndian, registry, buildContext()));
    };
    PageViewport viewport;
    viewport.setPage(build(), {1920, 959});
    const auto before = fitSearches(*viewport.surface()->laidOut());
    // Without this check two empty lists would compare equal and prove nothing.
    ASSERT_GE(before.size(), 3u);
    viewport.setPage(build(), {1920, 959});
    // Pairs compare by pointer and count, so the new nodes must share the earlier memory objects
    // and must not have searched again.
    EXPECT_EQ(fitSearches(*viewport.surface()->laidOut()), before);
}

TEST(ScrollNotifier, ManyScrollsInOneTurnGiveOneCall)
{
    int calls = 0;
    ScrollNotifier notifier([&] { ++calls; });
    for (int i = 0; i < 10; ++i) {
        // A notification just schedules the callback and returns false; the callback runs in the
        // next turn of the event loop.
        EXPECT_FALSE(notifier.notify());
    }
    EXPECT_EQ(calls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // A second round shows that the notifier can schedule again after it has delivered a call.
    notifier.notify();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
}

TEST(ResizableObjectHost, HandleOnlyWithFewerThanTwoSelected)
{
    QTemporaryDir dir;
    DesignDocumentController controller(std::make_shared<LayoutFiles>(dir.path()), nullptr, {});
    const DesignObject object(QStringLiteral("[#00001]"), QStringLiteral("TextWidget"), 10, 10, 200, 100);
    const auto toPage = [](QPointF p) { return p; };
    ResizableObjectHost single(controller, object, sizedNode(200, 100), true, {1240, 1754}, toPage);
    ASSERT_TRUE(single.handle());
    // The handle is 24 square in the bottom right corner: 200 − 24 = 176 and 100 − 24 = 76. The
    // object's own position of 10, 10 plays no part, as the coordinates are the host's.
    EXPECT_EQ(single.handle()->geometry(), QRect(176, 76, 24, 24));
    ResizableObjectHost several(controller, object, sizedNode(200, 100), false, {1240, 1754}, toPage);
    EXPECT_FALSE(several.handle());
}

TEST(AutoHeightObjectHost, GrowsToItsContent)
{
    ObjectKindRegistry registry;
    // Content 360 high in an object 300 high.
    registry.registerObjectKind(QStringLiteral("TextWidget"), QStringLiteral("uiText"),
        [](const DesignObject&, const ObjectBuildContext&) -> std::optional<LayoutNode> {
            return stackNode({positioned({0, 0}, sizedNode(10, 360))});
        });
    AutoHeightObjectHost host(registry, buildContext(),
        DesignObject(QStringLiteral("[#00001]"), QStringLiteral("TextWidget"), 0, 0, 200, 300), 1.0);
    host.show();
    // Growth takes paint and event rounds, so the loop allows up to 20 and stops early once 364 is
    // reached. The check below is exact, so it also catches a host that grows too far: 360 of
    // content plus 4.
    for (int i = 0; i < 20 && host.objectHeight() < 364; ++i) {
        host.repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(host.objectHeight(), 364.0);
}

} // namespace
} // namespace kelvora
