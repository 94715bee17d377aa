// The bilingual text record: a German text, an English text and a key, chosen by the global
// language index at the moment of use.
#pragma once

#include <cstdint>
#include <string>

// 0 German, 1 English; no other value occurs. Set by the application at start-up and by the
// language commands; every use of a record reads it.
extern int32_t gUiLanguage;

struct LocalizedText {
  // Element 0 German (UTF-8), 1 English, 2 the key ("{{snap.diag}}"), which nothing reads.
  std::string texts[3];

  // The text of the current language; no lookup and no allocation.
  const std::string& Text() const { return texts[gUiLanguage]; }
};
