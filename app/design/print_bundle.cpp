/*
 * Checks stored print bundle documents and turns single entries into PrintBundle values. The check
 * walks the entries with one set of the ids seen so far and stops at the first bad one. The
 * conversion tests the types again, but not for empty or repeated ids.
 */
#include "design/print_bundle.h"

#include <QSet>

#include "common/errors.h"

namespace kelvora {

namespace {

// Adds to seenIds as it goes, so one set has to serve a whole document. An empty name or an empty
// layoutIds array passes; an empty or repeated id does not.
bool isValidEntry(const Json& bundle, QSet<QString>& seenIds)
{
    if (!bundle.is_object()) {
        return false;
    }
    const auto id = bundle.find("id");
    const auto name = bundle.find("name");
    const auto layoutIds = bundle.find("layoutIds");
    if (id == bundle.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        return false;
    }
    if (name == bundle.end() || !name->is_string()) {
        return false;
    }
    if (layoutIds == bundle.end() || !layoutIds->is_array()) {
        return false;
    }
    for (const Json& layoutId : *layoutIds) {
        if (!layoutId.is_string()) {
            return false;
        }
    }
    const QString idText = toQString(*id);
    if (seenIds.contains(idText)) {
        return false;
    }
    seenIds.insert(idText);
    return true;
}

} // namespace

Json validatePrintBundleDocument(const QString& text)
{
    Json document = parseJson(text.toUtf8());
    // Each contains test stands before the [] on the same key, which would otherwise add a null
    // member to the document. A version of 1.0 fails because it is a decimal, not an integer.
    const bool validDocument = document.is_object() && document.contains("version")
        && document["version"].is_number_integer() && document["version"] == 1 && document.contains("bundles")
        && document["bundles"].is_array();
    if (!validDocument) {
        throw TypeError(QStringLiteral("Invalid print bundle document"));
    }
    QSet<QString> seenIds;
    for (const Json& bundle : document["bundles"]) {
        if (!isValidEntry(bundle, seenIds)) {
            throw TypeError(QStringLiteral("Invalid print bundle entry"));
        }
    }
    return document;
}

PrintBundle printBundleFromJson(const Json& map)
{
    PrintBundle bundle {requireString(map, "id"), requireString(map, "name"), {}};
    const Json& layoutIds = requireKey(map, "layoutIds");
    if (!layoutIds.is_array()) {
        throw TypeError(QStringLiteral("Invalid type for layoutIds"));
    }
    for (const Json& layoutId : layoutIds) {
        if (!layoutId.is_string()) {
            throw TypeError(QStringLiteral("Invalid type for layoutIds"));
        }
        bundle.layoutIds.append(toQString(layoutId));
    }
    return bundle;
}

} // namespace kelvora
