/*
 * Joins the tables of all rooms into one list and finds entries in it by key. The list is built at
 * the first call of Entries() and the index at the first call of Find(), which calls Entries()
 * itself, so callers need no set order. The index holds pointers into the joined list, which works
 * because the list is never changed after it is built.
 */
#include "host/messages/catalogue.h"

#include <cstring>
#include <string>
#include <unordered_map>

// Copies the entries of the tables into one list on the first call and returns that same list
// afterwards. The initialisation of a local static runs once even when several threads call at the
// same time.
const std::vector<CatalogueEntry>& Catalogue::Entries() {
    static const std::vector<CatalogueEntry> entries = [] {
        std::vector<CatalogueEntry> all;
        // The tables are visited through pointers so that only their entries are copied, not whole
        // tables first. A room's table that is not named here is not found by Find(), however
        // complete it is. The order counts as well: it is the order of Entries(), and it decides
        // which of two equal keys is found.
        for (const std::vector<CatalogueEntry>* table :
             {&CommandsTable(), &CheckTable(), &JudgeTable(), &OutputTable(), &SettingsTable(),
              &ReplayTable(), &ListenTable(), &ScenarioTable(), &SuiteTable()}) {
            all.insert(all.end(), table->begin(), table->end());
        }
        return all;
    }();
    return entries;
}

// Looks `key` up by its text, not by its address. The key must not be null, since a std::string is
// made from it for the search.
const CatalogueEntry* Catalogue::Find(const char* key) {
    static const std::unordered_map<std::string, const CatalogueEntry*> byKey = [] {
        std::unordered_map<std::string, const CatalogueEntry*> map;
        // emplace() keeps the entry that is there already, so of two entries with the same key the
        // first in table order is found and the later one is hidden without a message. The
        // addresses stay valid because Entries() returns its finished list by reference.
        for (const CatalogueEntry& entry : Entries()) map.emplace(entry.Key, &entry);
        return map;
    }();
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}
