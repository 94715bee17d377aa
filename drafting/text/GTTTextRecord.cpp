// The "TT_TEXT" record: the header and the body shared with the single-stroke text.
#include "drafting/text/GTTText.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

void GTTText::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "TT_TEXT", version);
    WriteTextBody(file, container, version, RecordKind::TrueType);
}

void GTTText::ReadRecord(std::FILE* file, GModelContainer* container) {
    GTTFont font;
    font.font = GTTTextDefaultFontName();
    ReadRecordHeader(file, container);
    ReadTextBody(file, container, font, RecordKind::TrueType);
}
