/*
 * Checks that a valid print bundle document passes validation unchanged and that a broken one
 * throws TypeError with a message naming the document or the entry. A PrintBundle is then read
 * from the validated document.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/print_bundle.h"

using namespace kelvora;

TEST(PrintBundleDocument, ValidDocumentsComeBackUnchanged)
{
    const Json empty = validatePrintBundleDocument(QStringLiteral(R"({"version":1,"bundles":[]})"));
    EXPECT_EQ(jsonCompact(empty), R"({"version":1,"bundles":[]})");
    // The added keys note and extra survive in place, and both an empty name and an empty
    // layoutIds are valid.
    const QString text = QStringLiteral(
        R"({"version":1,"note":"kept","bundles":[{"id":"a","name":"","layoutIds":[],"extra":1},{"id":"b","name":"Two","layoutIds":["x","y"]}]})");
    const Json document = validatePrintBundleDocument(text);
    EXPECT_EQ(QString::fromStdString(jsonCompact(document)), text);
    const PrintBundle second = printBundleFromJson(document["bundles"][1]);
    EXPECT_EQ(second.name, QStringLiteral("Two"));
    EXPECT_EQ(second.layoutIds, (QStringList {QStringLiteral("x"), QStringLiteral("y")}));
}

TEST(PrintBundleDocument, FaultsNameTheirLevel)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // A name may be empty but not absent, while an id must be non-empty and unique among the
    // bundles. One non-string layout id condemns its entry.
    const Case cases[] = {
        {R"({"version":2,"bundles":[]})", "Invalid print bundle document"},
        {R"({"version":"1","bundles":[]})", "Invalid print bundle document"},
        {R"({"version":1})", "Invalid print bundle document"},
        {R"({"version":1,"bundles":{}})", "Invalid print bundle document"},
        {R"([])", "Invalid print bundle document"},
        {R"({"version":1,"bundles":[{"id":"a","name":"","layoutIds":[]},{"id":"a","name":"","layoutIds":[]}]})",
            "Invalid print bundle entry"},
        {R"({"version":1,"bundles":[{"id":"a","name":"","layoutIds":["x",3]}]})", "Invalid print bundle entry"},
        {R"({"version":1,"bundles":[{"id":"a","layoutIds":[]}]})", "Invalid print bundle entry"},
        {R"({"version":1,"bundles":[{"id":"","name":"","layoutIds":[]}]})", "Invalid print bundle entry"},
        {R"({"version":1,"bundles":["a"]})", "Invalid print bundle entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The exception is caught by hand because its message matters too; ADD_FAILURE runs only
        // when nothing was thrown.
        try {
            validatePrintBundleDocument(QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const TypeError& error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
        }
    }
    // Text cut off mid-document throws the same type as a badly shaped one.
    EXPECT_THROW(validatePrintBundleDocument(QStringLiteral("{\"version\":1,")), TypeError);
}
