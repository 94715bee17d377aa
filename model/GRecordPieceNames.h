// The names of a path's pieces while they are read: the path builds its pieces anew from their
// contours, so the names they were read with hold no place among the document's names.
#pragma once

#include <string>
#include <vector>

// While one lives, every name the read notes for the first time is remembered; when it ends,
// those names are taken off the read's names again, so that an object read later keeps a name
// only a discarded piece had held (a piece renamed because it shared the bare type name with
// its neighbours would otherwise take "Linie1" from the line of that name read after it).
class GRecordPieceNames {
public:
    GRecordPieceNames();
    ~GRecordPieceNames();
    GRecordPieceNames(const GRecordPieceNames&) = delete;
    GRecordPieceNames& operator=(const GRecordPieceNames&) = delete;

    // Called by the read for a name it notes for the first time.
    void Noted(const std::string& name) { noted_.push_back(name); }

private:
    GRecordPieceNames* previous_;
    std::vector<std::string> noted_;
};
