#pragma once

#include <optional>

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;

namespace kelvora {

class FontFamilyListModel;

// The families a chooser lists for a search: the names whose lower-case form contains the
// lower-case search (all for an empty one), in the given order, with `current` moved to the top
// when it is among them. A current family that does not match is not added.
QStringList fontChooserFamilies(const QStringList& families, const QString& search, const QString& current);

// The modal chooser of a document font over every family the font service knows. Each row is
// drawn in its own family; only the rows on screen are drawn, so a family's files load when its
// row is first shown.
class FontChooserDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kMaxListHeight = 480;
    static constexpr int kItemHeight = 48;

    FontChooserDialog(QString currentFamily, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QLabel* emptyText() const { return m_empty; }
    // The families listed now, top first.
    QStringList shownFamilies() const;
    // What was picked; none until a row is tapped or Enter took the first.
    const std::optional<QString>& picked() const { return m_picked; }

    void pick(const QString& family);

private:
    void refilter();
    void submit();

    QString m_current;
    std::optional<QString> m_picked;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    FontFamilyListModel* m_model = nullptr;
};

// Opens the chooser modally over the window of `parent`; the family picked, or none when it was
// closed without a pick.
std::optional<QString> showFontChooser(QWidget* parent, const QString& currentFamily);

} // namespace kelvora
