#pragma once

#include <QPointer>
#include <QWidget>

namespace kelvora {

class PreparingViewTracker;
class TranslatedLabel;

// The "preparing view" card over a page: a transparent layer that takes the input, with a
// centred card holding a spinner and the translated "uiPreparingView". The page counts as an
// overlay host while it is shown; the card shows while the tracker says so.
class PreparingViewOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PreparingViewOverlay(QWidget* page);
    PreparingViewOverlay(QWidget* page, PreparingViewTracker& tracker);
    ~PreparingViewOverlay() override;

    QWidget* card() const { return m_card; }
    PreparingViewTracker& tracker() const { return m_tracker; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHosting(bool hosting);
    void follow();

    PreparingViewTracker& m_tracker;
    QPointer<QWidget> m_page;
    QWidget* m_card;
    bool m_hosting = false;
};

// Makes the tracker's frame wait paint every page that hosts an overlay of it, so that the card
// is on screen before a long action blocks the event loop, and the rebuilt page after it.
void installPreparingViewFrameWaiter(PreparingViewTracker& tracker);

} // namespace kelvora
