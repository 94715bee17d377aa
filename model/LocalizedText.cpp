// The global language index of the text records.
#include "model/LocalizedText.h"

int32_t gUiLanguage = 0;
