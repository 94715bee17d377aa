// The G-code view: the right column of a drawing window. It shows the program last generated for
// the document as read-only text, replays the machining on the drawing line by line or with a
// player at an adjustable speed (the current line highlighted), saves the program with the
// configured extension and hands it to the machine's control program. A program that no longer
// matches the model (any change of the model after the generation; saving, printing, dialogs
// and tools started without a change are none), or whose generation was stopped by Escape, is
// marked stale and is neither saved nor handed over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "app/gcode/GcodePlayer.h"
#include "app/gcode/ProgramFiles.h"

class FileDialogService;
class GRoot;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QTimer;
class QToolButton;
class QuillmarDoc;
class ShellService;

class CQuillmarGcodeView : public QWidget {
public:
    // The buttons by their command numbers.
    enum Button : int {
        kSave = 1426,
        kHandOver = 1427,
        kStart = 1450,
        kStepBack = 1452,
        kPause = 1453,
        kPlay = 1454,
        kStop = 1455,
        kStepForward = 1456,
        kPlayBack = 1457,
        kEnd = 1458,
    };

    CQuillmarGcodeView(QuillmarDoc& document, QWidget* parent = nullptr);
    ~CQuillmarGcodeView() override;

    // The text of the document's program, just generated: shown whole, the simulation at its end.
    void ShowProgram(const std::string& text);
    // True when the model changed since the program was generated, or there is no program.
    // Looks at the model's text only when its change stamps moved.
    bool IsStale() const;
    // Shows or hides the stale mark as IsStale says.
    void UpdateStaleMark();

    // The Stop command: the player stops and goes back to the program's start.
    void Stop();
    void SeekTime(double time);
    void SelectLine(int line);

    // Save and hand-over; each refuses a stale program (offering to generate it again) and
    // reports a file it could not write. Save names the errors the generation reported and
    // saves such a program only when the user wants it all the same.
    void Save();
    void HandOver();

    QPlainTextEdit* Text() const { return text_; }
    QSlider* LineSlider() const { return lineSlider_; }
    QSlider* SpeedSlider() const { return speedSlider_; }
    QLabel* SpeedText() const { return speedLabel_; }
    QLabel* StaleMark() const { return staleMark_; }
    QToolButton* ButtonOf(Button id) const;
    const GcodePlayer& Player() const { return player_; }
    // The line the text highlights.
    int HighlightedLine() const;

    // Services; without a file dialog Save does nothing; without a shell a hand-over that would
    // open the program says that no opener could be started, naming the written file.
    FileDialogService* files = nullptr;
    ShellService* shell = nullptr;
    HandOverSetup handOver;
    // Where Save starts (FileDialogPlace): the user's settings file, which keeps the folder of
    // the last program saved (none kept when empty), and the user's data folder. A settings file
    // that could not be written is reported through settingsWritten (false).
    std::string settingsFile;
    std::string userDataFolder;
    std::function<void(bool written)> settingsWritten;
    // Generates the program again (the frame's G-code command).
    std::function<void()> regenerate;

private:
    void Press(Button id);
    void Tick();
    void StopTimer();
    void Highlight();
    void SimulateAndRedraw(double time);
    // The program's text into the column; within an Update an Escape stops it part way.
    void PutText(const std::string& text);
    // False when the program is stale and the user did not have it generated again.
    bool EnsureCurrent();
    // False when the program's generation reported errors and the user, told so, did not want
    // it saved all the same.
    bool ConfirmErrors();

    QuillmarDoc& document_;
    GcodePlayer player_;
    std::string program_;
    std::string savePath_;
    // What the program was generated from: the live root, its change stamp (a quick sign that
    // nothing at all changed; renewed while the model's text stays the same) and the model's
    // text as a save writes it.
    GRoot* stampRoot_ = nullptr;
    mutable uint64_t stamp_ = 0;
    std::optional<std::string> modelText_;
    mutable bool modelChanged_ = false;
    bool shown_ = false;
    QPlainTextEdit* text_ = nullptr;
    QSlider* lineSlider_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QLabel* staleMark_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* staleWatch_ = nullptr;
};
