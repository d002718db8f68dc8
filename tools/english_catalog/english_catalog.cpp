// Writes the English language catalog from the built-in English table, so that a first run has
// an "en" catalog to seed the languages folder with. Run by the build; the output goes into the
// compiled assets as "assets/languages/en.json".
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct Entry {
    const char* key;
    const char* text;
};

constexpr Entry kEntries[] = {
#define KELVORA_TEXT(key, text) {key, text},
#include "settings/english_texts.inc"
#undef KELVORA_TEXT
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: english_catalog <output.json>\n";
        return 2;
    }
    std::map<std::string, std::string> texts; // keys ascending, as catalogs are saved
    for (const Entry& entry : kEntries) {
        texts.emplace(entry.key, entry.text); // the first text of a key wins
    }
    nlohmann::ordered_json translations = nlohmann::ordered_json::object();
    for (const auto& [key, text] : texts) {
        translations[key] = text;
    }
    nlohmann::ordered_json catalog = nlohmann::ordered_json::object();
    catalog["code"] = "en";
    catalog["name"] = "English";
    catalog["translations"] = std::move(translations);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << catalog.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    out.close();
    if (!out) {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
