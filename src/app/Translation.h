#pragma once
#include <map>
#include <string>

// Display texts are written in English; _T gives them in the configured
// language. Entries are keyed by the CRC-32 (started at 0, not inverted) of
// the ASCII-lower-cased English text, so case variants share a translation.
extern std::map<unsigned int, std::string> TranslationTable;

unsigned int TranslationKey(const std::string& text);

// Adds the entries of data/translations/<filename> under the program root:
// one per line, the English text, a tab, the translation.
void LoadTranslationTable(std::string filename);

// The translation of `text`, or `text` itself when there is none.
std::string _T(std::string text);
