#include "astro/kp_horary_tables.h"

#include <QDir>
#include <QFile>

#include "common/errors.h"

namespace kelvora {

namespace {

struct Tables {
    std::vector<KpSubEntry> subs;
    std::vector<KpSubSubEntry> subSubs;
    std::vector<KpSubSubSubEntry> subSubSubs;
};

// Written once by the start-up step before any reader exists.
Tables& tables()
{
    static Tables kept;
    return kept;
}

int integerKey(const Json& element, const char* key)
{
    return static_cast<int>(requireInteger(element, key));
}

void requireMap(const Json& element)
{
    if (!element.is_object()) {
        throw TypeError(QStringLiteral("KP table entry is not a map"));
    }
}

template <typename Entry>
std::vector<Entry> loadTable(const QString& assetRoot, const char* asset, std::size_t count, Entry (*read)(const Json&))
{
    QFile file(QDir(assetRoot).filePath(QLatin1String(asset)));
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Cannot read %1").arg(QLatin1String(asset)));
    }
    const Json list = parseJson(file.readAll());
    if (!list.is_array()) {
        throw TypeError(QStringLiteral("%1 is not a list").arg(QLatin1String(asset)));
    }
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (const Json& element : list) {
        try {
            entries.push_back(read(element));
        } catch (const TypeError& e) {
            throw TypeError(
                QStringLiteral("%1 entry %2: %3").arg(QLatin1String(asset)).arg(entries.size() + 1).arg(e.message()));
        }
        if (entries.size() > 1 && !(entries.back().degree > entries[entries.size() - 2].degree)) {
            throw TypeError(
                QStringLiteral("%1 entry %2: degrees do not ascend").arg(QLatin1String(asset)).arg(entries.size()));
        }
    }
    if (entries.size() != count) {
        throw TypeError(QStringLiteral("%1 holds %2 entries instead of %3")
                            .arg(QLatin1String(asset))
                            .arg(entries.size())
                            .arg(count));
    }
    return entries;
}

} // namespace

KpSubEntry loadKpSubTable(const Json& element)
{
    requireMap(element);
    return {integerKey(element, "n"), requireNumber(element, "d") + 0.00005, integerKey(element, "sg"),
        integerKey(element, "st"), integerKey(element, "s")};
}

KpSubSubEntry loadKpSubSubTable(const Json& element)
{
    requireMap(element);
    return {integerKey(element, "n"), requireNumber(element, "d") + 0.000005, integerKey(element, "sg"),
        integerKey(element, "st"), integerKey(element, "s"), integerKey(element, "ss")};
}

KpSubSubSubEntry loadKpSubSubSubTable(const Json& element)
{
    requireMap(element);
    for (const char* key : {"sg", "st", "s", "ss", "sss"}) {
        integerKey(element, key);
    }
    return {integerKey(element, "n"), requireNumber(element, "d") + 0.0000005};
}

std::vector<KpSubEntry> loadStars249(const QString& assetRoot)
{
    return loadTable(assetRoot, "assets/249.json", 249, &loadKpSubTable);
}

std::vector<KpSubSubEntry> loadStars2193(const QString& assetRoot)
{
    return loadTable(assetRoot, "assets/2193.json", 2193, &loadKpSubSubTable);
}

std::vector<KpSubSubSubEntry> loadStars19689(const QString& assetRoot)
{
    return loadTable(assetRoot, "assets/19689.json", 19689, &loadKpSubSubSubTable);
}

void loadKpHoraryTables(const QString& assetRoot, KpHoraryTableSet tableSet)
{
    Tables loaded;
    loaded.subs = loadStars249(assetRoot);
    loaded.subSubs = loadStars2193(assetRoot);
    if (tableSet == KpHoraryTableSet::all) {
        loaded.subSubSubs = loadStars19689(assetRoot);
    }
    tables() = std::move(loaded);
}

const std::vector<KpSubEntry>& kpSubTable()
{
    return tables().subs;
}

const std::vector<KpSubSubEntry>& kpSubSubTable()
{
    return tables().subSubs;
}

const std::vector<KpSubSubSubEntry>& kpSubSubSubTable()
{
    return tables().subSubSubs;
}

std::optional<KpSubEntry> kpSubEntryOfNumber(int number)
{
    return tableEntryByNumber(kpSubTable(), number);
}

std::optional<KpSubSubEntry> kpSubSubEntryOfNumber(int number)
{
    return tableEntryByNumber(kpSubSubTable(), number);
}

std::optional<KpSubSubSubEntry> kpSubSubSubEntryOfNumber(int number)
{
    return tableEntryByNumber(kpSubSubSubTable(), number);
}

} // namespace kelvora
