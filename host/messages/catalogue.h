// The catalogue of atshost's texts: each entry a key and its template in English and in
// Japanese, with the same named fields ("{path}") in both.
//
// The entries live in one table per room of the host (catalogue_commands.cpp for the command
// line, catalogue_check.cpp for `check`, …), so that a room's texts are read and changed together.
// To add a text, add one line to the table of the room that writes it:
//     {"samples.wrote", "wrote {path}", "{path} を書き出しました"},
// and write it with Messages::Text("samples.wrote", {{"path", path}}). Japanese sentences end in
// です・ます and use the terms of docs/glossary.md.
#pragma once

#include <vector>

struct CatalogueEntry {
    const char* Key;
    const char* English;
    const char* Japanese;
};

class Catalogue {
  public:
    // Every entry of every room, in table order. Built once; the entries live as long as the
    // program.
    static const std::vector<CatalogueEntry>& Entries();

    // The entry of `key`, or nullptr.
    static const CatalogueEntry* Find(const char* key);

    // The tables of the rooms (one function per catalogue_*.cpp file).
    static const std::vector<CatalogueEntry>& CommandsTable();
    static const std::vector<CatalogueEntry>& CheckTable();
    static const std::vector<CatalogueEntry>& JudgeTable();
    static const std::vector<CatalogueEntry>& OutputTable();
    static const std::vector<CatalogueEntry>& SettingsTable();
    static const std::vector<CatalogueEntry>& ReplayTable();
    static const std::vector<CatalogueEntry>& ListenTable();
    static const std::vector<CatalogueEntry>& ScenarioTable();
    static const std::vector<CatalogueEntry>& SuiteTable();

    Catalogue() = delete;
};
