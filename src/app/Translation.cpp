/*
 * Loads English-to-translation pairs from tab-separated files into a table keyed by a hash of the
 * lower-cased English, and looks texts up in it. _T returns its input unchanged until a table is
 * loaded.
 */
#include "app/Translation.h"

#include <cstdio>
#include <fstream>

#include "mrlib/mrlib.h"
#include "mrlib/paths.h"

std::map<unsigned int, std::string> TranslationTable;

unsigned int TranslationKey(const std::string& text) {
  return mrlib::crc32i(mrlib::tolower(text));
}

void LoadTranslationTable(std::string filename) {
  printf("LoadTranslationTable() Loading '%s' table\n", filename.c_str());
  const std::string path = mrlib::ProgramRoot() + "data/translations/" + filename;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    printf("Unable to open filename: '%s'\n", path.c_str());
    return;
  }
  for (std::string line; std::getline(in, line);) {
    // An all-blank line trims to empty, has no tab and is logged as invalid.
    line.erase(line.find_last_not_of(" \t\r\n\v\f") + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      printf("LoadTranslationTables() Invalid line: '%s'\n", line.c_str());
      continue;
    }
    // The line is split at the first tab, so the translation may hold tabs; a repeated key keeps
    // the last line.
    TranslationTable[TranslationKey(line.substr(0, tab))] = line.substr(tab + 1);
  }
}

std::string _T(std::string text) {
  // Texts of one character or none are never looked up.
  if (TranslationTable.empty() || text.size() <= 1) return text;
  const auto entry = TranslationTable.find(TranslationKey(text));
  if (entry == TranslationTable.end()) {
    printf("_T(%s) No Translation Match\n", text.c_str());
    return text;
  }
  return entry->second;
}
