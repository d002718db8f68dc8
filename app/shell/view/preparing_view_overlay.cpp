/*
 * Covers a page with a card while its tracker asks for one. The page's show and hide events, seen
 * through an event filter, add and remove it as a host of the tracker; these events and the
 * tracker's changed signal then decide anew whether the layer is visible. A process-wide list of
 * living overlays lets the frame waiter find the pages to paint directly, without waiting for the
 * event loop.
 */
#include "shell/view/preparing_view_overlay.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "common/preparing_view.h"
#include "settings/view/translated_label.h"

namespace kelvora {

namespace {

// Every overlay alive, for the frame waiter.
QList<PreparingViewOverlay*>& overlays()
{
    static QList<PreparingViewOverlay*> list;
    return list;
}

// A circular progress indicator, 24 by 24 with a 2.5 stroke.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Eight degrees every 16 ms make 45 ticks, or about 0.72 s, for a full turn.
            m_angle = (m_angle + 8) % 360;
            update();
        });
    }

protected:
    // The timer runs only while the spinner is shown, so a hidden overlay causes no wake-ups.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Highlight), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // A stroke is centred on its path, so half of the 2.5 pen width comes off each side;
        // otherwise the arc would be cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise when positive; the negated
        // start makes the 270 degree arc turn clockwise.
        painter.drawArc(box, -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// The card: the surface colour with rounded corners of 8.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

PreparingViewOverlay::PreparingViewOverlay(QWidget* page)
    : PreparingViewOverlay(page, preparingViewTracker())
{
}

PreparingViewOverlay::PreparingViewOverlay(QWidget* page, PreparingViewTracker& tracker)
    : QWidget(page)
    , m_tracker(tracker)
    , m_page(page)
    , m_card(new Card(this))
{
    setObjectName(QStringLiteral("preparingViewOverlay"));
    setAttribute(Qt::WA_NoMousePropagation); // the page under the card takes no clicks
    m_card->setObjectName(QStringLiteral("preparingViewCard"));
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    row->addWidget(new Spinner(m_card));
    row->addWidget(new TranslatedLabel(QStringLiteral("uiPreparingView"), m_card));
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    m_card->setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_card, 0, Qt::AlignCenter);

    overlays().append(this);
    installPreparingViewFrameWaiter(m_tracker);
    connect(&m_tracker, &PreparingViewTracker::changed, this, &PreparingViewOverlay::follow);
    page->installEventFilter(this);
    // The filter reports only later events, so the page's present size and visibility are taken
    // over by hand.
    setGeometry(page->rect());
    setHosting(page->isVisible());
    follow();
}

PreparingViewOverlay::~PreparingViewOverlay()
{
    // The frame waiter dereferences every entry of the list, so a dying overlay must leave it.
    // Giving up the host as well keeps the tracker's count balanced when the page is destroyed
    // while shown.
    overlays().removeAll(this);
    setHosting(false);
}

void PreparingViewOverlay::setHosting(bool hosting)
{
    // Adds and removes strictly alternate, so a repeated Show or Hide does not count the page
    // twice.
    if (hosting == m_hosting) {
        return;
    }
    m_hosting = hosting;
    if (hosting) {
        m_tracker.addOverlayHost();
    } else {
        m_tracker.removeOverlayHost();
    }
}

void PreparingViewOverlay::follow()
{
    const bool shown = m_hosting && m_tracker.overlayShown();
    if (shown) {
        setGeometry(parentWidget()->rect());
        // Children added to the page since the last showing would otherwise lie above the card.
        raise();
    }
    setVisible(shown);
}

bool PreparingViewOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::Show:
            setHosting(true);
            follow();
            break;
        case QEvent::Hide:
            setHosting(false);
            follow();
            break;
        case QEvent::Resize:
            setGeometry(m_page->rect());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void installPreparingViewFrameWaiter(PreparingViewTracker& tracker)
{
    tracker.setFrameWaiter([&tracker] {
        for (PreparingViewOverlay* overlay : overlays()) {
            QWidget* page = overlay->parentWidget();
            if (&overlay->tracker() == &tracker && page && page->isVisible()) {
                // repaint() paints before it returns, whereas update() would wait for the event
                // loop.
                page->repaint();
            }
        }
    });
}

} // namespace kelvora
