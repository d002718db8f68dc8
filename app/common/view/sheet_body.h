#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvora {

// The frame of a tool screen's or dialog's content: the content keeps above an on-screen
// keyboard, is limited to 94 % of the height left above it and, unless `noScroll`, scrolls
// vertically when taller. The content rests on the keyboard (or the bottom edge without one).
class SheetBody : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.94;

    // The height the on-screen keyboard covers at the bottom; 0 without one.
    using KeyboardInset = std::function<int()>;

    explicit SheetBody(QWidget* child, bool noScroll = false, QWidget* parent = nullptr);

    // Tests and platforms without `QInputMethod` geometry give the inset themselves.
    void setKeyboardInset(KeyboardInset inset);
    int keyboardInset() const;

    QWidget* child() const { return m_child; }
    // The scrolling frame of the child; none with `noScroll`.
    QScrollArea* scrollArea() const { return m_scroll; }
    // Where the child or its scrolling frame sits.
    QWidget* content() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int wantedHeight(int width) const;
    int contentHeight(int height) const;
    void place();

    QPointer<QWidget> m_child;
    QScrollArea* m_scroll = nullptr;
    KeyboardInset m_inset;
};

} // namespace kelvora
