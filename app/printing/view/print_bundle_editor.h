#pragma once

#include <optional>

#include <QDialog>
#include <QList>
#include <QStringList>

#include "common/key_translator.h"
#include "design/page_layout.h"
#include "design/print_bundle.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kelvora {

// Where a row dragged from `from` to the gap before `to` lands (a gap after the row itself counts
// one place less, as the row leaves its own place first).
int reorderTarget(int from, int to);

// The editor of one print bundle: its name, its print order (dragged or moved with the arrows) and
// the print layouts to pick from, filtered by a search text. It gives a new bundle on save; a new
// bundle's id is the time in microseconds since 1970.
class PrintBundleEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 680;
    static constexpr double kHeightShare = 0.65;

    struct AvailableRow {
        QString id;
        QString title;
        QString subtitle;
        bool checked = false;
    };

    PrintBundleEditor(const std::optional<PrintBundle>& bundle, QList<PrintBundle> bundles, QList<PageLayout> layouts,
        KeyTranslator translate = {}, QWidget* parent = nullptr);

    // The key of the name's fault, or none when it is valid.
    std::optional<QString> validateName(const QString& text) const;
    void moveRow(int from, int to); // a drag, with the gap `to` as the list reports it
    void moveUp(int row);
    void moveDown(int row);
    void removeRow(int row);
    void setLayoutChecked(const QString& id, bool checked);
    void setFilter(const QString& text);
    void save();

    const QStringList& printOrder() const { return m_order; }
    QStringList orderTitles() const;
    QList<AvailableRow> availableRows() const;
    const QString& errorText() const { return m_errorText; }
    QString nameErrorText() const;
    const std::optional<PrintBundle>& result() const { return m_result; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* filterField() const { return m_filterField; }
    QListWidget* orderList() const { return m_orderList; }
    QListWidget* availableList() const { return m_available; }

private:
    void rebuildOrder();
    void rebuildAvailable();
    QString text(const QString& key) const;
    QString labelOf(const QString& id) const;
    const PageLayout* layoutOf(const QString& id) const;

    std::optional<PrintBundle> m_bundle;
    QList<PrintBundle> m_bundles;
    QList<PageLayout> m_layouts;
    KeyTranslator m_translate;
    QStringList m_order;
    QString m_filter;
    QString m_errorText;
    std::optional<PrintBundle> m_result;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QListWidget* m_orderList;
    QLineEdit* m_filterField;
    QListWidget* m_available;
    QLabel* m_error;
};

// Opens the editor over `parent` and gives what it saved, or none.
std::optional<PrintBundle> editPrintBundleInDialog(QWidget* parent, const std::optional<PrintBundle>& bundle,
    const QList<PrintBundle>& bundles, const QList<PageLayout>& layouts, const KeyTranslator& translate = {});

} // namespace kelvora
